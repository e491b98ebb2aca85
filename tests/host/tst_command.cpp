/*
 * Runs real shell commands through HostCommand and compares the returned status and the captured
 * standard output with exact values. The first test covers what is captured and which status comes
 * back, the second how much is captured at most. A failed sandbox check in initTestCase makes Qt
 * Test skip the test functions, so no command is started outside the sandbox.
 */
#include "support/SandboxRecord.h"

#include "host/Command.h"

#include <QElapsedTimer>
#include <QTest>

// Running host commands and reading what they print, within a bound.
class TestCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox"); }

    void capturesOutputAndStatus()
    {
        // The old content must be replaced, not appended to.
        QByteArray output("stale");
        QCOMPARE(HostCommand::run(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("printf 'a b\\nc'; exit 3")}, &output),
                 3);
        QCOMPARE(output, QByteArray("a b\nc"));
        QCOMPARE(HostCommand::runLine(QStringLiteral("echo  masked"), &output), 0);
        QCOMPARE(output, QByteArray("masked\n"));
        // Standard error is not part of the output.
        QCOMPARE(HostCommand::run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo no >&2")}, &output),
                 0);
        QCOMPARE(output, QByteArray());
        // A program that cannot be started gives -1, which no exit status (0 to 255) can be.
        QCOMPARE(HostCommand::run(QStringLiteral("no-such-program-here"), {}, &output), -1);
        QCOMPARE(output, QByteArray());
    }

    // A command that prints more than the bound, or never stops printing,
    // gives the bound's worth and ends.
    void outputIsBounded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("endless, 10 bytes") << QStringLiteral("yes") << qint64(10) << QByteArray("y\ny\ny\ny\ny\n");
        // Four bytes times 16 * 1024 is 65536, so this row fixes the default bound at 64 KiB.
        QTest::newRow("endless, default bound")
            << QStringLiteral("yes abc") << qint64(-1) << QByteArray("abc\n").repeated(16 * 1024);
        QTest::newRow("longer than the bound")
            << QStringLiteral("head -c 100000 /dev/zero | tr '\\0' x") << qint64(4096) << QByteArray(4096, 'x');
        QTest::newRow("exactly the bound") << QStringLiteral("printf 1234") << qint64(4) << QByteArray("1234");
        QTest::newRow("shorter than the bound") << QStringLiteral("printf 12") << qint64(4) << QByteArray("12");
    }
    void outputIsBounded()
    {
        QFETCH(QString, script);
        QFETCH(qint64, bound);
        QFETCH(QByteArray, expected);
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        // A negative bound means the argument is left out, so the default applies.
        if (bound < 0)
            HostCommand::run(QStringLiteral("sh"), {QStringLiteral("-c"), script}, &output);
        else
            HostCommand::run(QStringLiteral("sh"), {QStringLiteral("-c"), script}, &output, bound);
        QCOMPARE(output, expected);
        // Catches a run that returns the right bytes but lingers on the endless writer.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestCommand)
#include "tst_command.moc"
