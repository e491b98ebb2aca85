#pragma once

#include "host/Daemons.h"
#include "host/FileHandle.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The undo record: what a run of the program changed on the host, one change
// a line, so that closing (or a later run, after a crash) can put it back.
//
// A line is the change's action, a lower-case word ("unmasked"), followed by
// its arguments, each after one blank:
//
//     unmasked hostapd.service
//
// An argument is written as its UTF-8 bytes with every byte outside the
// printable ASCII range, the blank and "%" written as "%" and two upper-case
// hexadecimal digits; an empty argument is a lone "%". So an interface name
// with blanks or a whole firewall rule stays one argument, and a line never
// holds a line feed.
//
// The record lives under /run, which is emptied at every boot. A change that
// outlives a boot (an unmasked unit: the mask lives under /etc) is written to
// a second file under /var/lib as well, in the same line format, below a line
//
//     boot 3c29605d-6028-48a1-b894-d57930142bea
//
// that names the boot it was made in (the kernel's boot id). The first start
// in a later boot puts such changes back. Within one boot the record under
// /run is the one that counts: after a crash it still lists the change, and
// deactivation or the close puts it back as always.
//
// Both files belong to root, hold owner-only bits and lie in root-only
// folders. They are never read or written through a link, never read when
// they are not regular files, have another owner, let anyone else read or
// write them, or are larger than the bound: such a file is refused, left as it
// is, and the caller gets a sentence to report. A missing file is an empty
// record. Lines that cannot be read are kept as they are when a file is
// rewritten.
//
// Every change to the files (add, remove, clear, the take-over after a
// reboot) is made under one lock, a flock on a file beside the record under
// /run, so that writers in other threads or processes never lose each other's
// lines; the kernel lets go of it when its holder ends, a crash included.
// Readers need no lock: a file is always replaced whole.
namespace UndoRecord {

struct Change {
    QString action;
    QStringList arguments;

    bool operator==(const Change &other) const { return action == other.action && arguments == other.arguments; }
    bool operator!=(const Change &other) const { return !(*this == other); }
};

// "The masked unit `unit` was unmasked."
inline Change unmasked(const QString &unit)
{
    return Change{Daemons::Undo::unmaskedUnit, {unit}};
}

// The text rules, free of any file access.

// One line, without its line feed. An action that is not a lower-case word
// (letters, digits after the first letter, "-") gives an empty line.
QByteArray formatLine(const Change &change);
// The change one line holds; none when the line breaks the rules above
// (stray blanks, a bad escape, a bad action, bytes that are not UTF-8 text).
std::optional<Change> parseLine(const QByteArray &line);

struct Parsed {
    QList<Change> changes;
    // Lines that are not empty and could not be read.
    QList<QByteArray> unreadable;
};
// Every line of a record's content (a last line may lack its line feed).
Parsed parse(const QByteArray &content);
// The changes as a record's content, each line ended by a line feed.
QByteArray format(const QList<Change> &changes);

// Whether `change` outlives a boot, so that it is written to the file under
// /var/lib as well: an unmasked unit.
bool outlivesBoot(const Change &change);

// The kernel's id of the running boot; empty when it cannot be read.
QString currentBoot();

// The record on disk. Every function returns false when a file was refused or
// could not be read or written, or the lock could not be taken, with `error`
// (when given) set to a translated sentence that names the file and the
// reason; the files are then left as they were.

// Reads the record under /run; a missing record gives no changes and true.
bool load(QList<Change> *changes, QString *error = nullptr);
// Adds `change` at the end unless the record holds it already; one that
// outlives a boot also goes to the file under /var/lib, below this boot's
// line. Both or neither. Creates the folders (owner-only) and files as needed.
bool add(const Change &change, QString *error = nullptr);
// Removes every line that holds `change`, from both files (of any boot);
// removing what is not there is no error and creates nothing.
bool remove(const Change &change, QString *error = nullptr);
// Empties the record: both files are removed (a link or other refused file in
// their place is not).
bool clear(QString *error = nullptr);

// Creates the record's folder under /run owner-only when it is missing, and
// refuses one that is a link, not a folder, someone else's or open to others
// for writing. For files of the program's own that belong beside the record.
bool prepareFolder(QString *error = nullptr);

// An exclusive lock (flock) on a file of the program's own in a root-only
// folder (the record's, or another one like it), held while the object lives.
// The kernel lets go of it when its holder ends, however it ends, so a
// crashed holder never keeps it. The folder and the file are created
// owner-only as needed, and refused like the record's when they are links,
// not what they should be, or someone else's.
class FolderLock final
{
public:
    explicit FolderLock(const QString &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock, waiting at most `waitMs` for another holder. On
    // failure `error` says why; `busy` is set when another holder kept it
    // for the whole wait (and not when the file was refused).
    bool take(int waitMs, QString *error, bool *busy = nullptr);
    bool held() const { return m_file.isOpen(); }

private:
    QString m_path;
    FileHandle m_file;
};

// The first start in a boot: for each change the file under /var/lib holds
// from an earlier boot, calls `putBack`, which puts it back on the host and
// returns whether that worked. A change put back leaves both files; one that
// was not stays, for the next start to try again. A change from an earlier
// boot that this boot's own lines hold as well is left to this boot's road
// and its older line dropped. When the boot ids cannot be told (the kernel's
// cannot be read, or a line was written without one), a change counts as
// from an earlier boot when the record under /run does not hold it.
// `putBack` runs while the lock is held and must not use the record itself.
bool takeOverEarlierBoots(const std::function<bool(const Change &)> &putBack, QString *error = nullptr);

} // namespace UndoRecord
