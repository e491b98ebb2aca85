/*
 * Checks that one instance at a time holds the lock and that a second start can reach the running
 * one, using the real paths under /run/aeriso. The claim rows first bring the lock file or its
 * folder into some state with shell commands, then claim it and look at what is on disk. The
 * request test plays both sides in one process: the listener answers from this thread's event loop
 * while the asking runs on another thread. The last test asks when there is no listener or a false
 * one. All share the same paths, so each row must start from an emptied place.
 */
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include "app/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <future>

#include <unistd.h>

// Lets a QVariant carry the enum, which the test table's column and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(SingleInstance::Claim)

namespace {

const QString lockFile = QStringLiteral("/run/aeriso/instance.lock");

// A process id no process has: one that has just ended.
QString endedPid()
{
    // The shell prints its own process id and then ends, which leaves an id that was real a moment
    // ago.
    return HostFixture::output(QStringLiteral("sh -c 'echo $$'"));
}

} // namespace

// The instance lock and the running instance's answer to a second start, in
// one process: the lock's rules for every state its file may be found in, and
// the request and answer over the local socket.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions, nor init(), so the rm -rf below is
    // never reached outside the sandbox.
    void initTestCase() { QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox"); }
    // Runs before every row. If /run/aeriso is a link, rm removes only the link, so its target is
    // named as well.
    void init() { QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso /tmp/elsewhere"))); }

    // Each row gives the commands that set the scene, the expected claim and the expected message.
    // Only Unavailable comes with a message; a lock held by another is a normal outcome and leaves
    // it empty.
    void claim_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<SingleInstance::Claim>("claim");
        QTest::addColumn<QString>("problem");
        using Claim = SingleInstance::Claim;
        QTest::newRow("nothing there") << QString() << Claim::Taken << QString();
        // pid, program, host, machine id, boot id: the toolkit's lines.
        QTest::newRow("holder ended") << QStringLiteral(
                                             "mkdir -m 700 /run/aeriso && printf '%1\\naeriso\\n\\n\\n\\n' > %2")
                                             .arg(endedPid(), lockFile)
                                      << Claim::Taken << QString();
        // The process id and program name are this test's own, so by those two lines the holder is
        // alive. Only the boot id tells that the lock is left over.
        QTest::newRow("holder runs, but in an earlier boot")
            << QStringLiteral("mkdir -m 700 /run/aeriso && "
                              "printf '%1\\n%2\\n\\n\\n0b5cbe0e-1d0a-4c4e-8b1e-4a43d6d0c2f1\\n' > %3")
                   .arg(QString::number(::getpid()), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                        lockFile)
            << Claim::Taken << QString();
        // The id is that of this live process, but the file names the program aeriso, which is not
        // what this process runs. A live id alone must not keep the lock.
        QTest::newRow("its process id taken by another program")
            << QStringLiteral("mkdir -m 700 /run/aeriso && printf '%1\\naeriso\\n\\n\\n\\n' > %2")
                   .arg(QString::number(::getpid()), lockFile)
            << Claim::Taken << QString();
        // An empty file names no holder, so its age decides: an hour old it is a leftover and is
        // taken over.
        QTest::newRow("empty, from long ago")
            << QStringLiteral("mkdir -m 700 /run/aeriso && : > %1 && touch -d '-1 hour' %1").arg(lockFile)
            << Claim::Taken << QString();
        // The same empty file, just made: another process may be between creating it and writing
        // its id, so it counts as held.
        QTest::newRow("empty, being written")
            << QStringLiteral("mkdir -m 700 /run/aeriso && : > %1").arg(lockFile) << Claim::HeldByAnother << QString();
        // Opening a FIFO to read can block until a writer comes, so the kind of file has to be
        // known before it is read.
        QTest::newRow("FIFO") << QStringLiteral("mkdir -m 700 /run/aeriso && mkfifo -m 600 %1").arg(lockFile)
                              << Claim::Unavailable << QStringLiteral("%1 is not a regular file.").arg(lockFile);
        // Followed, this link would lead to a device whose data never ends.
        QTest::newRow("link") << QStringLiteral("mkdir -m 700 /run/aeriso && ln -s /dev/zero %1").arg(lockFile)
                              << Claim::Unavailable << QStringLiteral("%1 is a symbolic link.").arg(lockFile);
        QTest::newRow("linked folder") << QStringLiteral("mkdir -p /tmp/elsewhere && ln -s /tmp/elsewhere /run/aeriso")
                                       << Claim::Unavailable << QStringLiteral("/run/aeriso is a symbolic link.");
        // mkdir -m sets the mode whatever the umask is. The claim has to refuse such a folder, not
        // tighten it.
        QTest::newRow("folder open to everyone")
            << QStringLiteral("mkdir -m 777 /run/aeriso") << Claim::Unavailable
            << QStringLiteral("/run/aeriso may be read or written by other users.");
    }
    void claim()
    {
        QFETCH(QString, setUp);
        QFETCH(SingleInstance::Claim, claim);
        QFETCH(QString, problem);
        if (!setUp.isEmpty())
            QVERIFY(HostFixture::sh(setUp));
        // The trailing slash makes ls list the target of a linked folder, and readlink adds where
        // the link points. A claim that is not granted must leave exactly this behind.
        const QString before = HostFixture::output(QStringLiteral("ls -la /run/aeriso/; readlink /run/aeriso"));
        QElapsedTimer clock;
        clock.start();
        QLockFile lock(lockFile);
        QString said;
        QCOMPARE(SingleInstance::claim(lock, &said), claim);
        QCOMPARE(said, problem);
        // A claim that hangs on a FIFO or a device, or waits for a holder, fails here.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        if (claim == SingleInstance::Claim::Taken) {
            // Kind, mode and owner: whether the folder was there before or the claim made it, it
            // ends up private to root.
            QCOMPARE(HostFixture::output(QStringLiteral("stat -c '%F %a %u' /run/aeriso")),
                     QStringLiteral("directory 700 0"));
            // The first line of a QLockFile's file is the holder's process id; here it must have
            // replaced any earlier one.
            QCOMPARE(HostFixture::output(QStringLiteral("head -1 %1").arg(lockFile)), QString::number(::getpid()));
            // Not by age: held on, however long, it stays held.
            QCOMPARE(lock.staleLockTime(), 0);
            // A second lock object is refused even within the same process, so it can stand in for
            // a second start.
            QLockFile second(lockFile);
            QCOMPARE(SingleInstance::claim(second, &said), SingleInstance::Claim::HeldByAnother);
            // Unlocking removes the file, so the next start finds nothing to judge.
            lock.unlock();
            QVERIFY(!QFile::exists(lockFile));
        } else {
            QCOMPARE(HostFixture::output(QStringLiteral("ls -la /run/aeriso/; readlink /run/aeriso")), before);
        }
    }

    // The running instance's side answers a second start's request: its
    // window shown on top (and the raised signal), the answer that says so.
    void raiseRequestAnswered()
    {
        // The claim has to come first: init() removed /run/aeriso, and claiming makes it again for
        // the socket to live in.
        QLockFile lock(lockFile);
        QString problem;
        QCOMPARE(SingleInstance::claim(lock, &problem), SingleInstance::Claim::Taken);
        SingleInstance::Listener listener;
        QVERIFY(listener.listen(&problem));
        QCOMPARE(HostFixture::output(QStringLiteral("stat -c '%F %a' /run/aeriso/instance")),
                 QStringLiteral("socket 700"));
        QSignalSpy raised(&listener, &SingleInstance::Listener::raised);

        // A request before the window exists is carried out once it is set.
        auto early = std::async(std::launch::async, [] { return SingleInstance::askToRaise(); });
        // The request waits on its own thread for an answer that this thread's event loop must
        // give. QTRY_VERIFY keeps the loop running between polls of zero length; calling get() at
        // once would block the loop and the answer with it.
        QTRY_VERIFY(early.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QVERIFY(early.get());
        // The asker has its yes already, but the raise is still owed.
        QCOMPARE(raised.count(), 0);
        QWidget window;
        window.show();
        window.showMinimized();
        // Carries out the owed raise before it returns: the count is read next, with no event loop
        // in between.
        listener.setWindow(&window);
        QCOMPARE(raised.count(), 1);
        QVERIFY(!window.isMinimized());

        window.showMinimized();
        auto asked = std::async(std::launch::async, [] { return SingleInstance::askToRaise(); });
        QTRY_VERIFY(asked.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QVERIFY(asked.get());
        QCOMPARE(raised.count(), 2);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());

        // A window that has been closed (the program is ending) is not shown
        // again, and no answer says it was.
        window.close();
        auto closing = std::async(std::launch::async, [] { return SingleInstance::askToRaise(); });
        QTRY_VERIFY(closing.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        // Refused, and the count stays at 2: a closed window neither comes back nor signals.
        QVERIFY(!closing.get());
        QVERIFY(!window.isVisible());
        QCOMPARE(raised.count(), 2);

        // A window hidden on purpose (the program runs on in the tray) is not
        // a closing one: it is shown again, and the answer says so.
        bool keptInTray = true;
        // The window is still closed here, and setting it again raises nothing, as no request is
        // owed. The function is asked when a request comes and captures the flag by reference, so
        // a later change of keptInTray counts.
        listener.setWindow(&window, [&keptInTray] { return keptInTray; });
        auto fromTray = std::async(std::launch::async, [] { return SingleInstance::askToRaise(); });
        QTRY_VERIFY(fromTray.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QVERIFY(fromTray.get());
        QVERIFY(window.isVisible());
        QCOMPARE(raised.count(), 3);

        // Hidden again, and this time closing: refused as above.
        window.hide();
        // The window is hidden just as a tray window would be; only this flag turns the answer
        // from yes to no.
        keptInTray = false;
        auto closingAgain = std::async(std::launch::async, [] { return SingleInstance::askToRaise(); });
        QTRY_VERIFY(closingAgain.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QVERIFY(!closingAgain.get());
        QVERIFY(!window.isVisible());
        QCOMPARE(raised.count(), 3);
    }

    // Nobody listening, or something else on the socket: no answer that
    // counts, within the bound.
    void noAnswerWithoutListener_data()
    {
        QTest::addColumn<QString>("server"); // Python, run until it has said "ready"
        QTest::newRow("no socket") << QString();
        // The script binds but never listens, then ends. The socket file outlives it, so the path
        // exists with nobody behind it.
        QTest::newRow("socket left by an ended instance") << QStringLiteral("import socket\n"
                                                                            "s = socket.socket(socket.AF_UNIX)\n"
                                                                            "s.bind('/run/aeriso/instance')\n"
                                                                            "print('ready', flush=True)\n");
        // Says "ready" only once it listens, so the request cannot come too early. It takes the
        // request and sends a whole line back, so a reply as such is not enough: its text has to
        // be the right one.
        QTest::newRow("a listener that says something else") << QStringLiteral("import socket\n"
                                                                               "s = socket.socket(socket.AF_UNIX)\n"
                                                                               "s.bind('/run/aeriso/instance')\n"
                                                                               "s.listen(1)\n"
                                                                               "print('ready', flush=True)\n"
                                                                               "c, _ = s.accept()\n"
                                                                               "c.recv(64)\n"
                                                                               "c.sendall(b'raised later\\n')\n"
                                                                               "c.close()\n");
    }
    void noAnswerWithoutListener()
    {
        QFETCH(QString, server);
        // Nothing is claimed in this test, so the folder the scripts bind in is made by hand.
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -m 700 /run/aeriso")));
        QProcess python;
        if (!server.isEmpty()) {
            python.start(QStringLiteral("python3"), {QStringLiteral("-c"), server});
            // The event loop has to run for QProcess to collect the output, and starting Python
            // may take a while.
            QTRY_VERIFY_WITH_TIMEOUT(python.canReadLine(), 10000);
            QCOMPARE(python.readLine(), QByteArray("ready\n"));
        }
        QElapsedTimer clock;
        clock.start();
        // Can be called on this thread, unlike above: the other side is a separate process or
        // nobody, and needs no event loop here.
        QVERIFY(!SingleInstance::askToRaise(1000));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // Lets the script end by itself, as destroying a running QProcess kills it. With no script
        // started this returns at once.
        python.waitForFinished(10000);
    }
};

int main(int argc, char *argv[])
{
    // Has to exist before the test makes its QWidget, and it also provides the program path used
    // in the claim table.
    QApplication application(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
