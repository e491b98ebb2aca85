// Desktop notices in the sandbox: the helper started as the user named by
// pkexec or sudo reaches the notification service on that user's session bus
// (a real dbus-daemon running as the user); where there is no such user or no
// bus of theirs, no helper is started at all.

#include "support/NoticeBus.h"
#include "support/SandboxRecord.h"

#include "host/Notice.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class TestNotice : public QObject
{
    Q_OBJECT

private:
    NoticeBus::Bus m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        if (!NoticeBus::otherUsersExist())
            QSKIP("the sandbox maps no user but root (started by an ordinary user)");
        QVERIFY(m_bus.start());
        // The helper lies beside this program, as it lies beside Aeriso.
        QCOMPARE(Notice::helperProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/aeriso-notify"));
    }

    void init()
    {
        qunsetenv("PKEXEC_UID");
        qunsetenv("SUDO_UID");
        QFile(NoticeBus::record).resize(0);
        QFile::remove(NoticeBus::record + QStringLiteral(".fds"));
    }

    void cleanupTestCase() { m_bus.stop(); }

    void reachesTheInvokingUsersDesktop_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("started through pkexec") << QByteArray("PKEXEC_UID");
        QTest::newRow("started through sudo") << QByteArray("SUDO_UID");
    }
    void reachesTheInvokingUsersDesktop()
    {
        QFETCH(QByteArray, variable);
        qputenv(variable.constData(), "4242");
        int exitCode = -1;
        QPointer<QProcess> helper =
            Notice::send(QStringLiteral("Client joined the network"),
                         QStringLiteral("phone-one\n02:aa:00:00:00:01, 192.168.112.10"), nullptr);
        QVERIFY(helper);
        connect(helper, &QProcess::finished, this, [&exitCode](int code) { exitCode = code; });
        // Gone by itself once it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!helper, 15000);
        QCOMPARE(exitCode, 0);
        // The service saw the user's uid at the other end of the bus.
        QCOMPARE(NoticeBus::Bus::notices(),
                 QStringList{"4242|Aeriso|aeriso|Client joined the network|phone-one\\n02:aa:00:00:00:01, "
                             "192.168.112.10|8000"});
    }

    // Blanks, "|", quotes and non-ASCII text arrive as they were given.
    void textsArriveUnchanged()
    {
        qputenv("PKEXEC_UID", "4242");
        QPointer<QProcess> helper = Notice::send(QString::fromUtf8("Клиент ушёл из сети"),
                                                 QString::fromUtf8("\"телефон\" $HOME `id` ; a|b"), nullptr);
        QVERIFY(helper);
        QTRY_VERIFY_WITH_TIMEOUT(!helper, 15000);
        QCOMPARE(NoticeBus::Bus::notices(),
                 QStringList{
                     QString::fromUtf8("4242|Aeriso|aeriso|Клиент ушёл из сети|\"телефон\" $HOME `id` ; a|b|8000")});
    }

    // The helper holds none of the program's descriptors, only standard
    // input, output and error: a file and a pipe opened without O_CLOEXEC
    // before the notice is sent are not among the descriptors the service
    // finds it holding while it waits for the answer.
    void helperInheritsNoDescriptor()
    {
        qputenv("PKEXEC_UID", "4242");
        const QByteArray path = QFile::encodeName(NoticeBus::work) + "/left-open";
        const int file = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(file > STDERR_FILENO);
        int pipe[2] = {-1, -1};
        QCOMPARE(::pipe(pipe), 0);
        const auto closeThem = qScopeGuard([&] {
            for (const int fd : {file, pipe[0], pipe[1]})
                ::close(fd);
        });
        for (const int fd : {file, pipe[0], pipe[1]})
            QCOMPARE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        char link[256] = {};
        const ssize_t linkSize =
            ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(pipe[0])).constData(), link, sizeof link);
        QVERIFY(linkSize > 0);
        const QString pipeTarget = QString::fromLatin1(link, linkSize);
        QVERIFY2(pipeTarget.startsWith(QLatin1String("pipe:[")), qPrintable(pipeTarget));

        QPointer<QProcess> helper = Notice::send(QStringLiteral("summary"), QStringLiteral("body"), nullptr);
        QVERIFY(helper);
        QTRY_VERIFY_WITH_TIMEOUT(!helper, 15000);
        QCOMPARE(NoticeBus::Bus::notices().size(), 1);

        QFile record(NoticeBus::record + QStringLiteral(".fds"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QMap<int, QString> held;
        for (const QByteArray &line : record.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const qsizetype blank = line.indexOf(' ');
            bool number = false;
            const int fd = line.left(blank).toInt(&number);
            QVERIFY2(blank > 0 && number, line.constData());
            held.insert(fd, QString::fromUtf8(line.mid(blank + 1)));
        }
        // The standard three, as the program sets them.
        for (const int fd : {0, 1, 2})
            QCOMPARE(held.value(fd), QStringLiteral("/dev/null"));
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            QVERIFY2(it.value() != QFile::decodeName(path) && it.value() != pipeTarget,
                     qPrintable(QStringLiteral("the helper held %1 as descriptor %2").arg(it.value()).arg(it.key())));
        }
    }

    // Each case leaves no notice and starts no helper.
    void skippedWithoutAWord_data()
    {
        QTest::addColumn<QByteArray>("pkexecUid");
        QTest::addColumn<QString>("setUp");
        QTest::newRow("no invoking user") << QByteArray() << QString();
        QTest::newRow("a user without a runtime folder") << QByteArray("4343") << QString();
        QTest::newRow("a runtime folder without a bus") << QByteArray("4343") << "mkdir -p /run/user/4343";
        QTest::newRow("a bus socket of another user")
            << QByteArray("4343")
            << "mkdir -p /run/user/4343 && python3 -c 'import socket; socket.socket(socket.AF_UNIX)"
               ".bind(\"/run/user/4343/bus\")'";
        QTest::newRow("a link of the user's to another's bus")
            << QByteArray("4344")
            << "mkdir -p /run/user/4344 && ln -s /run/user/4242/bus /run/user/4344/bus && "
               "chown -h 4344:4344 /run/user/4344/bus";
        QTest::newRow("a regular file of the user's")
            << QByteArray("4345")
            << "mkdir -p /run/user/4345 && : > /run/user/4345/bus && chown 4345 /run/user/4345/bus";
        QTest::newRow("a FIFO of the user's")
            << QByteArray("4346")
            << "mkdir -p /run/user/4346 && mkfifo /run/user/4346/bus && chown 4346 /run/user/4346/bus";
        QTest::newRow("not a number") << QByteArray("4242x") << QString();
    }
    void skippedWithoutAWord()
    {
        QFETCH(QByteArray, pkexecUid);
        QFETCH(QString, setUp);
        if (!setUp.isEmpty())
            QVERIFY(HostFixture::sh(setUp));
        if (!pkexecUid.isEmpty())
            qputenv("PKEXEC_UID", pkexecUid);
        QVERIFY(!Notice::send(QStringLiteral("summary"), QStringLiteral("body"), nullptr));
        QTest::qWait(200);
        QCOMPARE(NoticeBus::Bus::notices(), QStringList());
        HostFixture::sh(QStringLiteral("rm -rf /run/user/434[3-6]"));
    }

    // The helper's own arguments.
    void helperRefusesWrongArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("summary only") << QStringList{"summary"};
        QTest::newRow("time not a number") << QStringList{"summary", "body", "soon"};
        QTest::newRow("time below -1") << QStringList{"summary", "body", "-2"};
        QTest::newRow("too many") << QStringList{"summary", "body", "1000", "more"};
    }
    void helperRefusesWrongArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess helper;
        helper.start(Notice::helperProgram(), arguments);
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitCode(), 2);
        QCOMPARE(NoticeBus::Bus::notices(), QStringList());
    }

    // Without a bus to reach, the helper ends with status 1 at once.
    void helperWithoutBus()
    {
        QProcess helper;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/run/user/4343/bus"));
        helper.setProcessEnvironment(environment);
        helper.start(Notice::helperProgram(), {QStringLiteral("summary"), QStringLiteral("body")});
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNotice)
#include "tst_notice.moc"
