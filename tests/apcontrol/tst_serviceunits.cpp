#include "support/BootId.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/TestFiles.h"

#include "apcontrol/ServiceUnits.h"
#include "host/UndoRecord.h"

#include <QFileInfo>
#include <QTest>

using namespace SequenceFixture;

namespace {

const QString hostapdUnit = QStringLiteral("hostapd.service");
const QString dnsmasqUnit = QStringLiteral("dnsmasq.service");

// What a unit's functions logged: "<type> <message>".
struct LogLines {
    QStringList lines;
    EventLog::Callback sink()
    {
        return [this](EventLog::Type type, const QString &message) {
            lines.append(QStringLiteral("%1 %2").arg(int(type)).arg(message));
        };
    }
};

QString unmaskedLine(const QString &unit)
{
    return QStringLiteral("0 %1 was masked and has been unmasked for the access point; it is masked again when the "
                          "access point is deactivated or the program is closed.")
        .arg(unit);
}

QString maskedAgainLine(const QString &unit)
{
    return QStringLiteral("0 %1 has been masked again, as it was before the access point was activated.").arg(unit);
}

QByteArray recordOnDisk()
{
    return TestFiles::contentOf(QStringLiteral("/run/aeriso/undo"));
}

// The record's file under /var/lib, which outlives a reboot.
QByteArray persistentOnDisk()
{
    return TestFiles::contentOf(QStringLiteral("/var/lib/aeriso/undo"));
}

QString maskedAfterRebootLine(const QString &unit)
{
    return QStringLiteral("0 %1 was left unmasked by a run before the machine was restarted; it has been masked "
                          "again, as it was before that run.")
        .arg(unit);
}

} // namespace

// Masked daemon units: unmasked for the access point with a line on the undo
// record, masked again afterwards; in the plain sandbox (no systemd) nothing
// is asked at all. Runs in both sandbox modes.
class TestServiceUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(saveRealScripts());
    }
    void init()
    {
        QVERIFY(BootId::restore());
        QVERIFY(reset());
        SandboxRecord::reset();
    }
    void cleanupTestCase()
    {
        BootId::restore();
        reset();
    }

    void loadState_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("state");
        QTest::newRow("masked") << QByteArray("masked\n") << QStringLiteral("masked");
        QTest::newRow("without line feed") << QByteArray("loaded") << QStringLiteral("loaded");
        QTest::newRow("blanks and more lines") << QByteArray("  masked \nloaded\n") << QStringLiteral("masked");
        QTest::newRow("nothing") << QByteArray() << QString();
        QTest::newRow("not found") << QByteArray("not-found\n") << QStringLiteral("not-found");
        QTest::newRow("masked later on") << QByteArray("loaded\nmasked\n") << QStringLiteral("loaded");
    }
    void loadState()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, state);
        QCOMPARE(ServiceUnits::loadState(answer), state);
    }

    void systemdSeenOnlyWhereItRuns()
    {
        QCOMPARE(ServiceUnits::systemdRuns(), systemdMode());
        QCOMPARE(QFileInfo(QStringLiteral("/run/systemd/system")).isDir(), systemdMode());
    }

    // Without systemd the units are not looked at: no systemctl call, no
    // record, no log line.
    void plainHostAsksNothing()
    {
        if (systemdMode())
            QSKIP("the plain sandbox's case");
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QVERIFY(ServiceUnits::unmaskIfMasked(dnsmasqUnit, log.sink()));
        ServiceUnits::restoreMask(hostapdUnit, log.sink());
        ServiceUnits::restoreAllMasks(log.sink());
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(log.lines, QStringList());
        QCOMPARE(recordOnDisk(), QByteArray("<missing>"));
    }

    // The masked hostapd.service is written down, then unmasked; the loaded
    // dnsmasq.service is only asked about. Masking again takes the line off.
    void unmaskThenMaskAgain()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        QVERIFY(unitMasked(hostapdUnit));
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QVERIFY(!QFileInfo::exists(unitLink(hostapdUnit)) && !QFileInfo(unitLink(hostapdUnit)).isSymLink());
        QCOMPARE(recordOnDisk(), QByteArray("unmasked hostapd.service\n"));
        // The mask lives under /etc: the unit is written down where a reboot
        // does not take it away as well.
        QCOMPARE(persistentOnDisk(), "boot " + BootId::current() + "\nunmasked hostapd.service\n");
        QVERIFY(ServiceUnits::unmaskIfMasked(dnsmasqUnit, log.sink()));
        QCOMPARE(recordOnDisk(), QByteArray("unmasked hostapd.service\n"));
        QCOMPARE(log.lines, QStringList{unmaskedLine(hostapdUnit)});
        QCOMPARE(SandboxRecord::lines(), (QStringList{
                                             QStringLiteral("systemctl show -p LoadState --value hostapd.service"),
                                             QStringLiteral("systemctl unmask hostapd.service"),
                                             QStringLiteral("systemctl show -p LoadState --value dnsmasq.service"),
                                         }));

        // Not on the record: left alone.
        SandboxRecord::reset();
        log.lines.clear();
        ServiceUnits::restoreMask(dnsmasqUnit, log.sink());
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(log.lines, QStringList());
        QVERIFY(!unitMasked(dnsmasqUnit));

        ServiceUnits::restoreMask(hostapdUnit, log.sink());
        QVERIFY(unitMasked(hostapdUnit));
        QCOMPARE(recordOnDisk(), QByteArray("<missing>"));
        QCOMPARE(persistentOnDisk(), QByteArray("<missing>"));
        QCOMPARE(log.lines, QStringList{maskedAgainLine(hostapdUnit)});
        QCOMPARE(SandboxRecord::lines(), QStringList{QStringLiteral("systemctl mask hostapd.service")});

        // Once masked again, a second restore does nothing.
        SandboxRecord::reset();
        log.lines.clear();
        ServiceUnits::restoreMask(hostapdUnit, log.sink());
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(log.lines, QStringList());
    }

    // The close steps' function: every unit the record lists is masked again,
    // in the record's order, and the record ends empty.
    void closeStepsMaskAgainWhatWasLeft()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        QVERIFY(HostFixture::sh(QStringLiteral("systemctl mask dnsmasq.service >/dev/null")));
        QVERIFY(unitMasked(dnsmasqUnit));
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(dnsmasqUnit, log.sink()));
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QCOMPARE(recordOnDisk(), QByteArray("unmasked dnsmasq.service\nunmasked hostapd.service\n"));
        QVERIFY(!unitMasked(dnsmasqUnit));
        QVERIFY(!unitMasked(hostapdUnit));

        SandboxRecord::reset();
        log.lines.clear();
        ServiceUnits::restoreAllMasks(log.sink());
        QVERIFY(unitMasked(dnsmasqUnit));
        QVERIFY(unitMasked(hostapdUnit));
        QCOMPARE(recordOnDisk(), QByteArray("<missing>"));
        QCOMPARE(log.lines, (QStringList{maskedAgainLine(dnsmasqUnit), maskedAgainLine(hostapdUnit)}));
        QCOMPARE(SandboxRecord::lines(), (QStringList{QStringLiteral("systemctl mask dnsmasq.service"),
                                                      QStringLiteral("systemctl mask hostapd.service")}));
    }

    // A unit that cannot be masked again (a unit file of the administrator's
    // own in its place) stays on the record for a later try.
    void maskRefusedKeepsTheRecord()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QVERIFY(HostFixture::sh(QStringLiteral("cp /lib/systemd/system/hostapd.service /etc/systemd/system/")));
        log.lines.clear();
        ServiceUnits::restoreAllMasks(log.sink());
        QCOMPARE(log.lines, QStringList{QStringLiteral("2 hostapd.service could not be masked again.")});
        QCOMPARE(recordOnDisk(), QByteArray("unmasked hostapd.service\n"));
        QVERIFY(QFileInfo(unitLink(hostapdUnit)).isFile() && !QFileInfo(unitLink(hostapdUnit)).isSymLink());
        QVERIFY(QFile::remove(unitLink(hostapdUnit)));
    }

    // A record the program cannot trust is not written through: the unit
    // stays masked, as it was, and the log says why.
    void hostileRecordLeavesTheUnitMasked()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -m 700 /run/aeriso && ln -s /dev/null /run/aeriso/undo")));
        LogLines log;
        QVERIFY(!ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QVERIFY(unitMasked(hostapdUnit));
        QCOMPARE(log.lines, QStringList{QStringLiteral("2 hostapd.service stays masked: the undo record could not be "
                                                       "written. /run/aeriso/undo is a symbolic link.")});
        QCOMPARE(SandboxRecord::lines(),
                 QStringList{QStringLiteral("systemctl show -p LoadState --value hostapd.service")});

        SandboxRecord::reset();
        log.lines.clear();
        ServiceUnits::restoreAllMasks(log.sink());
        QCOMPARE(log.lines,
                 QStringList{QStringLiteral("2 The undo record was not used: /run/aeriso/undo is a symbolic link.")});
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QVERIFY(QFileInfo(QStringLiteral("/run/aeriso/undo")).isSymLink());
    }

    // Killed while hostapd.service was unmasked for the access point. After
    // a reboot (/run emptied, a new boot id) the unit is unmasked still, as
    // the mask lives under /etc: the start masks it again, says so, and the
    // record lets go of it. Without a reboot the start leaves it to the run's
    // own road (deactivation or the close), which the record under /run
    // still lists it for.
    void startAfterKill_data()
    {
        QTest::addColumn<bool>("reboot");
        QTest::newRow("killed, then started again") << false;
        QTest::newRow("killed, rebooted, started again") << true;
    }
    void startAfterKill()
    {
        QFETCH(bool, reboot);
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        QVERIFY(!unitMasked(hostapdUnit));
        const QByteArray persistent = persistentOnDisk();
        if (reboot) {
            QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso")));
            QVERIFY(BootId::pretendReboot());
        }
        SandboxRecord::reset();
        log.lines.clear();

        ServiceUnits::restoreAfterReboot(log.sink());
        if (!reboot) {
            QCOMPARE(log.lines, QStringList());
            QCOMPARE(SandboxRecord::lines(), QStringList());
            QVERIFY(!unitMasked(hostapdUnit));
            QCOMPARE(recordOnDisk(), QByteArray("unmasked hostapd.service\n"));
            QCOMPARE(persistentOnDisk(), persistent);
            return;
        }
        QCOMPARE(log.lines, QStringList{maskedAfterRebootLine(hostapdUnit)});
        QCOMPARE(SandboxRecord::lines(), QStringList{QStringLiteral("systemctl mask hostapd.service")});
        QVERIFY(unitMasked(hostapdUnit));
        QCOMPARE(persistentOnDisk(), QByteArray("<missing>"));
        QCOMPARE(recordOnDisk(), QByteArray("<missing>"));

        // The next start finds nothing left to do.
        SandboxRecord::reset();
        log.lines.clear();
        ServiceUnits::restoreAfterReboot(log.sink());
        QCOMPARE(log.lines, QStringList());
        QCOMPARE(SandboxRecord::lines(), QStringList());
    }

    // After a reboot, a unit that cannot be masked again (a unit file of
    // the administrator's own in its place) stays on the record, and every
    // start tries again until it can.
    void maskRefusedAfterRebootTriedAgain()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        LogLines log;
        QVERIFY(ServiceUnits::unmaskIfMasked(hostapdUnit, log.sink()));
        const QByteArray persistent = persistentOnDisk();
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso && "
                                               "cp /lib/systemd/system/hostapd.service /etc/systemd/system/")));
        QVERIFY(BootId::pretendReboot());
        const QString refused = QStringLiteral("2 hostapd.service was left unmasked by a run before the machine was "
                                               "restarted and could not be masked again; the next start tries again.");
        for (int start = 0; start < 2; ++start) {
            log.lines.clear();
            SandboxRecord::reset();
            ServiceUnits::restoreAfterReboot(log.sink());
            QCOMPARE(log.lines, QStringList{refused});
            QCOMPARE(SandboxRecord::lines(), QStringList{QStringLiteral("systemctl mask hostapd.service")});
            QCOMPARE(persistentOnDisk(), persistent);
        }
        QVERIFY(QFile::remove(unitLink(hostapdUnit)));
        log.lines.clear();
        ServiceUnits::restoreAfterReboot(log.sink());
        QCOMPARE(log.lines, QStringList{maskedAfterRebootLine(hostapdUnit)});
        QVERIFY(unitMasked(hostapdUnit));
        QCOMPARE(persistentOnDisk(), QByteArray("<missing>"));
    }
};

QTEST_GUILESS_MAIN(TestServiceUnits)
#include "tst_serviceunits.moc"
