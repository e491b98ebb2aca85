/*
 * Exercises the event log on real files in temporary folders: first the pure text building (day
 * folder name, line, line with the current time), then appending, where a root, a date and a text
 * become one line in the day's log.txt. Expected names, lines and modes are written out literally,
 * so a change of the on-disk format shows up here. A refused or failed append is observed through
 * its false result, the warnings caught while it runs and the list that Settings hands out. That
 * list, the umask, the file size limit and the SIGXFSZ handler belong to the whole process, so
 * tests drain or restore them around their own work.
 */
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/HostilePaths.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/WarningCatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user and group no test runs as.

// Limits the size of files this process may write, for a scope: writes past
// it fail as on a full disk (EFBIG instead of ENOSPC).
class FileSizeLimit final
{
public:
    // The constructor changes two process-wide settings that the destructor puts back, so the
    // limit lasts exactly as long as the object. While it lives, it applies to every file the
    // process writes, not only the log.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignored before the limit is set: the default action of SIGXFSZ ends the process, while
        // an ignored signal lets write() return with EFBIG, which is the failure the test wants to
        // see.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        // Starting from a copy keeps the hard limit as it was. Only the soft limit is lowered,
        // which even an unprivileged process may raise again; a lowered hard limit could not be
        // undone without privileges.
        struct rlimit limit = m_oldLimit;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit goes first, so there is no moment at which it applies
    // while the old handler, possibly the default one that ends the process, is back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the old limit and handler a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // Both the soft and the hard limit from before the scope.
    struct rlimit m_oldLimit = {};
    void (*m_oldHandler)(int) = nullptr;
};

// Replaces the file's content and returns true only if the open worked and the whole content was
// accepted. The file is closed on return, so the caller's next step finds the bytes in place.
bool writePlain(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Hidden and system entries are included so that dot files, FIFOs and dangling links cannot go
// unnoticed. Sorting by name gives a list that can be compared with a literal one; an empty folder
// gives an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The test framework runs a slot once per row of the slot with the same name plus _data, and calls
// init() before each of those runs. The helper outside the slots section is not run as a test.
class TestLogWriter : public QObject
{
    Q_OBJECT

private:
    static QByteArray readLog(const QString &root, const QDate &day)
    {
        // The day folder's name in its literal format, not through the writer.
        QFile file(root + QLatin1Char('/') + day.toString(QStringLiteral("yyyy.MM.d")) + QStringLiteral("/log.txt"));
        // The marker keeps a log that cannot be opened apart from one that is there but empty;
        // both would otherwise read as no bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // The month is padded to two digits but the day is not: 5 March 2026 gives 2026.03.5, not
    // 2026.03.05. Folder names therefore don't sort by date within a month, since 2026.12.15 comes
    // before 2026.12.5.
    void dayFolderName_data()
    {
        // Column names and types must match the QFETCH lines of the test slot exactly; a mismatch
        // is found only at run time.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("single-digit day") << QDate(2026, 3, 5) << QStringLiteral("2026.03.5");
        QTest::newRow("two-digit day") << QDate(2026, 12, 15) << QStringLiteral("2026.12.15");
        QTest::newRow("new year") << QDate(2027, 1, 1) << QStringLiteral("2027.01.1");
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringLiteral("2028.02.29");
    }
    void dayFolderName()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        QCOMPARE(EventLog::dayFolderName(day), name);
    }

    void line_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("message");
        // The type travels as a plain number, the form it has in the line, and is cast to the enum
        // only at the call.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("info") << QStringLiteral("Aeriso") << qint64(1765782000) << QStringLiteral("Programm closed")
                              << 0 << QStringLiteral("Aeriso|1765782000|Programm closed|0");
        QTest::newRow("success") << QStringLiteral("Options") << qint64(5)
                                 << QStringLiteral("Configs created succesfully.") << 1
                                 << QStringLiteral("Options|5|Configs created succesfully.|1");
        // Placeholders inside a field are text, never substituted again.
        QTest::newRow("percent in fields") << QStringLiteral("%2") << qint64(7) << QStringLiteral("100% %1 %4") << 2
                                           << QStringLiteral("%2|7|100% %1 %4|2");
        // The separator is not escaped: splitting this line at every bar gives five parts,
        // Programm, 1, a, b and 0. A reader has to take the sender and time from the front and the
        // type from the back.
        QTest::newRow("separator in message") << QStringLiteral("Programm") << qint64(1) << QStringLiteral("a|b") << 0
                                              << QStringLiteral("Programm|1|a|b|0");
        QTest::newRow("utf-8 text") << QStringLiteral("Aeriso") << qint64(2)
                                    << QStringLiteral("Программа завершила работу") << 0
                                    << QStringLiteral("Aeriso|2|Программа завершила работу|0");
    }
    void line()
    {
        QFETCH(QString, sender);
        QFETCH(qint64, time);
        QFETCH(QString, message);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QCOMPARE(EventLog::line(sender, time, message, static_cast<EventLog::Type>(type)), expected);
    }

    // The clock is read before and after the call and the line's time must lie between the two,
    // ends included. Comparing with a single reading would fail whenever a second ticks over in
    // between.
    void lineNowUsesCurrentTime()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QStringList fields =
            EventLog::lineNow(QStringLiteral("A"), QStringLiteral("m"), EventLog::Type::Info).split(QLatin1Char('|'));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // A failed comparison leaves the test at once, so fields[1] below is reached only when the
        // line really has four parts.
        QCOMPARE(fields.size(), 4);
        QVERIFY(fields[1].toLongLong() >= before && fields[1].toLongLong() <= after);
    }

    // Neither the program folder, the log folder nor the day folder exists yet, so a single append
    // has to create all three and then the file.
    void firstLineCreatesFoldersPrivately()
    {
        QTemporaryDir home;
        // With the common mask 022, a folder created with default rights would come out as 0755.
        // Finding 0700 below shows that the writer narrows the rights itself.
        const mode_t oldMask = umask(022);
        const QString root = home.path() + QStringLiteral("/.Aeriso/logs");
        const QDate day(2026, 3, 5);
        QVERIFY(EventLog::append(root, day, QStringLiteral("Aeriso|1|Programm loaded and ready|0")));
        umask(oldMask);

        QCOMPARE(readLog(root, day), QByteArray("Aeriso|1|Programm loaded and ready|0\n"));
        QVERIFY(QFileInfo(root + QStringLiteral("/2026.03.5")).isDir());
        // The program's folder holds the passphrase too: nobody else may enter it.
        QCOMPARE(TestLog::modeOf(home.path() + QStringLiteral("/.Aeriso")), 0700);
    }

    void appendsWithoutTruncating()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/logs");
        const QDate day(2026, 12, 15);
        QVERIFY(EventLog::append(root, day, QStringLiteral("one")));
        QVERIFY(EventLog::append(root, day, QStringLiteral("two")));
        QCOMPARE(readLog(root, day), QByteArray("one\ntwo\n"));
    }

    // Each line feed inside the text is dropped and exactly one is added at the end, so one event
    // stays one line in the file whatever its message holds.
    void writtenAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("line feeds removed, nothing in their place")
            << QStringLiteral("Activate|1|AP is running!\n|1\n") << QByteArray("Activate|1|AP is running!|1\n");
        // Both line feeds go, leaving an empty text, and the closing one is added: two in, one
        // out.
        QTest::newRow("only line feeds") << QStringLiteral("\n\n") << QByteArray("\n");
        QTest::newRow("empty line") << QString() << QByteArray("\n");
        QTest::newRow("three fields unchecked") << QStringLiteral("a|b|c") << QByteArray("a|b|c\n");
        // Four characters go in, the line feed is taken out between the carriage return and the b,
        // and one is added after the b.
        QTest::newRow("carriage return kept") << QStringLiteral("a\r\nb") << QByteArray("a\rb\n");
        QTest::newRow("utf-8") << QStringLiteral("Aeriso|1|程序已关闭|0") << QByteArray("Aeriso|1|程序已关闭|0\n");
    }
    void writtenAsGiven()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QTemporaryDir home;
        const QDate day(2026, 6, 1);
        // Here the temporary folder is itself the log root, so the day folder 2026.06.1 lies
        // directly in it and the root already exists.
        QVERIFY(EventLog::append(home.path(), day, text));
        QCOMPARE(readLog(home.path(), day), written);
    }

    // The folder follows from the date passed in, not from the clock: the lines land in 2026.12.31
    // and 2027.01.1, and neither file holds the other's line.
    void eachDayHasItsOwnFile()
    {
        QTemporaryDir home;
        // The last second of one day and the first of the next.
        QVERIFY(EventLog::append(home.path(), QDate(2026, 12, 31), QStringLiteral("late")));
        QVERIFY(EventLog::append(home.path(), QDate(2027, 1, 1), QStringLiteral("early")));
        QCOMPARE(readLog(home.path(), QDate(2026, 12, 31)), QByteArray("late\n"));
        QCOMPARE(readLog(home.path(), QDate(2027, 1, 1)), QByteArray("early\n"));
    }

    // The list of kept warnings outlives a single test, and the tests below compare it as a whole,
    // so one left-over entry would make them fail.
    void init()
    {
        Settings::takeWarnings(); // what earlier tests left
    }

    // Every fixture is a place the log must not be written through: the line
    // is lost, that is said once on standard error (and kept for the
    // window), the fixture and whatever it points to stay as they were, and
    // later lines are lost silently.
    void refusedPlaces_data()
    {
        // kind picks the fixture to build, where is the path below the home folder that the
        // warning must name, and reason is the warning's first sentence with that path as %1.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        // The refused place lies above the root handed to append, so the check has to cover the
        // root's parent and not just the root and what is below it.
        QTest::newRow("program folder links outside")
            << QStringLiteral("program folder link") << QStringLiteral(".Aeriso")
            << QStringLiteral("%1 is a symbolic link.");
        QTest::newRow("log folder is a file")
            << QStringLiteral("root file") << QStringLiteral(".Aeriso/logs") << QStringLiteral("%1 is not a folder.");
        QTest::newRow("log folder links outside") << QStringLiteral("root link") << QStringLiteral(".Aeriso/logs")
                                                  << QStringLiteral("%1 is a symbolic link.");
        QTest::newRow("day folder links outside")
            << QStringLiteral("day link") << QStringLiteral(".Aeriso/logs/2026.03.5")
            << QStringLiteral("%1 is a symbolic link.");
        QTest::newRow("day folder is a file") << QStringLiteral("day file") << QStringLiteral(".Aeriso/logs/2026.03.5")
                                              << QStringLiteral("%1 is not a folder.");
        QTest::newRow("log file links outside")
            << QStringLiteral("file link") << QStringLiteral(".Aeriso/logs/2026.03.5/log.txt")
            << QStringLiteral("%1 is a symbolic link.");
        // Opening a FIFO for writing alone waits until someone reads from it, so a writer that
        // opened first and looked afterwards could hang here instead of failing.
        QTest::newRow("log file is a FIFO")
            << QStringLiteral("fifo") << QStringLiteral(".Aeriso/logs/2026.03.5/log.txt")
            << QStringLiteral("%1 is not a regular file.");
        QTest::newRow("log file is a folder")
            << QStringLiteral("file folder") << QStringLiteral(".Aeriso/logs/2026.03.5/log.txt")
            << QStringLiteral("%1 is not a regular file.");
        QTest::newRow("someone else's log file")
            << QStringLiteral("foreign file") << QStringLiteral(".Aeriso/logs/2026.03.5/log.txt")
            << QStringLiteral("%1 belongs to another user.");
        QTest::newRow("someone else's day folder")
            << QStringLiteral("foreign day") << QStringLiteral(".Aeriso/logs/2026.03.5")
            << QStringLiteral("%1 belongs to another user.");
    }
    // Builds one fixture, appends twice, and then checks the results, the warnings and the folder
    // outside. The rows share one process and each expects its own warning, so the silence after a
    // first loss must not last for the whole process.
    void refusedPlaces()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(QString, reason);
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString program = home.filePath(QStringLiteral(".Aeriso"));
        const QString root = program + QStringLiteral("/logs");
        const QString day = root + QStringLiteral("/2026.03.5");
        const QString file = day + QStringLiteral("/log.txt");
        // Named like the log file on purpose: with the day folder linked to the outside folder, a
        // write that followed the link would land in exactly this file.
        const QString victim = outside.filePath(QStringLiteral("log.txt"));
        QVERIFY(writePlain(victim, "outside\n"));
        const QString refused = home.filePath(where);

        // Each branch creates real folders only down to the level above the refused place, so that
        // place is the first obstacle on the path.
        if (kind == QLatin1String("program folder link")) {
            QVERIFY(QFile::link(outside.path(), program));
        } else if (kind == QLatin1String("root file")) {
            QVERIFY(QDir().mkpath(program));
            QVERIFY(writePlain(root, "a file\n"));
        } else if (kind == QLatin1String("root link")) {
            QVERIFY(QDir().mkpath(program));
            QVERIFY(QFile::link(outside.path(), root));
        } else if (kind == QLatin1String("day link")) {
            QVERIFY(QDir().mkpath(root));
            QVERIFY(QFile::link(outside.path(), day));
        } else if (kind == QLatin1String("day file")) {
            QVERIFY(QDir().mkpath(root));
            QVERIFY(writePlain(day, "a file\n"));
        } else {
            // The remaining kinds need a real day folder, either to put something in place of the
            // log file or to change the folder's owner.
            QVERIFY(QDir().mkpath(day));
            if (kind == QLatin1String("file link")) {
                QVERIFY(QFile::link(victim, file));
            } else if (kind == QLatin1String("fifo")) {
                QVERIFY(HostilePaths::fifo(file));
            } else if (kind == QLatin1String("file folder")) {
                QVERIFY(QDir().mkdir(file));
            } else if (kind == QLatin1String("foreign file")) {
                QVERIFY(writePlain(file, "theirs\n"));
                // Changing an owner normally takes privileges, so without them the row is skipped
                // rather than failed.
                if (!HostilePaths::giveAway(file))
                    QSKIP("this process cannot give a file to another user");
            } else if (kind == QLatin1String("foreign day")) {
                if (!HostilePaths::giveAway(day))
                    QSKIP("this process cannot give a file to another user");
            }
        }
        // For the row with a file as log folder this gives the path ending in .Aeriso/logs, then
        // "is not a folder. Events are not written to the log."
        const QString expected = reason.arg(refused) + QStringLiteral(" Events are not written to the log.");
        const QFileInfo before(refused);

        // Created only after the fixture is complete, so what it catches comes from the two
        // appends.
        const WarningCatcher catcher;
        QVERIFY(!EventLog::append(root, QDate(2026, 3, 5), QStringLiteral("lost one")));
        QVERIFY(!EventLog::append(root, QDate(2026, 3, 5), QStringLiteral("lost two")));
        // One entry for two lost lines: the second append fails as well but adds no warning.
        QCOMPARE(catcher.caught(), QStringList{expected});
        QCOMPARE(Settings::takeWarnings(), QStringList{expected});

        const QFileInfo after(refused);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(TestFiles::contentOf(victim), QByteArray("outside\n"));
        // Complements the content check: a write through the linked program or log folder would
        // leave the old file alone and create a new folder beside it, which only this list
        // reveals.
        QCOMPARE(entries(outside.path()), QStringList{QStringLiteral("log.txt")});
    }

    // The disk fills up between two lines: the line is lost, the loss is said
    // once, what was written stays, and the log goes on once there is room.
    void fullDiskIsReportedOnce()
    {
        QTemporaryDir home;
        const QString root = home.filePath(QStringLiteral("logs"));
        const QString file = root + QStringLiteral("/2026.12.15/log.txt");
        const QDate day(2026, 12, 15);
        // Written without a limit, so the folders and a file of 7 bytes exist and the next append
        // can fail only at the write itself.
        QVERIFY(EventLog::append(root, day, QStringLiteral("before")));
        // The error text comes from the same system call table the running system uses, so the
        // expected message doesn't depend on its wording or language.
        const QString expected = QStringLiteral("The event log could not be written to %1: %2.")
                                     .arg(file, QString::fromLocal8Bit(std::strerror(EFBIG)));
        const WarningCatcher catcher;
        {
            // The file is already 7 bytes long, so an append starts right at the limit and not one
            // byte of it fits. The block's end lifts the limit before the file is checked and the
            // log is used again.
            const FileSizeLimit full(7); // "before\n" fits, nothing more
            QVERIFY(!EventLog::append(root, day, QStringLiteral("lost")));
            QVERIFY(!EventLog::append(root, day, QStringLiteral("lost too")));
        }
        QCOMPARE(catcher.caught(), QStringList{expected});
        QCOMPARE(Settings::takeWarnings(), QStringList{expected});
        QCOMPARE(TestFiles::contentOf(file), QByteArray("before\n"));
        // An earlier failure must not switch the log off: the next line follows directly after the
        // old content, with no trace of the two lost ones.
        QVERIFY(EventLog::append(root, day, QStringLiteral("after")));
        QCOMPARE(TestFiles::contentOf(file), QByteArray("before\nafter\n"));
        // The successful append adds no warning, so the count is still the one from the first
        // loss.
        QCOMPARE(catcher.caught().size(), 1);
    }

    void unwritableRootLosesTheLine()
    {
        QTemporaryDir home;
        QFile blocker(home.path() + QStringLiteral("/logs"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        const WarningCatcher catcher;
        // The root handed over is a regular file, so no day folder can be created below it. Only
        // the number of warnings matters here, not their wording.
        QVERIFY(!EventLog::append(blocker.fileName(), QDate(2026, 1, 2), QStringLiteral("lost")));
        QCOMPARE(catcher.caught().size(), 1);
        QCOMPARE(blocker.size(), qint64(0));
    }

    // The counterpart to the test with mask 022: a mask of 0 removes nothing, so the modes found
    // are the ones the writer asked for, 0700 for all three folders and 0600 for the file.
    void privateUnderAnyUmask()
    {
        QTemporaryDir home;
        const QString program = home.filePath(QStringLiteral(".Aeriso"));
        const QString root = program + QStringLiteral("/logs");
        const mode_t oldMask = umask(0);
        // The result is kept and checked only after the mask is back, because a failed QVERIFY
        // returns at once and would leave the mask at 0 for the tests that follow.
        const bool written = EventLog::append(root, QDate(2026, 3, 5), QStringLiteral("line"));
        umask(oldMask);
        QVERIFY(written);
        QCOMPARE(TestLog::modeOf(program), 0700);
        QCOMPARE(TestLog::modeOf(root), 0700);
        QCOMPARE(TestLog::modeOf(root + QStringLiteral("/2026.03.5")), 0700);
        QCOMPARE(TestLog::modeOf(root + QStringLiteral("/2026.03.5/log.txt")), 0600);
    }
};

// Runs the tests with a core application and no GUI, so they need no display.
QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
