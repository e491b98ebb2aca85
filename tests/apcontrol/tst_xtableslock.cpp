// The program's firewall rules on a host where another program (a firewall
// starting, a container engine) holds the xtables lock for a moment: the
// rule is added and taken back all the same, once the lock is let go. The
// legacy iptables takes that lock; the sandbox switches to it.

#include "apcontrol/HostChanges.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"

#include <QProcess>
#include <QTest>

using namespace SequenceFixture;

namespace {

const QString lockFile = QStringLiteral("/run/xtables.lock");

// Another process that holds the xtables lock for a second.
bool holdLockForASecond(QProcess &holder)
{
    holder.start(QStringLiteral("flock"), {lockFile, QStringLiteral("sleep"), QStringLiteral("1")});
    if (!holder.waitForStarted())
        return false;
    return QTest::qWaitFor([] { return HostFixture::sh(QStringLiteral("! flock -n %1 true").arg(lockFile)); }, 5000);
}

QString natTable()
{
    return HostFixture::output(QStringLiteral("iptables-save -t nat | grep -- '^-A' || true"));
}

} // namespace

class TestXtablesLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(
            HostFixture::sh(QStringLiteral("update-alternatives --set iptables /usr/sbin/iptables-legacy >/dev/null")));
        QVERIFY2(HostFixture::output(QStringLiteral("iptables -V")).endsWith(QLatin1String("(legacy)")),
                 qPrintable(HostFixture::output(QStringLiteral("iptables -V"))));
        QVERIFY(saveRealScripts());
        QVERIFY(reset());
    }

    void cleanupTestCase()
    {
        reset();
        HostFixture::sh(QStringLiteral("update-alternatives --auto iptables >/dev/null"));
    }

    void rulesComeAndGoWhileTheLockIsHeld()
    {
        QStringList errors;
        const EventLog::Callback log = [&errors](EventLog::Type type, const QString &text) {
            if (type == EventLog::Type::Error)
                errors.append(text);
        };
        const QStringList rule = {QStringLiteral("POSTROUTING"), QStringLiteral("-o"), QStringLiteral("eth9"),
                                  QStringLiteral("-j"), QStringLiteral("MASQUERADE")};

        QProcess holder;
        QVERIFY(holdLockForASecond(holder));
        QVERIFY(HostChanges::addRule(QStringLiteral("nat"), QStringLiteral("-A"), rule, log));
        QCOMPARE(errors, QStringList());
        QCOMPARE(natTable(), QStringLiteral("-A POSTROUTING -o eth9 -m comment --comment aeriso -j MASQUERADE"));
        QVERIFY(holder.waitForFinished(5000));

        QProcess again;
        QVERIFY(holdLockForASecond(again));
        HostChanges::undoRulesAndAddresses(log);
        QCOMPARE(errors, QStringList());
        QCOMPARE(natTable(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QVERIFY(again.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestXtablesLock)
#include "tst_xtableslock.moc"
