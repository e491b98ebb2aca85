#include "support/SandboxRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <optional>
#include <utility>

// The real program started by an ordinary user (nobody, 65534, with a home of
// its own) and by the superuser, inside the sandbox: what it runs on the host
// is read from the record of the sandbox's stand-ins.
class TestOrdinaryStart : public QObject
{
    Q_OBJECT

private:
    static inline const QString base = QStringLiteral("/run/aeriso-ordinary");
    static inline const QString stopHostapd = QStringLiteral("systemctl|stop|hostapd.service");

    QString m_setpriv;

    static QString binary() { return base + QStringLiteral("/bin/aeriso"); }
    static QString home() { return base + QStringLiteral("/home"); }
    static QString pathFolder() { return base + QStringLiteral("/path"); }
    static QString homeStore() { return home() + QStringLiteral("/.Aeriso/Aeriso.conf"); }

    static QStringList recordedCalls()
    {
        QStringList result;
        for (const QStringList &call : SandboxRecord::calls())
            result.append(call.join(QLatin1Char('|')));
        return result;
    }

    // A copy of the program nobody may run, nobody's home (its store holding
    // the given values, when given), and a PATH folder with only the named
    // stand-ins.
    static bool prepare(const QVariant &suCommand, const QString &rootCommand, const QStringList &onPath)
    {
        QDir(base).removeRecursively();
        if (!QDir().mkpath(base + QStringLiteral("/bin")) || !QDir().mkpath(home()) || !QDir().mkpath(pathFolder()))
            return false;
        if (!QFile::copy(QStringLiteral(AERISO_BINARY), binary()))
            return false;
        QFile::setPermissions(binary(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                            | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString standIns = QFileInfo(SandboxRecord::path()).absolutePath() + QStringLiteral("/bin/");
        for (const QString &name : onPath) {
            if (!QFile::link(standIns + name, pathFolder() + QLatin1Char('/') + name))
                return false;
        }
        if (suCommand.isValid() || !rootCommand.isNull()) {
            QDir().mkpath(home() + QStringLiteral("/.Aeriso"));
            QSettings store(homeStore(), QSettings::IniFormat);
            if (suCommand.isValid())
                store.setValue(QStringLiteral("Programm/suCommand"), suCommand);
            if (!rootCommand.isNull())
                store.setValue(QStringLiteral("Programm/rootCommand"), rootCommand);
        }
        return QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", home()}) == 0;
    }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    void startAsNobody(QProcess &program, const QStringList &arguments)
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("PATH"), pathFolder());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(m_setpriv, QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", binary()} + arguments);
    }

    static QVariant storedSuCommand()
    {
        return QSettings(homeStore(), QSettings::IniFormat).value(QStringLiteral("Programm/suCommand"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty()
            || QProcess::execute(m_setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}) != 0)
            QSKIP("this sandbox cannot switch to an ordinary user");
    }

    void init()
    {
        QDir(QStringLiteral("/root/.Aeriso")).removeRecursively();
        SandboxRecord::reset();
    }

    // An ordinary user's start runs no systemctl at all: the one host command
    // is the elevation.
    void ordinaryStartRunsNoSystemctl_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("call"); // the program, then the path appended
        QTest::newRow("stored tool") << "gksudo " << QStringList{"systemctl", "gksudo", "pkexec"} << "gksudo";
        QTest::newRow("stored tool gone: pkexec") << "gksu " << QStringList{"systemctl", "pkexec"} << "pkexec";
    }
    void ordinaryStartRunsNoSystemctl()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QStringList, onPath);
        QFETCH(QString, call);
        QVERIFY(prepare(false, rootCommand, onPath));
        QProcess program;
        startAsNobody(program, {});
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());

        QCOMPARE(recordedCalls(), QStringList{call + QLatin1Char('|') + binary()});
        // No main window: nothing in the superuser's folder.
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso")));
    }

    // The superuser's start, by contrast, stops hostapd's service before its
    // window is up; NetworkManager is left running.
    void superuserStartStopsHostapd()
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().size() >= 1, 20000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(recordedCalls().mid(0, 1), (QStringList{stopHostapd}));
        QVERIFY(recordedCalls().filter(QStringLiteral("NetworkManager")).isEmpty());
    }

    // Refused at the host checks of the start (the question about
    // NetworkManager's dnsmasq answered with a close, then the critical
    // message closed), the superuser's start ends without showing its window:
    // the window's start is not finished and the program ends by itself.
    void refusalAtTheStartEndsTheProgram()
    {
        const QString release = QStringLiteral("/etc/lsb-release");
        const QString config = QStringLiteral("/etc/NetworkManager/NetworkManager.conf");
        // The sandbox's /etc is its own; what it held is put back afterwards
        // for the other tests of this run.
        const auto saved = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
        };
        const std::optional<QByteArray> releaseBefore = saved(release);
        const std::optional<QByteArray> configBefore = saved(config);
        const auto restore = qScopeGuard([&] {
            for (const auto &[path, before] : {std::pair(release, releaseBefore), std::pair(config, configBefore)}) {
                QFile::remove(path);
                QFile file(path);
                if (before && file.open(QIODevice::WriteOnly))
                    file.write(*before);
            }
        });
        QFile::remove(release);
        QVERIFY(QDir().mkpath(QStringLiteral("/etc/NetworkManager")));
        QFile releaseFile(release);
        QVERIFY(releaseFile.open(QIODevice::WriteOnly));
        releaseFile.write("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=precise\n");
        releaseFile.close();
        QFile configFile(config);
        QVERIFY(configFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        configFile.write("[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n");
        configFile.close();

        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().size() >= 1, 20000);
        // The question comes up right after the stops.
        QVERIFY(!program.waitForFinished(1000));
        // Each signal closes the box that is open, as the user would.
        QElapsedTimer waited;
        waited.start();
        while (!program.waitForFinished(300) && waited.elapsed() < 20000)
            ::kill(pid_t(program.processId()), SIGTERM);
        QCOMPARE(program.state(), QProcess::NotRunning);
        const QByteArray output = program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(output.contains("Refused at the start checks; ending"), output.constData());
        QVERIFY2(!output.contains("Asked to end before the main window was built"), output.constData());
        // The file was not mended: the user refused.
        QVERIFY(configFile.open(QIODevice::ReadOnly));
        QCOMPARE(configFile.readAll(), QByteArray("[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n"));
        QCOMPARE(recordedCalls().mid(0, 1), (QStringList{stopHostapd}));
        QVERIFY(recordedCalls().filter(QStringLiteral("NetworkManager")).isEmpty());
    }

    // With no elevation program at all the start says so in an error box
    // (open until the user closes it, here ended by SIGTERM, which closes it
    // as the user would), starts nothing and ends with a failure status.
    void nothingToStartShowsAnError()
    {
        QVERIFY(prepare(false, QStringLiteral("gksu "), {"systemctl"}));
        QProcess program;
        startAsNobody(program, {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        const QByteArray line = "No elevation program could be started; tried: gksu, pkexec";
        QElapsedTimer waited;
        waited.start();
        while (!output.contains(line) && waited.elapsed() < 20000 && program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            output += program.readAll();
        }
        QVERIFY2(output.contains(line), output.constData());
        // The box holds the start until it is answered.
        QVERIFY(!program.waitForFinished(500));
        QCOMPARE(recordedCalls(), QStringList());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(recordedCalls(), QStringList());
    }

    // Whether the start stops at the root-method dialog: it waits there,
    // having stored that the dialog is no longer wanted, and elevates nothing
    // when it is ended there; otherwise it elevates at once.
    void dialogHoldsTheStart_data()
    {
        QTest::addColumn<QVariant>("suCommand"); // invalid: no store at all
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("first start, no store") << QVariant() << QStringList() << true;
        QTest::newRow("chosen before") << QVariant(false) << QStringList() << false;
        QTest::newRow("chosen before, -su last") << QVariant(false) << QStringList{"x", "-su"} << true;
        QTest::newRow("chosen before, -su first") << QVariant(false) << QStringList{"-su", "x"} << false;
    }
    void dialogHoldsTheStart()
    {
        QFETCH(QVariant, suCommand);
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialog);
        QVERIFY(prepare(suCommand, suCommand.isValid() ? QStringLiteral("gksudo ") : QString(),
                        {"systemctl", "gksu", "gksudo", "kdesudo", "pkexec"}));
        QProcess program;
        startAsNobody(program, arguments);
        QVERIFY(program.waitForStarted());
        if (!dialog) {
            QVERIFY(program.waitForFinished(20000));
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(recordedCalls(), QStringList{"gksudo|" + binary()});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(storedSuCommand().toString(), QStringLiteral("false"), 20000);
        QVERIFY(!program.waitForFinished(1000));
        QCOMPARE(recordedCalls(), QStringList());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(recordedCalls(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOrdinaryStart)
#include "tst_ordinary_start.moc"
