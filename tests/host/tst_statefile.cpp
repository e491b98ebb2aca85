/*
 * Checks that StateFile reads a file only up to a given bound, refuses things that are not regular
 * files, and cuts text into lines of limited length. Each slot ending in _data fills a table, and
 * Qt Test calls the slot of the same base name once for each row. The file test builds the object
 * its row names in a fresh temporary folder, reads it on a second thread, then compares status and
 * bytes. The line tests work on byte arrays in memory. Some rows read /proc and /dev directly, so
 * the program needs a Linux system.
 */
#include "host/StateFile.h"
#include "support/HostilePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using StateFile::Status;

namespace {

// The size comparison turns a short write into false; for empty content both sides are 0, so
// making an empty file succeeds. The file is closed on return, so a reader that follows sees the
// full content.
bool writePlain(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// "0123456789" over and over: any prefix of it is easy to write down.
QByteArray digits(qsizetype size)
{
    QByteArray text(size, '0');
    // The digit at position i is i mod 10, so a prefix of 25 bytes ends in 01234.
    for (qsizetype i = 0; i < size; ++i)
        text[i] = char('0' + i % 10);
    return text;
}

} // namespace

class TestStateFile : public QObject
{
    Q_OBJECT

private slots:
    void readFile_data()
    {
        // QFETCH finds the columns by these names and types, so both places must change together.
        // The status travels as an int, which needs no metatype for the enum.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("pid file") << QStringLiteral("pid") << StateFile::smallFileBytes << int(Status::Ok)
                                  << QByteArray("4242\n");
        // Empty and missing files give the same bytes; only the status tells them apart.
        QTest::newRow("empty file") << QStringLiteral("empty") << StateFile::smallFileBytes << int(Status::Ok)
                                    << QByteArray();
        // The file holds 100000 bytes and the bound is 25: reaching the bound is still Ok, so the
        // status does not say that something was left out.
        QTest::newRow("file past the bound is read up to it")
            << QStringLiteral("long") << qint64(25) << int(Status::Ok) << QByteArray("0123456789012345678901234");
        // 20 bytes with a bound of 20 catch an off-by-one that would drop the last byte.
        QTest::newRow("file exactly at the bound")
            << QStringLiteral("exact") << qint64(20) << int(Status::Ok) << QByteArray("01234567890123456789");
        QTest::newRow("link to a regular file")
            << QStringLiteral("link to pid") << StateFile::smallFileBytes << int(Status::Ok) << QByteArray("4242\n");
        QTest::newRow("missing") << QStringLiteral("missing") << StateFile::smallFileBytes << int(Status::Missing)
                                 << QByteArray();
        // The link itself exists, but its target does not, and that counts as Missing.
        QTest::newRow("dangling link") << QStringLiteral("dangling") << StateFile::smallFileBytes
                                       << int(Status::Missing) << QByteArray();
        // A plain blocking open of a FIFO for reading waits until a writer comes, so the type has
        // to be found out without such an open.
        QTest::newRow("FIFO without a writer")
            << QStringLiteral("fifo") << StateFile::smallFileBytes << int(Status::NotRegular) << QByteArray();
        QTest::newRow("folder") << QStringLiteral("folder") << StateFile::smallFileBytes << int(Status::NotRegular)
                                << QByteArray();
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("zero") << StateFile::smallFileBytes << int(Status::NotRegular) << QByteArray();
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null") << StateFile::smallFileBytes
                                   << int(Status::NotRegular) << QByteArray();
        // The kernel reports size 0 here although there is text, so a reader that trusts the size
        // would return nothing.
        QTest::newRow("kernel file of size 0") << QStringLiteral("/proc/sys/kernel/ostype") << StateFile::smallFileBytes
                                               << int(Status::Ok) << QByteArray("Linux\n");
        QTest::newRow("kernel file past the bound")
            << QStringLiteral("/proc/sys/kernel/ostype") << qint64(3) << int(Status::Ok) << QByteArray("Lin");
    }
    void readFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, bound);
        QFETCH(int, status);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("state"));
        const QByteArray native = QFile::encodeName(path);
        // A kind that starts with a slash is itself the path to read. "missing" matches no branch,
        // so nothing is created for it.
        if (kind.startsWith(QLatin1Char('/')))
            path = kind;
        else if (kind == QLatin1String("pid"))
            QVERIFY(writePlain(path, "4242\n"));
        else if (kind == QLatin1String("empty"))
            QVERIFY(writePlain(path, QByteArray()));
        else if (kind == QLatin1String("long"))
            QVERIFY(writePlain(path, digits(100000)));
        else if (kind == QLatin1String("exact"))
            QVERIFY(writePlain(path, digits(20)));
        else if (kind == QLatin1String("link to pid"))
            QVERIFY(writePlain(dir.filePath(QStringLiteral("real")), "4242\n")
                    && QFile::link(dir.filePath(QStringLiteral("real")), path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(HostilePaths::fifo(path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));

        // On a thread, so a read that blocks fails the test instead of hanging it.
        auto reading = std::async(std::launch::async, [&] {
            // The marker shows that the output is overwritten on failure too: the Missing and
            // NotRegular rows expect an empty array.
            QByteArray read("<not cleared>");
            const Status got = StateFile::readFile(path, bound, &read);
            return std::make_pair(got, read);
        });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Hand the reader a writer and an end so that the thread can finish.
            const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
            // The non-blocking open fails when no reader is there, so the release cannot hang
            // either; closing the writer gives the reader its end of file.
            if (writer >= 0)
                ::close(writer);
            // QFAIL returns from this function, and the thread uses its locals by reference, so
            // the thread must end first.
            reading.wait();
            QFAIL("the read blocked");
        }
        const auto [got, read] = reading.get();
        QCOMPARE(int(got), status);
        QCOMPARE(read, content);
    }

    // With bytes already waiting, a read would succeed at once; the refusal must therefore come
    // from the file type and not from a lack of data.
    void fifoWithAWaitingWriterIsRefusedToo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(HostilePaths::fifo(path));
        // A reader end keeps the writer's non-blocking open from failing.
        const QByteArray native = QFile::encodeName(path);
        const int keeper = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(keeper >= 0);
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(writer >= 0);
        // Four bytes fit into the pipe's buffer, so the write completes although nobody reads.
        QCOMPARE(::write(writer, "123\n", 4), ssize_t(4));
        QByteArray read;
        QCOMPARE(StateFile::readFile(path, StateFile::smallFileBytes, &read), Status::NotRegular);
        QCOMPARE(read, QByteArray());
        ::close(writer);
        ::close(keeper);
    }

    void processStatusIsRead()
    {
        // Reported with a size of 0, yet full of text.
        QByteArray read;
        QVERIFY(StateFile::read(QStringLiteral("/proc/self/status"), 102400, &read));
        QVERIFY2(read.startsWith("Name:\t"), read.left(40).constData());
        // The line feeds on both sides matter: without the first, "PPid:" would match as well, and
        // without the last, process 12 would match 123.
        QVERIFY(read.contains("\nPid:\t" + QByteArray::number(::getpid()) + '\n'));
    }

    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QList<QByteArray>>("lines");
        using Lines = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << 10 << Lines{};
        QTest::newRow("one line with line feed") << QByteArray("abc\n") << 10 << Lines{"abc"};
        QTest::newRow("last line without line feed") << QByteArray("abc\ndef") << 10 << Lines{"abc", "def"};
        // A line feed ends a line rather than separating two, so this is one empty line while
        // empty content has none.
        QTest::newRow("only a line feed") << QByteArray("\n") << 10 << Lines{""};
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb\n") << 10 << Lines{"a", "", "b"};
        // The rest of a long line is dropped up to its line feed, not carried over: "defgh"
        // appears nowhere.
        QTest::newRow("long line cut") << QByteArray("abcdefgh\nij\n") << 3 << Lines{"abc", "ij"};
        QTest::newRow("long last line without line feed cut") << QByteArray("ab\ncdefgh") << 4 << Lines{"ab", "cdef"};
        QTest::newRow("line exactly at the bound") << QByteArray("abcd\n") << 4 << Lines{"abcd"};
        QTest::newRow("carriage return is content") << QByteArray("a\r\nb") << 10 << Lines{"a\r", "b"};
    }
    void splitLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, maxLength);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(StateFile::splitLines(content, maxLength), lines);
    }

    void hugeLineWithoutLineFeed()
    {
        // A lease file of 10 MB in one line: one line of the bound's length.
        const QByteArray content(10 * 1024 * 1024, 'x');
        // Wrapping instead of cutting would give 10240 lines here.
        const QList<QByteArray> lines = StateFile::splitLines(content, 1024);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), QByteArray(1024, 'x'));
    }
};

// Runs the slots with a QCoreApplication and no GUI. The moc file is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestStateFile)
#include "tst_statefile.moc"
