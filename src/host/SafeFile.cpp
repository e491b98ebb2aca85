#include "host/SafeFile.h"

#include "host/FileHandle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

QString causeText(int code)
{
    return qt_error_string(code);
}

mode_t unixMode(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        mode |= S_IRUSR;
    if (permissions & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        mode |= S_IWUSR;
    if (permissions & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString cannotWrite(const QString &path, int code)
{
    return QCoreApplication::translate("SafeFile", "%1 could not be written: %2.").arg(path, causeText(code));
}

// The owner, group and mode the new file gets, and whether to set them.
struct Ownership {
    bool change = false;
    uid_t owner = 0;
    gid_t group = 0;
};

enum class Way {
    Replace,             // write()
    ReplaceKeepingOwner, // replaceKeepingOwner()
    CreateOnly,          // create()
};

QString nameTaken(const QString &path)
{
    return QCoreApplication::translate("SafeFile", "%1 was not written: that name is taken already.").arg(path);
}

// Gives the finished temporary file its final name where nothing has that
// name: atomically where the file system can, else by a hard link (which never
// replaces either) and the temporary name's removal.
int linkNew(int dir, const char *temporary, const char *name)
{
    if (::renameat2(dir, temporary, dir, name, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::linkat(dir, temporary, dir, name, 0) != 0)
        return errno;
    ::unlinkat(dir, temporary, 0);
    return 0;
}

// For writeFor(): who the new file is given to, and what became of it.
struct Giving {
    std::optional<Owner> owner;
    int *notGiven = nullptr;
    Failure *failure = nullptr;
};

// The common body of write(), replaceKeepingOwner(), create() and
// writeFor(). The folder is opened once and every later step names the file
// relative to it, so the folder the checks looked at is the folder the file
// is renamed into.
bool replace(const QString &path, const QByteArray &content, mode_t mode, Way way, QString *error,
             bool *taken = nullptr, const Giving &giving = Giving())
{
    const bool keepOwner = way == Way::ReplaceKeepingOwner;
    if (taken)
        *taken = false;
    if (giving.notGiven)
        *giving.notGiven = 0;
    // The system's error `code` as a failure.
    const auto failed = [&](int code) {
        setError(error, cannotWrite(path, code));
        if (giving.failure)
            *giving.failure = {Refusal::None, code};
        return false;
    };
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty())
        return failed(EISDIR);

    const FileHandle dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return failed(errno);

    Ownership ownership;
    struct stat old = {};
    if (::fstatat(dir.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (way == Way::CreateOnly) {
            if (taken)
                *taken = true;
            setError(error, nameTaken(path));
            return false;
        }
        if (S_ISLNK(old.st_mode)) {
            setError(error,
                     QCoreApplication::translate("SafeFile", "%1 was not written: it is a symbolic link.").arg(path));
            if (giving.failure)
                *giving.failure = {Refusal::SymbolicLink, 0};
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            setError(
                error,
                QCoreApplication::translate("SafeFile", "%1 was not written: it is not a regular file.").arg(path));
            if (giving.failure)
                *giving.failure = {Refusal::NotRegularFile, 0};
            return false;
        }
        if (keepOwner) {
            mode = old.st_mode & 07777;
            ownership.change = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
            ownership.owner = old.st_uid;
            ownership.group = old.st_gid;
        }
    } else if (errno != ENOENT) {
        return failed(errno);
    }

    // Until the file has its final owner it holds owner-only bits: the
    // group and the others get their bits only together with the final owner.
    const mode_t createMode = ownership.change ? (mode & S_IRWXU) | S_IRUSR | S_IWUSR : (mode & 0777);

    QByteArray temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        file.reset(::openat(dir.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, createMode));
        if (file.get() < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (file.get() < 0)
        return failed(EEXIST);

    // From here on every failure removes the temporary file again.
    const auto fail = [&](int code) {
        file.close();
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return failed(code);
    };

    // The umask may have taken bits away; the owner change below clears
    // set-id bits; the exact mode is set last.
    if (ownership.change && ::fchown(file.get(), ownership.owner, ownership.group) != 0)
        return fail(errno);
    // Given away while it is still empty and nameless; a file that cannot be
    // given stays this process's own.
    if (giving.owner && ::fchown(file.get(), giving.owner->user, giving.owner->group) != 0 && giving.notGiven)
        *giving.notGiven = errno;
    if (::fchmod(file.get(), mode) != 0)
        return fail(errno);
    if (!writeAll(file.get(), content))
        return fail(errno);
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (!file.close()) {
        const int code = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return failed(code);
    }

    if (way == Way::CreateOnly) {
        // Whatever took the name in the meantime stays as it is.
        const int code = linkNew(dir.get(), temporary.constData(), name.constData());
        if (code != 0) {
            ::unlinkat(dir.get(), temporary.constData(), 0);
            if (code == EEXIST) {
                if (taken)
                    *taken = true;
                setError(error, nameTaken(path));
            } else {
                setError(error, cannotWrite(path, code));
            }
            return false;
        }
        ::fsync(dir.get());
        return true;
    }

    // A link or a folder may have appeared in the meantime: rename replaces
    // a link itself (never its target) and refuses to replace a folder.
    if (::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0) {
        const int code = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return failed(code);
    }
    // Makes the new name itself last through a power cut.
    ::fsync(dir.get());
    return true;
}

Refusal examine(const QString &path, bool folder, int *error)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Refusal::None;
        if (error)
            *error = errno;
        return Refusal::Unexaminable;
    }
    if (S_ISLNK(info.st_mode))
        return Refusal::SymbolicLink;
    if (folder && !S_ISDIR(info.st_mode))
        return Refusal::NotFolder;
    if (!folder && !S_ISREG(info.st_mode))
        return Refusal::NotRegularFile;
    if (info.st_uid != ::geteuid())
        return Refusal::OtherOwner;
    return Refusal::None;
}

} // namespace

Refusal examineFile(const QString &path, int *error)
{
    return examine(path, false, error);
}

Refusal examineFolder(const QString &path, int *error)
{
    return examine(path, true, error);
}

QString refusalText(Refusal refusal, const QString &path, int error)
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::SymbolicLink:
        return QCoreApplication::translate("SafeFile", "%1 is a symbolic link.").arg(path);
    case Refusal::NotRegularFile:
        return QCoreApplication::translate("SafeFile", "%1 is not a regular file.").arg(path);
    case Refusal::NotFolder:
        return QCoreApplication::translate("SafeFile", "%1 is not a folder.").arg(path);
    case Refusal::OtherOwner:
        return QCoreApplication::translate("SafeFile", "%1 belongs to another user.").arg(path);
    case Refusal::Unexaminable:
        return QCoreApplication::translate("SafeFile", "%1 could not be examined: %2.").arg(path, causeText(error));
    }
    return QString();
}

QString checkFile(const QString &path)
{
    int error = 0;
    const Refusal refusal = examineFile(path, &error);
    return refusalText(refusal, path, error);
}

QString checkFolder(const QString &path)
{
    int error = 0;
    const Refusal refusal = examineFolder(path, &error);
    return refusalText(refusal, path, error);
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, size_t(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = EIO;
            return false;
        }
        data += done;
        left -= done;
    }
    return true;
}

bool write(const QString &path, const QByteArray &content, QFileDevice::Permissions mode, QString *error)
{
    return replace(path, content, unixMode(mode), Way::Replace, error);
}

bool create(const QString &path, const QByteArray &content, QFileDevice::Permissions mode, QString *error, bool *taken)
{
    return replace(path, content, unixMode(mode), Way::CreateOnly, error, taken);
}

bool replaceKeepingOwner(const QString &path, const QByteArray &content, QFileDevice::Permissions modeIfNew,
                         QString *error)
{
    return replace(path, content, unixMode(modeIfNew), Way::ReplaceKeepingOwner, error);
}

bool writeFor(const QString &path, const QByteArray &content, QFileDevice::Permissions mode,
              const std::optional<Owner> &owner, int *notGiven, Failure *failure)
{
    return replace(path, content, unixMode(mode), Way::Replace, nullptr, nullptr, {owner, notGiven, failure});
}

bool narrowMode(const QString &path, bool folder, unsigned keep, int *error)
{
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (folder ? O_DIRECTORY : 0);
    const FileHandle file(::open(QFile::encodeName(path).constData(), flags));
    if (!file.isOpen()) {
        *error = errno;
        return errno == ENOENT;
    }
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0) {
        *error = errno;
        return false;
    }
    if ((folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) || info.st_uid != ::geteuid()) {
        // Swapped since it was examined: leave it alone.
        *error = EPERM;
        return false;
    }
    if ((info.st_mode & 07777 & ~keep) != 0 && ::fchmod(file.get(), info.st_mode & keep) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool createOwnerOnly(const QString &path)
{
    const FileHandle file(::open(QFile::encodeName(path).constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR));
    if (!file.isOpen())
        return false;
    ::fchmod(file.get(), S_IRUSR | S_IWUSR); // exact, whatever the umask
    return true;
}

bool makeFolder(const QString &path, int *error)
{
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0 || errno == EEXIST)
        return true;
    *error = errno;
    return false;
}

qint64 sizeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_size) : -1;
}

bool appendOwn(const QString &path, const QByteArray &content, Refusal *refusal, int *error)
{
    *refusal = Refusal::None;
    *error = 0;
    // O_NOFOLLOW and O_NONBLOCK in case the file was swapped for a link or a
    // FIFO since it was looked at: the open then fails or returns at once,
    // and the check after it refuses what is no regular file of ours.
    FileHandle file(::open(QFile::encodeName(path).constData(),
                           O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                           S_IRUSR | S_IWUSR));
    if (!file.isOpen()) {
        if (errno == ELOOP)
            *refusal = Refusal::SymbolicLink;
        else
            *error = errno;
        return false;
    }
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        *refusal = S_ISREG(info.st_mode) ? Refusal::OtherOwner : Refusal::NotRegularFile;
        return false;
    }
    bool written = writeAll(file.get(), content);
    if (!written)
        *error = errno;
    // Some file systems report a full disk only when the file is closed.
    if (!file.close() && written) {
        written = false;
        *error = errno;
    }
    return written;
}

} // namespace SafeFile
