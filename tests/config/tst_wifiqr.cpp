// The network's QR code without widgets or host files: the Wi-Fi text and its
// escapes, what a hostapd file tells about the network, and the code itself,
// read back from the picture the program draws by zbarimg and by ZXing, whose
// parser most Android scanners use.

#include "config/WifiQr.h"
#include "support/ZbarReader.h"
#include "support/ZxingReader.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

using WifiQr::Security;

// QTest::addColumn<Security>() and QFETCH(Security, ...) move the value through Qt's meta-type
// system, which has to know the enum. The macro must stand at global scope, outside the anonymous
// namespace, and before the first data function that uses the type.
Q_DECLARE_METATYPE(WifiQr::Security)

namespace {

// The hostapd file the default mask makes, up to the line the protection
// starts on; `protection` and `hidden` complete it as the program writes them.
QByteArray generated(const QByteArray &ssid, const QByteArray &hideLine, const QByteArray &protection)
{
    // hideLine gets its line feed here, so an empty one leaves a blank line in the middle of the
    // file, which the parser has to pass over. Nothing is added after protection: a passphrase
    // given last ends at the end of the file with no line feed, and its value must still be read
    // whole.
    return QByteArray("#Name:Default\n"
                      "#Type:Hostapd\n"
                      "interface=wlan0\n"
                      "driver=nl80211\n"
                      "ssid=")
         + ssid
         + QByteArray("\n"
                      "country_code=RU\n"
                      "hw_mode=g\n"
                      "channel=7\n"
                      "macaddr_acl=0\n")
         + hideLine + "\n" + protection;
}

// Files whose code ZXing reads, and what its WifiParsedResult holds. ZXing
// keeps the double quotes around a value: its Android client hands a quoted
// value to the phone as the text inside, an unquoted all-hex name (or a WPA key
// of 64 hex digits, a WEP key of 10, 26 or 58) as hex bytes, and quotes any
// other value itself.
struct ZxingCase {
    // Serves as the row's tag and as the message when preparing this case's picture fails.
    const char *name;
    // The file text handed to WifiQr::fromHostapdConfig(), so these cases run the whole way from
    // file to picture.
    QByteArray config;
    // The name as ZXing returns it: escapes already undone, the surrounding quotes still there. A
    // file with ssid=cafe therefore expects "cafe" with its quotes.
    QString ssid;
    QString password; // null: the code has no "P:"
    // The value of the code's "T:" field, which is "nopass" for an open network.
    QString type;
    bool hidden;
};

// The data function and the test both call this, and a row finds its reading by position in the
// list. The order must come out the same on each call, so nothing here may depend on run-time
// state.
QList<ZxingCase> zxingCases()
{
    // The same 64 digits serve two cases with opposite results: as an SAE password they are text
    // and need quotes, as wpa_psk they are the key itself and must stay bare.
    const QString rawKey = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    // A few results traced: "Se|cr;et:1|x|vlanid=3" loses its option and keeps its other bars.
    // CAFE1234 is quoted as a name, while DEADBEEF as a passphrase is not, having 8 digits and not
    // 64. A name that is itself "Home" with quotes gets a second pair around it, so ZXing returns
    // two quotes on either side.
    return {
        {"guest network in a bss= section",
         "interface=wlan0\nssid=HomeNet\nwpa=2\nwpa_key_mgmt=WPA-PSK\nwpa_passphrase=HomePass1\n"
         "bss=wlan0_1\nssid=GuestNet\nwpa=2\nwpa_passphrase=GuestPass\nignore_broadcast_ssid=1\n",
         QStringLiteral("HomeNet"), QStringLiteral("HomePass1"), QStringLiteral("WPA"), false},
        {"SAE password with bars",
         "ssid=Modern\nwpa=2\nwpa_key_mgmt=SAE\nieee80211w=2\nsae_password=Se|cr;et:1|x|vlanid=3\n",
         QStringLiteral("Modern"), QStringLiteral("Se|cr;et:1|x"), QStringLiteral("WPA"), false},
        {"hex-only name and passphrase", "ssid=CAFE1234\nwpa=2\nwpa_passphrase=DEADBEEF\nignore_broadcast_ssid=2\n",
         QStringLiteral("\"CAFE1234\""), QStringLiteral("DEADBEEF"), QStringLiteral("WPA"), true},
        {"SAE password of 64 hex digits",
         "ssid=cafe\nwpa=2\nwpa_key_mgmt=SAE\nsae_password=" + rawKey.toLatin1() + "\n", QStringLiteral("\"cafe\""),
         QLatin1Char('"') + rawKey + QLatin1Char('"'), QStringLiteral("WPA"), false},
        {"raw PSK of 64 hex digits", "ssid=Home\nwpa=2\nwpa_psk=" + rawKey.toLatin1() + "\n", QStringLiteral("Home"),
         rawKey, QStringLiteral("WPA"), false},
        {"hex WEP key", "ssid=Old\nwep_key0=0102030405\n", QStringLiteral("Old"), QStringLiteral("0102030405"),
         QStringLiteral("WEP"), false},
        {"open hidden network named in quotes", "ssid=\"Home\"\nignore_broadcast_ssid=1\n",
         QStringLiteral("\"\"Home\"\""), QString(), QStringLiteral("nopass"), true},
    };
}

} // namespace

// Qt Test pairs the slots by name: it runs x_data() first to fill a table, then x() once for each
// row, where QFETCH reads the columns by their names. A slot without a _data partner runs once.
// One object serves the whole run, which lets m_zxing outlive a single row. Since the class stands
// in a .cpp file, the moc output has to be included at the end of it.
class TestWifiQr : public QObject
{
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void payload_data();
    void payload();
    void fromHostapdConfig_data();
    void fromHostapdConfig();
    void noNetwork_data();
    void noNetwork();
    void matrixShape();
    void renderDrawsWholeModules_data();
    void renderDrawsWholeModules();
    void fittingScale_data();
    void fittingScale();
    void decodes_data();
    void decodes();
    void tooLongForACode();
    void quoting_data();
    void quoting();
    void zxingReadsTheCode_data();
    void zxingReadsTheCode();

private:
    // ZXing's readings of the codes of zxingCases(), all read by one Java start.
    std::optional<ZxingReader::Result> m_zxing;
};

// The rows are written as C++ literals, so a backslash in the text appears twice here: the
// expected "a\\;b" is the four characters a, backslash, semicolon, b.
void TestWifiQr::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // QString comparison treats a null and an empty string as equal, so this row accepts either
    // from escape().
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("MyWiFI_AP") << QStringLiteral("MyWiFI_AP");
    // The backslash is the escape sign itself and must be doubled, or a reader would take it
    // together with the character behind it.
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a\\\\b");
    QTest::newRow("semicolon") << QStringLiteral("a;b") << QStringLiteral("a\\;b");
    QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("a\\,b");
    QTest::newRow("colon") << QStringLiteral("a:b") << QStringLiteral("a\\:b");
    QTest::newRow("double quote") << QStringLiteral("a\"b") << QStringLiteral("a\\\"b");
    // Five characters become ten. The backslash comes first in the input, which shows that the
    // ones put in for the later characters are not escaped again.
    QTest::newRow("all five together") << QStringLiteral("\\;,:\"") << QStringLiteral("\\\\\\;\\,\\:\\\"");
    // Input is a backslash and a semicolon, output is two backslashes, then a backslash and a
    // semicolon. Text that looks escaped gets no special treatment, otherwise a name holding these
    // two characters would come back as a lone semicolon.
    QTest::newRow("already escaped looking") << QStringLiteral("\\;") << QStringLiteral("\\\\\\;");
    QTest::newRow("at both ends") << QStringLiteral(";x;") << QStringLiteral("\\;x\\;");
    QTest::newRow("single quote and blanks kept") << QStringLiteral(" it's ") << QStringLiteral(" it's ");
    // An equals sign, a bar or an ampersand has no meaning in the Wi-Fi text, and an extra
    // backslash before one would only lengthen the code.
    QTest::newRow("other punctuation kept") << QStringLiteral("a=b&c?d/e|f'g") << QStringLiteral("a=b&c?d/e|f'g");
    QTest::newRow("cyrillic") << QStringLiteral("Сеть:1") << QStringLiteral("Сеть\\:1");
    QTest::newRow("chinese") << QStringLiteral("网络;二") << QStringLiteral("网络\\;二");
    // This character takes two QChars, a surrogate pair. An escape() that goes through the string
    // QChar by QChar must pass both halves on unchanged and side by side.
    QTest::newRow("outside the basic plane") << QStringLiteral("📶,") << QStringLiteral("📶\\,");
}

void TestWifiQr::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WifiQr::escape(text), expected);
}

// None of these names or passphrases is made of hex digits alone or stands in double quotes, so
// the quoting rules stay out of the way and the rows show the order of the fields: T, S, P, H and
// a closing double semicolon.
void TestWifiQr::payload_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("expected");
    // A visible network has no "H:" field at all; the code does not say H:false.
    QTest::newRow("wpa") << Security::Wpa << QStringLiteral("MyWiFI_AP") << QStringLiteral("secret123") << false
                         << QStringLiteral("WIFI:T:WPA;S:MyWiFI_AP;P:secret123;;");
    QTest::newRow("wpa hidden") << Security::Wpa << QStringLiteral("MyWiFI_AP") << QStringLiteral("secret123") << true
                                << QStringLiteral("WIFI:T:WPA;S:MyWiFI_AP;P:secret123;H:true;;");
    QTest::newRow("wep") << Security::Wep << QStringLiteral("Old") << QStringLiteral("abcdefghijklm") << false
                         << QStringLiteral("WIFI:T:WEP;S:Old;P:abcdefghijklm;;");
    QTest::newRow("open has no passphrase")
        << Security::Open << QStringLiteral("Guest") << QString() << false << QStringLiteral("WIFI:T:nopass;S:Guest;;");
    // The security decides whether "P:" is written, not whether a passphrase is there, so a key
    // left over from an earlier setting does not end up in the picture.
    QTest::newRow("open drops a passphrase given")
        << Security::Open << QStringLiteral("Guest") << QStringLiteral("left over") << false
        << QStringLiteral("WIFI:T:nopass;S:Guest;;");
    QTest::newRow("open hidden") << Security::Open << QStringLiteral("Guest") << QString() << true
                                 << QStringLiteral("WIFI:T:nopass;S:Guest;H:true;;");
    // Without the escapes, the semicolon in the name would end the "S:" field after "a" and the
    // rest would be read as another field.
    QTest::newRow("both fields escaped") << Security::Wpa << QStringLiteral("a;b") << QStringLiteral("c:d") << false
                                         << QStringLiteral("WIFI:T:WPA;S:a\\;b;P:c\\:d;;");
    // "P:" with nothing behind it differs from no "P:" at all, which marks an open network. A
    // protected network whose passphrase is empty keeps the field.
    QTest::newRow("empty wpa passphrase kept as a field")
        << Security::Wpa << QStringLiteral("X") << QString() << false << QStringLiteral("WIFI:T:WPA;S:X;P:;;");
}

// The two overloads must agree, so the same row goes through the separate arguments and through a
// filled Network. Neither is told about hexKey here; quoting() covers that.
void TestWifiQr::payload()
{
    QFETCH(Security, security);
    QFETCH(QString, ssid);
    QFETCH(QString, passphrase);
    QFETCH(bool, hidden);
    QFETCH(QString, expected);
    QCOMPARE(WifiQr::payload(security, ssid, passphrase, hidden), expected);
    WifiQr::Network network;
    network.security = security;
    network.ssid = ssid;
    network.passphrase = passphrase;
    network.hidden = hidden;
    QCOMPARE(WifiQr::payload(network), expected);
}

// Each row gives a whole file and the four Network fields it must produce. hexKey is not among the
// columns; its effect shows in the raw PSK and hex WEP cases of zxingCases().
void TestWifiQr::fromHostapdConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("hidden");

    // No line feed follows the last value, so with generated() the passphrase runs up to the end
    // of the file. The value wpa=3 also has to count as WPA, not just 1 or 2.
    const QByteArray wpa3 = "wpa=3\n"
                            "wpa_key_mgmt=WPA-PSK\n"
                            "wpa_pairwise=TKIP CCMP\n"
                            "wpa_passphrase=Secret12";
    // The key has neither quotes nor hex form and is expected exactly as it stands.
    // wep_default_key=0 names wep_key0 as the key to use, and the length and rekey lines must not
    // disturb the result.
    const QByteArray wep = "wep_default_key=0\n"
                           "wep_key_len_broadcast=13\n"
                           "wep_key_len_unicast=13\n"
                           "wep_rekey_period=300\n"
                           "wep_key0=abcdefghijklm";

    // The files the default mask gives for each protection item, shown or hidden.
    QTest::newRow("WPA3 item") << generated("MyWiFI_AP", "", wpa3) << QStringLiteral("MyWiFI_AP") << Security::Wpa
                               << QStringLiteral("Secret12") << false;
    QTest::newRow("WPA3 item hidden") << generated("MyWiFI_AP", "ignore_broadcast_ssid=2", wpa3)
                                      << QStringLiteral("MyWiFI_AP") << Security::Wpa << QStringLiteral("Secret12")
                                      << true;
    QTest::newRow("WEP item") << generated("Old Cafe", "", wep) << QStringLiteral("Old Cafe") << Security::Wep
                              << QStringLiteral("abcdefghijklm") << false;
    QTest::newRow("WEP item hidden") << generated("Old Cafe", "ignore_broadcast_ssid=2", wep)
                                     << QStringLiteral("Old Cafe") << Security::Wep << QStringLiteral("abcdefghijklm")
                                     << true;
    QTest::newRow("None item") << generated("Guest", "", "") << QStringLiteral("Guest") << Security::Open << QString()
                               << false;
    QTest::newRow("None item hidden") << generated("Guest", "ignore_broadcast_ssid=2", "") << QStringLiteral("Guest")
                                      << Security::Open << QString() << true;
    // Here the protection lines follow a blank line and keys the QR code has no use for, one of
    // them with brackets and plus signs in its value. Unknown keys have to be skipped without
    // ending the reading.
    QTest::newRow("mode n lines") << QByteArray("interface=wlan0\n"
                                                "driver=nl80211\n"
                                                "ssid=Fast\n"
                                                "country_code=RU\n"
                                                "hw_mode=g\n"
                                                "wme_enabled=1\n"
                                                "ieee80211n=1\n"
                                                "ht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]\n"
                                                "channel=7\n"
                                                "macaddr_acl=0\n"
                                                "\n")
                                         + wpa3
                                  << QStringLiteral("Fast") << Security::Wpa << QStringLiteral("Secret12") << false;

    // Names and passphrases are taken byte for byte after the "=".
    QTest::newRow("specials and blanks kept")
        << generated(" a;b:c,d\\e\"f ", "", "wpa=2\nwpa_passphrase= p;a:s,s\\w\"d ")
        << QStringLiteral(" a;b:c,d\\e\"f ") << Security::Wpa << QStringLiteral(" p;a:s,s\\w\"d ") << false;
    // The file's bytes are decoded as UTF-8. This name has 9 characters but takes 17 bytes, eight
    // letters of two bytes and a blank, and so stays within the 32 allowed.
    QTest::newRow("cyrillic") << generated("Сеть Дома", "", "wpa=2\nwpa_passphrase=пароль12")
                              << QStringLiteral("Сеть Дома") << Security::Wpa << QStringLiteral("пароль12") << false;
    // Three characters of three bytes each in the name, four in the passphrase: 9 and 12 bytes of
    // UTF-8, which must come back as 3 and 4 characters.
    QTest::newRow("chinese") << generated("咖啡馆", "", "wpa=2\nwpa_passphrase=密码密码") << QStringLiteral("咖啡馆")
                             << Security::Wpa << QStringLiteral("密码密码") << false;
    // The limit is inclusive. noNetwork_data() holds the row with one byte more, where the file
    // gives no network.
    QTest::newRow("32 bytes is the longest name")
        << QByteArray("ssid=0123456789abcdef0123456789abcdef\n") << QStringLiteral("0123456789abcdef0123456789abcdef")
        << Security::Open << QString() << false;

    // hostapd's own rules: comments, the last value of a key, its other keys.
    QTest::newRow("comment lines ignored") << QByteArray("#ssid=Commented\nssid=Real\n#wpa=2\n#wpa_passphrase=x\n")
                                           << QStringLiteral("Real") << Security::Open << QString() << false;
    // A name already found does not end the search; the parser has to go on to the end of the
    // network's section before it settles the result.
    QTest::newRow("later ssid wins") << QByteArray("ssid=First\nssid=Second\n") << QStringLiteral("Second")
                                     << Security::Open << QString() << false;
    QTest::newRow("later passphrase wins")
        << QByteArray("ssid=A\nwpa=2\nwpa_passphrase=first111\n"
                      "wpa_passphrase=second22\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("second22") << false;
    // The last value replaces the earlier one even when it switches hiding off again, so the flag
    // must be set from each line and not merely raised once.
    QTest::newRow("later broadcast line wins") << QByteArray("ssid=A\nignore_broadcast_ssid=2\n"
                                                             "ignore_broadcast_ssid=0\n")
                                               << QStringLiteral("A") << Security::Open << QString() << false;
    // Values 1 and 2 both hide the name and differ only in how the access point answers probes,
    // which the code cannot express; both become hidden = true.
    QTest::newRow("ignore_broadcast_ssid=1 hides too") << QByteArray("ssid=A\nignore_broadcast_ssid=1\n")
                                                       << QStringLiteral("A") << Security::Open << QString() << true;
    QTest::newRow("ignore_broadcast_ssid=0 shows") << QByteArray("ssid=A\nignore_broadcast_ssid=0\n")
                                                   << QStringLiteral("A") << Security::Open << QString() << false;
    // The outer quotes belong to the notation of ssid2 and are removed. With plain ssid= they
    // would be part of the name, as the open hidden case of zxingCases() shows.
    QTest::newRow("ssid2 quoted") << QByteArray("ssid2=\"Quoted Name\"\n") << QStringLiteral("Quoted Name")
                                  << Security::Open << QString() << false;
    // Pairs of digits are bytes: 48 65 6c 6c 6f gives H, e, l, l, o.
    QTest::newRow("ssid2 hex") << QByteArray("ssid2=48656c6c6f\n") << QStringLiteral("Hello") << Security::Open
                               << QString() << false;
    // The eight bytes are put together first and decoded afterwards: d0 a1, d0 b5, d1 82 and d1 8c
    // are four letters. Turning each byte into a character of its own would give eight wrong ones.
    QTest::newRow("ssid2 hex of utf-8") << QByteArray("ssid2=d0a1d0b5d182d18c\n") << QStringLiteral("Сеть")
                                        << Security::Open << QString() << false;
    // In the file the value reads P"a\"b\\c\x41". The escaped quote must not end the string, the
    // doubled backslash gives one, and hex 41 is the letter A.
    QTest::newRow("ssid2 printf form") << QByteArray("ssid2=P\"a\\\"b\\\\c\\x41\"\n") << QStringLiteral("a\"b\\cA")
                                       << Security::Open << QString() << false;
    // ssid and ssid2 set the same name, so between them the place in the file decides, not the
    // key. The next row turns the order round.
    QTest::newRow("ssid2 after ssid wins") << QByteArray("ssid=Plain\nssid2=\"Other\"\n") << QStringLiteral("Other")
                                           << Security::Open << QString() << false;
    QTest::newRow("ssid after ssid2 wins") << QByteArray("ssid2=\"Other\"\nssid=Plain\n") << QStringLiteral("Plain")
                                           << Security::Open << QString() << false;
    // The passphrase line alone proves nothing: protection comes from wpa=, and with 0 there the
    // passphrase is not even handed on.
    QTest::newRow("wpa=0 with a passphrase is open") << QByteArray("ssid=A\nwpa=0\nwpa_passphrase=Secret12\n")
                                                     << QStringLiteral("A") << Security::Open << QString() << false;
    QTest::newRow("passphrase without wpa= is open") << QByteArray("ssid=A\nwpa_passphrase=Secret12\n")
                                                     << QStringLiteral("A") << Security::Open << QString() << false;
    // Whether the network is WPA can be decided only after the last line, since the keys may come
    // in any order. Judging at the passphrase line would make this network open.
    QTest::newRow("wpa=2 before the passphrase line")
        << QByteArray("wpa_passphrase=Secret12\nssid=A\nwpa=2\n") << QStringLiteral("A") << Security::Wpa
        << QStringLiteral("Secret12") << false;
    // With no wpa_passphrase in the file, the key comes from sae_password, and the code still says
    // WPA because Security has no separate value for SAE in these tests.
    QTest::newRow("SAE only with sae_password")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\nieee80211w=2\n"
                      "sae_password=Secret12\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("Secret12") << false;
    // The only entry belongs to an identifier, and nothing else in the file offers a key, so its
    // password is used after all, less the option. Where a wpa_passphrase exists, that one is
    // preferred, as a later row shows.
    QTest::newRow("sae_password options cut off")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=Secret12|id=phone\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("Secret12") << false;
    QTest::newRow("PSK and SAE share the passphrase")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=WPA-PSK SAE\n"
                      "ieee80211w=1\nwpa_passphrase=Secret12\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("Secret12") << false;
    // The digits are handed on as text, in the same spelling. Whether they go into the code bare
    // or in quotes is settled later, in payload().
    QTest::newRow("raw psk when no passphrase")
        << QByteArray("ssid=A\nwpa=2\nwpa_psk=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n")
        << QStringLiteral("A") << Security::Wpa
        << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") << false;
    // The WEP line comes first and would be enough by itself, so this shows that wpa= takes
    // precedence and is not beaten by whichever line was read first.
    QTest::newRow("wpa wins over wep") << QByteArray("ssid=A\nwep_key0=abcdefghijklm\nwpa=2\n"
                                                     "wpa_passphrase=Secret12\n")
                                       << QStringLiteral("A") << Security::Wpa << QStringLiteral("Secret12") << false;
    // The quotes mark a text key and are dropped: the passphrase has five characters, not seven.
    QTest::newRow("wep quoted key") << QByteArray("ssid=A\nwep_key0=\"abcde\"\n") << QStringLiteral("A")
                                    << Security::Wep << QStringLiteral("abcde") << false;
    // Unquoted hex is not turned into its five bytes, as these may not be printable text. The
    // digits stay, and hexKey tells payload() what they are.
    QTest::newRow("wep hex key left as hex") << QByteArray("ssid=A\nwep_key0=0102030405\n") << QStringLiteral("A")
                                             << Security::Wep << QStringLiteral("0102030405") << false;
    // Both keys are present, so the index in wep_default_key has to pick one; taking the first key
    // found would give zero0.
    QTest::newRow("wep default key chosen") << QByteArray("ssid=A\nwep_default_key=1\nwep_key0=\"zero0\"\n"
                                                          "wep_key1=\"first\"\n")
                                            << QStringLiteral("A") << Security::Wep << QStringLiteral("first") << false;
    // Without a wep_default_key line the index is 0, and as wep_key0 is missing there is no usable
    // key. The network counts as open although wep_key1 is set.
    QTest::newRow("wep key without the default one is open")
        << QByteArray("ssid=A\nwep_key1=\"first\"\n") << QStringLiteral("A") << Security::Open << QString() << false;
    // Keys are compared with their case. SSID=B does not replace the name, and WPA=2 does not
    // switch protection on, so the passphrase below it is ignored too.
    QTest::newRow("key in other case is not hostapd's") << QByteArray("ssid=A\nSSID=B\nWPA=2\nwpa_passphrase=x\n")
                                                        << QStringLiteral("A") << Security::Open << QString() << false;
    QTest::newRow("line without = skipped")
        << QByteArray("garbage\nssid=A\n") << QStringLiteral("A") << Security::Open << QString() << false;
    // A line is split at its first equals sign and the rest belongs to the value: "ssid=a=b" is
    // the key ssid with the value "a=b". The row also shows that wpa=1 counts as WPA.
    QTest::newRow("value keeps later = signs")
        << QByteArray("ssid=a=b\nwpa=1\nwpa_passphrase=x=y=z123\n") << QStringLiteral("a=b") << Security::Wpa
        << QStringLiteral("x=y=z123") << false;

    // hostapd's P"" strings: \\ \" \n \r \t \e, \x with one or two hex digits,
    // \ with one to three octal digits.
    QTest::newRow("ssid2 printf line feed")
        << QByteArray("ssid2=P\"a\\nb\"\n") << QStringLiteral("a\nb") << Security::Open << QString() << false;
    QTest::newRow("ssid2 printf carriage return")
        << QByteArray("ssid2=P\"a\\rb\"\n") << QStringLiteral("a\rb") << Security::Open << QString() << false;
    QTest::newRow("ssid2 printf tab") << QByteArray("ssid2=P\"a\\tb\"\n") << QStringLiteral("a\tb") << Security::Open
                                      << QString() << false;
    // The expected literal is in two pieces because a C++ \x escape takes as many hex digits as
    // follow: written together, the letter b would be drawn into the number.
    QTest::newRow("ssid2 printf escape character") << QByteArray("ssid2=P\"a\\eb\"\n")
                                                   << QStringLiteral("a\x1b"
                                                                     "b")
                                                   << Security::Open << QString() << false;
    // Octal 101 is 65, the letter A. The fourth digit is no longer part of the number and stands
    // for itself, hence A1.
    QTest::newRow("ssid2 printf octal takes three digits at most")
        << QByteArray("ssid2=P\"\\1011\"\n") << QStringLiteral("A1") << Security::Open << QString() << false;
    // \7 ends at the x and gives the byte 7, \101 gives A, and \60 is 48, the digit 0.
    QTest::newRow("ssid2 printf octal of one and two digits")
        << QByteArray("ssid2=P\"\\7x\\101\\60\"\n") << QStringLiteral("\x07xA0") << Security::Open << QString()
        << false;
    // 8 is not an octal digit, so the number is just \1 and the 8 follows as text. The literal is
    // split so that C++ does not read the 8 into its own hex escape.
    QTest::newRow("ssid2 printf octal stops at 8") << QByteArray("ssid2=P\"\\18\"\n")
                                                   << QStringLiteral("\x01"
                                                                     "8")
                                                   << Security::Open << QString() << false;
    // Hex 41 is A and the following 4 is text. Reading on as C++ does would make one number, 414,
    // which fits no byte.
    QTest::newRow("ssid2 printf hex takes two digits at most")
        << QByteArray("ssid2=P\"\\x414\"\n") << QStringLiteral("A4") << Security::Open << QString() << false;
    // One digit is enough when the next character is no hex digit: 9 is the tab, and z stays.
    QTest::newRow("ssid2 printf hex of one digit")
        << QByteArray("ssid2=P\"\\x9z\"\n") << QStringLiteral("\tz") << Security::Open << QString() << false;
    // z is no hex digit, so the backslash and the x vanish and reading goes on at z, which is
    // kept. The name does not become invalid.
    QTest::newRow("ssid2 printf hex without a digit is dropped")
        << QByteArray("ssid2=P\"a\\xzb\"\n") << QStringLiteral("azb") << Security::Open << QString() << false;
    QTest::newRow("ssid2 printf other escapes give the character")
        << QByteArray("ssid2=P\"\\q\\'\\ \"\n") << QStringLiteral("q' ") << Security::Open << QString() << false;
    // The value is P"ab\" and its last character is the closing quote, although a backslash stands
    // before it. What lies between the quotes is ab and a backslash with nothing left to escape.
    QTest::newRow("ssid2 printf backslash at the end is dropped")
        << QByteArray("ssid2=P\"ab\\\"\n") << QStringLiteral("ab") << Security::Open << QString() << false;

    // A file for several networks: the lines after the first "bss=" line
    // describe the next one, which takes nothing from it.
    QTest::newRow("first of two networks")
        << QByteArray("interface=wlan0\nssid=Home\nwpa=2\n"
                      "wpa_passphrase=HomePass1\n"
                      "bss=wlan0_1\nssid=Guest\nwpa=2\nwpa_passphrase=GuestPass\n"
                      "ignore_broadcast_ssid=1\n")
        << QStringLiteral("Home") << Security::Wpa << QStringLiteral("HomePass1") << false;
    // The first network has no protection lines of its own. If the reading went on past bss=, it
    // would come out as WPA with the guests' passphrase, or under the name Third.
    QTest::newRow("second network's keys only") << QByteArray("ssid=Home\nbss=wlan0_1\nssid2=\"Guest\"\nwpa=2\n"
                                                              "wpa_passphrase=GuestPass\nbss=wlan0_2\nssid=Third\n")
                                                << QStringLiteral("Home") << Security::Open << QString() << false;
    // Comment lines have to be dropped before a line is tested for bss=; otherwise the reading
    // would end here and return Home.
    QTest::newRow("bss= in a comment ends nothing") << QByteArray("ssid=Home\n#bss=wlan0_1\nssid=Later\n")
                                                    << QStringLiteral("Later") << Security::Open << QString() << false;

    // sae_password as hostapd 2.10 reads it: the password ends at "|mac="
    // when there is one, else at "|vlanid=", "|pk=" or "|id=", looked for in
    // that order; a "|" before anything else is part of it.
    QTest::newRow("sae_password keeps a bar")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=Se|cr;et:1\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("Se|cr;et:1") << false;
    // Cutting at the first bar would give "a", and cutting at any bar followed by a name and an
    // equals sign would give "a|b". The cut goes by the known option names.
    QTest::newRow("sae_password bars before an option")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=a|b|c=d|vlanid=3\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("a|b|c=d") << false;
    // The address of all ff, in whichever case, stands for any station, so this entry is open to a
    // phone. The |vlanid= part lies behind the cut and falls away with the address.
    QTest::newRow("sae_password ends at the wildcard peer")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=pa|ss|mac=FF:ff:ff:ff:ff:ff"
                      "|vlanid=2\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("pa|ss") << false;
    QTest::newRow("sae_password ends at |pk=")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=pa|ss|pk=1:MHcCAQEE\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("pa|ss") << false;
    // |id= stands earlier in the line, but |mac= is searched for first and the cut is made there,
    // leaving "|id=x" in the password. Cutting at the leftmost option would give "pw", which
    // hostapd would not accept.
    QTest::newRow("sae_password |mac= is looked for first")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=pw|id=x|mac=02:00:00:00:00:01"
                      "\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("pw|id=x") << false;
    // The same rule one step down: there is no |mac=, so |vlanid= sets the end and the |id= before
    // it is password text.
    QTest::newRow("sae_password |vlanid= before |id=")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=pw|id=x|vlanid=2\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("pw|id=x") << false;
    // A phone joining by the code has no identifier and an address hostapd
    // does not know: the last entry open to any station is the one it uses.
    QTest::newRow("sae_password for any station wins")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=forall12\n"
                      "sae_password=justone|mac=02:00:00:00:00:01\n"
                      "sae_password=named|id=phone\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("forall12") << false;
    // |vlanid= says where a station is put, not which stations may use the entry, so the second
    // line is still open to any station and, being the later one, wins.
    QTest::newRow("last sae_password for any station")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\n"
                      "sae_password=one11111\n"
                      "sae_password=two22222|vlanid=4\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("two22222") << false;
    // 02:00 is not a full address of six bytes, so the entry is passed over and the one before it
    // stays in force. The rest of the file is still used and the call succeeds.
    QTest::newRow("sae_password with a bad peer is hostapd's error")
        << QByteArray("ssid=A\nwpa=2\n"
                      "wpa_key_mgmt=SAE\n"
                      "sae_password=first111\n"
                      "sae_password=x|mac=02:00\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("first111") << false;
    // Where SAE is the only key management, sae_password is the more specific setting and beats
    // wpa_passphrase when an entry for any station exists.
    QTest::newRow("SAE only takes sae_password over the passphrase")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\nwpa_passphrase=psk12345\nsae_password=sae12345\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("sae12345") << false;
    // The reverse of the row before: the entry needs an identifier a phone cannot give, so the key
    // both sides can agree on is the wpa_passphrase.
    QTest::newRow("SAE only without an entry for all takes the passphrase")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=SAE\nwpa_passphrase=psk12345\nsae_password=sae12345|id=phone\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("psk12345") << false;
    // When both methods are offered, phones that know only WPA-PSK must be able to join by the
    // same code. They need the wpa_passphrase, so the SAE password gives way.
    QTest::newRow("PSK and SAE take the PSK passphrase")
        << QByteArray("ssid=A\nwpa=2\nwpa_key_mgmt=WPA-PSK SAE\nwpa_passphrase=psk12345\nsae_password=sae12345\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("psk12345") << false;
    // wpa_psk and wpa_passphrase fill the same slot and the later line counts, whichever of the
    // two it is. This row and the next hold the same two lines in either order.
    QTest::newRow("wpa_psk after the passphrase replaces it")
        << QByteArray("ssid=A\nwpa=2\nwpa_passphrase=Secret12\n"
                      "wpa_psk=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n")
        << QStringLiteral("A") << Security::Wpa
        << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") << false;
    QTest::newRow("passphrase after wpa_psk replaces it")
        << QByteArray("ssid=A\nwpa=2\nwpa_psk=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n"
                      "wpa_passphrase=Secret12\n")
        << QStringLiteral("A") << Security::Wpa << QStringLiteral("Secret12") << false;
}

// The return value is checked first, and QVERIFY leaves the function when it is false. The fields
// are then compared one by one, so a failing row names the field that differs.
void TestWifiQr::fromHostapdConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, ssid);
    QFETCH(Security, security);
    QFETCH(QString, passphrase);
    QFETCH(bool, hidden);

    WifiQr::Network network;
    QVERIFY(WifiQr::fromHostapdConfig(config, &network));
    QCOMPARE(network.ssid, ssid);
    QCOMPARE(network.security, security);
    QCOMPARE(network.passphrase, passphrase);
    QCOMPARE(network.hidden, hidden);
}

// A file gives no network when it has no usable name; protection lines alone do not help. Each row
// must make fromHostapdConfig() return false.
void TestWifiQr::noNetwork_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("no ssid line") << QByteArray("interface=wlan0\nwpa=2\nwpa_passphrase=Secret12\n");
    // An empty value is as good as no line: a code with an empty "S:" field would name no network.
    QTest::newRow("empty ssid") << QByteArray("ssid=\n");
    QTest::newRow("ssid only in a comment") << QByteArray("#ssid=Hidden\n");
    QTest::newRow("33 bytes is too long") << QByteArray("ssid=0123456789abcdef0123456789abcdefX\n");
    // The length is measured on the UTF-8 bytes. Counted as characters the name would pass, since
    // 17 is well below 32.
    QTest::newRow("17 cyrillic letters are 34 bytes") << QByteArray("ssid=АБВГДЕЖЗИЙКЛМНОПР\n");
    // The value is neither in quotes, nor in the P"" form, nor hex digits, so ssid2 has no reading
    // for it. It is not taken as plain text the way ssid= would take it.
    QTest::newRow("ssid2 unquoted text") << QByteArray("ssid2=Name\n");
    // Three digits make one byte and a half, so the hex form does not apply either.
    QTest::newRow("ssid2 odd hex") << QByteArray("ssid2=abc\n");
    // Keys are not trimmed: this one is a blank followed by ssid, which is not the key ssid.
    QTest::newRow("key with a blank before it") << QByteArray(" ssid=A\n");
    QTest::newRow("a name only in the second network") << QByteArray("interface=wlan0\nbss=wlan0_1\nssid=Guest\n");
}

void TestWifiQr::noNetwork()
{
    QFETCH(QByteArray, config);
    WifiQr::Network network;
    // A marker that no row contains. If the call fails it must leave the caller's Network as it
    // was, so a half-read name would show up in the comparison below.
    network.ssid = QStringLiteral("untouched");
    QVERIFY(!WifiQr::fromHostapdConfig(config, &network));
    QCOMPARE(network.ssid, QStringLiteral("untouched"));
}

// Checks the fixed parts of the symbol, which do not depend on the text or on the chosen mask, and
// the sizes for a few lengths. The data modules are left to the tests that read the picture back.
void TestWifiQr::matrixShape()
{
    // 37 bytes need version 3 at level M (version 2 holds 26 bytes, version 3
    // holds 42): 29 x 29 modules.
    const WifiQr::Matrix matrix = WifiQr::encode(QStringLiteral("WIFI:T:WPA;S:MyWiFI_AP;P:secret123;;"));
    // The side of a QR code is 4 * version + 17, which gives 29 for version 3.
    QCOMPARE(matrix.size, 29);
    // The modules are held for the full square with no quiet zone; the light border is added by
    // render().
    QCOMPARE(matrix.modules.size(), 29 * 29);
    // The three finder patterns: a dark ring, a light ring, a dark 3 x 3 core,
    // and a light separator on their inner sides.
    const char *finder[] = {"#######.", "#.....#.", "#.###.#.", "#.###.#.",
                            "#.###.#.", "#.....#.", "#######.", "........"};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool dark = finder[y][x] == '#';
            // One 8 x 8 table serves three corners by mirroring: 28 is the last index, so 28 - x
            // runs inwards from the right edge and 28 - y upwards from the bottom. The lower right
            // corner has no finder pattern and is left out.
            QCOMPARE(matrix.dark(x, y), dark);
            QCOMPARE(matrix.dark(28 - x, y), dark);
            QCOMPARE(matrix.dark(x, 28 - y), dark);
        }
    }
    // The timing pattern between them alternates, dark on even positions.
    for (int i = 8; i < 21; ++i) {
        // Row 6 and column 6 carry the pattern. The loop runs from 8 to 20, the stretch between
        // the 8 modules that finder and separator take at either end of the 29.
        QCOMPARE(matrix.dark(i, 6), i % 2 == 0);
        QCOMPARE(matrix.dark(6, i), i % 2 == 0);
    }
    // The dark module beside the lower left finder pattern: (8, 4 * version + 9).
    QVERIFY(matrix.dark(8, 21));

    // Shorter texts take smaller codes (19 bytes: version 2, 25 modules;
    // version 1 holds 14 bytes); an empty one none.
    QCOMPARE(WifiQr::encode(QStringLiteral("WIFI:T:nopass;S:A;;")).size, 25);
    // 13 bytes still fit version 1, whose side is 4 * 1 + 17 = 21.
    QCOMPARE(WifiQr::encode(QStringLiteral("WIFI:S:Home;;")).size, 21);
    // Empty text gives a null matrix and not a code that holds nothing, so callers can test
    // isNull() before drawing.
    QVERIFY(WifiQr::encode(QString()).isNull());
}

void TestWifiQr::renderDrawsWholeModules_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("side");
    // 25 modules and 4 of quiet zone on each side: 33 modules across.
    QTest::newRow("1") << 1 << 33;
    // The side is the scale times the 33 modules: 3 * 33 = 99.
    QTest::newRow("3") << 3 << 99;
    QTest::newRow("10") << 10 << 330;
    QTest::newRow("0 is taken as 1") << 0 << 33;
    // A scale below 1 would make an image without pixels; render() raises it to 1, so the caller
    // still gets a picture that can be shown.
    QTest::newRow("negative is taken as 1") << -5 << 33;
}

void TestWifiQr::renderDrawsWholeModules()
{
    QFETCH(int, scale);
    QFETCH(int, side);
    const WifiQr::Matrix matrix = WifiQr::encode(QStringLiteral("WIFI:T:nopass;S:A;;"));
    QCOMPARE(matrix.size, 25);
    const QImage image = WifiQr::render(matrix, scale);
    QCOMPARE(image.size(), QSize(side, side));
    // The scale really used is worked back from the side, as the row's own value may be 0 or
    // negative: dividing by that would crash or put the pixels in the wrong modules.
    const int s = side / 33;
    // Every pixel is pure black or white, and the one of its module's colour:
    // the quiet zone white, each module a whole square.
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            // Whole pixels per module are turned into a module index and shifted by the quiet
            // zone. At scale 3, pixel 11 gives 11 / 3 - 4 = -1, still border, and pixel 12 gives
            // 0, the first module.
            const int mx = px / s - 4;
            const int my = py / s - 4;
            // Tested before matrix.dark() is called, so that the border's indexes, which run from
            // -4 to -1 and from 25 to 28, do not reach the matrix.
            const bool inside = mx >= 0 && my >= 0 && mx < 25 && my < 25;
            const QRgb expected = inside && matrix.dark(mx, my) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // pixel() returns the alpha part too, and qRgb() sets it to opaque, so a transparent
            // quiet zone would fail even though it may look white on a light window.
            if (image.pixel(px, py) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(px).arg(py)));
        }
    }
    // A null matrix gives a null image at whatever scale the row has, instead of an empty white
    // square.
    QVERIFY(WifiQr::render(WifiQr::Matrix(), scale).isNull());
}

// The result is the whole number of times 33 goes into the side, at least 1. For 300 that is 9, a
// picture of 297 pixels; rounding up to 10 would need 330.
void TestWifiQr::fittingScale_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("scale");
    // A 25-module code is 33 modules across with its quiet zone.
    QTest::newRow("nothing fits") << 0 << 1;
    // With 1 as the lower bound the picture can be larger than the room: at 32 it still needs 33
    // pixels. A caller must not count on it fitting.
    QTest::newRow("too small still 1") << 32 << 1;
    QTest::newRow("exactly 1") << 33 << 1;
    QTest::newRow("just under 2") << 65 << 1;
    QTest::newRow("exactly 2") << 66 << 2;
    QTest::newRow("300") << 300 << 9;
    QTest::newRow("1000") << 1000 << 30;
}

void TestWifiQr::fittingScale()
{
    QFETCH(int, side);
    QFETCH(int, scale);
    const WifiQr::Matrix matrix = WifiQr::encode(QStringLiteral("WIFI:T:nopass;S:A;;"));
    QCOMPARE(WifiQr::fittingScale(matrix, side), scale);
}

// The expected bytes are written out and not computed with payload(), so a mistake shared by
// writer and test would show. Names in other scripts are spelled as UTF-8 bytes, which makes the
// encoding part of the check.
void TestWifiQr::decodes_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QByteArray>("expected"); // UTF-8, as the phone must read it

    QTest::newRow("wpa plain") << Security::Wpa << QStringLiteral("MyWiFI_AP") << QStringLiteral("secret123") << false
                               << 4 << QByteArray("WIFI:T:WPA;S:MyWiFI_AP;P:secret123;;");
    // Each of the five special characters occurs in the name or the passphrase, or in both, so a
    // reader must get back every backslash that was put in.
    QTest::newRow("wpa every escaped character")
        << Security::Wpa << QStringLiteral("a;b:c,d\\e\"f") << QStringLiteral("p;a:s,s\\w\"d") << false << 4
        << QByteArray("WIFI:T:WPA;S:a\\;b\\:c\\,d\\\\e\\\"f;P:p\\;a\\:s\\,s\\\\w\\\"d;;");
    QTest::newRow("wpa blanks") << Security::Wpa << QStringLiteral(" Home Net ") << QStringLiteral("pass word 1")
                                << false << 4 << QByteArray("WIFI:T:WPA;S: Home Net ;P:pass word 1;;");
    // Text outside Latin-1 can only be carried as UTF-8 bytes. The escaped semicolon and the
    // "H:true" after it show that the fields keep their borders around multi-byte letters.
    QTest::newRow("wpa hidden cyrillic") << Security::Wpa << QStringLiteral("Сеть Дома") << QStringLiteral("пароль;12")
                                         << true << 4
                                         << QByteArray("WIFI:T:WPA;S:\xd0\xa1\xd0\xb5\xd1\x82\xd1\x8c "
                                                       "\xd0\x94\xd0\xbe\xd0\xbc\xd0\xb0;P:\xd0\xbf\xd0\xb0\xd1\x80"
                                                       "\xd0\xbe\xd0\xbb\xd1\x8c\\;12;H:true;;");
    QTest::newRow("wpa chinese") << Security::Wpa << QStringLiteral("咖啡馆网络") << QStringLiteral("密码:abc, 好")
                                 << false << 4
                                 << QByteArray("WIFI:T:WPA;S:\xe5\x92\x96\xe5\x95\xa1\xe9\xa6\x86\xe7\xbd\x91\xe7\xbb"
                                               "\x9c;P:\xe5\xaf\x86\xe7\xa0\x81\\:abc\\, \xe5\xa5\xbd;;");
    QTest::newRow("wep") << Security::Wep << QStringLiteral("Old \"Cafe\"") << QStringLiteral("abcdefghijklm") << false
                         << 4 << QByteArray("WIFI:T:WEP;S:Old \\\"Cafe\\\";P:abcdefghijklm;;");
    QTest::newRow("wep hidden chinese") << Security::Wep << QStringLiteral("老网") << QStringLiteral("\\key;") << true
                                        << 4
                                        << QByteArray("WIFI:T:WEP;S:\xe8\x80\x81\xe7\xbd\x91;P:\\\\key\\;;H:true;;");
    QTest::newRow("open") << Security::Open << QStringLiteral("Guest, free") << QString() << false << 4
                          << QByteArray("WIFI:T:nopass;S:Guest\\, free;;");
    QTest::newRow("open hidden") << Security::Open << QStringLiteral("Hidden\\Net: Гость") << QString() << true << 4
                                 << QByteArray("WIFI:T:nopass;S:Hidden\\\\Net\\: \xd0\x93\xd0\xbe\xd1\x81\xd1\x82"
                                               "\xd1\x8c;H:true;;");
    // A passphrase that starts and ends with '"' goes in quotes of its own.
    QTest::newRow("long name and passphrase") << Security::Wpa << QStringLiteral("ИмяСети;Имя:Сети,Имя")
                                              << QStringLiteral("\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"") << true << 3
                                              << QByteArray("WIFI:T:WPA;S:\xd0\x98\xd0\xbc\xd1\x8f\xd0\xa1\xd0\xb5"
                                                            "\xd1\x82\xd0\xb8\\;\xd0\x98\xd0\xbc\xd1\x8f\\:\xd0\xa1"
                                                            "\xd0\xb5\xd1\x82\xd0\xb8\\,\xd0\x98\xd0\xbc\xd1\x8f;P:\""
                                                            "\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\""
                                                            "\\\"\\\"\";H:true;;");
    // Two pixels for each module, half of what most rows use, must still be enough for the reader.
    QTest::newRow("small scale still reads")
        << Security::Wpa << QStringLiteral("MyWiFI_AP") << QStringLiteral("secret123") << false << 2
        << QByteArray("WIFI:T:WPA;S:MyWiFI_AP;P:secret123;;");
}

// The steps are checked in the order they depend on each other: text, matrix, running the reader,
// its exit code, its output. The first failure therefore tells which stage broke.
void TestWifiQr::decodes()
{
    QFETCH(Security, security);
    QFETCH(QString, ssid);
    QFETCH(QString, passphrase);
    QFETCH(bool, hidden);
    QFETCH(int, scale);
    QFETCH(QByteArray, expected);

    const QString text = WifiQr::payload(security, ssid, passphrase, hidden);
    // The text is compared before it is drawn, so a difference in the last comparison can only
    // come from encoding, drawing or reading.
    QCOMPARE(text.toUtf8(), expected);
    const WifiQr::Matrix matrix = WifiQr::encode(text);
    QVERIFY(!matrix.isNull());
    const ZbarReader::Result read = ZbarReader::readImage(WifiQr::render(matrix, scale));
    // Kept apart from the exit code, which means nothing if the program could not be started.
    QVERIFY2(read.ran, "zbarimg did not run");
    // The reader's own error output becomes the failure message.
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, expected);
}

// Lower-case letters are outside the alphanumeric set of QR codes, so each one takes a full byte
// and the number of characters equals the number of bytes. The largest size is 4 * 40 + 17 = 177.
void TestWifiQr::tooLongForACode()
{
    // Version 40 at level M holds 2331 bytes; one more does not fit.
    QCOMPARE(WifiQr::encode(QString(2331, QLatin1Char('a'))).size, 177);
    // Too much text gives a null matrix; it is neither cut short nor packed in at a weaker
    // correction level.
    QVERIFY(WifiQr::encode(QString(2332, QLatin1Char('a'))).isNull());
}

// A reader may take a bare value for hex bytes, or strip quotes that belong to the text. These
// rows pin down when payload() adds a pair of quotes of its own and when it must not.
void TestWifiQr::quoting_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("passphrase");
    // Tells payload() that the digits are the key itself. The same string then gives two different
    // codes, depending on this flag.
    QTest::addColumn<bool>("hexKey");
    QTest::addColumn<QString>("expected");

    // A name of hex digits only, of any length, in either case.
    QTest::newRow("hex name") << Security::Wpa << QStringLiteral("CAFE1234") << QStringLiteral("Secret12") << false
                              << QStringLiteral("WIFI:T:WPA;S:\"CAFE1234\";P:Secret12;;");
    QTest::newRow("lower-case hex name") << Security::Open << QStringLiteral("0a1b") << QString() << false
                                         << QStringLiteral("WIFI:T:nopass;S:\"0a1b\";;");
    // The length does not matter for a name: even one digit, which makes no whole byte, is quoted.
    QTest::newRow("one hex digit") << Security::Open << QStringLiteral("7") << QString() << false
                                   << QStringLiteral("WIFI:T:nopass;S:\"7\";;");
    // G is the first letter past the hex digits, so a single one is enough to make the name plain
    // text.
    QTest::newRow("name with one other letter") << Security::Open << QStringLiteral("CAFE123G") << QString() << false
                                                << QStringLiteral("WIFI:T:nopass;S:CAFE123G;;");
    QTest::newRow("hex digits and a blank") << Security::Open << QStringLiteral("CAFE 1234") << QString() << false
                                            << QStringLiteral("WIFI:T:nopass;S:CAFE 1234;;");
    // QChar::isDigit() is true for these characters, so the test for hex has to compare with the
    // ASCII digits and letters.
    QTest::newRow("full-width digits are no hex") << Security::Open << QStringLiteral("１２３４") << QString() << false
                                                  << QStringLiteral("WIFI:T:nopass;S:１２３４;;");
    // A name that starts and ends with '"' would be taken as quoted already.
    QTest::newRow("name in quotes") << Security::Open << QStringLiteral("\"Home\"") << QString() << false
                                    << QStringLiteral("WIFI:T:nopass;S:\"\\\"Home\\\"\";;");
    // The single character is both the first and the last, so it counts as a value in quotes. The
    // result is an added quote, the escaped one and another added quote.
    QTest::newRow("name of one quote") << Security::Open << QStringLiteral("\"") << QString() << false
                                       << QStringLiteral("WIFI:T:nopass;S:\"\\\"\";;");
    // With a quote on one side only, the value cannot be mistaken for a quoted one; the usual
    // escape is enough.
    QTest::newRow("quote at one end only") << Security::Open << QStringLiteral("\"Home") << QString() << false
                                           << QStringLiteral("WIFI:T:nopass;S:\\\"Home;;");
    // The added quotes do not replace the escapes: the semicolon inside still needs its backslash,
    // and the name's own quotes are escaped while the added ones are not.
    QTest::newRow("specials inside quotes escaped") << Security::Open << QStringLiteral("\"a;b\"") << QString() << false
                                                    << QStringLiteral("WIFI:T:nopass;S:\"\\\"a\\;b\\\"\";;");
    // A WPA key is taken for hex at 64 digits only.
    QTest::newRow("hex passphrase of 8") << Security::Wpa << QStringLiteral("Home") << QStringLiteral("DEADBEEF")
                                         << false << QStringLiteral("WIFI:T:WPA;S:Home;P:DEADBEEF;;");
    // One digit short of a raw key, and 63 characters is also the longest passphrase WPA allows,
    // so it goes in bare.
    QTest::newRow("hex passphrase of 63")
        << Security::Wpa << QStringLiteral("Home")
        << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeef") << false
        << QStringLiteral("WIFI:T:WPA;S:Home;P:00112233445566778899aabbccddeeff00112233445566778899aabbccddeef;;");
    // The digits are text here, as an SAE password may be, so they are quoted to keep a phone from
    // using them as the finished key. With hexKey set, the next row expects the same digits bare.
    QTest::newRow("text passphrase of 64 hex digits")
        << Security::Wpa << QStringLiteral("Home")
        << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") << false
        << QStringLiteral("WIFI:T:WPA;S:Home;P:\"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\";;");
    QTest::newRow("raw key of 64 hex digits")
        << Security::Wpa << QStringLiteral("Home")
        << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") << true
        << QStringLiteral("WIFI:T:WPA;S:Home;P:00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff;;");
    QTest::newRow("passphrase in quotes") << Security::Wpa << QStringLiteral("Home") << QStringLiteral("\"pass word\"")
                                          << false << QStringLiteral("WIFI:T:WPA;S:Home;P:\"\\\"pass word\\\"\";;");
    // A WEP key is taken for hex at 10, 26 or 58 digits.
    QTest::newRow("WEP text of 10 hex digits") << Security::Wep << QStringLiteral("Old") << QStringLiteral("0123456789")
                                               << false << QStringLiteral("WIFI:T:WEP;S:Old;P:\"0123456789\";;");
    // 13 characters is a full text key for WEP but not one of the hex lengths, so there is nothing
    // to confuse and no quotes are added.
    QTest::newRow("WEP text of 13 hex digits")
        << Security::Wep << QStringLiteral("Old") << QStringLiteral("0123456789abc") << false
        << QStringLiteral("WIFI:T:WEP;S:Old;P:0123456789abc;;");
    QTest::newRow("WEP hex key") << Security::Wep << QStringLiteral("Old") << QStringLiteral("0123456789") << true
                                 << QStringLiteral("WIFI:T:WEP;S:Old;P:0123456789;;");
    // 26 digits are the 13 bytes of the longer common key size. As the flag says hex, quotes would
    // turn them into a text of 26 characters and the phone could not join.
    QTest::newRow("WEP hex key of 26") << Security::Wep << QStringLiteral("Old")
                                       << QStringLiteral("0102030405060708090a0b0c0d") << true
                                       << QStringLiteral("WIFI:T:WEP;S:Old;P:0102030405060708090a0b0c0d;;");
}

// As in payload(), both overloads must give the same text, this time with hexKey passed along. The
// false before it in the call is the hidden flag, so no "H:" field appears.
void TestWifiQr::quoting()
{
    QFETCH(Security, security);
    QFETCH(QString, ssid);
    QFETCH(QString, passphrase);
    QFETCH(bool, hexKey);
    QFETCH(QString, expected);
    QCOMPARE(WifiQr::payload(security, ssid, passphrase, false, hexKey), expected);
    WifiQr::Network network;
    network.security = security;
    network.ssid = ssid;
    network.passphrase = passphrase;
    network.hexKey = hexKey;
    QCOMPARE(WifiQr::payload(network), expected);
}

void TestWifiQr::zxingReadsTheCode_data()
{
    // The position in zxingCases(), and so in the list of pictures and in ZXing's readings. The
    // row's tag is for people; this number finds the result.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("hidden");
    const QList<ZxingCase> cases = zxingCases();
    for (int i = 0; i < cases.size(); ++i) {
        const ZxingCase &c = cases.at(i);
        // The config is not a column: the test fetches the cases again when it draws the pictures,
        // and a row needs just the values to compare.
        QTest::newRow(c.name) << i << c.ssid << c.password << c.type << c.hidden;
    }
}

// Follows the program's path from a file to a saved picture and compares what ZXing makes of it.
// The first row to run prepares the readings for the whole list, so a single row picked on the
// command line works as well.
void TestWifiQr::zxingReadsTheCode()
{
    QFETCH(int, index);
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(QString, type);
    QFETCH(bool, hidden);

    // Empty until a run has been completed. A QVERIFY that fails inside the block leaves the
    // function before the assignment, so the next row tries again and does not compare against
    // half a result.
    if (!m_zxing) {
        // The code of each file as the Share dialog draws and saves it.
        QTemporaryDir dir;
        // The directory and its pictures are deleted when the block ends, which is after
        // readFiles() has returned; the readings are kept in the member and do not need the files
        // any more.
        QVERIFY(dir.isValid());
        QStringList pictures;
        const QList<ZxingCase> cases = zxingCases();
        for (const ZxingCase &c : cases) {
            WifiQr::Network network;
            // The message names the case being prepared, as it may be another one than the row
            // that is running.
            QVERIFY2(WifiQr::fromHostapdConfig(c.config, &network), c.name);
            const WifiQr::Matrix matrix = WifiQr::encode(WifiQr::payload(network));
            QVERIFY2(!matrix.isNull(), c.name);
            // The size before the append is the index of the case, so the files are code0.png,
            // code1.png and so on in list order.
            pictures.append(dir.filePath(QStringLiteral("code%1.png").arg(pictures.size())));
            // PNG is lossless, so the edges of the modules reach the reader as they were drawn, at
            // 4 pixels each.
            QVERIFY(WifiQr::render(matrix, 4).save(pictures.last(), "PNG"));
        }
        m_zxing = ZxingReader::readFiles(pictures);
    }
    // Checked for each row, since a result is stored even if ZXing did not run, and the list of
    // readings cannot be relied on in that case.
    QVERIFY2(m_zxing->ran, m_zxing->errors.constData());
    // Relies on the readings coming in the order of the pictures passed to readFiles(), one for
    // each.
    const ZxingReader::Reading &reading = m_zxing->readings.at(index);
    // ZXing sorts a text by its form. Were the Wi-Fi text malformed, it would come back as another
    // kind and the fields below would mean nothing.
    QCOMPARE(reading.kind, QStringLiteral("wifi"));
    QVERIFY(reading.ssid.has_value());
    QCOMPARE(*reading.ssid, ssid);
    // A null password in the case means that the code must have no "P:" field, which differs from
    // an empty one. That is why this asks isNull(): the comparison below takes null and empty as
    // equal and would miss the difference.
    QCOMPARE(reading.password.has_value(), !password.isNull());
    // value_or() keeps this line valid for an open network, whose password is absent and must not
    // be dereferenced.
    QCOMPARE(reading.password.value_or(QString()), password);
    QVERIFY(reading.type.has_value());
    QCOMPARE(*reading.type, type);
    QCOMPARE(reading.hidden, hidden);
}

// Starts a QCoreApplication and so needs no display. QImage works without a GUI application; a
// test that used QPixmap or widgets could not run under this main.
QTEST_GUILESS_MAIN(TestWifiQr)
#include "tst_wifiqr.moc"
