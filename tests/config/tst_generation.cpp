// The mask library on disk and the generated files, judged by the real
// hostapd and dnsmasq. Runs only inside the host sandbox: it writes below
// /root/.Aeriso and /etc and starts the daemons on the sandbox's wlan0.

#include "BuildConfig.h"
#include "config/Masks.h"
#include "settings/Settings.h"
#include "support/HostFixture.h"
#include "support/HostilePaths.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

// The folder names end in a slash because the tests append bare file names to them, and one
// compares the result with an absoluteFilePath() as it stands.
const QString hostapdFolder = QStringLiteral("/root/.Aeriso/Mask/hostapd/");
const QString dnsmasqFolder = QStringLiteral("/root/.Aeriso/Mask/dnsmasq/");
const QString hostapdConf = QStringLiteral("/etc/hostapd/hostapd.conf");
const QString dnsmasqConf = QStringLiteral("/etc/dnsmasq.conf");

// Compared byte for byte with the file the mask library writes. There is no newline after the last
// placeholder, so a file generated from this mask ends with the passphrase itself.
const QByteArray hostapdDefault = "#Name:Default\n#Type:Hostapd\ninterface=[INTERFACE]\ndriver=[DRIVER]\nssid=[SSID]\n"
                                  "country_code=[COUNTRY_CODE]\n[TYPE_AP]\nchannel=[CHANNEL]\nmacaddr_acl=0\n[HIDEAP]\n"
                                  "[PROTECT]";
// The last four lines are the ones the generator otherwise adds to a dnsmasq file. With them in
// the mask, the generated text ends at dhcp-rapid-commit and nothing is appended.
const QByteArray dnsmasqDefault = "#Name:Default\n#Type:DNSMASQ\ninterface=[INTERFACE]\n"
                                  "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n[OpenDNS]\nbind-dynamic\n"
                                  "except-interface=lo\nno-ping\ndhcp-rapid-commit";
// The dnsmasq default mask of earlier versions, and what the generator adds
// after a file made from it.
const QByteArray oldDnsmasqDefault = "#Name:Default\n#Type:DNSMASQ\ninterface=[INTERFACE]\n"
                                     "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n[OpenDNS]";
// These lines must start on a line of their own. After "mine wlan0" the generator puts a newline
// first; after a text that already ends in one, as in earlierDefaultMaskIsCompleted(), it adds no
// second one.
const QString addedLines = QStringLiteral(
    "# Added by Aeriso: listen on the access point's interface only, leaving port 53 elsewhere to a local "
    "resolver such as systemd-resolved; offer addresses without a 3 s ping check; give clients that ask for "
    "rapid commit their address at once.\n"
    "bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n");

// Keeps the order of the list, so comparing the result with a QStringList checks the sorting of
// the masks as well as their presence.
QStringList names(const QFileInfoList &list)
{
    QStringList result;
    for (const QFileInfo &info : list)
        result.append(info.fileName());
    return result;
}

// Stores the given values under their raw key names. The store lives only for this call, so it is
// gone before the test asks the generator for a text, which then reads the settings through the
// program's own code.
void setValues(const QList<QPair<QString, QVariant>> &values)
{
    SettingsStore store;
    for (const auto &value : values)
        store.setValue(value.first, value.second);
}

// What one hostapd run left behind. `finished` means that the process had ended by itself before
// runHostapd() would stop it, so false is the good result for a daemon that should keep running.
// If hostapd never started, the defaults stay: not finished, exit code -1, no output.
struct DaemonRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// hostapd on `path`; for drivers that can run here it is given time to set
// up the interface, then ended.
DaemonRun runHostapd(const QString &path, bool expectRunning)
{
    DaemonRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("hostapd"), {QStringLiteral("-dd"), path});
    // A hostapd that cannot be started gives an empty output. The caller notices because it first
    // demands the "Configuration file:" line.
    if (!process.waitForStarted(5000))
        return run;
    if (expectRunning) {
        // Set-up has begun once the interface changes state; the process
        // must then still be there a moment later.
        QElapsedTimer clock;
        clock.start();
        // Ends on whichever comes first: the state change in the output, the end of the process,
        // or 5 seconds. The output must be gathered inside the loop, since the condition searches
        // what has been read so far.
        while (clock.elapsed() < 5000 && !run.output.contains(QLatin1String("interface state UNINITIALIZED->"))
               && process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            run.output += QString::fromUtf8(process.readAll());
        }
        // Catches a daemon that starts its set-up and gives up right after. For a healthy one the
        // 300 ms simply run out and the process is still running.
        process.waitForFinished(300);
    } else {
        // Without a usable driver hostapd ends by itself, so the wait normally returns well before
        // the 5 seconds are over.
        process.waitForFinished(5000);
    }
    // Must be read before terminate() below: afterwards a daemon that was running well could not
    // be told from one that had failed.
    run.finished = process.state() == QProcess::NotRunning;
    if (!run.finished) {
        process.terminate();
        process.waitForFinished(3000);
    }
    run.exitCode = process.exitCode();
    // Picks up what was written since the last read, including the messages of the shutdown. In
    // the branch that expects hostapd to end, nothing has been read before, so this is the whole
    // output.
    run.output += QString::fromUtf8(process.readAll());
    return run;
}

} // namespace

// The tests share no members; what passes between their steps lies on disk. The usual path is to
// store settings, let CreateConfig() choose and fill a mask, write the text with
// Masks::writeConfig() and hand the file to the daemon. init() removes the program folder and both
// generated files, so each test and each data row has to set up what it needs.
class TestGeneration : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the test functions. That is what keeps them, and the
    // deletions in init(), from touching /root and /etc outside the sandbox.
    void initTestCase()
    {
        if (!SandboxRecord::available())
            QFAIL("this test writes /root and /etc: it runs only inside tools/aeriso-sandbox");
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 up")));
    }

    void init()
    {
        // Passes when the removal worked or when nothing is left at that path. Only a folder that
        // survives the attempt stops the test, as its old masks would change the results.
        QVERIFY(QDir(Settings::programFolder).removeRecursively() || !QFile::exists(Settings::programFolder));
        QFile::remove(hostapdConf);
        QFile::remove(dnsmasqConf);
    }

    // The tables give the kind as an int, 0 for hostapd and 1 for dnsmasq, and the tests cast it
    // to Masks::Kind. The hostapd mask must be readable by its owner only, the dnsmasq mask by
    // everyone.
    void emptyFolderGetsTheDefaultMask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::newRow("hostapd") << 0 << hostapdFolder << hostapdDefault << 0600;
        QTest::newRow("dnsmasq") << 1 << dnsmasqFolder << dnsmasqDefault << 0644;
    }

    void emptyFolderGetsTheDefaultMask()
    {
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(QByteArray, content);
        QFETCH(int, mode);

        // With a umask of 0 the system takes no permission bits away, so the modes checked below
        // are those the program asks for itself. Under the common umask 022 a file created with
        // 0666 would show 0644 and pass for dnsmasq by luck.
        const mode_t oldMask = umask(0);
        const QFileInfoList list = CheckMaskFolder(Masks::Kind(kind));
        umask(oldMask);
        QCOMPARE(names(list), QStringList{QStringLiteral("default.conf")});
        QCOMPARE(list.first().absoluteFilePath(), folder + QStringLiteral("default.conf"));
        QCOMPARE(TestFiles::contentOf(folder + QStringLiteral("default.conf")), content);
        QCOMPARE(TestLog::modeOf(folder + QStringLiteral("default.conf")), mode);
        QCOMPARE(TestLog::modeOf(QStringLiteral("/root/.Aeriso")), 0700);
        QCOMPARE(TestLog::modeOf(QStringLiteral("/root/.Aeriso/Mask")), 0700);
        QCOMPARE(TestLog::modeOf(folder), 0700);

        // An existing folder that already holds the mask is left as it is.
        QVERIFY(HostFixture::writeFile(folder + QStringLiteral("default.conf"), "edited"));
        QCOMPARE(names(CheckMaskFolder(Masks::Kind(kind))), QStringList{QStringLiteral("default.conf")});
        QCOMPARE(TestFiles::contentOf(folder + QStringLiteral("default.conf")), QByteArray("edited"));
    }

    // The default is written only when the listing would otherwise be empty. One regular file of
    // any name and content, here a single "x", is enough to prevent it.
    void folderWithAnotherMaskGetsNoDefault()
    {
        QVERIFY(QDir().mkpath(hostapdFolder));
        QVERIFY(HostFixture::writeFile(hostapdFolder + QStringLiteral("mine.conf"), "x"));
        QCOMPARE(names(CheckMaskFolder(Masks::Hostapd)), QStringList{QStringLiteral("mine.conf")});
        QVERIFY(!QFile::exists(hostapdFolder + QStringLiteral("default.conf")));
    }

    // Four of the entries must be missing from the result: the subfolder, the hidden file, the
    // FIFO, and the link, although the link points to a regular file in the same folder.
    void listingIsRegularFilesByNameWithoutCase()
    {
        QVERIFY(QDir().mkpath(dnsmasqFolder + QStringLiteral("sub")));
        for (const char *name : {"b.conf", "A.conf", "c.conf", ".hidden"})
            QVERIFY(HostFixture::writeFile(dnsmasqFolder + QString::fromLatin1(name), "x"));
        QVERIFY(QFile::link(dnsmasqFolder + QStringLiteral("b.conf"), dnsmasqFolder + QStringLiteral("link.conf")));
        QVERIFY(HostilePaths::fifo(dnsmasqFolder + QStringLiteral("pipe.conf")));
        QCOMPARE(names(CheckMaskFolder(Masks::Dnsmasq)),
                 (QStringList{QStringLiteral("A.conf"), QStringLiteral("b.conf"), QStringLiteral("c.conf")}));
    }

    // Entries that the listing leaves out do not count as masks either. A folder holding only a
    // hidden file and a FIFO is treated as empty and gets default.conf.
    void folderOfOddEntriesOnlyGetsTheDefault()
    {
        QVERIFY(QDir().mkpath(hostapdFolder));
        QVERIFY(HostFixture::writeFile(hostapdFolder + QStringLiteral(".hidden"), "x"));
        QVERIFY(HostilePaths::fifo(hostapdFolder + QStringLiteral("pipe")));
        QCOMPARE(names(CheckMaskFolder(Masks::Hostapd)), QStringList{QStringLiteral("default.conf")});
    }

    void linkedMaskFolderIsRefused()
    {
        const QString elsewhere = QStringLiteral("/tmp/aeriso-elsewhere");
        // The folder lies in /tmp, which init() does not clear. Leftovers of an earlier run would
        // make the emptiness check below fail.
        QDir(elsewhere).removeRecursively();
        QVERIFY(QDir().mkpath(elsewhere));
        // The program folder itself is a real one, so the link at Mask is the only thing that can
        // cause the refusal.
        QVERIFY(QDir().mkpath(QStringLiteral("/root/.Aeriso")));
        QVERIFY(QFile::link(elsewhere, QStringLiteral("/root/.Aeriso/Mask")));
        QVERIFY(CheckMaskFolder(Masks::Hostapd).isEmpty());
        // Hidden and System make the check count dot files and special files too: nothing at all
        // may have been written through the link.
        QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        // Nothing to fill: the generated text is empty.
        QCOMPARE(CreateConfig(Masks::Hostapd), QString());
    }

    // The first word of the expected text tells which mask was read, "mine" or "default". A stored
    // name that cannot be used must lead to default.conf, not to an empty text.
    void chosenMask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("chosen"); // invalid: key not set
        QTest::addColumn<QString>("expected");
        QTest::newRow("hostapd, present") << 0 << QVariant(QStringLiteral("mine.conf")) << QStringLiteral("mine wlan0");
        QTest::newRow("hostapd, absent") << 0 << QVariant(QStringLiteral("gone.conf"))
                                         << QStringLiteral("default wlan0");
        QTest::newRow("hostapd, key not set") << 0 << QVariant() << QStringLiteral("default wlan0");
        QTest::newRow("hostapd, other case")
            << 0 << QVariant(QStringLiteral("MINE.conf")) << QStringLiteral("default wlan0");
        // The path leads to a file that does exist, because chosenMask() fills both folders. If
        // the name were simply appended to the hostapd folder, the result would be "mine wlan0".
        QTest::newRow("hostapd, climbing")
            << 0 << QVariant(QStringLiteral("../dnsmasq/mine.conf")) << QStringLiteral("default wlan0");
        // Opening a FIFO for reading waits for a writer, and here there is none. The generator
        // must therefore pass over it without a blocking open, or this row would hang.
        QTest::newRow("hostapd, a FIFO") << 0 << QVariant(QStringLiteral("pipe.conf"))
                                         << QStringLiteral("default wlan0");
        // A dnsmasq file made from a mask without the bind and answer lines gets them.
        QTest::newRow("dnsmasq, present")
            << 1 << QVariant(QStringLiteral("mine.conf")) << QStringLiteral("mine wlan0\n") + addedLines;
        QTest::newRow("dnsmasq, absent") << 1 << QVariant(QStringLiteral("gone.conf"))
                                         << QStringLiteral("default wlan0\n") + addedLines;
    }

    void chosenMask()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, chosen);
        QFETCH(QString, expected);
        for (const QString &folder : {hostapdFolder, dnsmasqFolder}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(HostFixture::writeFile(folder + QStringLiteral("default.conf"), "default [INTERFACE]"));
            QVERIFY(HostFixture::writeFile(folder + QStringLiteral("mine.conf"), "mine [INTERFACE]"));
            QVERIFY(HostilePaths::fifo(folder + QStringLiteral("pipe.conf")));
        }
        // The two kinds keep their chosen mask under differently formed keys. An invalid QVariant
        // skips the call, which is how the "key not set" row differs from one with an unknown
        // name.
        if (chosen.isValid())
            setValues({{kind == 0 ? QStringLiteral("AP/ConfigMask") : QStringLiteral("DHCP/ConfigMask1"), chosen}});
        QCOMPARE(CreateConfig(Masks::Kind(kind)), expected);
    }

    // Placeholders that are switched off leave their line empty instead of removing it. ShowSSID 0
    // gives the blank line between macaddr_acl=0 and wpa=3, and UseOpenDNS 0 the one before
    // bind-dynamic. IP_time is an index, not a duration: 2 becomes 1h.
    void workedExample()
    {
        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan0")},
                   {QStringLiteral("AP/drive"), QStringLiteral("nl80211")},
                   {QStringLiteral("AP/SSID"), QStringLiteral("MyWiFI_AP")},
                   {QStringLiteral("AP/CountryCode"), QStringLiteral("RU")},
                   {QStringLiteral("AP/TypeAP"), QStringLiteral("g")},
                   {QStringLiteral("AP/Channels"), QStringLiteral("7")},
                   {QStringLiteral("AP/ShowSSID"), 0},
                   {QStringLiteral("AP/Protection"), QStringLiteral("WPA3")},
                   {QStringLiteral("AP/Password"), QStringLiteral("Example-pass9")},
                   {QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("192.168.112.2")},
                   {QStringLiteral("DHCP/IP_CLIENT2"), QStringLiteral("192.168.112.255")},
                   {QStringLiteral("DHCP/IP_time"), 2},
                   {QStringLiteral("DHCP/UseOpenDNS"), 0}});
        QCOMPARE(CreateConfig(Masks::Hostapd),
                 QStringLiteral("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                                "ssid=MyWiFI_AP\ncountry_code=RU\nhw_mode=g\nchannel=7\n"
                                "macaddr_acl=0\n\nwpa=3\nwpa_key_mgmt=WPA-PSK\n"
                                "wpa_pairwise=TKIP CCMP\nwpa_passphrase=Example-pass9"));
        QCOMPARE(CreateConfig(Masks::Dnsmasq),
                 QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                "dhcp-range=192.168.112.2,192.168.112.255,1h\n\nbind-dynamic\n"
                                "except-interface=lo\nno-ping\ndhcp-rapid-commit"));
    }

    // A user's mask folder still holding the earlier default mask: the mask
    // stays as it is, the generated file gets the lines it lacks, and dnsmasq
    // takes the file.
    void earlierDefaultMaskIsCompleted()
    {
        QVERIFY(QDir().mkpath(dnsmasqFolder));
        QVERIFY(HostFixture::writeFile(dnsmasqFolder + QStringLiteral("default.conf"), oldDnsmasqDefault));
        setValues({{QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("192.168.112.2")},
                   {QStringLiteral("DHCP/IP_CLIENT2"), QStringLiteral("192.168.112.255")},
                   {QStringLiteral("DHCP/IP_time"), 2},
                   {QStringLiteral("DHCP/UseOpenDNS"), 0}});
        const QString text = CreateConfig(Masks::Dnsmasq);
        // The old mask ends with [OpenDNS], which is empty here, so the filled text already ends
        // in a newline after 1h and the added lines follow directly.
        QCOMPARE(text, QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                      "dhcp-range=192.168.112.2,192.168.112.255,1h\n")
                           + addedLines);
        QCOMPARE(TestFiles::contentOf(dnsmasqFolder + QStringLiteral("default.conf")), oldDnsmasqDefault);
        QVERIFY(Masks::writeConfig(Masks::Dnsmasq, dnsmasqConf, text));
        QProcess dnsmasq;
        dnsmasq.setProcessChannelMode(QProcess::MergedChannels);
        // With --test dnsmasq only checks the syntax of the file given by -C and exits, so no
        // server is left running.
        dnsmasq.start(QStringLiteral("dnsmasq"), {QStringLiteral("--test"), QStringLiteral("-C"), dnsmasqConf});
        QVERIFY(dnsmasq.waitForFinished(10000));
        const QString output = QString::fromUtf8(dnsmasq.readAll());
        QVERIFY2(dnsmasq.exitCode() == 0 && output.contains(QLatin1String("syntax check OK")), qPrintable(output));
    }

    void defaultsOfAnEmptyStore()
    {
        // No settings at all: the passphrase and the DNS host name are the
        // build's own (compared, never printed), the range ends at .225.
        const QString hostapd = CreateConfig(Masks::Hostapd);
        QVERIFY(hostapd.startsWith(QStringLiteral("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                                                  "ssid=MyWiFI_AP\ncountry_code=RU\nhw_mode=g\nchannel=7\n"
                                                  "macaddr_acl=0\n\nwpa=3\nwpa_key_mgmt=WPA-PSK\n"
                                                  "wpa_pairwise=TKIP CCMP\nwpa_passphrase=")));
        // The macro must be a string literal, since it is joined to the text before it at compile
        // time. QVERIFY prints only the expression when it fails, while QCOMPARE would show the
        // passphrase.
        QVERIFY(hostapd.endsWith(QStringLiteral("\nwpa_passphrase=" AERISO_DEFAULT_PASSPHRASE)));
        const QString dnsmasq = CreateConfig(Masks::Dnsmasq);
        const QString head = QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                            "dhcp-range=192.168.112.2,192.168.112.225,1h\n");
        const QString tail = QStringLiteral("\nbind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit");
        const QString domain = QStringLiteral(AERISO_OPENDNS_DOMAIN);
        // `head` ends with a newline and `tail` begins with one, so without a host name a blank
        // line stands between them. With a name the server line fills that place, and QVERIFY is
        // used again to keep the name out of the test log.
        if (domain.isEmpty())
            QCOMPARE(dnsmasq, head + tail);
        else
            QVERIFY(dnsmasq == head + QStringLiteral("server=/") + domain + QStringLiteral("/8.8.8.8") + tail);
    }

    void longMaskIsCut()
    {
        QVERIFY(QDir().mkpath(hostapdFolder));
        // The first line takes 12 bytes and the padding 19988, which makes 20000 in all.
        QByteArray mask = "ssid=[SSID]\n";
        mask += QByteArray(20000 - mask.size(), '#');
        QVERIFY(HostFixture::writeFile(hostapdFolder + QStringLiteral("default.conf"), mask));
        const QString text = CreateConfig(Masks::Hostapd);
        // Shows the order of the steps: the mask is cut to 10240 bytes first and filled
        // afterwards, giving 10243 characters. A cut after the filling would give 10240.
        QCOMPARE(text.size(), 10240 - 6 + 9); // "[SSID]" (6) became "MyWiFI_AP" (9)
        QVERIFY(text.startsWith(QStringLiteral("ssid=MyWiFI_AP\n###")));
    }

    // Three drivers, three types, five protections and two visibilities make 90 rows, and each one
    // starts hostapd once.
    void hostapdAcceptsEveryCombination_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("typeAP");
        QTest::addColumn<QString>("protection");
        QTest::addColumn<bool>("hidden");
        for (const char *driver : {"nl80211", "wired", "none"})
            for (const char *type : {"b", "g", "n"})
                for (const char *protection : {"WPA3", "WEP", "None", "WPA3-SAE", "WPA2/WPA3"})
                    for (bool hidden : {false, true})
                        QTest::addRow("%s %s %s%s", driver, type, protection, hidden ? " hidden" : "")
                            << QString::fromLatin1(driver) << QString::fromLatin1(type)
                            << QString::fromLatin1(protection) << hidden;
    }

    void hostapdAcceptsEveryCombination()
    {
        QFETCH(QString, driver);
        QFETCH(QString, typeAP);
        QFETCH(QString, protection);
        QFETCH(bool, hidden);
        // A WEP key must be 5, 13 or 16 characters in quotes (or hex): the
        // passphrase field allows one of 15 characters with its quotes.
        setValues(
            {{QStringLiteral("AP/drive"), driver},
             {QStringLiteral("AP/TypeAP"), typeAP},
             {QStringLiteral("AP/Protection"), protection},
             {QStringLiteral("AP/ShowSSID"), hidden ? 2 : 0},
             {QStringLiteral("AP/Password"), protection == QLatin1String("WEP") ? QStringLiteral("\"0123456789abc\"")
                                                                                : QStringLiteral("Judge-pass-42")}});
        QString error;
        QVERIFY2(Masks::writeConfig(Masks::Hostapd, hostapdConf, CreateConfig(Masks::Hostapd), &error),
                 qPrintable(error));
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);

        // The drivers "wired" and "none" need no radio, so hostapd can stay up with them on the
        // sandbox's link. With nl80211 only the reading of the file can be judged.
        const bool canRun = driver != QLatin1String("nl80211");
        const DaemonRun run = runHostapd(hostapdConf, canRun);
        // Comes first because the checks after it look for messages that must be absent. An empty
        // output would satisfy all of those without hostapd having read anything.
        QVERIFY2(run.output.contains(QLatin1String("Configuration file: ") + hostapdConf), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("errors found in configuration file")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("unknown configuration item")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("Failed to set up interface with")), qPrintable(run.output));
        if (canRun) {
            QVERIFY2(!run.finished, qPrintable(run.output));
            QVERIFY2(run.output.contains(QLatin1String("wlan0: interface state UNINITIALIZED->")),
                     qPrintable(run.output));
        } else {
            // No radio here: the driver is what fails, after the file was read.
            QVERIFY2(run.output.contains(QLatin1String("Failed to initialize driver 'nl80211'")),
                     qPrintable(run.output));
        }
    }

    void dnsmasqAcceptsTheFile_data()
    {
        QTest::addColumn<int>("leaseTime");
        QTest::addColumn<bool>("dnsLine");
        QTest::addColumn<QString>("rangeLine");
        // The position in this list is the value stored as DHCP/IP_time: 0 stands for 10m, 2 for
        // 1h, 5 for 12h. The order must stay the same as the generator's.
        const char *times[] = {"10m", "30m", "1h", "2h", "6h", "12h"};
        for (int index = 0; index < 6; ++index)
            for (bool dns : {false, true})
                QTest::addRow("lease %s%s", times[index], dns ? ", DNS line" : "")
                    << index << dns
                    << QStringLiteral("dhcp-range=192.168.112.2,192.168.112.255,%1\n")
                           .arg(QString::fromLatin1(times[index]));
    }

    void dnsmasqAcceptsTheFile()
    {
        QFETCH(int, leaseTime);
        QFETCH(bool, dnsLine);
        QFETCH(QString, rangeLine);
        setValues({{QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("192.168.112.2")},
                   {QStringLiteral("DHCP/IP_CLIENT2"), QStringLiteral("192.168.112.255")},
                   {QStringLiteral("DHCP/IP_time"), leaseTime},
                   {QStringLiteral("DHCP/UseOpenDNS"), dnsLine ? 2 : 0}});

        // The build's own host name may be empty: the line is then also made
        // with a stand-in name, so that dnsmasq always judges one.
        QList<QString> texts{CreateConfig(Masks::Dnsmasq)};
        // Makes sure that default.conf is there, because the code below reads it directly instead
        // of going through CreateConfig().
        CheckMaskFolder(Masks::Dnsmasq);
        Masks::Values values = Masks::readValues(SettingsStore());
        values.openDnsDomain = QStringLiteral("dns.example.org");
        // Calls the reading and filling steps by themselves, so that one value can be changed
        // between them. The step that adds missing dnsmasq lines is not needed, as the default
        // mask already has them.
        const QString withStandIn =
            Masks::fill(Masks::readMask(dnsmasqFolder + QStringLiteral("default.conf")), values);
        QCOMPARE(withStandIn, QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n") + rangeLine
                                  + (dnsLine ? QStringLiteral("server=/dns.example.org/8.8.8.8") : QString())
                                  + QStringLiteral("\nbind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit"));
        texts.append(withStandIn);

        for (const QString &text : texts) {
            QString error;
            QVERIFY2(Masks::writeConfig(Masks::Dnsmasq, dnsmasqConf, text, &error), qPrintable(error));
            QCOMPARE(TestLog::modeOf(dnsmasqConf), 0644);
            QProcess dnsmasq;
            dnsmasq.setProcessChannelMode(QProcess::MergedChannels);
            dnsmasq.start(QStringLiteral("dnsmasq"), {QStringLiteral("--test"), QStringLiteral("-C"), dnsmasqConf});
            QVERIFY(dnsmasq.waitForFinished(10000));
            const QString output = QString::fromUtf8(dnsmasq.readAll());
            QVERIFY2(dnsmasq.exitCode() == 0 && output.contains(QLatin1String("syntax check OK")), qPrintable(output));
        }
    }

    void dnsmasqRefusesAnUnfilledLeaseTime()
    {
        // The judge is no pushover: an index outside the list leaves the
        // placeholder, and dnsmasq rejects that file.
        setValues({{QStringLiteral("DHCP/IP_time"), 6}, {QStringLiteral("DHCP/UseOpenDNS"), 0}});
        // Index 6 is one past the last lease time, 12h at index 5.
        const QString text = CreateConfig(Masks::Dnsmasq);
        QVERIFY(text.contains(QLatin1String(",[IP_TIME]\n")));
        QVERIFY(Masks::writeConfig(Masks::Dnsmasq, dnsmasqConf, text));
        QProcess dnsmasq;
        dnsmasq.start(QStringLiteral("dnsmasq"), {QStringLiteral("--test"), QStringLiteral("-C"), dnsmasqConf});
        // Has to succeed before the exit code means anything: a dnsmasq that could not be started
        // fails here and is not taken for a refusal.
        QVERIFY(dnsmasq.waitForFinished(10000));
        QVERIFY(dnsmasq.exitCode() != 0);
    }

    void writeKeepsModesAndRefusesLinks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        QTest::newRow("hostapd") << 0 << hostapdConf << 0600;
        QTest::newRow("dnsmasq") << 1 << dnsmasqConf << 0644;
    }

    void writeKeepsModesAndRefusesLinks()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(int, mode);
        // An old file open to everyone becomes the kind's mode with the rewrite.
        QVERIFY(HostFixture::writeFile(path, "old"));
        // QFileDevice has one hex digit each for owner, user, group and others, so 0x7777 means
        // read, write and execute for everyone, 0777 in octal. The old mode thus differs from both
        // expected ones.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x7777)));
        const mode_t oldMask = umask(0);
        QVERIFY(Masks::writeConfig(Masks::Kind(kind), path, QStringLiteral("new\n")));
        umask(oldMask);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("new\n"));
        QCOMPARE(TestLog::modeOf(path), mode);

        const QString target = QStringLiteral("/tmp/aeriso-link-target");
        QVERIFY(HostFixture::writeFile(target, "untouched"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
        QString error;
        // The refusal has to be complete: the call reports failure with a text, the target keeps
        // its content, and the link is still a link, neither followed nor replaced by a new file.
        QVERIFY(!Masks::writeConfig(Masks::Kind(kind), path, QStringLiteral("through the link"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestFiles::contentOf(target), QByteArray("untouched"));
        QVERIFY(QFileInfo(path).isSymLink());
        QFile::remove(path);
        // The target lies in /tmp, out of reach of the clean-up in init().
        QFile::remove(target);
    }

    void readOnlyFolderLosesNothing()
    {
        QVERIFY(HostFixture::writeFile(hostapdConf, "interface=wlan0\nkept=1\n"));
        // The test runs as root, whom permission bits would not stop from writing. A read-only
        // mount makes the write fail for root as well.
        QVERIFY(HostFixture::bindReadOnly(QStringLiteral("/etc/hostapd")));
        QString error;
        const bool written = Masks::writeConfig(Masks::Hostapd, hostapdConf, CreateConfig(Masks::Hostapd), &error);
        // The mount is undone before any result is checked. A failing QVERIFY leaves the function
        // at once, and the folder would then stay read-only for the tests that follow.
        QVERIFY(HostFixture::sh(QStringLiteral("umount /etc/hostapd")));
        QVERIFY(!written);
        QVERIFY(error.contains(hostapdConf) || error.contains(QLatin1String("/etc/hostapd")));
        QCOMPARE(TestFiles::contentOf(hostapdConf), QByteArray("interface=wlan0\nkept=1\n"));
        const QStringList left = QDir(QStringLiteral("/etc/hostapd")).entryList(QDir::Files | QDir::Hidden);
        // The dot at the end of the searched name leaves out hostapd.conf itself and finds names
        // that extend it, such as a temporary file or a copy left by the failed write.
        QVERIFY2(!left.join(QLatin1Char(' ')).contains(QLatin1String("hostapd.conf.")),
                 qPrintable(left.join(QLatin1Char(' '))));
    }
};

// No widgets are used here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"
