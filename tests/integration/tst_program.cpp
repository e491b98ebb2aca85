#include "../SandboxRecord.h"
#include "../TestLog.h"

#include "app/Settings.h"
#include "log/LogWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

// The program as a user starts it: the real binary, the real superuser test,
// the sandbox's stand-ins for systemctl and the elevation commands.
class TestProgram : public QObject
{
    Q_OBJECT

private:
    static QString message(const QString &line) { return line.section(QLatin1Char('|'), 2, 2); }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        return env;
    }

    // Starts the program as root and waits for its main window to be up.
    static bool startUntilReady(QProcess &program)
    {
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(AERISO_BINARY), {});
        if (!program.waitForStarted())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (TestLog::todaysLines().filter(QStringLiteral("|Programm loaded and ready|")).size() == 1)
                return true;
            if (program.waitForFinished(50))
                return false;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
    }

    void init()
    {
        QDir(Settings::programFolder).removeRecursively();
        SandboxRecord::reset();
    }

    // A first start as root, closed the way a desktop session or Ctrl+C does.
    void superuserStartAndClose_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void superuserStartAndClose()
    {
        QFETCH(int, signal);
        QProcess program;
        QVERIFY(startUntilReady(program));
        QCOMPARE(SandboxRecord::lines(),
                 (QStringList{"systemctl stop NetworkManager.service", "systemctl stop hostapd.service"}));

        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(SandboxRecord::lines(),
                 (QStringList{"systemctl stop NetworkManager.service", "systemctl stop hostapd.service",
                              "systemctl stop hostapd.service", "systemctl stop dnsmasq.service",
                              "systemctl start NetworkManager"}));
        const QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].startsWith(QStringLiteral("Aeriso|")));
        QVERIFY(log[0].endsWith(QStringLiteral("|Programm loaded and ready|0")));
        QVERIFY(log[1].startsWith(QStringLiteral("Programm|"))); // the access point's state
        QVERIFY(log[2].startsWith(QStringLiteral("Aeriso|")));
        QVERIFY(log[2].endsWith(QStringLiteral("|Programm closed|0")));

        const SettingsStore store;
        QCOMPARE(store.string(Settings::Key::Version), QStringLiteral("1.1.1"));
        QCOMPARE(store.boolean(Settings::Key::SuCommand, true), false);
        QCOMPARE(TestLog::modeOf(Settings::mainStorePath), 0600);
        QCOMPARE(TestLog::modeOf(Settings::programFolder), 0700);
    }

    void staleStoreStartsFromDefaults()
    {
        {
            SettingsStore store;
            store.setValue(Settings::Key::SSID, QStringLiteral("MyWiFi_AP"));
            store.setValue(Settings::Key::FirstLoad, false);
            store.setValue(Settings::Key::Language, 3);
        }
        QProcess program;
        QVERIFY(startUntilReady(program));
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const SettingsStore store;
        QVERIFY(!store.contains(Settings::Key::SSID));
        QVERIFY(!store.contains(Settings::Key::FirstLoad));
        QVERIFY(!store.contains(Settings::Key::Language));
        // Cleared to defaults, the log is in the source language again.
        QVERIFY(TestLog::todaysLines().constLast().endsWith(QStringLiteral("|Programm closed|0")));
    }

    void languageSettingPicksTheCatalogue()
    {
        SettingsStore().setValue(Settings::Key::Language, 3);
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(AERISO_BINARY), {});
        QTRY_VERIFY_WITH_TIMEOUT(!TestLog::todaysLines().isEmpty(), 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 3);
        QCOMPARE(message(log[0]), QStringLiteral("Программа запущена и готова к работе"));
        QVERIFY(message(log[1]).startsWith(QStringLiteral("Точка доступа")));
        QCOMPARE(message(log[2]), QStringLiteral("Программа завершила работу"));
    }

    // An ordinary user's start re-launches the program through the elevation
    // command, with the program's path as one argument, and ends at once.
    void ordinaryUserElevates_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("elevation");
        const QString plain = QStringLiteral("/run/aeriso-bin");
        const QString blanks = QStringLiteral("/run/aeriso bin/with blanks; and $(shell)");
        QTest::newRow("default command") << QString() << plain << QStringList{"gksu", plain + "/aeriso"};
        QTest::newRow("blanks in the path") << QString() << blanks << QStringList{"gksu", blanks + "/aeriso"};
        QTest::newRow("KDE") << "kdesudo " << blanks << QStringList{"kdesudo", blanks + "/aeriso"};
        QTest::newRow("command with an option") << "pkexec --disable-internal-agent " << plain
                                                << QStringList{"pkexec", "--disable-internal-agent",
                                                               plain + "/aeriso"};
    }
    void ordinaryUserElevates()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QString, folder);
        QFETCH(QStringList, elevation);
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty() || QProcess::execute(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                             "true"}) != 0)
            QSKIP("this sandbox cannot switch to an ordinary user");

        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString binary = folder + QStringLiteral("/aeriso");
        QFile::remove(binary);
        QVERIFY(QFile::copy(QStringLiteral(AERISO_BINARY), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString home = QStringLiteral("/run/aeriso-home");
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home));
        if (!rootCommand.isEmpty())
            SettingsStore(home + QStringLiteral("/.Aeriso/Aeriso.conf")).setValue(Settings::Key::RootCommand,
                                                                                  rootCommand);
        QVERIFY(QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", home}) == 0);

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", binary});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QList<QStringList> calls = SandboxRecord::calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0], (QStringList{"systemctl", "stop", "NetworkManager.service"}));
        QCOMPARE(calls[1], (QStringList{"systemctl", "stop", "hostapd.service"}));
        QCOMPARE(calls[2], elevation);
        // No main window, so no log and nothing written to the superuser's store.
        QVERIFY(!QFile::exists(Settings::programFolder));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
