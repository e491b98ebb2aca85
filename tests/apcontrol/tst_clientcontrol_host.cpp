// The owner's client actions with the real hostapd in the sandbox. hostapd
// drives wlan0 with its wired driver (the simulated link has no radio), and
// clients in the client namespace become its stations by sending an
// EAPOL-Start frame. The file hostapd runs on is the program's own, generated
// from a mask of the user's that has none of the client placeholders.

#include "support/SandboxRecord.h"
#include "support/WiredStations.h"

#include "apcontrol/ClientControl.h"
#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "monitor/Stations.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString socketPath = QStringLiteral("/run/hostapd/wlan0");
const QString logFile = WiredStations::work + QStringLiteral("/hostapd.log");
const QString first = QStringLiteral("02:aa:00:00:00:07");
const QString second = QStringLiteral("02:aa:00:00:00:08");
const QString third = QStringLiteral("02:aa:00:00:00:09");

// A mask of the user's: the wired driver with 802.1X, so that clients on the
// link become stations.
const QByteArray wiredMask = "interface=[INTERFACE]\n"
                             "driver=[DRIVER]\n"
                             "ieee8021x=1\n"
                             "eap_server=1\n"
                             "eap_user_file=/tmp/aeriso-stations/eap_users\n";

bool generateAndStart()
{
    QString error;
    if (!GeneratedFiles::write(Masks::Hostapd, SettingsStore(), {}, &error)) {
        qWarning().noquote() << error;
        return false;
    }
    return HostFixture::sh(QStringLiteral("ip link set wlan0 up && : > %1 && hostapd -B -d -f %1 -P %2 %3 >/dev/null")
                               .arg(logFile, WiredStations::pidFile, Masks::targetFile(Masks::Hostapd)))
        && HostFixture::waitFor([] { return QFileInfo::exists(socketPath); });
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// hostapd keeps its deny list in its own order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestClientControlHost : public QObject
{
    Q_OBJECT

    QStringList m_log;
    EventLog::Callback logger()
    {
        return [this](EventLog::Type type, const QString &message) {
            m_log.append(QString::number(int(type)) + QLatin1Char('|') + message);
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty());
        for (const QString &mac : {first, second, third})
            QVERIFY(WiredStations::addClient(QStringLiteral("sta") + mac.right(1), mac));
        QVERIFY(HostFixture::sh(
            QStringLiteral("mkdir -p %1 && printf '\"someone\" MD5 \"password\"\\n' > %1/eap_users && "
                           "mkdir -p /root/.Aeriso/Mask/hostapd && rm -rf /run/hostapd /etc/hostapd/aeriso.deny")
                .arg(WiredStations::work)));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/root/.Aeriso/Mask/hostapd/wired.conf"), wiredMask));
        SettingsStore store;
        store.clear();
        store.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
        store.setValue(Settings::Key::Drive, QStringLiteral("wired"));
        store.setValue(Settings::Key::ConfigMask, QStringLiteral("wired.conf"));
    }

    void cleanupTestCase()
    {
        WiredStations::stopHostapd();
        for (const QString &mac : {first, second, third})
            WiredStations::removeClient(QStringLiteral("sta") + mac.right(1));
    }

    // An address that is none never reaches a socket: the answer says what is
    // wrong with it, not that the socket is missing.
    void invalidAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::newRow("empty") << QString();
        QTest::newRow("too short") << "02:aa:00:00:00:0";
        QTest::newRow("a command behind it") << "02:aa:00:00:00:07\nDENY_ACL ADD_MAC 02:aa:00:00:00:08";
        QTest::newRow("blank behind it") << "02:aa:00:00:00:07 ";
        QTest::newRow("dashes") << "02-aa-00-00-00-07";
        QTest::newRow("not hex") << "02:aa:00:00:00:0g";
    }
    void invalidAddressesAreRefused()
    {
        QFETCH(QString, mac);
        const QString nowhere = QStringLiteral("/run/hostapd/nothing-here");
        for (const auto &outcome :
             {Stations::deauthenticate(nowhere, mac), Stations::deny(nowhere, mac), Stations::allow(nowhere, mac)}) {
            QVERIFY(!outcome.ok);
            QVERIFY2(outcome.reason.endsWith(QStringLiteral("is no MAC address")), qPrintable(outcome.reason));
        }
        m_log.clear();
        ClientControl control(logger());
        QVERIFY(!control.block(mac));
        QVERIFY(!control.disconnect(mac));
        QCOMPARE(m_log.size(), 2);
        QVERIFY(m_log.at(0).startsWith(QStringLiteral("2|")));
        QVERIFY(!control.isBlocked(mac));
        QCOMPARE(control.blocked(), QStringList());
    }

    // Without the rules the file is the mask as filled; with them, the lines
    // at its end. hostapd takes it and makes its control folder root-only.
    void generatedFileAndStart()
    {
        QCOMPARE(CreateConfig(Masks::Hostapd),
                 QStringLiteral("interface=wlan0\ndriver=wired\nieee8021x=1\neap_server=1\n"
                                "eap_user_file=/tmp/aeriso-stations/eap_users\n"));
        {
            SettingsStore store;
            store.setValue(Settings::Key::Isolate, true);
            store.setValue(Settings::Key::MaxClients, 2);
        }
        QCOMPARE(CreateConfig(Masks::Hostapd),
                 QStringLiteral("interface=wlan0\ndriver=wired\nieee8021x=1\neap_server=1\n"
                                "eap_user_file=/tmp/aeriso-stations/eap_users\n"
                                "ap_isolate=1\nmax_num_sta=2\nctrl_interface=/run/hostapd\n"));
        QVERIFY(generateAndStart());
        struct stat folder = {};
        QCOMPARE(::lstat("/run/hostapd", &folder), 0);
        QCOMPARE(folder.st_uid, uid_t(0));
        QCOMPARE(folder.st_gid, gid_t(0));
        // hostapd asks for 0770 and the umask narrows it (0750 here): never
        // anything for others, the group is root's.
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(folder.st_mode & 0007, mode_t(0));
        ClientControl control(logger());
        QCOMPARE(control.controlSocket(), socketPath);
    }

    // Two clients join; the third finds no room with max_num_sta=2.
    void twoStationsAndNoThird()
    {
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta8")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), (QStringList{first, second}), 5000);
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta9")));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(logFile).contains("no more room for new STAs (2/2)"), 5000);
        QCOMPARE(WiredStations::cli(QStringLiteral("list_sta")), (QStringList{first, second}));
    }

    // Disconnect and Block each take a station off hostapd's list (hostapd
    // lets a station go a few seconds after it sent it away); hostapd's deny
    // list follows block and let back, and so do the settings and the deny
    // file. Let back in, the client joins again. (A blocked client that tries
    // again is refused by hostapd's check of 802.11 authentication; the wired
    // driver has none, so that refusal cannot be shown here.)
    void actionsReachHostapd()
    {
        m_log.clear();
        ClientControl control(logger());
        QVERIFY(control.disconnect(first, QStringLiteral("kitchen-tablet")));
        QCOMPARE(m_log.takeFirst(), QStringLiteral("1|kitchen-tablet (02:aa:00:00:00:07) was disconnected."));

        QVERIFY(control.block(QStringLiteral("02:AA:00:00:00:08")));
        QCOMPARE(m_log.takeFirst(), QStringLiteral("1|02:aa:00:00:00:08 is blocked: the access point refuses it "
                                                   "until it is let back in."));
        QCOMPARE(WiredStations::denied(), QStringList{second});
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList(), 15000);
        QVERIFY(readAll(logFile).contains("02:aa:00:00:00:07 IEEE 802.11: deauthenticated due to local deauth"));
        QVERIFY(control.isBlocked(second));
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList{second});
        QCOMPARE(readAll(Masks::denyFile), QByteArray("02:aa:00:00:00:08\n"));
        struct stat file = {};
        QCOMPARE(::lstat(Masks::denyFile.toLocal8Bit().constData(), &file), 0);
        QCOMPARE(file.st_mode & 07777, mode_t(0600));

        QVERIFY(control.letBack(second, QStringLiteral("printer")));
        QCOMPARE(m_log.takeFirst(), QStringLiteral("1|printer (02:aa:00:00:00:08) is let back in: it may join the "
                                                   "access point again."));
        QCOMPARE(WiredStations::denied(), QStringList());
        QVERIFY(!control.isBlocked(second));
        QCOMPARE(readAll(Masks::denyFile), QByteArray());
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta8")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList{second}, 5000);

        QVERIFY(control.block(second));
        QVERIFY(control.block(third));
        QCOMPARE(WiredStations::denied(), (QStringList{second, third}));
        QCOMPARE(readAll(Masks::denyFile), QByteArray("02:aa:00:00:00:08\n02:aa:00:00:00:09\n"));
    }

    // The deny list outlives both: hostapd started again on the generated
    // file reads the deny file, and the program started again reads the
    // settings.
    void blockedListSurvivesRestarts()
    {
        QVERIFY(WiredStations::stopHostapd());
        QVERIFY(generateAndStart());
        QVERIFY(readAll(Masks::targetFile(Masks::Hostapd))
                    .endsWith("ap_isolate=1\nmax_num_sta=2\nmacaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"
                              "ctrl_interface=/run/hostapd\n"));
        QCOMPARE(WiredStations::denied(), (QStringList{second, third}));
        ClientControl later(logger());
        QVERIFY(later.isBlocked(third));
        QCOMPARE(later.blocked(), (QStringList{second, third}));
    }

    // With hostapd gone, a disconnect fails and says why; a block still goes
    // into the settings and the file, for the next start.
    void withoutHostapd()
    {
        QVERIFY(WiredStations::stopHostapd());
        m_log.clear();
        ClientControl control(logger());
        QVERIFY(!control.disconnect(first));
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.at(0).startsWith(QStringLiteral("2|02:aa:00:00:00:07 could not be disconnected: "
                                                       "/run/hostapd/wlan0: ")),
                 qPrintable(m_log.at(0)));
        m_log.clear();
        QVERIFY(control.block(first));
        QCOMPARE(m_log, QStringList{QStringLiteral("1|02:aa:00:00:00:07 is blocked: the access point refuses it "
                                                   "from its next start until it is let back in.")});
        QCOMPARE(readAll(Masks::denyFile), QByteArray("02:aa:00:00:00:08\n02:aa:00:00:00:09\n02:aa:00:00:00:07\n"));
    }

    // A file generated while nothing was blocked does not read the deny
    // file; the first block adds the lines at its end, and hostapd started on
    // it refuses the client.
    void firstBlockRewritesTheFile()
    {
        {
            SettingsStore store;
            store.remove(Settings::Key::Isolate);
            store.remove(Settings::Key::MaxClients);
            store.remove(Settings::Key::Blocked);
        }
        QVERIFY(GeneratedFiles::write(Masks::Hostapd, SettingsStore(), {}));
        // Without any rule the file still names its control interface.
        QCOMPARE(readAll(Masks::targetFile(Masks::Hostapd)),
                 QByteArray("interface=wlan0\ndriver=wired\nieee8021x=1\neap_server=1\n"
                            "eap_user_file=/tmp/aeriso-stations/eap_users\nctrl_interface=/run/hostapd\n"));
        m_log.clear();
        ClientControl control(logger());
        QVERIFY(control.block(third, QStringLiteral("guest-phone")));
        QCOMPARE(m_log, QStringList{QStringLiteral("1|guest-phone (02:aa:00:00:00:09) is blocked: the access point "
                                                   "refuses it from its next start until it is let back in.")});
        QCOMPARE(readAll(Masks::targetFile(Masks::Hostapd)),
                 QByteArray("interface=wlan0\ndriver=wired\nieee8021x=1\neap_server=1\n"
                            "eap_user_file=/tmp/aeriso-stations/eap_users\nctrl_interface=/run/hostapd\n"
                            "macaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"));
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 up && hostapd -B -P %1 %2 >/dev/null")
                                    .arg(WiredStations::pidFile, Masks::targetFile(Masks::Hostapd))));
        QVERIFY(HostFixture::waitFor([] { return QFileInfo::exists(socketPath); }));
        QCOMPARE(WiredStations::denied(), QStringList{third});
    }

    // Blocking a client that is blocked already leaves it blocked, once: in
    // the settings, in the deny file and in the running hostapd's list. The
    // station it was is sent away, and the second block says so again.
    void blockingTwiceKeepsItBlockedOnce()
    {
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList{first}, 5000);
        m_log.clear();
        ClientControl control(logger());
        QVERIFY(control.block(first, QStringLiteral("laptop")));
        QVERIFY(control.block(first, QStringLiteral("laptop")));
        const QString blocked = QStringLiteral("1|laptop (02:aa:00:00:00:07) is blocked: the access point refuses it "
                                               "until it is let back in.");
        QCOMPARE(m_log, (QStringList{blocked, blocked}));
        QVERIFY(control.isBlocked(first));
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), (QStringList{third, first}));
        QCOMPARE(readAll(Masks::denyFile), QByteArray("02:aa:00:00:00:09\n02:aa:00:00:00:07\n"));
        QCOMPARE(sorted(WiredStations::denied()), (QStringList{first, third}));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList(), 15000);
        // hostapd started again on the file reads the same list.
        QVERIFY(WiredStations::stopHostapd());
        QVERIFY(generateAndStart());
        QCOMPARE(sorted(WiredStations::denied()), (QStringList{first, third}));
    }
};

QTEST_GUILESS_MAIN(TestClientControlHost)
#include "tst_clientcontrol_host.moc"
