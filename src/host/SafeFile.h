#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

#include <sys/types.h>

// Writing the files the program owns (settings, logs, masks, the generated
// daemon configuration) and the host files it rewrites. A file is never
// written through a symbolic link, never replaced by a half-written one, and
// never readable by more people than it should be, not even for an instant.
namespace SafeFile {

// Owner-only read and write: for anything that holds the passphrase.
inline constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Owner writes, everyone reads: for configuration without secrets.
inline constexpr QFileDevice::Permissions publicRead =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Why `path` may not be written or read as one of the program's own files:
// empty when it is missing or a regular file (or, for checkFolder, a real
// folder) owned by this process's effective user; otherwise a sentence that
// names the path and the reason ("is a symbolic link", "is not a regular
// file", "belongs to another user"). Links are not followed.
QString checkFile(const QString &path);
QString checkFolder(const QString &path);

// The same findings as values, for callers that word them later (in the
// language the user has chosen by then).
enum class Refusal {
    None, // missing, or a file or folder of ours
    SymbolicLink,
    NotRegularFile,
    NotFolder,
    OtherOwner,
    Unexaminable, // lstat() failed for another reason than a missing path
};
// `error` receives errno for Refusal::Unexaminable.
Refusal examineFile(const QString &path, int *error = nullptr);
Refusal examineFolder(const QString &path, int *error = nullptr);
// The sentence checkFile() and checkFolder() give for a finding; empty for
// Refusal::None.
QString refusalText(Refusal refusal, const QString &path, int error = 0);

// Writes all of `content` to the open descriptor `fd`, going on after short
// writes and interrupted calls. False on an error, with errno set (EIO when
// the system wrote nothing).
bool writeAll(int fd, const QByteArray &content);

// Replaces the file at `path` with `content` atomically: a temporary file is
// created beside it with `mode` from the start, written, flushed to disk and
// renamed over `path`. A crash or a full disk leaves the old file as it was.
// Refuses (and changes nothing) when `path` is a symbolic link or not a
// regular file. On failure returns false and, when given, sets `error` to a
// sentence naming the path and the cause.
bool write(const QString &path, const QByteArray &content, QFileDevice::Permissions mode, QString *error = nullptr);

// Creates `path` with `content` and `mode` as write() does, but only where
// nothing is yet: a file, folder or link (even a dangling one) of that name is
// left as it is, and the call fails with `taken` set. The name appears at once
// with all of its content, or not at all. Used for copies that must never be
// overwritten.
bool create(const QString &path, const QByteArray &content, QFileDevice::Permissions mode, QString *error = nullptr,
            bool *taken = nullptr);

// The same for a host file that may belong to someone else (a service's
// configuration or script): the new file keeps the old file's owner, group and
// mode; `modeIfNew` is used only when the file did not exist.
bool replaceKeepingOwner(const QString &path, const QByteArray &content, QFileDevice::Permissions modeIfNew,
                         QString *error = nullptr);

// The user and group a file written for someone else is given to.
struct Owner {
    uid_t user = 0;
    gid_t group = 0;
};

// Why writeFor() wrote nothing, as values for a sentence of the caller's: a
// finding about what is at the path (Refusal::SymbolicLink or
// Refusal::NotRegularFile), or else the system's error number.
struct Failure {
    Refusal refusal = Refusal::None;
    int code = 0;
};

// write() for a file made for another user, `owner` (none: this process's
// own, as write() makes it). The temporary file is given to the owner
// through its descriptor right after it is created, before anything is
// written to it and before it gets its name, so the name never shows a file
// of another owner or mode, and no link planted in the folder can turn the
// change of owner elsewhere. A file that cannot be given (the file system
// keeps no owners, or the process may not change them) is still written, as
// this process's own: `notGiven` then receives errno, 0 otherwise. On failure
// returns false with `failure` set, and nothing is left behind.
bool writeFor(const QString &path, const QByteArray &content, QFileDevice::Permissions mode,
              const std::optional<Owner> &owner, int *notGiven, Failure *failure);

// Takes group and other bits away from the folder or file at `path`, never
// through a link, keeping only `keep` (S_IRWXU, or S_IRUSR | S_IWUSR). A
// missing one is fine. False with `error` set (errno; EPERM when it is not a
// folder or file of ours) when it could not be done.
bool narrowMode(const QString &path, bool folder, unsigned keep, int *error);

// Creates the empty file `path` owner-only (exactly, whatever the umask),
// only where nothing is yet and never through a link. False when something
// was there or it could not be made.
bool createOwnerOnly(const QString &path);

// Creates the folder `path` owner-only; a folder already there is fine.
// False with `error` set (errno) otherwise.
bool makeFolder(const QString &path, int *error);

// The size of the file at `path` without following a link; -1 when there is
// nothing there.
qint64 sizeOf(const QString &path);

// Appends `content` to the file `path`, created owner-only when missing. A
// link, or anything but a regular file of this process's user, is refused
// (`refusal` set); a failed open, write or close sets `error` (errno). A FIFO
// in its place does not hold the call up.
bool appendOwn(const QString &path, const QByteArray &content, Refusal *refusal, int *error);

} // namespace SafeFile
