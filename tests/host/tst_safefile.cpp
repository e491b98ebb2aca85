/*
 * Runs SafeFile's writers and checks on real files in temporary folders, then compares mode,
 * owner, inode, content and the folder's listing with what is expected. For a write that fails
 * halfway, FileSizeLimit lowers the process's file size limit, and its signal handler records in
 * `seen` what the folder holds at that moment; the test reads the record after the scope has
 * ended. Umask changes the mask for a scope, to show that it has no say in the resulting mode.
 * Tests that need special rights skip themselves where the process lacks them.
 */
#include "host/SafeFile.h"
#include "support/Capabilities.h"
#include "support/HostilePaths.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A user and group no test runs as.

bool writePlain(const QString &path, const QByteArray &content)
{
    // Writes in place, so a file that exists keeps its inode, mode and owner. The QFile closes
    // when the function returns, and the content is on the path by then.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Looks at the path itself and doesn't follow a link in its last part. If nothing is there,
// st_mode is 0, which no kind of file has.
struct stat lstatOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Drops the file type and keeps the permission bits along with set-uid, set-gid and sticky, so a
// stray special bit fails a comparison as well. A missing file gives 0.
int modeOf(const QString &path)
{
    return int(lstatOf(path).st_mode & 07777);
}

// Names in `folder`, without "." and "..".
QStringList entries(const QString &folder)
{
    // Hidden brings in temporary files whose names start with a dot, and System brings in FIFOs
    // and dangling links. Without these flags a leftover could go unnoticed in the tests that
    // compare the whole listing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the folder held at the moment a write went past the file size limit:
// filled from inside the SIGXFSZ handler, while the safe writer's temporary
// file is still there, with async-signal-safe calls only.
struct Seen {
    // Counts all names but "." and "..", the target included. The fields below describe the
    // temporary file only and stay at -1 when none was found.
    int files = 0;
    char name[256] = {};
    int mode = -1;
    long uid = -1;
    long gid = -1;
};
// A signal handler gets nothing but the signal's number, so the folder and the result have to be
// globals. -1 means that no FileSizeLimit is watching.
int watchedFolder = -1;
Seen seen;

// Runs inside the write that hits the limit; once it returns, that write fails with EFBIG. It
// lists the watched folder and keeps the name, mode and owner of the entry starting with
// ".target", which is why the tests that use the limit call their file "target".
void onFileTooLarge(int)
{
    // Opening "." anew gives a descriptor with a read position of its own, so the listing starts
    // at the first entry each time the handler runs.
    const int fd = ::openat(watchedFolder, ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    char buffer[4096];
    // The raw system call, because opendir() and readdir() may allocate memory, which a signal
    // handler must not do. One buffer is enough for the few short names in these folders, and on
    // an error the size is -1 and the loop doesn't start.
    const long size = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    for (long at = 0; at < size;) {
        const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
        // Records differ in length, and each tells its own. Stepping on before the `continue`
        // below keeps the loop from staying at "." for good.
        at += entry->d_reclen;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++seen.files;
        struct stat info = {};
        // Seven characters with the leading dot match ".target.xyz" but not "target" itself, so
        // the old file is counted and not recorded. A link would be described as such, not
        // followed.
        if (std::strncmp(entry->d_name, ".target", 7) == 0
            && ::fstatat(watchedFolder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            // At most 255 characters are copied, which leaves the last byte of the array for the
            // final NUL.
            const size_t length = std::min(std::strlen(entry->d_name), sizeof seen.name - 1);
            std::memcpy(seen.name, entry->d_name, length);
            seen.name[length] = '\0';
            seen.mode = int(info.st_mode & 07777);
            seen.uid = long(info.st_uid);
            seen.gid = long(info.st_gid);
        }
    }
    ::close(fd);
}

// Limits the size of files this process may write, and watches `folder` when
// a write goes past the limit. Undone when it leaves scope.
class FileSizeLimit final
{
public:
    // The limit holds for the whole process and so for every file it writes, a test log included.
    // Keep the scope down to the call under test and check the result after it. Files the test
    // prepares must be written before.
    FileSizeLimit(rlim_t bytes, const QString &folder)
    {
        // Clears what an earlier test recorded. The record outlives the scope on purpose, up to
        // the next FileSizeLimit.
        seen = Seen();
        watchedFolder = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        // The handler goes in before the limit drops: by default SIGXFSZ ends the process.
        struct sigaction action = {};
        action.sa_handler = onFileTooLarge;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGXFSZ, &action, &m_oldAction);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        struct rlimit limit = m_oldLimit;
        // Only the soft limit changes. The hard one stays as it was, so an ordinary user can raise
        // the soft limit again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Takes things back in the reverse order: first the limit, then the handler, then the folder
    // the handler reads. With the handler gone first, a write past the limit would end the
    // process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
        ::close(watchedFolder);
        watchedFolder = -1;
    }
    // A copy would restore the old settings twice and close the same descriptor twice.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_oldLimit = {};
    struct sigaction m_oldAction = {};
};

// Sets the umask for a scope.
class Umask final
{
public:
    // umask() sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so it has to be put back before the next test runs.
    explicit Umask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

} // namespace

// Each test works in a temporary folder of its own and mostly ends by listing it: a listing with
// the target alone shows that no temporary file was left behind. Result variables start with the
// value the test doesn't expect, so a call that fails to set them is noticed.
class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void createsWithTheExactMode_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 0, owner only") << 0 << true << 0600;
        QTest::newRow("umask 0, public read") << 0 << false << 0644;
        QTest::newRow("umask 022, owner only") << 022 << true << 0600;
        // The mode asked for wins over a narrow umask too: a daemon's
        // configuration must stay readable.
        QTest::newRow("umask 077, public read") << 077 << false << 0644;
    }
    // A mode passed on creation alone would not do: 0644 under umask 077 gives 0600, and the last
    // row expects 0644. The writer has to set the mode on its own, whatever the mask.
    void createsWithTheExactMode()
    {
        QFETCH(int, mask);
        QFETCH(bool, secret);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.conf"));
        const QFileDevice::Permissions permissions = secret ? SafeFile::ownerOnly : SafeFile::publicRead;
        {
            // The object needs a name: a temporary would be destroyed at the end of the statement,
            // and the old mask would be back before the write.
            const Umask umask(static_cast<mode_t>(mask));
            QString error;
            QVERIFY2(SafeFile::write(path, "wpa_passphrase=secret\n", permissions, &error), qPrintable(error));
        }
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("wpa_passphrase=secret\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target.conf")});

        // A file that was wider is replaced by one with the mode asked for.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        // Runs under the process's usual mask. The old 0666 must not carry over, as it does with
        // replaceKeepingOwner().
        QVERIFY(SafeFile::write(path, "second\n", permissions));
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("second\n"));
    }

    void replacesTheFileNotItsContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.conf"));
        QVERIFY(writePlain(path, "old\n"));
        const ino_t oldInode = lstatOf(path).st_ino;
        // A reader that has the old file open keeps reading the old content.
        QFile reader(path);
        // Opened before the write and not read until after it. Had the file been rewritten in
        // place, the reader would get the new bytes.
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QVERIFY(SafeFile::write(path, "new and longer\n", SafeFile::ownerOnly));
        QCOMPARE(reader.readAll(), QByteArray("old\n"));
        // The open reader keeps the old inode in use, so its number can't be handed out again and
        // a differing number really means a new file.
        QVERIFY(lstatOf(path).st_ino != oldInode);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("new and longer\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target.conf")});
    }

    // Empty content is no error and no reason to leave the file as it is: the 4 old bytes have to
    // go.
    void emptyContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.conf"));
        QVERIFY(writePlain(path, "old\n"));
        QVERIFY(SafeFile::write(path, QByteArray(), SafeFile::ownerOnly));
        QCOMPARE(lstatOf(path).st_size, off_t(0));
    }

    // The write fails halfway (the file size limit stands in for a full
    // disk): the old file stays as it was, the temporary file goes, and while
    // it existed it never had more than the final mode.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::addColumn<int>("tempMode");
        QTest::newRow("owner only") << true << 0600;
        QTest::newRow("public read") << false << 0644;
    }
    // The old file is written before the limit is set, since its own 12 bytes would be too many
    // for it. Umask 0 takes nothing away from the mode, so a temporary file created too wide would
    // show in `seen`.
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, secret);
        QFETCH(int, tempMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        QVERIFY(writePlain(path, "old content\n"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        QString error;
        bool written = true;
        {
            const Umask mask(0);
            const FileSizeLimit limit(4, dir.path());
            // With a limit of 4 bytes Linux accepts the first 4, and the write that starts at the
            // limit raises the signal and fails.
            written = SafeFile::write(path, "new content, longer than the limit\n",
                                      secret ? SafeFile::ownerOnly : SafeFile::publicRead, &error);
        }
        QVERIFY(!written);
        // The handler saw the target and the temporary file beside it.
        QCOMPARE(seen.files, 2);
        QVERIFY2(QByteArray(seen.name).startsWith(".target."), seen.name);
        QCOMPARE(seen.mode, tempMode);

        QCOMPARE(TestFiles::contentOf(path), QByteArray("old content\n"));
        // Still 0600 in the "public read" row too, where the new file would have had 0644: the old
        // file's mode isn't touched before the replacement is complete.
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target")});
        // The expected text is built with the same strerror(), so the comparison holds in any
        // locale.
        QCOMPARE(error, path + QStringLiteral(" could not be written: ") + QString::fromLocal8Bit(std::strerror(EFBIG))
                            + QLatin1Char('.'));
    }

    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a file") << QStringLiteral("link") << QStringLiteral("it is a symbolic link");
        QTest::newRow("dangling link") << QStringLiteral("dangling") << QStringLiteral("it is a symbolic link");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("it is not a regular file");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
    }
    // Both writers must refuse, and the message has to name the kind of thing found. A write
    // through the link would change `victim`, and one through the dangling link would create
    // "not-there"; the content and the listing of `outside` rule out both.
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QString victim = outside.filePath(QStringLiteral("victim"));
        QVERIFY(writePlain(victim, "must survive\n"));
        const QString path = dir.filePath(QStringLiteral("target.conf"));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("not-there")), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(HostilePaths::fifo(path));
        const struct stat before = lstatOf(path);

        for (const bool keepOwner : {false, true}) {
            QString error;
            const bool written = keepOwner ? SafeFile::replaceKeepingOwner(path, "x\n", SafeFile::publicRead, &error)
                                           : SafeFile::write(path, "x\n", SafeFile::ownerOnly, &error);
            QVERIFY(!written);
            QCOMPARE(error, path + QStringLiteral(" was not written: ") + reason + QLatin1Char('.'));
        }
        const struct stat after = lstatOf(path);
        // st_mode holds the file type as well. Together with the inode it shows that the link,
        // folder or FIFO is the same object as before, not one removed and made again.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(TestFiles::contentOf(victim), QByteArray("must survive\n"));
        QCOMPARE(entries(outside.path()), QStringList{QStringLiteral("victim")});
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target.conf")});
    }

    // The folder cannot take the temporary file: nothing changes.
    void readOnlyFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.conf"));
        // A file system of its own, mounted read-only after the old file is in.
        QProcess mount;
        // The path is handed over as $1 and not pasted into the script, so no character in it is
        // read as shell syntax; the "sh" before it fills $0. A read-only mount also stops a
        // superuser, whom permission bits on the folder would not.
        mount.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                           QStringLiteral("mount -t tmpfs aeriso-test \"$1\" && printf 'old\\n' > "
                                                          "\"$1/target.conf\" && mount -o remount,ro \"$1\""),
                                           QStringLiteral("sh"), dir.path()});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
            QSKIP("no file system can be mounted here");
        // Declared after `dir` and therefore run before it is destroyed: the mount has to be gone
        // before the temporary folder can be removed.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {dir.path()}); });

        for (const bool keepOwner : {false, true}) {
            QString error;
            const bool written = keepOwner ? SafeFile::replaceKeepingOwner(path, "new\n", SafeFile::publicRead, &error)
                                           : SafeFile::write(path, "new\n", SafeFile::ownerOnly, &error);
            QVERIFY(!written);
            QCOMPARE(error, path + QStringLiteral(" could not be written: ")
                                + QString::fromLocal8Bit(std::strerror(EROFS)) + QLatin1Char('.'));
        }
        QCOMPARE(TestFiles::contentOf(path), QByteArray("old\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target.conf")});
    }

    // The writer doesn't create missing folders. It reports ENOENT, and the folder still isn't
    // there afterwards.
    void missingFolderIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-such-folder/target.conf"));
        QString error;
        QVERIFY(!SafeFile::write(path, "x", SafeFile::ownerOnly, &error));
        QCOMPARE(error, path + QStringLiteral(" could not be written: ") + QString::fromLocal8Bit(std::strerror(ENOENT))
                            + QLatin1Char('.'));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no-such-folder"))));
    }

    // "plain" is a file, so a path through it fails with ENOTDIR, and the file in the way keeps
    // its content.
    void fileWhereTheFolderShouldBe()
    {
        QTemporaryDir dir;
        QVERIFY(writePlain(dir.filePath(QStringLiteral("plain")), "keep\n"));
        const QString path = dir.filePath(QStringLiteral("plain/target.conf"));
        QString error;
        QVERIFY(!SafeFile::write(path, "x", SafeFile::ownerOnly, &error));
        QCOMPARE(error, path + QStringLiteral(" could not be written: ")
                            + QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QLatin1Char('.'));
        QCOMPARE(TestFiles::contentOf(dir.filePath(QStringLiteral("plain"))), QByteArray("keep\n"));
    }

    void replaceKeepingOwnerKeepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("service script 0755") << 0755;
        QTest::newRow("group-readable 0640") << 0640;
        QTest::newRow("owner only 0600") << 0600;
    }
    // The old file's owner, group and mode win over the permissions passed in: the 0755 row
    // expects 0755 although ownerOnly is given. Under umask 077 a mode set on creation alone would
    // shrink to 0700.
    void replaceKeepingOwnerKeepsOwnerGroupAndMode()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hostapd"));
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(writePlain(path, "#!/bin/sh\nold\n"));
        if (!HostilePaths::giveAway(path))
            QSKIP("this process cannot give a file to another user");
        // Set after the file has changed hands, since a change of owner can clear special bits.
        // From here on only a process with special rights can change the mode.
        QVERIFY(::chmod(native.constData(), mode_t(mode)) == 0);

        QString error;
        {
            const Umask mask(077);
            QVERIFY2(SafeFile::replaceKeepingOwner(path, "#!/bin/sh\nnew\n", SafeFile::ownerOnly, &error),
                     qPrintable(error));
        }
        const struct stat after = lstatOf(path);
        QCOMPARE(after.st_uid, HostilePaths::foreignUid);
        QCOMPARE(after.st_gid, HostilePaths::foreignGid);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("#!/bin/sh\nnew\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("hostapd")});
    }

    // Until the temporary file belongs to the old owner it is open to nobody
    // but this process's user, whatever the old file's mode.
    void replaceKeepingOwnerNeverOpensTheTemporaryFileWider()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(writePlain(path, "old\n"));
        QVERIFY(::chmod(native.constData(), 0644) == 0);
        QString error;
        bool written = true;
        {
            const Umask mask(0);
            const FileSizeLimit limit(2, dir.path());
            // The old file's 0644 is what counts, not the 0600 passed here.
            written = SafeFile::replaceKeepingOwner(path, "new content\n", SafeFile::ownerOnly, &error);
        }
        QVERIFY(!written);
        // Same owner: the final mode from the start.
        QCOMPARE(seen.mode, 0644);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("old\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target")});
    }

    // With no old file there is nothing to keep, so the permissions passed in apply and the file
    // belongs to the effective user. Umask 0 would let a wider mode through.
    void replaceKeepingOwnerOfANewFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.conf"));
        const Umask mask(0);
        QVERIFY(SafeFile::replaceKeepingOwner(path, "x=1\n", SafeFile::publicRead));
        QCOMPARE(modeOf(path), 0644);
        QCOMPARE(lstatOf(path).st_uid, ::geteuid());
        QCOMPARE(TestFiles::contentOf(path), QByteArray("x=1\n"));
    }

    // create() makes a new file like write(), with the exact mode.
    void createMakesANewFile_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022, owner only") << 022 << true << 0600;
        QTest::newRow("umask 0, owner only") << 0 << true << 0600;
        QTest::newRow("umask 077, public read") << 077 << false << 0644;
    }
    void createMakesANewFile()
    {
        QFETCH(int, mask);
        QFETCH(bool, secret);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.aeriso-orig"));
        QString error;
        // Starts as true, so the check below shows that create() itself sets it to false.
        bool taken = true;
        {
            const Umask umask(static_cast<mode_t>(mask));
            QVERIFY2(SafeFile::create(path, "line one\nline two\n", secret ? SafeFile::ownerOnly : SafeFile::publicRead,
                                      &error, &taken),
                     qPrintable(error));
        }
        QVERIFY(!taken);
        QCOMPARE(TestFiles::contentOf(path), QByteArray("line one\nline two\n"));
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("copy.aeriso-orig")});
    }

    // Whatever has the name already stays as it is, and nothing is written
    // through a link.
    void createLeavesATakenNameAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("regular file") << QStringLiteral("file");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("link to a file") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
    }
    // Any kind of entry counts as taken, an empty file and a dangling link too. Unlike write(),
    // which replaces a regular file and names the reason for the others, create() gives one and
    // the same message for all six kinds.
    void createLeavesATakenNameAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QString victim = outside.filePath(QStringLiteral("victim"));
        QVERIFY(writePlain(victim, "must survive\n"));
        const QString path = dir.filePath(QStringLiteral("copy"));
        if (kind == QLatin1String("file"))
            QVERIFY(writePlain(path, "kept before\n"));
        else if (kind == QLatin1String("empty"))
            QVERIFY(writePlain(path, QByteArray()));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("not-there")), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(HostilePaths::fifo(path));
        const struct stat before = lstatOf(path);

        QString error;
        bool taken = false;
        QVERIFY(!SafeFile::create(path, "new\n", SafeFile::ownerOnly, &error, &taken));
        QVERIFY(taken);
        QCOMPARE(error, path + QStringLiteral(" was not written: that name is taken already."));
        const struct stat after = lstatOf(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        // For the empty file the size is what tells: it has to stay 0 after an attempt to write 4
        // bytes.
        QCOMPARE(after.st_size, before.st_size);
        // Only this kind has content to compare. Reading the FIFO could wait for a writer that
        // never comes.
        if (kind == QLatin1String("file"))
            QCOMPARE(TestFiles::contentOf(path), QByteArray("kept before\n"));
        QCOMPARE(TestFiles::contentOf(victim), QByteArray("must survive\n"));
        QCOMPARE(entries(outside.path()), QStringList{QStringLiteral("victim")});
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("copy")});
    }

    // A create that fails halfway (the file size limit stands in for a full
    // disk) leaves no file and no temporary file, and says why.
    void failedCreateLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        QString error;
        bool taken = true;
        bool written = true;
        {
            const FileSizeLimit limit(4, dir.path());
            written = SafeFile::create(path, "longer than the limit\n", SafeFile::ownerOnly, &error, &taken);
        }
        QVERIFY(!written);
        // Lets a caller tell a failed write from a name that is in use: both return false, but
        // only the second sets `taken`.
        QVERIFY(!taken);
        // The handler saw the temporary file only, owner-only.
        QCOMPARE(seen.files, 1);
        QVERIFY2(QByteArray(seen.name).startsWith(".target."), seen.name);
        QCOMPARE(seen.mode, 0600);
        QCOMPARE(entries(dir.path()), QStringList());
        QCOMPARE(error, path + QStringLiteral(" could not be written: ") + QString::fromLocal8Bit(std::strerror(EFBIG))
                            + QLatin1Char('.'));
    }

    // writeFor(): the file is made for another user (an owner and group of
    // no account at all: the ids are all a file keeps), exactly 0600 whatever
    // the umask, in place of what was there; without an owner it is this
    // process's own, as write() makes it.
    void writeForGivesTheFile_data()
    {
        QTest::addColumn<bool>("give");
        QTest::addColumn<bool>("fileBefore"); // someone else's, 0644
        QTest::addColumn<int>("mask");
        QTest::newRow("given, umask 0") << true << false << 0;
        QTest::newRow("given, umask 077") << true << false << 077;
        QTest::newRow("given, over someone else's public file") << true << true << 022;
        QTest::newRow("nobody to give to, umask 0") << false << false << 0;
        QTest::newRow("nobody to give to, over someone else's file") << false << true << 022;
    }
    // Owner and mode come from the arguments and not from the file that was there, as they would
    // with replaceKeepingOwner(). So someone else's 0644 file ends up as 0600, owned by 4321, or
    // by this process when no owner is given.
    void writeForGivesTheFile()
    {
        QFETCH(bool, give);
        QFETCH(bool, fileBefore);
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wifi-qr.png"));
        const QString probe = dir.filePath(QStringLiteral("probe"));
        QVERIFY(writePlain(probe, "x"));
        // Tries on a spare file whether ownership can be given at all, and skips if not. The probe
        // is removed again because the listing at the end must hold the picture alone.
        if (!HostilePaths::giveAway(probe))
            QSKIP("this process cannot give a file to another user");
        QVERIFY(QFile::remove(probe));
        if (fileBefore) {
            QVERIFY(writePlain(path, "an older picture\n"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
            QVERIFY(HostilePaths::giveAway(path));
        }

        // Gets 0 when the file was given or there was nobody to give it to, and otherwise the
        // error number that prevented it. -1 is neither, so it shows up if nothing was stored.
        int notGiven = -1;
        SafeFile::Failure failure{SafeFile::Refusal::OtherOwner, -1};
        {
            const Umask umask(static_cast<mode_t>(mask));
            QVERIFY(SafeFile::writeFor(path, "picture\n", SafeFile::ownerOnly,
                                       give ? std::optional<SafeFile::Owner>({4321, 4322}) : std::nullopt, &notGiven,
                                       &failure));
        }
        QCOMPARE(notGiven, 0);
        const struct stat after = lstatOf(path);
        QCOMPARE(int(after.st_mode & 07777), 0600);
        // Plain numbers are enough for a change of owner; no account with these ids has to exist.
        QCOMPARE(after.st_uid, give ? uid_t(4321) : ::geteuid());
        QCOMPARE(after.st_gid, give ? gid_t(4322) : ::getegid());
        QCOMPARE(TestFiles::contentOf(path), QByteArray("picture\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("wifi-qr.png")});
    }

    // The file is given while it is still empty and nameless: a write that
    // fails halfway (the file size limit) finds the temporary file the
    // owner's already, owner-only; nothing is left, and the cause is told.
    void writeForGivesBeforeWriting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        const QString probe = dir.filePath(QStringLiteral("probe"));
        QVERIFY(writePlain(probe, "x"));
        if (!HostilePaths::giveAway(probe))
            QSKIP("this process cannot give a file to another user");
        QVERIFY(QFile::remove(probe));
        int notGiven = -1;
        SafeFile::Failure failure;
        bool written = true;
        {
            const Umask umask(0);
            const FileSizeLimit limit(4, dir.path());
            written = SafeFile::writeFor(path, "longer than the limit\n", SafeFile::ownerOnly,
                                         SafeFile::Owner{4321, 4322}, &notGiven, &failure);
        }
        QVERIFY(!written);
        QCOMPARE(notGiven, 0);
        QCOMPARE(seen.files, 1);
        QVERIFY2(QByteArray(seen.name).startsWith(".target."), seen.name);
        QCOMPARE(seen.mode, 0600);
        QCOMPARE(seen.uid, 4321L);
        QCOMPARE(seen.gid, 4322L);
        // A failure is told in one of two ways: a refusal with code 0, or no refusal and the
        // system's error number, as here.
        QCOMPARE(failure.refusal, SafeFile::Refusal::None);
        QCOMPARE(failure.code, EFBIG);
        QCOMPARE(entries(dir.path()), QStringList());
    }

    // A superuser without CAP_CHOWN cannot give the file away: it is still
    // written, this process's own and owner-only, and the reason is told.
    void writeForKeepsWhatCannotBeGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wifi-qr.png"));
        int notGiven = -1;
        SafeFile::Failure failure;
        {
            const WithoutCapability noChown(CAP_CHOWN);
            // The user id is asked as well, since the case is about a superuser who lacks this one
            // right, not about an ordinary user.
            if (!noChown.active() || ::geteuid() != 0)
                QSKIP("this process is not a superuser that can give up CAP_CHOWN");
            const Umask umask(0);
            QVERIFY(SafeFile::writeFor(path, "picture\n", SafeFile::ownerOnly, SafeFile::Owner{4321, 4322}, &notGiven,
                                       &failure));
        }
        QCOMPARE(notGiven, EPERM);
        const struct stat after = lstatOf(path);
        QCOMPARE(int(after.st_mode & 07777), 0600);
        QCOMPARE(after.st_uid, ::geteuid());
        QCOMPARE(after.st_gid, ::getegid());
        QCOMPARE(TestFiles::contentOf(path), QByteArray("picture\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("wifi-qr.png")});
    }

    // What writeFor() will not write, told as values; nothing changes, and
    // nothing is given through a link.
    void writeForRefusals_data()
    {
        // The enum goes through the table as an int, so it needn't be registered as a Qt type.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("code");
        QTest::newRow("link to a file") << QStringLiteral("link") << int(SafeFile::Refusal::SymbolicLink) << 0;
        QTest::newRow("dangling link") << QStringLiteral("dangling") << int(SafeFile::Refusal::SymbolicLink) << 0;
        QTest::newRow("folder") << QStringLiteral("folder") << int(SafeFile::Refusal::NotRegularFile) << 0;
        QTest::newRow("FIFO") << QStringLiteral("fifo") << int(SafeFile::Refusal::NotRegularFile) << 0;
        QTest::newRow("missing folder") << QStringLiteral("missing folder") << int(SafeFile::Refusal::None) << ENOENT;
    }
    void writeForRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        QFETCH(int, code);
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QString victim = outside.filePath(QStringLiteral("victim"));
        QVERIFY(writePlain(victim, "must survive\n"));
        // Kept because a change of owner that followed the link would alter the victim's owner
        // without touching its content.
        const struct stat victimBefore = lstatOf(victim);
        QString path = dir.filePath(QStringLiteral("wifi-qr.png"));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("not-there")), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(HostilePaths::fifo(path));
        else
            path = dir.filePath(QStringLiteral("no-such/wifi-qr.png"));
        // Taken after the path was set up, so the same comparison serves all rows: one name for
        // the first four, an empty list for the missing folder.
        const QStringList before = entries(dir.path());

        int notGiven = -1;
        SafeFile::Failure failure;
        QVERIFY(!SafeFile::writeFor(path, "picture\n", SafeFile::ownerOnly, SafeFile::Owner{4321, 4322}, &notGiven,
                                    &failure));
        QCOMPARE(int(failure.refusal), refusal);
        QCOMPARE(failure.code, code);
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(TestFiles::contentOf(victim), QByteArray("must survive\n"));
        const struct stat victimAfter = lstatOf(victim);
        QCOMPARE(victimAfter.st_uid, victimBefore.st_uid);
        QCOMPARE(victimAfter.st_mode, victimBefore.st_mode);
        QCOMPARE(entries(outside.path()), QStringList{QStringLiteral("victim")});
    }

    // The last two columns hold the message expected from checkFile() and checkFolder(), with %1
    // for the path. An empty one means that the path is accepted.
    void check_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("asFile");
        QTest::addColumn<QString>("asFolder");
        // A path where nothing exists yet passes both checks, even if its parent is missing too.
        QTest::newRow("missing") << QStringLiteral("missing") << QString() << QString();
        QTest::newRow("missing parent") << QStringLiteral("missing parent") << QString() << QString();
        QTest::newRow("regular file") << QStringLiteral("file") << QString() << QStringLiteral("%1 is not a folder.");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("%1 is not a regular file.") << QString();
        // The link itself is the objection, whatever it points to: a link to a file isn't accepted
        // as a file, nor one to a folder as a folder.
        QTest::newRow("link to a file") << QStringLiteral("link to file") << QStringLiteral("%1 is a symbolic link.")
                                        << QStringLiteral("%1 is a symbolic link.");
        QTest::newRow("link to a folder")
            << QStringLiteral("link to folder") << QStringLiteral("%1 is a symbolic link.")
            << QStringLiteral("%1 is a symbolic link.");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("%1 is not a regular file.")
                              << QStringLiteral("%1 is not a folder.");
        // The kind is judged before the owner. Asked as a folder, someone else's file is "not a
        // folder"; only when the kind fits does the owner matter.
        QTest::newRow("someone else's file")
            << QStringLiteral("foreign file") << QStringLiteral("%1 belongs to another user.")
            << QStringLiteral("%1 is not a folder.");
        QTest::newRow("someone else's folder")
            << QStringLiteral("foreign folder") << QStringLiteral("%1 is not a regular file.")
            << QStringLiteral("%1 belongs to another user.");
    }
    void check()
    {
        QFETCH(QString, kind);
        QFETCH(QString, asFile);
        QFETCH(QString, asFolder);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("probe"));
        const QString other = dir.filePath(QStringLiteral("other"));
        if (kind == QLatin1String("missing parent"))
            path = dir.filePath(QStringLiteral("no-such/probe"));
        else if (kind == QLatin1String("file") || kind == QLatin1String("foreign file"))
            QVERIFY(writePlain(path, "x"));
        else if (kind == QLatin1String("folder") || kind == QLatin1String("foreign folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("link to file"))
            QVERIFY(writePlain(other, "x") && QFile::link(other, path));
        else if (kind == QLatin1String("link to folder"))
            QVERIFY(QDir().mkdir(other) && QFile::link(other, path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(HostilePaths::fifo(path));
        // Only the two "foreign" rows get as far as giveAway(), so the others run without special
        // rights as well.
        if (kind.startsWith(QLatin1String("foreign")) && !HostilePaths::giveAway(path))
            QSKIP("this process cannot give a file to another user");

        // arg() on a text without %1 prints a warning, so an empty expectation skips it.
        QCOMPARE(SafeFile::checkFile(path), asFile.isEmpty() ? QString() : asFile.arg(path));
        QCOMPARE(SafeFile::checkFolder(path), asFolder.isEmpty() ? QString() : asFolder.arg(path));
    }
};

// No window system is needed: the macro sets up a core application only.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
