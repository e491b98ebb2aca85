#include "support/SandboxRecord.h"
#include "support/TestLog.h"

#include "settings/Settings.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <ctime>
#include <sys/stat.h>

// The program as a user starts it: the real binary, the sandbox's stand-ins
// for systemctl and the elevation commands.
class TestProgram : public QObject
{
    Q_OBJECT

private:
    static inline const QString stopHostapd = QStringLiteral("systemctl stop hostapd.service");
    static inline const QString stopDnsmasq = QStringLiteral("systemctl stop dnsmasq.service");

    static QString message(const QString &line) { return line.section(QLatin1Char('|'), 2, 2); }

    // Today's log, found the way its format is laid down: one folder per
    // local day named "yyyy.MM.d" below /root/.Aeriso/logs, one log.txt in it.
    static QString todaysLogPath()
    {
        return QStringLiteral("/root/.Aeriso/logs/") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.d"))
             + QStringLiteral("/log.txt");
    }
    static QStringList todaysLog()
    {
        QFile file(todaysLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static int countMessage(const QStringList &log, const QString &text)
    {
        int count = 0;
        for (const QString &line : log)
            count += message(line) == text ? 1 : 0;
        return count;
    }

    // Debian's own /etc/dnsmasq.conf, as the sandbox started with it: each
    // test starts on it, so every first start keeps it.
    QByteArray m_packageDnsmasq;
    static inline const QString keptDnsmasq =
        QStringLiteral("Aeriso did not write /etc/dnsmasq.conf: the file found there is kept as "
                       "/etc/dnsmasq.conf.aeriso-orig, readable by root only.");

    // NetworkManager keeps running whatever the program does: no call names it.
    static bool networkManagerUntouched(const QStringList &record)
    {
        return record.filter(QStringLiteral("NetworkManager")).isEmpty();
    }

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
            if (countMessage(todaysLog(), QStringLiteral("Programm loaded and ready")) == 1)
                return true;
            if (program.waitForFinished(50))
                return false;
        }
        return false;
    }

    static QString setprivPath()
    {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()
            || QProcess::execute(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}) != 0)
            return {};
        return setpriv;
    }

    // A copy of the program in `folder` that nobody (65534) may run, and a
    // home folder /run/aeriso-home owned by nobody, whose store holds
    // `rootCommand` when one is given. Returns the copy's path.
    static QString prepareOrdinaryUser(const QString &folder, const QString &rootCommand)
    {
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return {};
        const QString binary = folder + QStringLiteral("/aeriso");
        if (!QFile::copy(QStringLiteral(AERISO_BINARY), binary))
            return {};
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString home = ordinaryHome();
        QDir(home).removeRecursively();
        if (!QDir().mkpath(home))
            return {};
        {
            SettingsStore store(home + QStringLiteral("/.Aeriso/Aeriso.conf"));
            // The Root-method dialog was answered at an earlier start.
            store.setValue(Settings::Key::SuCommand, false);
            if (!rootCommand.isEmpty())
                store.setValue(Settings::Key::RootCommand, rootCommand);
        }
        if (QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", home}) != 0)
            return {};
        return binary;
    }
    static QString ordinaryHome() { return QStringLiteral("/run/aeriso-home"); }
    static QProcessEnvironment ordinaryEnvironment()
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), ordinaryHome());
        return env;
    }

    // The first child process of `pid`, 0 when it has none.
    static pid_t firstChild(pid_t pid)
    {
        QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return pid_t(QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0).toInt());
    }

    // Whether `pid` has a handler for `signal` (its SigCgt mask in /proc).
    static bool catchesSignal(pid_t pid, int signal)
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
        }
        return false;
    }

    // Sleeps `ms` milliseconds without running any event loop.
    static void pause(int ms)
    {
        timespec wait{ms / 1000, long(ms % 1000) * 1000000L};
        while (::nanosleep(&wait, &wait) != 0) {
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QFile package(QStringLiteral("/etc/dnsmasq.conf"));
        QVERIFY2(package.open(QIODevice::ReadOnly), "the sandbox lacks Debian's /etc/dnsmasq.conf");
        m_packageDnsmasq = package.readAll();
        QVERIFY(!m_packageDnsmasq.startsWith("#Name:"));
    }

    void init()
    {
        QDir(QStringLiteral("/root/.Aeriso")).removeRecursively();
        SandboxRecord::reset();
        QVERIFY(QProcess::execute(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("rm -f /etc/dnsmasq.conf.aeriso-orig*")})
                == 0);
        QFile package(QStringLiteral("/etc/dnsmasq.conf"));
        QVERIFY(package.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(package.write(m_packageDnsmasq), m_packageDnsmasq.size());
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
        // The window's first status check came after the stop had ended.
        QCOMPARE(SandboxRecord::lines(), (QStringList{stopHostapd}));

        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(SandboxRecord::lines(), (QStringList{stopHostapd, stopHostapd, stopDnsmasq}));
        const QStringList log = todaysLog();
        QCOMPARE(log.size(), 5);
        // The first start's generation of both configuration files, which
        // kept the package's dnsmasq file.
        QVERIFY(log[0].startsWith(QStringLiteral("Options|")));
        QVERIFY(log[0].endsWith(QLatin1Char('|') + keptDnsmasq + QStringLiteral("|0")));
        QVERIFY(log[1].startsWith(QStringLiteral("Options|")));
        QVERIFY(log[1].endsWith(QStringLiteral("|Configs created succesfully.|1")));
        QVERIFY(log[2].startsWith(QStringLiteral("Aeriso|")));
        QVERIFY(log[2].endsWith(QStringLiteral("|Programm loaded and ready|0")));
        QVERIFY(log[3].startsWith(QStringLiteral("Programm|"))); // the access point's state
        QVERIFY(log[4].startsWith(QStringLiteral("Aeriso|")));
        QVERIFY(log[4].endsWith(QStringLiteral("|Programm closed|0")));
        QFile kept(QStringLiteral("/etc/dnsmasq.conf.aeriso-orig"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), m_packageDnsmasq);
        QCOMPARE(TestLog::modeOf(kept.fileName()), 0600);

        const SettingsStore store;
        QCOMPARE(store.string(Settings::Key::Version), QStringLiteral("1.1.1"));
        QCOMPARE(store.boolean(Settings::Key::SuCommand, true), false);
        QCOMPARE(store.boolean(Settings::Key::FirstLoad, true), false);
        QCOMPARE(TestLog::modeOf(QStringLiteral("/root/.Aeriso/Aeriso.conf")), 0600);
        QCOMPARE(TestLog::modeOf(QStringLiteral("/root/.Aeriso")), 0700);
    }

    // SIGTERM at every stage of start-up. "as sent" is what a session or a
    // user does; the program may then die by the signal's default action only
    // before it could catch anything, so before its first host command. "held"
    // starts the program with the three signals blocked, as a parent may leave
    // them: the signal waits until the program catches it, so the program must
    // always end by its own close, and when it was sent before the program
    // caught it, before any host command. Whatever the moment, NetworkManager
    // is never touched, and "Programm closed" is logged exactly when the
    // window existed.
    void endRequestDuringStartUp_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("held");
        for (const int delay : {0, 5, 10, 20, 30, 45, 60, 80, 100, 150, 200, 300}) {
            QTest::addRow("%d ms, as sent", delay) << delay << false;
            QTest::addRow("%d ms, held", delay) << delay << true;
        }
    }
    void endRequestDuringStartUp()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, held);
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        if (held) {
            program.setChildProcessModifier([] {
                sigset_t blocked;
                sigemptyset(&blocked);
                sigaddset(&blocked, SIGTERM);
                sigaddset(&blocked, SIGINT);
                sigaddset(&blocked, SIGHUP);
                ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
            });
        }
        program.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(program.waitForStarted());
        pause(delayMs);
        const pid_t pid = pid_t(program.processId());
        // Not caught yet: the program has not begun its own code, so neither
        // any host command.
        const bool caughtWhenSent = catchesSignal(pid, SIGTERM);
        ::kill(pid, SIGTERM);
        QVERIFY(program.waitForFinished(20000));

        const QStringList record = SandboxRecord::lines();
        const QStringList log = todaysLog();
        qInfo().noquote() << (caughtWhenSent ? "sent to a handler;" : "sent before a handler;")
                          << (program.exitStatus() == QProcess::CrashExit ? "killed by the signal;" : "ended;")
                          << log.size() << "log lines; host:" << record.join(QStringLiteral("; "));
        if (program.exitStatus() == QProcess::CrashExit) {
            QVERIFY2(!held, "a signal held until the program catches it must reach its handler");
            QVERIFY2(!caughtWhenSent, "the handler was there, yet the signal killed the program");
            QCOMPARE(record, QStringList());
            QCOMPARE(log, QStringList());
            return;
        }
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(networkManagerUntouched(record), qPrintable(record.join(QStringLiteral("; "))));
        if (held && !caughtWhenSent) {
            // Waiting from before the program's first step, the signal is
            // seen before its first host command: nothing runs, nothing is
            // logged.
            QCOMPARE(record, QStringList());
            QCOMPARE(log, QStringList());
            return;
        }

        if (countMessage(log, QStringLiteral("Programm loaded and ready")) == 1) {
            // The window existed: its own close ran.
            QCOMPARE(record, (QStringList{stopHostapd, stopHostapd, stopDnsmasq}));
            QCOMPARE(countMessage(log, QStringLiteral("Programm closed")), 1);
            QCOMPARE(message(log.constLast()), QStringLiteral("Programm closed"));
        } else {
            // Ended before the window: hostapd's service stays stopped if its
            // stop ran, as the window's close would leave it, and there is
            // nothing to log.
            const QList<QStringList> allowed = {{}, {stopHostapd}};
            QVERIFY2(allowed.contains(record), qPrintable(record.join(QStringLiteral("; "))));
            QCOMPARE(log, QStringList());
        }
    }

    // The settings file holds the passphrase: a superuser start narrows a
    // folder and file left wider by hand or by an old version, keeping what
    // they hold. The store is one a previous start left (nothing in it needs
    // rewriting), so only the narrowing can change the modes.
    void superuserStartNarrowsSettingsModes_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("readable by all") << 0755 << 0644;
        QTest::newRow("writable by all") << 0777 << 0666;
        QTest::newRow("readable by the group") << 0750 << 0640;
        QTest::newRow("already private") << 0700 << 0600;
    }
    void superuserStartNarrowsSettingsModes()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        const QString folder = QStringLiteral("/root/.Aeriso");
        const QString file = QStringLiteral("/root/.Aeriso/Aeriso.conf");
        {
            SettingsStore store;
            store.setValue(Settings::Key::SSID, QStringLiteral("Cafe"));
            store.setValue(Settings::Key::Version, QStringLiteral("1.1.1"));
            store.setValue(Settings::Key::SuCommand, false);
            store.setValue(Settings::Key::FirstLoad, false);
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
        QCOMPARE(TestLog::modeOf(file), fileMode);

        QProcess program;
        QVERIFY(startUntilReady(program));
        QCOMPARE(TestLog::modeOf(folder), 0700);
        QCOMPARE(TestLog::modeOf(file), 0600);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(TestLog::modeOf(folder), 0700);
        QCOMPARE(TestLog::modeOf(file), 0600);
        QCOMPARE(SettingsStore().string(Settings::Key::SSID), QStringLiteral("Cafe"));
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
        // Cleared, the store started from its defaults: the first start ran
        // again and saved today's network name, and no language is chosen.
        const SettingsStore store;
        QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("MyWiFI_AP"));
        QCOMPARE(store.boolean(Settings::Key::FirstLoad, true), false);
        QVERIFY(!store.contains(Settings::Key::Language));
        const QStringList log = todaysLog();
        QCOMPARE(countMessage(log, QStringLiteral("Configs created succesfully.")), 1);
        // The log is in the source language again.
        QVERIFY(log.constLast().endsWith(QStringLiteral("|Programm closed|0")));
    }

    void languageSettingPicksTheCatalogue()
    {
        SettingsStore().setValue(Settings::Key::Language, 3);
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(AERISO_BINARY), {});
        QTRY_VERIFY_WITH_TIMEOUT(!todaysLog().isEmpty(), 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QStringList log = todaysLog();
        QCOMPARE(log.size(), 5);
        QCOMPARE(message(log[0]), QStringLiteral("Файл /etc/dnsmasq.conf записан не Aeriso: найденный файл сохранён "
                                                 "как /etc/dnsmasq.conf.aeriso-orig (его может читать только root)."));
        QCOMPARE(message(log[1]), QStringLiteral("Настройки успешно созданы."));
        QCOMPARE(message(log[2]), QStringLiteral("Программа запущена и готова к работе"));
        QVERIFY(message(log[3]).startsWith(QStringLiteral("Точка доступа")));
        QCOMPARE(message(log[4]), QStringLiteral("Программа завершила работу"));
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
                                                << QStringList{"pkexec", "--disable-internal-agent", plain + "/aeriso"};
    }
    void ordinaryUserElevates()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QString, folder);
        QFETCH(QStringList, elevation);
        const QString setpriv = setprivPath();
        if (setpriv.isEmpty())
            QSKIP("this sandbox cannot switch to an ordinary user");
        const QString binary = prepareOrdinaryUser(folder, rootCommand);
        QVERIFY(!binary.isEmpty());

        QProcess program;
        program.setProcessEnvironment(ordinaryEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", binary});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // The ordinary user stops no service: the elevated instance does.
        QCOMPARE(SandboxRecord::calls(), QList<QStringList>{elevation});
        // No main window, so no log and nothing written to the superuser's store.
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso")));
    }

    // `id` prints the names of the user's groups, so "id | grep uid=0" took a
    // member of a group named "uid=0" for the superuser. It is an ordinary user.
    void memberOfGroupNamedUid0IsOrdinary()
    {
        const QString setpriv = setprivPath();
        if (setpriv.isEmpty())
            QSKIP("this sandbox cannot switch to an ordinary user");
        // The sandbox's /etc is its own: the group is added there and only there.
        QFile groupFile(QStringLiteral("/etc/group"));
        QVERIFY(groupFile.open(QIODevice::ReadWrite));
        const QByteArray groups = groupFile.readAll();
        QVERIFY(!groups.contains("\nuid=0:"));
        const QByteArray added = QByteArrayLiteral("uid=0:x:4242:nobody\n");
        QVERIFY(groupFile.write(groups.endsWith('\n') || groups.isEmpty() ? added : '\n' + added) > 0);
        groupFile.close();
        const auto restore = qScopeGuard([&groups] {
            QFile file(QStringLiteral("/etc/group"));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(groups);
        });
        const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--init-groups"};

        // The fixture fools the old test: what `id` prints holds "uid=0".
        QProcess id;
        id.start(setpriv, asNobody + QStringList{"id"});
        QVERIFY(id.waitForFinished(20000));
        const QByteArray idOutput = id.readAllStandardOutput();
        QVERIFY2(idOutput.contains("uid=65534(") && idOutput.contains("(uid=0)"), idOutput.constData());

        const QString binary = prepareOrdinaryUser(QStringLiteral("/run/aeriso-bin"), QString());
        QVERIFY(!binary.isEmpty());
        QProcess program;
        program.setProcessEnvironment(ordinaryEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(setpriv, asNobody + QStringList{binary});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(SandboxRecord::lines(), QStringList{"gksu " + binary});
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso")));
    }

    // A request to end while the ordinary user's instance waits for the
    // elevation command (which may keep a password prompt open for long) ends
    // it at once, with status 0, and leaves the elevation command running.
    void ordinaryUserEndsDuringElevationWait()
    {
        const QString setpriv = setprivPath();
        if (setpriv.isEmpty())
            QSKIP("this sandbox cannot switch to an ordinary user");
        // An "elevation command" that never ends by itself.
        const QString binary = prepareOrdinaryUser(QStringLiteral("/run/aeriso-bin"), QStringLiteral("tail -n0 -f "));
        QVERIFY(!binary.isEmpty());

        QProcess program;
        program.setProcessEnvironment(ordinaryEnvironment());
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", binary});
        QVERIFY(program.waitForStarted());
        // setpriv runs the program in its own process: the pid is the program's.
        const pid_t pid = pid_t(program.processId());
        // The elevation command runs once the program has a child.
        pid_t elevation = 0;
        QTRY_VERIFY_WITH_TIMEOUT((elevation = firstChild(pid)) > 0, 20000);
        QVERIFY(elevation > 0);
        const auto stopElevation = qScopeGuard([elevation] { ::kill(elevation, SIGKILL); });

        QElapsedTimer ending;
        ending.start();
        ::kill(pid, SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QVERIFY2(ending.elapsed() < 5000, "the end waited for the elevation command");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The elevation command outlives the instance that started it.
        QCOMPARE(::kill(elevation, 0), 0);
        // The elevated instance owns the services from then on: nothing undone.
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso")));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
