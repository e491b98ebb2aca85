// The real program's --activate and --deactivate on a host run by systemd:
// the deactivation stops dnsmasq.service and hostapd.service, masks hostapd
// again and puts the host back, as the window's close steps do.

#include "BuildConfig.h"
#include "settings/Settings.h"
#include "support/HostFixture.h"
#include "support/ProgramRun.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace SequenceFixture;

namespace {

using ProgramRun::Run;

// AERISO_BINARY fixes the program's path at compile time, so PATH has no say in which one is run.
Run aeriso(const QStringList &arguments)
{
    return ProgramRun::run(QStringLiteral(AERISO_BINARY), arguments);
}

} // namespace

class TestCommandLineSystemd : public QObject
{
    Q_OBJECT

private slots:
    // A failed check returns at once and Qt Test then runs no test function, so the sandbox is
    // checked before saveRealScripts().
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY2(systemdMode(), "this test plays a host run by systemd");
        QVERIFY(saveRealScripts());
    }

    // The old folder goes before the store is opened, so nothing left there mixes with these three
    // values.
    void init()
    {
        QVERIFY(reset());
        QDir(Settings::programFolder).removeRecursively();
        SettingsStore store;
        store.setValue(Settings::Key::Language, 1);
        store.setValue(Settings::Key::Drive, QStringLiteral("wired"));
        store.setValue(Settings::Key::FirstLoad, false);
    }

    void cleanupTestCase() { reset(); }

    void deactivationStopsBothUnits()
    {
        QVERIFY(prepareWirelessPair());
        // Taken after the pair is prepared, so the pair belongs to the state that deactivation
        // must restore.
        const QString before = hostStateWithoutCounters();

        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        // is-active prints one line per unit in argument order; "true" hides its exit status,
        // which is non-zero once both are inactive.
        QCOMPARE(HostFixture::output(QStringLiteral("systemctl is-active dnsmasq.service hostapd.service; true")),
                 QStringLiteral("active\nactive"));
        QVERIFY(!unitMasked(QStringLiteral("hostapd.service")));
        QVERIFY(undoRecord() != QLatin1String("missing"));

        // Emptied between the runs, so a stop found below can only come from the deactivation.
        SandboxRecord::reset();
        const Run off = aeriso({QStringLiteral("--deactivate")});
        QVERIFY2(off.status == 0, qPrintable(off.out + off.err));
        // A unit whose daemon ended badly would print "failed" and not match.
        QCOMPARE(HostFixture::output(QStringLiteral("systemctl is-active dnsmasq.service hostapd.service; true")),
                 QStringLiteral("inactive\ninactive"));
        // Inactive units alone would not reveal a daemon running outside them.
        QCOMPARE(daemonProcesses(), QString());
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        // The close steps' own stop, whatever the service script did before.
        QVERIFY2(SandboxRecord::lines().contains(QStringLiteral("systemctl stop dnsmasq.service")),
                 qPrintable(SandboxRecord::lines().join(QLatin1Char('\n'))));
        QCOMPARE(hostStateWithoutCounters(), before);
    }
};

// No display is needed, as this main creates a QCoreApplication.
QTEST_GUILESS_MAIN(TestCommandLineSystemd)
#include "tst_commandline_systemd.moc"
