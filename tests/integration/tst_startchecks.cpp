#include "XProbe.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/TestLog.h"

#include "settings/Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <csignal>

// The real program on a private X display inside the sandbox, its message
// boxes answered through the X server as a user would: the start checks'
// refusal ends the program after the critical message without ever showing
// the main window.

using XProbe::ProgramRun;

class TestStartChecks : public QObject
{
    Q_OBJECT

private:
    static inline const QString displayName = QStringLiteral(":42");
    static inline const QString nmConfig = QStringLiteral("/etc/NetworkManager/NetworkManager.conf");
    static inline const QString calls = QStringLiteral("/run/aeriso-startchecks-calls.log");
    static inline const QByteArray nmWithDnsmasq = "[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n";

    QProcess m_xserver;

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static QProcessEnvironment environment() { return XProbe::programEnvironment(displayName); }

    static bool isMainWindow(const XProbe::Window &window)
    {
        return window.type == QLatin1String("normal") || (window.width == 410 && window.height == 330);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        // The X server lives in the sandbox's own network namespace: its
        // socket is seen by nothing outside.
        QVERIFY2(XProbe::startServer(m_xserver, displayName), "Xvfb cannot be started");

        // The service scripts the checks would run record their calls.
        for (const QString &name : {QStringLiteral("dnsmasq"), QStringLiteral("network-manager")}) {
            const QString path = QStringLiteral("/etc/init.d/") + name;
            QVERIFY(
                HostFixture::writeFile(path, QStringLiteral("#!/bin/sh\necho \"$0 $*\" >> %1\n").arg(calls).toUtf8()));
            QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
        }
        // A start-up script that needs no edit: its check stays quiet.
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/init.d/hostapd"),
                                       "#!/bin/sh\nDAEMON_CONF=/etc/hostapd/hostapd.conf\n"));
        QVERIFY(QDir().mkpath(QStringLiteral("/etc/NetworkManager")));
    }

    void cleanupTestCase()
    {
        m_xserver.terminate();
        m_xserver.waitForFinished(10000);
    }

    void init()
    {
        QDir(Settings::programFolder).removeRecursively();
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        SandboxRecord::reset();
        QVERIFY(HostFixture::writeFile(calls, QByteArray()));
        QVERIFY(HostFixture::writeFile(nmConfig, nmWithDnsmasq));
    }

    // The question refused by Escape (its Cancel) or by closing its window,
    // then the critical message closed: the program ends by itself, its main
    // window never mapped, nothing of the adjustment done.
    void refusalEndsWithoutWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("window closed") << false;
    }
    void refusalEndsWithoutWindow()
    {
        QFETCH(bool, escape);
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/lsb-release"),
                                       "DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=precise\n"));
        XProbe::Display display(displayName);
        QVERIFY(display.isOpen());

        ProgramRun run(environment());
        QProcess &program = run.process;
        QVERIFY(program.waitForStarted());

        QSet<unsigned long> answered;
        QStringList seen;
        QDeadlineTimer deadline(30000);
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            for (const XProbe::Window &window : display.viewableTopLevels()) {
                if (answered.contains(window.id))
                    continue;
                answered.insert(window.id);
                seen.append(QStringLiteral("%1 %2x%3").arg(window.type).arg(window.width).arg(window.height));
                QVERIFY2(!isMainWindow(window), qPrintable(seen.join(QStringLiteral(", "))));
                // A moment for the box to take its focus, as a user's
                // reaction would give it.
                QTest::qWait(200);
                QVERIFY(escape ? display.pressEscape(window.id) : display.close(window.id));
            }
            program.waitForFinished(50);
        }
        QVERIFY2(program.state() == QProcess::NotRunning,
                 qPrintable(QStringLiteral("still running; windows seen: ") + seen.join(QStringLiteral(", "))));
        qInfo().noquote() << "windows answered:" << seen.join(QStringLiteral(", "));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The question, then the critical message: two message boxes.
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].startsWith(QStringLiteral("dialog ")));
        QVERIFY(seen[1].startsWith(QStringLiteral("dialog ")));

        QCOMPARE(contentOf(nmConfig), nmWithDnsmasq);
        QCOMPARE(contentOf(calls), QByteArray());
        for (const QString &line : TestLog::todaysLines())
            QVERIFY2(!line.contains(QStringLiteral("|Programm loaded and ready|")), qPrintable(line));
    }

    // The same watch sees the main window when there is nothing to ask.
    void withoutQuestionTheWindowShows()
    {
        QVERIFY(
            HostFixture::writeFile(QStringLiteral("/etc/lsb-release"), "DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=trusty\n"));
        XProbe::Display display(displayName);
        QVERIFY(display.isOpen());

        ProgramRun run(environment());
        QProcess &program = run.process;
        QVERIFY(program.waitForStarted());

        QStringList seen;
        bool mainWindow = false;
        QDeadlineTimer deadline(30000);
        while (!mainWindow && program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            for (const XProbe::Window &window : display.viewableTopLevels()) {
                seen.append(QStringLiteral("%1 %2x%3").arg(window.type).arg(window.width).arg(window.height));
                mainWindow = mainWindow || isMainWindow(window);
            }
            program.waitForFinished(50);
        }
        qInfo().noquote() << "windows seen:" << seen.join(QStringLiteral(", "));
        QVERIFY2(mainWindow, qPrintable(seen.join(QStringLiteral(", "))));
        QVERIFY(!seen.join(' ').contains(QStringLiteral("dialog")));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(contentOf(nmConfig), nmWithDnsmasq);
        QCOMPARE(contentOf(calls), QByteArray());
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(0)),
                 QStringLiteral("Aeriso|Programm loaded and ready|0"));
    }
};

QTEST_GUILESS_MAIN(TestStartChecks)
#include "tst_startchecks.moc"
