// The hostapd files made for each protection, judged by the real hostapd:
// it must read them without a complaint, and its control interface must
// report the key management, version and ciphers it took from them; WEP keys
// of both forms, text and hex, must be read as keys. Runs only
// inside the host sandbox: it writes below /root/.Aeriso and starts hostapd
// on the sandbox's wlan0 (a link without a radio, hence the "wired" driver).

#include "config/Masks.h"
#include "settings/Settings.h"
#include "support/HostFixture.h"
#include "support/HostapdJudge.h"
#include "support/SandboxRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using HostapdJudge::complained;
using HostapdJudge::judge;
using HostapdJudge::Judgement;

namespace {

// The store lives only inside this call, so each test writes all its settings and is done with the
// store before it calls CreateConfig, which takes no values as arguments.
void setValues(const QList<QPair<QString, QVariant>> &values)
{
    SettingsStore store;
    for (const auto &value : values)
        store.setValue(value.first, value.second);
}

// Writes through the program's own Masks::writeConfig, under the same Hostapd kind that
// CreateConfig is asked for. QVERIFY returns without a value and so can't be used in a bool
// function; the reason is logged here instead, because the caller's QVERIFY would show only that
// the call gave false.
bool writeFile(const QString &path, const QString &text)
{
    QString error;
    if (!Masks::writeConfig(Masks::Hostapd, path, text, &error)) {
        qWarning().noquote() << error;
        return false;
    }
    return true;
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs it once per
// row. The rows share wlan0 and the program folder, so they depend on the preparation in
// initTestCase and init.
class TestHostapdProtection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QFAIL returns at once, so outside the sandbox the link is never touched, and a failed
        // initTestCase keeps Qt Test from running the test slots and their init.
        if (!SandboxRecord::available())
            QFAIL("this test writes /root and starts hostapd: it runs only inside tools/aeriso-sandbox");
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 up")));
    }

    // Runs before every row, not just once per test slot, so nothing a former row left in the
    // program folder reaches the next one. The tests count on this: the WEP rows, for example, set
    // neither AP/TypeAP nor AP/ShowSSID.
    void init()
    {
        // A folder that is already gone is as good as one just removed; only a folder that still
        // exists afterwards fails the row.
        QVERIFY(QDir(Settings::programFolder).removeRecursively() || !QFile::exists(Settings::programFolder));
    }

    void hostapdReadsTheProtection_data()
    {
        // The columns must stay in the order in which the rows below stream their values, and of
        // the same types.
        QTest::addColumn<QString>("protection");
        QTest::addColumn<QString>("typeAP");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("protectLines"); // as the file must hold them
        QTest::addColumn<QString>("wpa");
        QTest::addColumn<QString>("keyMgmt");
        QTest::addColumn<QString>("groupCipher");
        QTest::addColumn<QString>("rsnPairwise");
        // True where the file carries an ieee80211w line, be it 1 or 2; the test turns it into
        // whether an IGTK must show up.
        QTest::addColumn<bool>("managementProtection");

        // The first two texts go into the settings and the file check, the rest is what hostapd
        // must report. The two can differ in form: the last kind writes "TKIP CCMP" but is
        // reported as "CCMP TKIP", and its group cipher is TKIP because group frames must be
        // readable by stations that know only the older cipher.
        const struct {
            const char *protection, *lines, *wpa, *keyMgmt, *group, *rsnPairwise;
            bool mfp;
        } kinds[] = {
            {"WPA3-SAE", "wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\nsae_password=Judge-pass-42", "2",
             "SAE", "CCMP", "CCMP", true},
            {"WPA2/WPA3",
             "wpa=2\nwpa_key_mgmt=WPA-PSK SAE\nrsn_pairwise=CCMP\nieee80211w=1\nwpa_passphrase=Judge-pass-42", "2",
             "WPA-PSK SAE", "CCMP", "CCMP", true},
            // WPA and WPA2 as before: no management frame protection.
            {"WPA3", "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\nwpa_passphrase=Judge-pass-42", "3",
             "WPA-PSK", "TKIP", "CCMP TKIP", false},
        };
        // Three kinds, three modes and two visibilities give 18 rows, with names such as
        // "WPA2/WPA3, mode n, hidden".
        for (const auto &kind : kinds)
            for (const char *type : {"b", "g", "n"})
                for (bool hidden : {false, true})
                    QTest::addRow("%s, mode %s%s", kind.protection, type, hidden ? ", hidden" : "")
                        << QString::fromLatin1(kind.protection) << QString::fromLatin1(type) << hidden
                        << QStringLiteral("Judge-pass-42") << QString::fromLatin1(kind.lines)
                        << QString::fromLatin1(kind.wpa) << QString::fromLatin1(kind.keyMgmt)
                        << QString::fromLatin1(kind.group) << QString::fromLatin1(kind.rsnPairwise) << kind.mfp;

        // A passphrase that sae_password would read as options.
        QTest::newRow("WPA3-SAE, passphrase with a bar")
            << QStringLiteral("WPA3-SAE") << QStringLiteral("g") << false << QStringLiteral("Judge|id=x1")
            << QStringLiteral("wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\nwpa_passphrase=Judge|id=x1")
            << QStringLiteral("2") << QStringLiteral("SAE") << QStringLiteral("CCMP") << QStringLiteral("CCMP") << true;
        // Sixteen letters of two bytes each: 32 bytes, within hostapd's 63.
        QTest::newRow("WPA2/WPA3, sixteen Cyrillic letters")
            << QStringLiteral("WPA2/WPA3") << QStringLiteral("g") << false << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ")
            << QStringLiteral("wpa=2\nwpa_key_mgmt=WPA-PSK SAE\nrsn_pairwise=CCMP\nieee80211w=1\n"
                              "wpa_passphrase=ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ")
            << QStringLiteral("2") << QStringLiteral("WPA-PSK SAE") << QStringLiteral("CCMP") << QStringLiteral("CCMP")
            << true;
    }

    // Judges each row twice: first with a control interface, to ask hostapd what it read, then
    // without the country line, to see which keys a finished set-up makes.
    void hostapdReadsTheProtection()
    {
        QFETCH(QString, protection);
        QFETCH(QString, typeAP);
        QFETCH(bool, hidden);
        QFETCH(QString, passphrase);
        QFETCH(QString, protectLines);
        QFETCH(QString, wpa);
        QFETCH(QString, keyMgmt);
        QFETCH(QString, groupCipher);
        QFETCH(QString, rsnPairwise);
        QFETCH(bool, managementProtection);

        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan0")},
                   {QStringLiteral("AP/drive"), QStringLiteral("wired")},
                   {QStringLiteral("AP/SSID"), QStringLiteral("Judge net")},
                   {QStringLiteral("AP/TypeAP"), typeAP},
                   {QStringLiteral("AP/ShowSSID"), hidden ? 2 : 0},
                   {QStringLiteral("AP/Protection"), protection},
                   {QStringLiteral("AP/Password"), passphrase}});
        // The program's own generation from its default mask.
        const QString generated = CreateConfig(Masks::Hostapd);
        // Pins the end of the file exactly: a hidden network has its ignore_broadcast_ssid=2 line
        // between macaddr_acl and the protection, a visible one an empty line. The text stops
        // right after the last protection line, without a line break.
        QVERIFY2(generated.endsWith(QStringLiteral("macaddr_acl=0\n")
                                    + (hidden ? QStringLiteral("ignore_broadcast_ssid=2\n") : QStringLiteral("\n"))
                                    + protectLines),
                 qPrintable(generated));

        // A control interface is added so that hostapd can be asked what it
        // read; it lives in the test's own folder.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("hostapd.conf"));
        const QString ctrlDir = dir.filePath(QStringLiteral("ctrl"));
        // The leading line break is needed because the generated text ends without one; otherwise
        // the file would hold sae_password=Judge-pass-42ctrl_interface=... as a single line.
        QVERIFY(writeFile(path, generated + QStringLiteral("\nctrl_interface=") + ctrlDir + QLatin1Char('\n')));

        const Judgement read = judge(path, ctrlDir);
        // Shows first that hostapd opened this very file; without that, the lack of complaints
        // checked next would prove nothing.
        QVERIFY2(read.output.contains(QLatin1String("Configuration file: ") + path), qPrintable(read.output));
        QVERIFY2(!complained(read.output), qPrintable(read.output));
        QVERIFY2(read.reached, qPrintable(read.output));
        QVERIFY2(read.output.contains(QLatin1String("wlan0: interface state UNINITIALIZED->")),
                 qPrintable(read.output));
        QCOMPARE(read.config.value(QStringLiteral("ssid")), QStringLiteral("Judge net"));
        QCOMPARE(read.config.value(QStringLiteral("wpa")), wpa);
        QCOMPARE(read.config.value(QStringLiteral("key_mgmt")), keyMgmt);
        QCOMPARE(read.config.value(QStringLiteral("group_cipher")), groupCipher);
        QCOMPARE(read.config.value(QStringLiteral("rsn_pairwise_cipher")), rsnPairwise);

        // Management frame protection shows in the keys set-up makes: an
        // IGTK only with it. Without a radio the country code is never
        // confirmed and set-up waits for it forever, so this second reading
        // leaves out the country line and lets set-up run to its end.
        QString withoutCountry = generated;
        // MultilineOption lets ^ match at the start of any line and not only of the whole text.
        // The pattern takes the line break too, so no empty line stays behind.
        withoutCountry.remove(
            QRegularExpression(QStringLiteral("^country_code=[^\n]*\n"), QRegularExpression::MultilineOption));
        // If no country line was found, the second reading would wait for the country code after
        // all; this fails early and says so.
        QVERIFY(withoutCountry != generated);
        QVERIFY(writeFile(path, withoutCountry));
        // The third argument names the line to wait for, which hostapd prints once the access
        // point is up. This file has no ctrl_interface line, so only the output is judged.
        const Judgement setUp = judge(path, ctrlDir, QStringLiteral("wlan0: AP-ENABLED"));
        QVERIFY2(!complained(setUp.output), qPrintable(setUp.output));
        QVERIFY2(setUp.reached, qPrintable(setUp.output));
        // Makes the next check meaningful: where no IGTK is expected, its absence counts only if
        // key dumps were printed at all.
        QVERIFY2(setUp.output.contains(QLatin1String("GTK - hexdump")), qPrintable(setUp.output));
        QCOMPARE(setUp.output.contains(QLatin1String("IGTK - hexdump")), managementProtection);
        // The passphrase is never in hostapd's debug output.
        QVERIFY(!setUp.output.contains(passphrase));
    }

    void hostapdReadsTheWepKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keyLine"); // as the file must hold it
        // True for the quoted form; these rows are also tried without their quotes.
        QTest::addColumn<bool>("text");
        // The length tells the two forms apart: 5, 13 or 16 characters are text, and 10, 26 or 32
        // hex digits are the same numbers of bytes at two digits each. So "0123456789" is expected
        // unquoted, as five bytes.
        QTest::newRow("5 characters") << "abcde"
                                      << "wep_key0=\"abcde\"" << true;
        QTest::newRow("13 characters with a blank and signs") << "Judge key #13"
                                                              << "wep_key0=\"Judge key #13\"" << true;
        QTest::newRow("16 characters") << "Judge-wep-key-16"
                                       << "wep_key0=\"Judge-wep-key-16\"" << true;
        QTest::newRow("10 hex digits") << "0123456789"
                                       << "wep_key0=0123456789" << false;
        QTest::newRow("26 hex digits") << "0123456789abcdefABCDEF0123"
                                       << "wep_key0=0123456789abcdefABCDEF0123" << false;
        QTest::newRow("32 hex digits") << "0123456789abcdef0123456789abcdef"
                                       << "wep_key0=0123456789abcdef0123456789abcdef" << false;
    }

    void hostapdReadsTheWepKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, keyLine);
        QFETCH(bool, text);
        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan0")},
                   {QStringLiteral("AP/drive"), QStringLiteral("wired")},
                   {QStringLiteral("AP/SSID"), QStringLiteral("Judge net")},
                   {QStringLiteral("AP/Protection"), QStringLiteral("WEP")},
                   {QStringLiteral("AP/Password"), key}});
        const QString generated = CreateConfig(Masks::Hostapd);
        // The lines ahead of the key are the same in every row: the 13 in them does not follow the
        // length of the key, which runs from 5 to 16 bytes here.
        QVERIFY2(generated.endsWith(QStringLiteral("\nwep_default_key=0\nwep_key_len_broadcast=13\n"
                                                   "wep_key_len_unicast=13\nwep_rekey_period=300\n")
                                    + keyLine),
                 qPrintable(generated));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("hostapd.conf"));
        const QString ctrlDir = dir.filePath(QStringLiteral("ctrl"));
        // Kept apart from the generated text because the unquoted file below needs the same line.
        const QString ctrlLine = QStringLiteral("\nctrl_interface=") + ctrlDir + QLatin1Char('\n');
        QVERIFY(writeFile(path, generated + ctrlLine));
        const Judgement read = judge(path, ctrlDir);
        QVERIFY2(!complained(read.output), qPrintable(read.output));
        QVERIFY2(read.reached, qPrintable(read.output));
        QCOMPARE(read.config.value(QStringLiteral("ssid")), QStringLiteral("Judge net"));
        QVERIFY(!read.output.contains(key));

        // Without its quotes hostapd reads a text key as hex digits, and
        // refuses it: the quotes are what makes it a key.
        if (text) {
            QString unquoted = generated;
            // Turns wep_key0="abcde" into wep_key0=abcde. Those are all hex digits, but five of
            // them don't make whole bytes; the 16 character key fails on letters such as J
            // instead.
            unquoted.replace(keyLine, QStringLiteral("wep_key0=") + key);
            QVERIFY(unquoted != generated);
            QVERIFY(writeFile(path, unquoted + ctrlLine));
            const Judgement refused = judge(path, ctrlDir);
            // The message ties the refusal to the key line, so a file refused for some other
            // reason doesn't pass.
            QVERIFY2(refused.output.contains(QLatin1String("invalid WEP key 'wep_key0'")), qPrintable(refused.output));
            QVERIFY(complained(refused.output));
            QVERIFY(!refused.reached);
        }
    }

    void judgeCatchesABrokenLine_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The line break at the end of the search text makes the match run to the end of the line,
        // so the whole value is replaced and not the start of a longer one.
        QTest::newRow("unknown key management")
            << QStringLiteral("wpa_key_mgmt=SAE\n") << QStringLiteral("wpa_key_mgmt=SAE3\n");
        QTest::newRow("misspelt key") << QStringLiteral("sae_password=") << QStringLiteral("sae_pasword=");
        QTest::newRow("unknown cipher") << QStringLiteral("rsn_pairwise=CCMP\n")
                                        << QStringLiteral("rsn_pairwise=CCMP-512\n");
    }

    void judgeCatchesABrokenLine()
    {
        // The judge is no pushover: a file one word off is refused, and the
        // refusal is seen.
        QFETCH(QString, from);
        QFETCH(QString, to);
        // WPA3-SAE is chosen because its file holds all three texts the rows replace: the SAE key
        // management, sae_password and the CCMP line.
        setValues({{QStringLiteral("AP/drive"), QStringLiteral("wired")},
                   {QStringLiteral("AP/Protection"), QStringLiteral("WPA3-SAE")},
                   {QStringLiteral("AP/Password"), QStringLiteral("Judge-pass-42")}});
        QString text = CreateConfig(Masks::Hostapd);
        // Without a match the replacement would change nothing, and an intact file would be judged
        // in place of a broken one.
        QVERIFY(text.contains(from));
        text.replace(from, to);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hostapd.conf"));
        const QString ctrlDir = dir.filePath(QStringLiteral("ctrl"));
        QVERIFY(writeFile(path, text + QStringLiteral("\nctrl_interface=") + ctrlDir + QLatin1Char('\n')));
        const Judgement read = judge(path, ctrlDir);
        QVERIFY2(complained(read.output), qPrintable(read.output));
        QVERIFY(!read.reached);
        // A hostapd that refused its file has no control interface to answer, so nothing may be
        // reported as read.
        QVERIFY(read.config.isEmpty());
    }
};

// Needs no display, as it starts a QCoreApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHostapdProtection)
#include "tst_hostapd_protection.moc"
