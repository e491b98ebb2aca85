/*
 * Checks how a hostapd or dnsmasq configuration text is made and kept: a mask's placeholders are
 * filled, lines that the filled text lacks are appended, and a file found on disk is judged to be
 * the program's own or not. Most slots are data-driven: a slot ending in _data declares typed
 * columns and adds rows, and Qt Test then runs the slot of the same name once per row, fetching
 * the columns by name. Expected texts are spelled out byte by byte, because blank lines and a
 * missing last line feed are part of the result. The remaining slots write small files and read
 * them back to pin down the limits of the reader. The strings at the top are constants and each
 * slot builds its own data, so the slots can run in any order.
 */
#include "support/HostilePaths.h"
// The mask library's pure parts: the placeholder substitution, the default
// masks, mask names and the bounded, non-blocking reader. No host path is
// touched: files live in temporary folders.

#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default masks as they must be on disk, written out independently of the
// code under test.
const QString hostapdMask = QStringLiteral("#Name:Default\n"
                                           "#Type:Hostapd\n"
                                           "interface=[INTERFACE]\n"
                                           "driver=[DRIVER]\n"
                                           "ssid=[SSID]\n"
                                           "country_code=[COUNTRY_CODE]\n"
                                           "[TYPE_AP]\n"
                                           "channel=[CHANNEL]\n"
                                           "macaddr_acl=0\n"
                                           "[HIDEAP]\n"
                                           "[PROTECT]");
// The last four lines are the ones the completing step looks for, so this mask, once filled, gets
// nothing appended. The text has no final line feed, and the fill keeps it that way. [OpenDNS]
// stands alone on its line, so when it is replaced by nothing an empty line remains.
const QString dnsmasqMask = QStringLiteral("#Name:Default\n"
                                           "#Type:DNSMASQ\n"
                                           "interface=[INTERFACE]\n"
                                           "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n"
                                           "[OpenDNS]\n"
                                           "bind-dynamic\n"
                                           "except-interface=lo\n"
                                           "no-ping\n"
                                           "dhcp-rapid-commit");
// The dnsmasq default mask of earlier versions, still in users' mask folders.
const QString oldDnsmasqMask = QStringLiteral("#Name:Default\n"
                                              "#Type:DNSMASQ\n"
                                              "interface=[INTERFACE]\n"
                                              "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n"
                                              "[OpenDNS]");
// The comment lines the generator writes before the lines it adds.
const QString allAdded = QStringLiteral(
    "# Added by Aeriso: listen on the access point's interface only, leaving port 53 elsewhere to a local "
    "resolver such as systemd-resolved; offer addresses without a 3 s ping check; give clients that ask for "
    "rapid commit their address at once.\n");
// The full comment above has three phrases joined by semicolons, one for each thing that was
// added. This is the form used when a bind option is already present: the first phrase is gone and
// the other two stay in their order.
const QString answerAdded = QStringLiteral(
    "# Added by Aeriso: offer addresses without a 3 s ping check; give clients that ask for rapid commit their "
    "address at once.\n");

// The settings of the worked example: every key at its usual value.
Masks::Values example()
{
    // Returned by value, so a row can change a field or two in its own copy without touching the
    // next row's data.
    Masks::Values v;
    v.iface = QStringLiteral("wlan0");
    v.driver = QStringLiteral("nl80211");
    v.ssid = QStringLiteral("MyWiFI_AP");
    v.countryCode = QStringLiteral("RU");
    v.channel = QStringLiteral("7");
    v.typeAP = QStringLiteral("g");
    v.protection = QStringLiteral("WPA3");
    v.password = QStringLiteral("Secret-42pass");
    v.hidden = false;
    v.rangeStart = QStringLiteral("192.168.112.2");
    v.rangeEnd = QStringLiteral("192.168.112.255");
    // Differs from iface on purpose: with equal names a mix-up of the two interface placeholders
    // would go unnoticed.
    v.internetIface = QStringLiteral("eth0");
    v.useOpenDns = false;
    // An index into the list of lease times, not a number of hours: 2 gives "1h", while "2h" is
    // index 3.
    v.ipTime = 2;
    v.openDnsDomain = QStringLiteral("dns.example.org");
    return v;
}

// The first six lines of the default hostapd mask filled with the example's values. It ends in a
// line feed, so the text a row appends begins exactly where [TYPE_AP] stood. It fits only rows
// that leave interface, driver, network name and country alone.
const QString hostapdHead = QStringLiteral("#Name:Default\n"
                                           "#Type:Hostapd\n"
                                           "interface=wlan0\n"
                                           "driver=nl80211\n"
                                           "ssid=MyWiFI_AP\n"
                                           "country_code=RU\n");

} // namespace

// Lets the struct travel in a QVariant, which is how addColumn and QFETCH pass row data. The macro
// has to stand at global scope, outside the unnamed namespace, and before the first use of the
// type as a column.
Q_DECLARE_METATYPE(Masks::Values)

class TestMasks : public QObject
{
    Q_OBJECT

private slots:
    // Even one line feed more at the end counts as a difference here. It would also shift the end
    // of the texts expected from filling these masks.
    void defaultMasksByteForByte()
    {
        QCOMPARE(Masks::defaultText(Masks::Hostapd), hostapdMask);
        QCOMPARE(Masks::defaultText(Masks::Dnsmasq), dnsmasqMask);
    }

    // The folders end in a slash, while the target files are full paths. The two settings keys are
    // not built alike, as dnsmasq's ends in a 1. If a key changed, a choice stored under the old
    // one would no longer be found.
    void pathsAndKeys()
    {
        QCOMPARE(Masks::folder(Masks::Hostapd), QStringLiteral("/root/.Aeriso/Mask/hostapd/"));
        QCOMPARE(Masks::folder(Masks::Dnsmasq), QStringLiteral("/root/.Aeriso/Mask/dnsmasq/"));
        QCOMPARE(Masks::targetFile(Masks::Hostapd), QStringLiteral("/etc/hostapd/hostapd.conf"));
        QCOMPARE(Masks::targetFile(Masks::Dnsmasq), QStringLiteral("/etc/dnsmasq.conf"));
        QCOMPARE(Masks::chosenMaskKey(Masks::Hostapd), QStringLiteral("AP/ConfigMask"));
        QCOMPARE(Masks::chosenMaskKey(Masks::Dnsmasq), QStringLiteral("DHCP/ConfigMask1"));
    }

    // Each row gives a mask, the values and the exact text that must come out. Short masks such as
    // "[PROTECT]" look at one placeholder alone; the full default masks also show what happens to
    // the line feeds around it.
    void fill_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<Masks::Values>("values");
        QTest::addColumn<QString>("expected");

        // The untouched base. Blocks that need other values copy it into a local v; inside a block
        // the changes to v add up from row to row, so the order of the assignments matters there.
        const Masks::Values ex = example();

        // Type "g" turns [TYPE_AP] into one line. [HIDEAP] becomes nothing, but the line feed
        // after it stays, hence the empty line before wpa=3. The stored value "WPA3" stands for
        // WPA and WPA2 with a shared key: in hostapd's wpa setting bit 1 is WPA and bit 2 is WPA2,
        // together 3.
        QTest::newRow("worked example, hostapd") << hostapdMask << ex
                                                 << hostapdHead
                                                        + QStringLiteral("hw_mode=g\n"
                                                                         "channel=7\n"
                                                                         "macaddr_acl=0\n"
                                                                         "\n"
                                                                         "wpa=3\n"
                                                                         "wpa_key_mgmt=WPA-PSK\n"
                                                                         "wpa_pairwise=TKIP CCMP\n"
                                                                         "wpa_passphrase=Secret-42pass");
        // With useOpenDns false the placeholder is replaced by nothing and its line feed remains,
        // so an empty line separates the range from bind-dynamic.
        QTest::newRow("worked example, dnsmasq without the DNS line")
            << dnsmasqMask << ex
            << QStringLiteral("#Name:Default\n"
                              "#Type:DNSMASQ\n"
                              "interface=wlan0\n"
                              "dhcp-range=192.168.112.2,192.168.112.255,1h\n"
                              "\n"
                              "bind-dynamic\n"
                              "except-interface=lo\n"
                              "no-ping\n"
                              "dhcp-rapid-commit");
        // [OpenDNS] is the last thing in this mask. Once it is replaced by nothing, the line feed
        // before it becomes the end of the text, so the result ends in "1h" and a line feed though
        // the mask itself ended without one.
        QTest::newRow("earlier dnsmasq default mask")
            << oldDnsmasqMask << ex
            << QStringLiteral("#Name:Default\n"
                              "#Type:DNSMASQ\n"
                              "interface=wlan0\n"
                              "dhcp-range=192.168.112.2,192.168.112.255,1h\n");
        {
            Masks::Values v = ex;
            // The domain is set between the slashes, which makes dnsmasq send queries for that
            // domain alone to the given server.
            v.useOpenDns = true;
            QTest::newRow("dnsmasq with the DNS line") << dnsmasqMask << v
                                                       << QStringLiteral("#Name:Default\n"
                                                                         "#Type:DNSMASQ\n"
                                                                         "interface=wlan0\n"
                                                                         "dhcp-range=192.168.112.2,192.168.112.255,1h\n"
                                                                         "server=/dns.example.org/8.8.8.8\n"
                                                                         "bind-dynamic\n"
                                                                         "except-interface=lo\n"
                                                                         "no-ping\n"
                                                                         "dhcp-rapid-commit");
            v.openDnsDomain.clear();
            QTest::newRow("DNS line asked for, no host name built in")
                << dnsmasqMask << v
                << QStringLiteral("#Name:Default\n"
                                  "#Type:DNSMASQ\n"
                                  "interface=wlan0\n"
                                  "dhcp-range=192.168.112.2,192.168.112.255,1h\n"
                                  "\n"
                                  "bind-dynamic\n"
                                  "except-interface=lo\n"
                                  "no-ping\n"
                                  "dhcp-rapid-commit");
        }
        {
            Masks::Values v = ex;
            // The placeholder is replaced by a single line feed and the mask's own line feed
            // follows it. With the head already ending its line, that makes two empty lines before
            // channel=7.
            v.typeAP = QStringLiteral("b");
            QTest::newRow("mode b: two empty lines in place of the mode")
                << hostapdMask << v
                << hostapdHead
                       + QStringLiteral("\n\nchannel=7\nmacaddr_acl=0\n\nwpa=3\nwpa_key_mgmt=WPA-PSK\n"
                                        "wpa_pairwise=TKIP CCMP\nwpa_passphrase=Secret-42pass");
            // hw_mode stays g, because hostapd switches 802.11n on by a line of its own. The
            // ht_capab line brings square brackets into the text; they match no placeholder name,
            // so they must come through the later replacements unchanged.
            v.typeAP = QStringLiteral("n");
            QTest::newRow("mode n: four lines")
                << hostapdMask << v
                << hostapdHead
                       + QStringLiteral("hw_mode=g\nwme_enabled=1\nieee80211n=1\n"
                                        "ht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]\n"
                                        "channel=7\nmacaddr_acl=0\n\nwpa=3\nwpa_key_mgmt=WPA-PSK\n"
                                        "wpa_pairwise=TKIP CCMP\nwpa_passphrase=Secret-42pass");
            // The angle brackets make the inserted line feed visible: "G" gets the same single
            // line feed as "b", not the hw_mode line of "g".
            v.typeAP = QStringLiteral("G");
            QTest::newRow("mode in another letter case counts as any other value")
                << QStringLiteral("<[TYPE_AP]>") << v << QStringLiteral("<\n>");
        }
        {
            Masks::Values v = ex;
            // Both [HIDEAP] and [PROTECT] become nothing. What is left is the line feed after
            // macaddr_acl=0 and the one after [HIDEAP], which are the two at the end.
            v.protection = QStringLiteral("None");
            QTest::newRow("open network ends with two line feeds")
                << hostapdMask << v << hostapdHead + QStringLiteral("hw_mode=g\nchannel=7\nmacaddr_acl=0\n\n");
            v.protection = QStringLiteral("WEP");
            // The quotes are part of the stored value here, which makes it 15 characters long.
            // That is none of the lengths of a text key, so no second pair of quotes is put around
            // it.
            v.password = QStringLiteral("\"0123456789abc\"");
            QTest::newRow("WEP: five lines, key appended unchanged")
                << hostapdMask << v
                << hostapdHead
                       + QStringLiteral("hw_mode=g\nchannel=7\nmacaddr_acl=0\n\n"
                                        "wep_default_key=0\nwep_key_len_broadcast=13\nwep_key_len_unicast=13\n"
                                        "wep_rekey_period=300\nwep_key0=\"0123456789abc\"");
            // hostapd reads an unquoted key as hex digits: a text key goes in
            // quotes, a hex key as it is.
            const struct {
                // Length decides first: 5, 13 or 16 ASCII characters are a text key and get
                // quotes; 10, 26 or 32 hex digits go in bare. So "0123456789abc", with 13
                // characters, is text although each of them is a hex digit. Quotes inside a key
                // are not escaped, and a key of any other form, such as the 7 letters of
                // "abcdefg", is passed on as it is.
                const char *name, *key, *line;
            } wepKeys[] = {
                {"WEP: 5-character key quoted", "abcde", "wep_key0=\"abcde\""},
                {"WEP: 13-character key with blanks and signs quoted", "Ab \"c\"=1#2 3!",
                 "wep_key0=\"Ab \"c\"=1#2 3!\""},
                {"WEP: 16-character key quoted", "abcdefghijklmnop", "wep_key0=\"abcdefghijklmnop\""},
                {"WEP: 13 hex-looking characters are text, quoted", "0123456789abc", "wep_key0=\"0123456789abc\""},
                {"WEP: 10 hex digits as they are", "0123456789", "wep_key0=0123456789"},
                {"WEP: 26 hex digits as they are", "0123456789ABCDEF0123456789", "wep_key0=0123456789ABCDEF0123456789"},
                {"WEP: 32 hex digits as they are", "0123456789abcdef0123456789abcdef",
                 "wep_key0=0123456789abcdef0123456789abcdef"},
                {"WEP: key of no WEP form as it is", "abcdefg", "wep_key0=abcdefg"},
                {"WEP: 5 non-ASCII letters as they are", "ключи", "wep_key0=ключи"},
            };
            // v still has the WEP protection set above, so only the key changes from row to row.
            // The strings are read as UTF-8 because one key is not ASCII: its 5 letters take 10
            // bytes, and it must not be taken for a text key.
            for (const auto &wep : wepKeys) {
                v.password = QString::fromUtf8(wep.key);
                QTest::newRow(wep.name) << QStringLiteral("[PROTECT]") << v
                                        << QStringLiteral("wep_default_key=0\nwep_key_len_broadcast=13\n"
                                                          "wep_key_len_unicast=13\nwep_rekey_period=300\n")
                                               + QString::fromUtf8(wep.line);
            }
            // The bar after the placeholder shows that nothing at all is inserted, not even a line
            // feed. The key left in v by the loop must not appear either.
            v.protection = QStringLiteral("wpa3");
            QTest::newRow("protection in lower case: open") << QStringLiteral("[PROTECT]|") << v << QStringLiteral("|");
        }
        {
            // WPA3: SAE alone with management frame protection required, and
            // the transition mode with PSK beside SAE and it optional.
            Masks::Values v = ex;
            // Not to be confused with the stored value "WPA3" of the worked example. Here wpa=2
            // sets the WPA2 bit alone, TKIP is gone, and the passphrase is written as
            // sae_password.
            v.protection = QStringLiteral("WPA3-SAE");
            QTest::newRow("WPA3-SAE: SAE only, protected management frames required")
                << hostapdMask << v
                << QStringLiteral("#Name:Default\n"
                                  "#Type:Hostapd\n"
                                  "interface=wlan0\n"
                                  "driver=nl80211\n"
                                  "ssid=MyWiFI_AP\n"
                                  "country_code=RU\n"
                                  "hw_mode=g\n"
                                  "channel=7\n"
                                  "macaddr_acl=0\n"
                                  "\n"
                                  "wpa=2\n"
                                  "wpa_key_mgmt=SAE\n"
                                  "rsn_pairwise=CCMP\n"
                                  "ieee80211w=2\n"
                                  "sae_password=Secret-42pass");
            // Clients using PSK need wpa_passphrase. hostapd takes the same value for SAE when no
            // sae_password is given, so one line serves both kinds of client.
            v.protection = QStringLiteral("WPA2/WPA3");
            QTest::newRow("WPA2/WPA3: PSK and SAE, protected management frames optional")
                << hostapdMask << v
                << QStringLiteral("#Name:Default\n"
                                  "#Type:Hostapd\n"
                                  "interface=wlan0\n"
                                  "driver=nl80211\n"
                                  "ssid=MyWiFI_AP\n"
                                  "country_code=RU\n"
                                  "hw_mode=g\n"
                                  "channel=7\n"
                                  "macaddr_acl=0\n"
                                  "\n"
                                  "wpa=2\n"
                                  "wpa_key_mgmt=WPA-PSK SAE\n"
                                  "rsn_pairwise=CCMP\n"
                                  "ieee80211w=1\n"
                                  "wpa_passphrase=Secret-42pass");
            // Several choices at once, to show that they do not disturb each other. The
            // ignore_broadcast_ssid line fills the place that is an empty line for a visible
            // network, so no blank line is left. The hash in the passphrase does no harm, since
            // hostapd takes a line as a comment only if it begins with one.
            v.protection = QStringLiteral("WPA3-SAE");
            v.typeAP = QStringLiteral("n");
            v.hidden = true;
            v.password = QStringLiteral("Пароль 网络 #1");
            QTest::newRow("WPA3-SAE, mode n, hidden, non-Latin passphrase with a blank and a hash")
                << hostapdMask << v
                << QStringLiteral("#Name:Default\n"
                                  "#Type:Hostapd\n"
                                  "interface=wlan0\n"
                                  "driver=nl80211\n"
                                  "ssid=MyWiFI_AP\n"
                                  "country_code=RU\n"
                                  "hw_mode=g\n"
                                  "wme_enabled=1\n"
                                  "ieee80211n=1\n"
                                  "ht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]\n"
                                  "channel=7\n"
                                  "macaddr_acl=0\n"
                                  "ignore_broadcast_ssid=2\n"
                                  "wpa=2\n"
                                  "wpa_key_mgmt=SAE\n"
                                  "rsn_pairwise=CCMP\n"
                                  "ieee80211w=2\n"
                                  "sae_password=Пароль 网络 #1");
            // The passphrase of the previous row is kept, so the non-Latin text is also checked in
            // wpa_passphrase.
            v.typeAP = QStringLiteral("b");
            v.hidden = false;
            v.protection = QStringLiteral("WPA2/WPA3");
            QTest::newRow("WPA2/WPA3, mode b")
                << hostapdMask << v
                << hostapdHead
                       + QStringLiteral("\n\nchannel=7\nmacaddr_acl=0\n\nwpa=2\nwpa_key_mgmt=WPA-PSK SAE\n"
                                        "rsn_pairwise=CCMP\nieee80211w=1\nwpa_passphrase=Пароль 网络 #1");
        }
        {
            // hostapd reads "|mac=", "|vlanid=", "|pk=" and "|id=" in an
            // sae_password as options: "Secret|id=x" would be the password
            // "Secret" for clients that name the identifier "x".
            Masks::Values v = ex;
            // wpa_passphrase is not searched for such options, and hostapd uses it for SAE when
            // there is no sae_password. The whole text "Secret|id=x" therefore stays the
            // passphrase.
            v.protection = QStringLiteral("WPA3-SAE");
            v.password = QStringLiteral("Secret|id=x");
            QTest::newRow("WPA3-SAE, a passphrase hostapd would cut at its bar goes to wpa_passphrase")
                << QStringLiteral("[PROTECT]") << v
                << QStringLiteral("wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\n"
                                  "wpa_passphrase=Secret|id=x");
            // None of the option names follows these bars, yet the line changes as well: the test
            // is for the character, not for the option names.
            v.password = QStringLiteral("|||||||||");
            QTest::newRow("WPA3-SAE, any bar at all")
                << QStringLiteral("[PROTECT]") << v
                << QStringLiteral("wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\n"
                                  "wpa_passphrase=|||||||||");
            // Characters that other formats treat as separators, escapes or quotes are no reason
            // to change the line, and none of them is escaped.
            v.password = QStringLiteral("a;b,c:d\\e\"f=g");
            QTest::newRow("WPA3-SAE, other punctuation stays in sae_password")
                << QStringLiteral("[PROTECT]") << v
                << QStringLiteral("wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\n"
                                  "sae_password=a;b,c:d\\e\"f=g");
            // This mode writes wpa_passphrase whatever the text, so a bar makes no difference. The
            // row after it checks the same for "WPA3".
            v.protection = QStringLiteral("WPA2/WPA3");
            v.password = QStringLiteral("Secret|id=x");
            QTest::newRow("WPA2/WPA3 keeps a bar in wpa_passphrase")
                << QStringLiteral("[PROTECT]") << v
                << QStringLiteral("wpa=2\nwpa_key_mgmt=WPA-PSK SAE\nrsn_pairwise=CCMP\nieee80211w=1\n"
                                  "wpa_passphrase=Secret|id=x");
            v.protection = QStringLiteral("WPA3");
            QTest::newRow("WPA3 (WPA and WPA2) keeps a bar in wpa_passphrase")
                << QStringLiteral("[PROTECT]") << v
                << QStringLiteral("wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=Secret|id=x");
        }
        // Only the exact stored values name a protection; the shown names and
        // near misses are open networks, as any other value is.
        for (const char *name :
             {"wpa3-sae", "WPA3-SAE ", "WPA3 SAE", "wpa2/wpa3", "WPA2/WPA3 ", "WPA/WPA2", "WPA2", "SAE", ""}) {
            // The names with a blank at the end show that the stored value is compared as it is,
            // without trimming, and "WPA2" that a part of a known name is not enough. "<>" means
            // the placeholder left nothing behind.
            Masks::Values v = ex;
            v.protection = QString::fromUtf8(name);
            QTest::addRow("protection \"%s\": open", name)
                << QStringLiteral("<[PROTECT]>") << v << QStringLiteral("<>");
        }
        {
            Masks::Values v = ex;
            // With no protection lines the text ends right after the line for the hidden network:
            // one line feed at the end, where the visible open network has two.
            v.hidden = true;
            v.protection = QStringLiteral("None");
            QTest::newRow("hidden network")
                << hostapdMask << v
                << hostapdHead + QStringLiteral("hw_mode=g\nchannel=7\nmacaddr_acl=0\nignore_broadcast_ssid=2\n");
        }

        // Lease times by index; outside the list the placeholder stays.
        const struct {
            // Valid indexes run from 0 to 5. Index 6 is the first one past the end, 9 lies further
            // out and -1 before the start; an index outside the list must neither read beyond it
            // nor fall back to some default time.
            int index;
            const char *text;
        } leases[] = {{0, "10m"}, {1, "30m"},       {2, "1h"},        {3, "2h"},        {4, "6h"},
                      {5, "12h"}, {6, "[IP_TIME]"}, {9, "[IP_TIME]"}, {-1, "[IP_TIME]"}};
        for (const auto &lease : leases) {
            // The placeholder stands twice in the mask, and arg() puts the text in place of both
            // %1 marks, so a replacement of the first occurrence alone would fail the row.
            Masks::Values v = ex;
            v.ipTime = lease.index;
            QTest::addRow("lease index %d", lease.index)
                << QStringLiteral("t=[IP_TIME];[IP_TIME]") << v
                << QStringLiteral("t=%1;%1").arg(QString::fromLatin1(lease.text));
        }

        QTest::newRow("every occurrence, exact letter case") << QStringLiteral("[SSID] [SSID] [ssid] [Ssid]") << ex
                                                             << QStringLiteral("MyWiFI_AP MyWiFI_AP [ssid] [Ssid]");
        // The closing bracket belongs to the searched text. "[INTERFACE]" therefore does not occur
        // inside "[INTERFACE_INTERNET]", whichever of the two is replaced first.
        QTest::newRow("Internet interface is not eaten by the interface placeholder")
            << QStringLiteral("[INTERFACE]>[INTERFACE_INTERNET]") << ex << QStringLiteral("wlan0>eth0");
        QTest::newRow("range and country") << QStringLiteral("[RANGE_1]-[RANGE_2] [COUNTRY_CODE] [CHANNEL] [DRIVER]")
                                           << ex << QStringLiteral("192.168.112.2-192.168.112.255 RU 7 nl80211");
        {
            Masks::Values v = ex;
            // The placeholders are replaced one after another in the same text. The interface is
            // done before the network name is inserted, so "[INTERFACE]" in the name stays; the
            // channel comes later and turns "[CHANNEL]" into 7. Changing the order of the
            // replacements would change this result.
            v.ssid = QStringLiteral("a[CHANNEL]b[INTERFACE]c");
            QTest::newRow("later placeholders see earlier values, earlier ones do not")
                << QStringLiteral("ssid=[SSID]") << v << QStringLiteral("ssid=a7b[INTERFACE]c");
            // Marks with a meaning in QString::arg or in the replacement text of a regular
            // expression. A fill built on either of them would alter the name.
            v.ssid = QStringLiteral("%1 \\1 $1 & [[x]]");
            QTest::newRow("values are inserted literally")
                << QStringLiteral("ssid=[SSID]") << v << QStringLiteral("ssid=%1 \\1 $1 & [[x]]");
            v.ssid = QStringLiteral("Сеть 网络");
            QTest::newRow("non-Latin network name")
                << QStringLiteral("ssid=[SSID]\n") << v << QStringLiteral("ssid=Сеть 网络\n");
        }
        // Line ends are not normalised: carriage returns in a mask come out as they went in.
        QTest::newRow("no placeholders: unchanged") << QStringLiteral("# just a comment\r\nbind-interfaces\r\n") << ex
                                                    << QStringLiteral("# just a comment\r\nbind-interfaces\r\n");
        QTest::newRow("empty mask gives empty text") << QString() << ex << QString();
        // A blank inside the brackets makes another name, and a lone opening bracket at the end of
        // the text must not start a search for its partner.
        QTest::newRow("unknown placeholders stay")
            << QStringLiteral("[FOO] [INTERFACE ] [") << ex << QStringLiteral("[FOO] [INTERFACE ] [");
    }

    void fill()
    {
        // The names and types given to QFETCH must match the addColumn calls of fill_data; Qt Test
        // checks this only at run time.
        QFETCH(QString, mask);
        QFETCH(Masks::Values, values);
        QFETCH(QString, expected);
        QCOMPARE(Masks::fill(mask, values), expected);
    }

    // What the generator adds to a filled dnsmasq mask: the lines it lacks,
    // after one comment line; the mask's own lines stay as they are.
    void completeDnsmasq_data()
    {
        // Four lines can be added, in a fixed order: bind-dynamic, except-interface=lo, no-ping
        // and dhcp-rapid-commit. The first two belong together and depend on whether the text
        // already has a bind option; the other two are looked up one by one.
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("expected");
        // What the fill makes of the earlier default mask. It ends in a line feed, so the comment
        // line can follow directly.
        const QString oldFile = QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                               "dhcp-range=192.168.112.2,192.168.112.255,1h\n");
        QTest::newRow("earlier default mask, filled")
            << oldFile
            << oldFile + allAdded + QStringLiteral("bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n");
        // The missing final line feed is part of the check: if no line has to be added, the text
        // is returned without even that change.
        const QString newFile = QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                               "dhcp-range=192.168.112.2,192.168.112.255,1h\n\nbind-dynamic\n"
                                               "except-interface=lo\nno-ping\ndhcp-rapid-commit");
        QTest::newRow("new default mask, filled: nothing added") << newFile << newFile;
        // Either bind option counts as a choice already made. dnsmasq does not accept
        // bind-interfaces and bind-dynamic together, so adding the second would keep it from
        // starting. except-interface=lo is left out along with it.
        QTest::newRow("bind-interfaces already there")
            << QStringLiteral("interface=wlan0\nbind-interfaces\n")
            << QStringLiteral("interface=wlan0\nbind-interfaces\n") + answerAdded
                   + QStringLiteral("no-ping\ndhcp-rapid-commit\n");
        // The comment names only what is added: the middle phrase about the ping check is dropped,
        // and the line itself is not repeated.
        QTest::newRow("no-ping only")
            << QStringLiteral("interface=wlan0\nno-ping\n")
            << QStringLiteral("interface=wlan0\nno-ping\n"
                              "# Added by Aeriso: listen on the access point's interface only, leaving port 53 "
                              "elsewhere to a local resolver such as systemd-resolved; give clients that ask for "
                              "rapid commit their address at once.\n"
                              "bind-dynamic\nexcept-interface=lo\ndhcp-rapid-commit\n");
        // A line feed has to go in first, otherwise the added comment would be joined to the
        // dhcp-range line.
        QTest::newRow("last line without a line feed")
            << QStringLiteral("interface=wlan0\ndhcp-range=10.0.0.2,10.0.0.9,1h")
            << QStringLiteral("interface=wlan0\ndhcp-range=10.0.0.2,10.0.0.9,1h\n") + allAdded
                   + QStringLiteral("bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n");
        // A line whose first character after any blanks is a hash is skipped, and text after a
        // hash further along the line is ignored. "port=53 # bind-dynamic" therefore sets port and
        // nothing else.
        QTest::newRow("comments only mention the options")
            << QStringLiteral("#bind-interfaces\n# no-ping\n  #dhcp-rapid-commit\nport=53 # bind-dynamic\n")
            << QStringLiteral("#bind-interfaces\n# no-ping\n  #dhcp-rapid-commit\nport=53 # bind-dynamic\n") + allAdded
                   + QStringLiteral("bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n");
        // Blanks, tabs and a carriage return around an option do not hide it. The row also shows
        // that a bind option found in the text is enough: except-interface=lo is missing and still
        // is not added.
        QTest::newRow("leading blanks, comments after the options: nothing added")
            << QStringLiteral("  bind-dynamic\n\tno-ping # fast\n dhcp-rapid-commit\r\n")
            << QStringLiteral("  bind-dynamic\n\tno-ping # fast\n dhcp-rapid-commit\r\n");
        // Names are compared with exact letter case, so the capital form does not count as a bind
        // option and both lines of the pair are added.
        QTest::newRow("bind option of another letter case is none")
            << QStringLiteral("BIND-DYNAMIC\nno-ping\ndhcp-rapid-commit\n")
            << QStringLiteral("BIND-DYNAMIC\nno-ping\ndhcp-rapid-commit\n"
                              "# Added by Aeriso: listen on the access point's interface only, leaving port 53 "
                              "elsewhere to a local resolver such as systemd-resolved.\n"
                              "bind-dynamic\nexcept-interface=lo\n");
        // The value is split at the commas and blanks are trimmed, so "lo" is found as the second
        // entry after eth1. Only bind-dynamic is then left to add from the pair, and the comment's
        // wording stays the same.
        QTest::newRow("loopback already taken out")
            << QStringLiteral("except-interface = eth1, lo\nno-ping\ndhcp-rapid-commit\n")
            << QStringLiteral("except-interface = eth1, lo\nno-ping\ndhcp-rapid-commit\n"
                              "# Added by Aeriso: listen on the access point's interface only, leaving port 53 "
                              "elsewhere to a local resolver such as systemd-resolved.\n"
                              "bind-dynamic\n");
        // The existing lines keep their carriage returns while the added ones end in a plain line
        // feed, so the result has both kinds of line end.
        QTest::newRow("carriage returns kept") << QStringLiteral("interface=wlan0\r\nbind-interfaces\r\n")
                                               << QStringLiteral("interface=wlan0\r\nbind-interfaces\r\n") + answerAdded
                                                      + QStringLiteral("no-ping\ndhcp-rapid-commit\n");
        // The name ends at the equals sign; what follows it does not matter for the search.
        QTest::newRow("option with a value counts by its name")
            << QStringLiteral("bind-interfaces=yes\nno-ping\ndhcp-rapid-commit")
            << QStringLiteral("bind-interfaces=yes\nno-ping\ndhcp-rapid-commit");
        // Only a text of no length at all is left alone. The next row has a single line feed,
        // which already counts as a file and gets the full set.
        QTest::newRow("empty text: no file to complete") << QString() << QString();
        QTest::newRow("blank line only") << QStringLiteral("\n")
                                         << QStringLiteral("\n") + allAdded
                                                + QStringLiteral(
                                                    "bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n");
    }

    void completeDnsmasq()
    {
        QFETCH(QString, filled);
        QFETCH(QString, expected);
        // Called without client rules, so the default rules apply. Only under them does the
        // hostapd text come back unchanged in the last check; clientRules covers the calls that do
        // add lines to it.
        QCOMPARE(Masks::completeGenerated(Masks::Dnsmasq, filled), expected);
        // Completing twice adds nothing more.
        QCOMPARE(Masks::completeGenerated(Masks::Dnsmasq, expected), expected);
        // hostapd's text is never touched.
        QCOMPARE(Masks::completeGenerated(Masks::Hostapd, filled), filled);
    }

    // The client rules' lines at the end of the filled hostapd file. The
    // worked example's text comes first, as the default mask fills it.
    void clientRules_data()
    {
        QTest::addColumn<QString>("filled");
        QTest::addColumn<bool>("isolate");
        QTest::addColumn<int>("maxClients");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QString>("expected");

        // Inside this slot the name hides the function example(). The text ends without a line
        // feed, so rows that add something to it start their addition with one.
        const QString example = hostapdHead
                              + QStringLiteral("hw_mode=g\nchannel=7\nmacaddr_acl=0\n\nwpa=3\nwpa_key_mgmt=WPA-PSK\n"
                                               "wpa_pairwise=TKIP CCMP\nwpa_passphrase=Secret-42pass");
        // With no rule in use the text comes back as it is, without a control interface and
        // without a final line feed. GeneratedFiles::complete differs here, as the rows of
        // writtenFileLines show.
        QTest::newRow("none used: the worked example as it was") << example << false << 0 << QStringList() << example;
        // 2007 is the highest number of stations an 802.11 access point can hold, so 2008 is the
        // first value past the range. A limit outside 1 to 2007 counts as no limit and is not
        // clipped to the nearest bound.
        QTest::newRow("limit out of range: nothing") << example << false << 2008 << QStringList() << example;
        QTest::newRow("negative limit: nothing") << example << false << -3 << QStringList() << example;
        // A single rule is enough to bring the ctrl_interface line along, and that line comes
        // last.
        QTest::newRow("apart") << example << true << 0 << QStringList()
                               << example + QStringLiteral("\nap_isolate=1\nctrl_interface=/run/hostapd\n");
        QTest::newRow("at most 2") << example << false << 2 << QStringList()
                                   << example + QStringLiteral("\nmax_num_sta=2\nctrl_interface=/run/hostapd\n");
        QTest::newRow("at most 1, the lowest")
            << example << false << 1 << QStringList()
            << example + QStringLiteral("\nmax_num_sta=1\nctrl_interface=/run/hostapd\n");
        QTest::newRow("at most 2007, the highest")
            << example << false << 2007 << QStringList()
            << example + QStringLiteral("\nmax_num_sta=2007\nctrl_interface=/run/hostapd\n");
        // macaddr_acl=0 is in the mask already and is not written twice; with it hostapd admits
        // any client that the deny list does not name. The address itself does not appear in the
        // text, which only gives the path of the list.
        QTest::newRow("blocked, macaddr_acl already set")
            << example << false << 0 << QStringList{"02:aa:00:00:00:07"}
            << example + QStringLiteral("\ndeny_mac_file=/etc/hostapd/aeriso.deny\nctrl_interface=/run/hostapd\n");
        // Shows the full order of the added lines: isolation, limit, macaddr_acl, deny list,
        // control interface. The text ends in a line feed already, so no empty line may come
        // between.
        QTest::newRow("everything, a mask without macaddr_acl ending in a line feed")
            << QStringLiteral("interface=wlan0\nssid=x\n") << true << 10 << QStringList{"02:aa:00:00:00:07"}
            << QStringLiteral("interface=wlan0\nssid=x\nap_isolate=1\nmax_num_sta=10\nmacaddr_acl=0\n"
                              "deny_mac_file=/etc/hostapd/aeriso.deny\nctrl_interface=/run/hostapd\n");
        // The line is found by its key, whatever the value looks like. A second one would replace
        // the mask's choice, because hostapd keeps the last assignment.
        QTest::newRow("the mask's own control interface stays the only one")
            << QStringLiteral("interface=wlan0\nctrl_interface=DIR=/var/run/hostapd GROUP=netdev\n") << true << 0
            << QStringList()
            << QStringLiteral("interface=wlan0\nctrl_interface=DIR=/var/run/hostapd GROUP=netdev\nap_isolate=1\n");
        QTest::newRow("a commented-out control interface counts for nothing")
            << QStringLiteral("interface=wlan0\n#ctrl_interface=/tmp/x") << true << 0 << QStringList()
            << QStringLiteral("interface=wlan0\n#ctrl_interface=/tmp/x\nap_isolate=1\nctrl_interface=/run/hostapd\n");
    }
    void clientRules()
    {
        QFETCH(QString, filled);
        QFETCH(bool, isolate);
        QFETCH(int, maxClients);
        QFETCH(QStringList, blocked);
        QFETCH(QString, expected);
        Masks::ClientRules rules;
        rules.isolate = isolate;
        rules.maxClients = maxClients;
        rules.blocked = blocked;
        // The same rules are then handed over with dnsmasq's mask. Comparing with a call that has
        // none shows that they are ignored there, without repeating the expected text.
        QCOMPARE(Masks::completeGenerated(Masks::Hostapd, filled, rules), expected);
        // dnsmasq's file never gets them.
        QCOMPARE(Masks::completeGenerated(Masks::Dnsmasq, dnsmasqMask, rules),
                 Masks::completeGenerated(Masks::Dnsmasq, dnsmasqMask));
    }

    // The file every road writes: the lines the rules need that the text
    // does not set to the same value already (hostapd keeps a key's last
    // assignment), and always a control interface.
    void writtenFileLines_data()
    {
        // These rows go through GeneratedFiles instead of Masks::completeGenerated. Besides
        // missing keys it looks at their values, so a line may be added although its key is
        // already in the text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isolate");
        QTest::addColumn<int>("maxClients");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QString>("expected");
        const QStringList guest{QStringLiteral("02:aa:00:00:00:07")};

        // The plain literals fit the QString columns because Qt Test converts a const char * to a
        // QString when it is streamed into a row.
        QTest::newRow("no rule: the control interface alone")
            << "interface=wlan0\nssid=x" << false << 0 << QStringList()
            << "interface=wlan0\nssid=x\nctrl_interface=/run/hostapd\n";
        QTest::newRow("no rule, a control interface of the file's own: nothing")
            << "interface=wlan0\nctrl_interface=/var/run/hostapd\n"
            << false << 0 << QStringList() << "interface=wlan0\nctrl_interface=/var/run/hostapd\n";
        // Unlike an empty dnsmasq text, which stays empty, this one gets its control interface,
        // and no line feed is put in front of it.
        QTest::newRow("empty text") << QString() << false << 0 << QStringList() << "ctrl_interface=/run/hostapd\n";
        QTest::newRow("every rule, a bare file")
            << "interface=wlan0\n"
            << true << 4 << guest
            << "interface=wlan0\nap_isolate=1\nmax_num_sta=4\nmacaddr_acl=0\n"
               "deny_mac_file=/etc/hostapd/aeriso.deny\nctrl_interface=/run/hostapd\n";
        // Key and value both agree, so the text must come back unchanged. Without this, each
        // further pass over the file would make it longer.
        QTest::newRow("every rule, all there already: nothing")
            << "ap_isolate=1\nmax_num_sta=4\nmacaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"
               "ctrl_interface=/run/hostapd\n"
            << true << 4 << guest
            << "ap_isolate=1\nmax_num_sta=4\nmacaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"
               "ctrl_interface=/run/hostapd\n";
        // The file's own lines are not edited; the right values are appended below them. The
        // control interface is the exception: /tmp/c is accepted because any value will do. The
        // text lacks a final line feed, so one is inserted before the first added line.
        QTest::newRow("other values: the stored rules come last and win")
            << "ap_isolate=0\nmax_num_sta=10\ndeny_mac_file=/etc/hostapd/mine.deny\nctrl_interface=/tmp/c" << true << 4
            << guest
            << "ap_isolate=0\nmax_num_sta=10\ndeny_mac_file=/etc/hostapd/mine.deny\nctrl_interface=/tmp/c\n"
               "ap_isolate=1\nmax_num_sta=4\nmacaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n";
        // The first line alone would satisfy the rule, but the second sets the key back to 0. The
        // search must look at the last assignment, or isolation would stay off.
        QTest::newRow("set before, then set otherwise: the last one counts")
            << "ap_isolate=1\nap_isolate=0\n"
            << true << 0 << QStringList() << "ap_isolate=1\nap_isolate=0\nap_isolate=1\nctrl_interface=/run/hostapd\n";
        QTest::newRow("commented out: counts for nothing")
            << "#ap_isolate=1\n#ctrl_interface=/tmp/x\n"
            << true << 0 << QStringList()
            << "#ap_isolate=1\n#ctrl_interface=/tmp/x\nap_isolate=1\nctrl_interface=/run/hostapd\n";
    }
    void writtenFileLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, isolate);
        QFETCH(int, maxClients);
        QFETCH(QStringList, blocked);
        QFETCH(QString, expected);
        Masks::ClientRules rules;
        rules.isolate = isolate;
        rules.maxClients = maxClients;
        rules.blocked = blocked;
        QCOMPARE(GeneratedFiles::complete(Masks::Hostapd, text, rules), expected);
        // missingLines gives only the addition, so the original text is cut off the expected one,
        // together with the line feed put in where the text had none. For
        // "interface=wlan0\nssid=x" that is 22 characters plus 1, which leaves the control
        // interface line.
        QCOMPARE(GeneratedFiles::missingLines(text, rules),
                 expected.mid(text.size() + (text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? 0 : 1)));
        // Completed once, nothing lacks any more.
        QCOMPARE(GeneratedFiles::missingLines(expected, rules), QString());
        // dnsmasq's file gets its own lines, none of the clients'.
        QCOMPARE(GeneratedFiles::complete(Masks::Dnsmasq, dnsmasqMask, rules),
                 Masks::completeGenerated(Masks::Dnsmasq, dnsmasqMask));
    }

    // The stored rules as read: addresses checked and made lower case, each
    // once; anything else in the list is left out.
    void storedClientRules()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        {
            // The writing store goes out of scope before a second one is opened on the same path,
            // so the values compared below have gone through the file.
            SettingsStore store(path);
            store.setValue(Settings::Key::Isolate, true);
            store.setValue(Settings::Key::MaxClients, 5);
            // Seven entries, of which two remain. The first is made lower case, the second loses
            // its leading blank, and the third then equals the first and is dropped. The others
            // fail the check: "g" is no hex digit, dashes are not accepted as separators, and the
            // last two are no addresses at all.
            store.setValue(Settings::Key::Blocked,
                           QStringList{"02:AA:00:00:00:07", " 02:aa:00:00:00:08", "02:aa:00:00:00:07",
                                       "02:aa:00:00:00:0g", "02-aa-00-00-00-09", "x\ny", ""});
        }
        const Masks::ClientRules rules = Masks::readClientRules(SettingsStore(path));
        QCOMPARE(rules.isolate, true);
        QCOMPARE(rules.maxClients, 5);
        // The additional parentheses keep the preprocessor from splitting the braced list at its
        // comma into two macro arguments. The order of the stored list is kept.
        QCOMPARE(rules.blocked, (QStringList{"02:aa:00:00:00:07", "02:aa:00:00:00:08"}));
        // One address to a line, the last one included, and no bytes at all for an empty list.
        QCOMPARE(Masks::denyFileText(rules.blocked), QByteArray("02:aa:00:00:00:07\n02:aa:00:00:00:08\n"));
        QCOMPARE(Masks::denyFileText({}), QByteArray());
    }

    // A mask name stands for one file directly in the mask folder. It is valid if it is not empty,
    // has no slash and is not exactly "." or "..". Dots as such are allowed, so "..conf" and
    // ".hidden" pass.
    void maskNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("default.conf") << true;
        QTest::newRow("blank inside") << QStringLiteral("my mask") << true;
        QTest::newRow("dots inside") << QStringLiteral("..conf") << true;
        QTest::newRow("hidden name") << QStringLiteral(".hidden") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("climbing") << QStringLiteral("../../etc/passwd") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/hostapd/hostapd.conf") << false;
        QTest::newRow("trailing slash") << QStringLiteral("x/") << false;
    }

    void maskNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(Masks::isValidMaskName(name), valid);
    }

    // Whether a file at a generated file's place is the program's own: by the
    // record of what it last wrote there, else by the default masks' first
    // two lines.
    void ownFile_data()
    {
        // The kind is passed as a number so that the enum needs no metatype of its own: 0 stands
        // for hostapd and 1 for dnsmasq. The rows therefore depend on the order of the
        // enumerators.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<QByteArray>("lastWritten");
        QTest::addColumn<bool>("own");
        // SHA-256 of "abc" (FIPS 180-2, appendix B.1).
        const QByteArray abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("as last written") << 1 << QByteArray("abc") << abc << true;
        QTest::newRow("changed since") << 1 << QByteArray("abd") << abc << false;
        // Once there is a record it alone decides. The two default lines do not make up for a
        // digest that differs, so a file the user has edited is not taken for the program's own.
        QTest::newRow("changed since, default lines kept")
            << 1 << QByteArray("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n") << abc << false;
        QTest::newRow("hostapd, as last written") << 0 << QByteArray("abc") << abc << true;
        QTest::newRow("no record: default hostapd file")
            << 0 << QByteArray("#Name:Default\n#Type:Hostapd\ninterface=wlan0\n") << QByteArray() << true;
        QTest::newRow("no record: default dnsmasq file")
            << 1 << QByteArray("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n") << QByteArray() << true;
        // Without a record the text after "#Name:" is free, and the next row shows that it may
        // even be empty and that the second line needs no line feed. Only the type line is
        // compared in full.
        QTest::newRow("no record: a mask's own name")
            << 1 << QByteArray("#Name:Cafe\n#Type:DNSMASQ\nport=0") << QByteArray() << true;
        QTest::newRow("no record: the two lines only")
            << 1 << QByteArray("#Name:\n#Type:DNSMASQ") << QByteArray() << true;
        // The type has to suit the place where the file was found: a dnsmasq header in hostapd's
        // place does not count, nor the other way round.
        QTest::newRow("no record: the other daemon's type")
            << 0 << QByteArray("#Name:Default\n#Type:DNSMASQ\n") << QByteArray() << false;
        QTest::newRow("no record: hostapd's type in dnsmasq's place")
            << 1 << QByteArray("#Name:Default\n#Type:Hostapd\n") << QByteArray() << false;
        QTest::newRow("no record: type in other letter case")
            << 1 << QByteArray("#Name:Default\n#Type:dnsmasq\n") << QByteArray() << false;
        QTest::newRow("no record: more after the type")
            << 1 << QByteArray("#Name:Default\n#Type:DNSMASQ mine\n") << QByteArray() << false;
        // The carriage return would be left at the end of the type line, so the line is not equal
        // to the expected one. The fallback does no trimming, in contrast to the search for
        // dnsmasq options.
        QTest::newRow("no record: carriage returns")
            << 1 << QByteArray("#Name:Default\r\n#Type:DNSMASQ\r\n") << QByteArray() << false;
        QTest::newRow("no record: a line before")
            << 1 << QByteArray("\n#Name:Default\n#Type:DNSMASQ\n") << QByteArray() << false;
        QTest::newRow("no record: the name line only") << 1 << QByteArray("#Name:Default") << QByteArray() << false;
        QTest::newRow("no record: Debian's dnsmasq file")
            << 1 << QByteArray("# Configuration file for dnsmasq.\n#\n") << QByteArray() << false;
        QTest::newRow("no record: a hand-written hostapd file")
            << 0 << QByteArray("interface=wlan0\nssid=Home\n") << QByteArray() << false;
    }
    void ownFile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, found);
        QFETCH(QByteArray, lastWritten);
        QFETCH(bool, own);
        // The cast turns the row's number back into the enum.
        QCOMPARE(Masks::isOwnFile(Masks::Kind(kind), found, lastWritten), own);
    }

    // The kept copies' names: beside the file, never ending in ".conf" (which
    // a conf-dir line with a suffix would take in).
    void keptCopyNames_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        // The first copy carries no number; from 2 on it is appended after a dot, so that earlier
        // copies keep their names.
        QTest::newRow("dnsmasq, first") << "/etc/dnsmasq.conf" << 1 << "/etc/dnsmasq.conf.aeriso-orig";
        QTest::newRow("dnsmasq, second") << "/etc/dnsmasq.conf" << 2 << "/etc/dnsmasq.conf.aeriso-orig.2";
        QTest::newRow("hostapd, last") << "/etc/hostapd/hostapd.conf" << 99
                                       << "/etc/hostapd/hostapd.conf.aeriso-orig.99";
    }
    void keptCopyNames()
    {
        QFETCH(QString, target);
        QFETCH(int, number);
        QFETCH(QString, name);
        QCOMPARE(Masks::keptCopyPath(target, number), name);
    }

    void readsAtMostTheBound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.conf"));
        // 10239 ASCII characters, then three two-byte letters: the bound
        // counts characters, not bytes.
        QByteArray content(10239, 'a');
        // Each of these letters is two bytes in UTF-8, so the file has 10245 bytes but 10242
        // characters.
        content += "ЖЖЖ";
        {
            // The block ends the life of the QFile, which flushes and closes it before the reader
            // opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The bound of readMask is 10240 characters: the 10239 letters "a" and one more. A limit
        // counted in bytes would have cut that last letter in half.
        const QString text = Masks::readMask(path);
        QCOMPARE(text.size(), 10240);
        QCOMPARE(text.right(2), QStringLiteral("aЖ"));

        QString whole;
        bool complete = true;
        // Reaching the bound is not a failure: the call returns true and reports the cut through
        // the last argument. Callers who need the full text have to look at both.
        QVERIFY(Masks::readText(path, 10240, &whole, &complete));
        QVERIFY(!complete);
        // The text fits exactly. To report it as complete the reader has to find out that nothing
        // follows the 10242nd character; having filled the bound does not tell it that.
        QVERIFY(Masks::readText(path, 10242, &whole, &complete));
        QVERIFY(complete);
        QCOMPARE(whole.right(3), QStringLiteral("ЖЖЖ"));
        QVERIFY(Masks::readText(path, 1 << 20, &whole, &complete));
        QVERIFY(complete);
        QCOMPARE(whole.size(), 10242);
    }

    void readRefusesWhatIsNoRegularFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.conf"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("secret=1\n");
        }
        const QString link = dir.filePath(QStringLiteral("link.conf"));
        QVERIFY(QFile::link(target, link));
        const QString fifo = dir.filePath(QStringLiteral("fifo.conf"));
        QVERIFY(HostilePaths::fifo(fifo));

        // Both results start with the wrong value, so the checks below prove that a refused read
        // resets them and does not just leave them alone.
        QString text = QStringLiteral("stale");
        bool whole = true;
        // The link leads to an ordinary readable file, which the last check of this slot reads
        // without trouble. It is the link itself that is refused.
        QVERIFY(!Masks::readText(link, 100, &text, &whole));
        QVERIFY(text.isEmpty());
        QVERIFY(!whole);
        // A FIFO without a writer would block an ordinary open forever.
        QVERIFY(!Masks::readText(fifo, 100, &text));
        // A directory and a missing path fail in the same way as the FIFO. The last argument may
        // be left out when the caller does not need to know whether the text was cut.
        QVERIFY(!Masks::readText(dir.path(), 100, &text));
        QVERIFY(!Masks::readText(dir.filePath(QStringLiteral("missing")), 100, &text));
        // readMask has no way to report a failure: a refused file gives the same empty text as an
        // empty mask.
        QCOMPARE(Masks::readMask(fifo), QString());
        QCOMPARE(Masks::readMask(target), QStringLiteral("secret=1\n"));
    }

    void readsEndlessFileWithinTheBound()
    {
        // A device is refused outright; a kernel file that claims size 0 is
        // read up to the bound only.
        QString text;
        QVERIFY(!Masks::readText(QStringLiteral("/dev/zero"), 100, &text));
        bool whole = true;
        // The reader cannot rely on the reported size here, as it would then read nothing. The
        // content is ASCII, so 16 characters are 16 bytes, and whole must turn false because more
        // follows.
        QVERIFY(Masks::readText(QStringLiteral("/proc/self/maps"), 16, &text, &whole));
        QCOMPARE(text.size(), 16);
        QVERIFY(!whole);
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMasks)
#include "tst_masks.moc"
