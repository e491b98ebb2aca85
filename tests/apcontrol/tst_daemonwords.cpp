// The rules behind the sequences' waits and the daemons' words in the log:
// how long a check is looked at, which lines of a daemon's output reach the
// log (and that the passphrase never does), and how a service script's
// output is collected.
#include "apcontrol/DaemonWords.h"
#include "apcontrol/Polling.h"
#include "host/Command.h"

#include <QFile>
#include <QTest>

#include <csignal>

#include <vector>

using Polling::Ms;

Q_DECLARE_METATYPE(std::vector<bool>)

namespace {

// A clock that only moves when the wait sleeps, and a check that answers
// from a script of looks (the last answer repeats).
struct ScriptedWait {
    std::vector<bool> answers;
    std::vector<qint64> looksAt;
    qint64 clock = 1000; // not zero: the wait must measure from its start

    bool run(const Polling::Timing &timing)
    {
        return Polling::holdsWithin(
            [this] {
                looksAt.push_back(clock - 1000);
                const size_t i = qMin(looksAt.size() - 1, answers.size() - 1);
                return bool(answers[i]);
            },
            timing, [this] { return Ms(clock); }, [this](Ms pause) { clock += pause.count(); });
    }
};

} // namespace

class TestDaemonWords : public QObject
{
    Q_OBJECT

private slots:
    // Looks every 20 ms for at most 1000 ms; a success needs 100 ms of
    // holding at every look.
    void waitRule_data()
    {
        QTest::addColumn<std::vector<bool>>("answers");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<QList<qint64>>("looksAt");
        QTest::newRow("holds at once") << std::vector<bool>{true} << true << QList<qint64>{0, 20, 40, 60, 80, 100};
        QTest::newRow("holds from the third look")
            << std::vector<bool>{false, false, true} << true << QList<qint64>{0, 20, 40, 60, 80, 100, 120, 140};
        // A daemon that is seen once and then dies does not count; it is
        // waited for again from the next time it is seen.
        QTest::newRow("drops during the hold") << std::vector<bool>{true, true, false, true} << true
                                               << QList<qint64>{0, 20, 40, 60, 80, 100, 120, 140, 160};
        QList<qint64> everyLook;
        for (qint64 at = 0; at <= 1000; at += 20)
            everyLook.append(at);
        QTest::newRow("never holds") << std::vector<bool>{false} << false << everyLook;
    }
    void waitRule()
    {
        QFETCH(std::vector<bool>, answers);
        QFETCH(bool, holds);
        QFETCH(QList<qint64>, looksAt);
        ScriptedWait wait{answers, {}};
        QCOMPARE(wait.run({Ms(1000), Ms(100), Ms(20)}), holds);
        QCOMPARE(QList<qint64>(wait.looksAt.begin(), wait.looksAt.end()), looksAt);
    }

    // A check that first holds at the very end still gets its hold time; one
    // that then drops fails at that look.
    void holdAtTheLimit()
    {
        std::vector<bool> late(50, false);
        late.push_back(true); // the look at 1000 ms
        ScriptedWait kept{late, {}};
        QVERIFY(kept.run({Ms(1000), Ms(100), Ms(20)}));
        QCOMPARE(kept.looksAt.back(), 1100);

        std::vector<bool> dropped = late;
        dropped.push_back(true);
        dropped.push_back(false); // the look at 1040 ms
        ScriptedWait lost{dropped, {}};
        QVERIFY(!lost.run({Ms(1000), Ms(100), Ms(20)}));
        QCOMPARE(lost.looksAt.back(), 1040);
    }

    // Without a hold time the first look that holds ends the wait (a daemon
    // that is gone); a limit that is no multiple of the interval still gets
    // its look at the limit.
    void noHoldAndOddLimit()
    {
        ScriptedWait gone{{false, false, false, true}, {}};
        QVERIFY(gone.run({Ms(1000), Ms(0), Ms(20)}));
        QCOMPARE(QList<qint64>(gone.looksAt.begin(), gone.looksAt.end()), (QList<qint64>{0, 20, 40, 60}));

        ScriptedWait odd{{false}, {}};
        QVERIFY(!odd.run({Ms(50), Ms(0), Ms(20)}));
        QCOMPARE(QList<qint64>(odd.looksAt.begin(), odd.looksAt.end()), (QList<qint64>{0, 20, 40, 50}));
    }

    void lastLines_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("dnsmasq's complaint")
            << QByteArray("Starting DNS forwarder and DHCP server: dnsmasq\n\n"
                          "dnsmasq: failed to create listening socket for port 53: Address already in use\r\n"
                          " failed!\n")
            << 10 << QString() << QStringList()
            << QStringList{QStringLiteral("Starting DNS forwarder and DHCP server: dnsmasq"),
                           QStringLiteral("dnsmasq: failed to create listening socket for port 53: Address already "
                                          "in use"),
                           QStringLiteral("failed!")};
        QByteArray many;
        for (int i = 1; i <= 14; ++i)
            many += "line " + QByteArray::number(i) + '\n';
        QTest::newRow("only the last ones")
            << many << 10 << QString() << QStringList()
            << QStringList{QStringLiteral("line 5"),  QStringLiteral("line 6"),  QStringLiteral("line 7"),
                           QStringLiteral("line 8"),  QStringLiteral("line 9"),  QStringLiteral("line 10"),
                           QStringLiteral("line 11"), QStringLiteral("line 12"), QStringLiteral("line 13"),
                           QStringLiteral("line 14")};
        QTest::newRow("passphrase masked wherever it stands")
            << QByteArray("wpa_passphrase=s3cret|pass\nLine 7: invalid WPA passphrase 's3cret|pass' "
                          "s3cret|pass\n")
            << 10 << QStringLiteral("s3cret|pass") << QStringList()
            << QStringList{QStringLiteral("wpa_passphrase=********"),
                           QStringLiteral("Line 7: invalid WPA passphrase '********' ********")};
        // Split by a control character or turned into "/" by the clean-up:
        // masked all the same.
        QTest::newRow("passphrase around control characters")
            << QByteArray("key sec\x1bret\n") << 10 << QStringLiteral("secret") << QStringList()
            << QStringList{QStringLiteral("key ********")};
        QTest::newRow("control characters, tabs and field separators")
            << QByteArray("\x1b[31mred\x1b[0m\tnext|field\x07\n") << 10 << QString() << QStringList()
            << QStringList{QStringLiteral("[31mred[0m next/field")};
        QTest::newRow("journal's empty answer left out")
            << QByteArray("-- No entries --\n") << 10 << QString() << QStringList{QStringLiteral("-- No entries --")}
            << QStringList();
        QTest::newRow("invalid UTF-8 kept readable") << QByteArray("bad \xff byte\n") << 10 << QString()
                                                     << QStringList() << QStringList{QStringLiteral("bad \uFFFD byte")};
        QTest::newRow("nothing") << QByteArray() << 10 << QString() << QStringList() << QStringList();
        QTest::newRow("no lines wanted") << QByteArray("a\nb\n") << 0 << QString() << QStringList() << QStringList();
    }
    void lastLines()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, maxLines);
        QFETCH(QString, secret);
        QFETCH(QStringList, ignored);
        QFETCH(QStringList, lines);
        QCOMPARE(DaemonWords::lastLines(output, maxLines, 512, secret, ignored), lines);
    }

    // A long line is cut; a passphrase at the cut is masked first, so no
    // piece of it is left.
    void longLineCut()
    {
        const QByteArray line = QByteArray(505, 'x') + "password123" + QByteArray(100, 'y');
        const QStringList lines = DaemonWords::lastLines(line, 10, 512, QStringLiteral("password123"));
        QCOMPARE(lines, QStringList{QString(505, QLatin1Char('x')) + QStringLiteral("*******")});
    }

    // Standard error merged into the collected output, in the order written;
    // without the merge it is thrown away as before.
    void errorsMerged()
    {
        QByteArray output;
        const QStringList script = {QStringLiteral("-c"), QStringLiteral("echo one; echo two >&2; echo three")};
        QCOMPARE(HostCommand::run(QStringLiteral("sh"), script, &output, HostCommand::defaultOutputBytes,
                                  HostCommand::ErrorOutput::Merge),
                 0);
        QCOMPARE(output, QByteArray("one\ntwo\nthree\n"));
        QCOMPARE(HostCommand::run(QStringLiteral("sh"), script, &output), 0);
        QCOMPARE(output, QByteArray("one\nthree\n"));
    }

    // A service script that leaves a process behind holding the pipe (as a
    // daemon that keeps its standard output does): collecting ends when the
    // script ends, with what it wrote, its exit code kept.
    void pipeHeldByWhatTheCommandLeft()
    {
        QByteArray output;
        const int code =
            HostCommand::run(QStringLiteral("sh"),
                             {QStringLiteral("-c"), QStringLiteral("sleep 60 & echo $!; echo complaint >&2; exit 3")},
                             &output, HostCommand::defaultOutputBytes, HostCommand::ErrorOutput::Merge);
        QCOMPARE(code, 3);
        const QList<QByteArray> lines = output.split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1), QByteArray("complaint"));
        const QByteArray leftPid = lines.at(0);
        // Back while what the script left behind still runs.
        QVERIFY(QFile::exists(QStringLiteral("/proc/%1").arg(QString::fromLatin1(leftPid))));
        QVERIFY(::kill(leftPid.toInt(), SIGTERM) == 0);
        // The bound still holds while the command writes on; it ends by a
        // broken pipe.
        QCOMPARE(HostCommand::run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec yes")}, &output,
                                  1000, HostCommand::ErrorOutput::Merge),
                 -1);
        QCOMPARE(output, QByteArray("y\n").repeated(500));
    }
};

QTEST_MAIN(TestDaemonWords)
#include "tst_daemonwords.moc"
