/*
 * Keeps the list of changes to be put back as lines of text in one file, and repeats those that
 * outlive a boot in a second file grouped by boot. The text layer turns a Change into a line and
 * back; the file layer checks folder and file before it trusts a byte, then loads whole files and
 * replaces or removes them whole. add, remove and takeOverEarlierBoots take the FolderLock first,
 * then read, edit the lists in memory and write back before the lock goes out of scope; clear
 * removes both files under the same lock. Lines travel as raw bytes, so one that does not parse
 * survives a rewrite.
 */
#include "host/UndoRecord.h"

#include "host/FileHandle.h"
#include "host/SafeFile.h"
#include "host/StateFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace UndoRecord {

namespace {

// The emptiness test has to come first, because at(0) needs a character. "a1-b" passes, while
// "1a", "-a" and "Ab" do not. Since no blank, "%" or line feed gets through, formatLine can write
// the action without escaping it.
bool isActionWord(const QString &action)
{
    if (action.isEmpty() || action.at(0) < QLatin1Char('a') || action.at(0) > QLatin1Char('z'))
        return false;
    for (const QChar c : action) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
}

// Works on the UTF-8 bytes, not on characters: "a b%" becomes "a%20b%25", and a "ü" becomes
// "%C3%BC". unescape is the exact reverse, so the two must be changed together.
QByteArray escape(const QString &argument)
{
    // An empty word could not be told from a stray blank when the line is split. A real percent
    // sign is written as "%25", so the lone "%" stays unambiguous.
    if (argument.isEmpty())
        return QByteArrayLiteral("%");
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : argument.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        // Taken as unsigned above, so bytes from 0x80 up compare as large numbers and are escaped
        // instead of turning negative.
        if (byte > 0x20 && byte < 0x7f && byte != '%') {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0f]);
        }
    }
    return out;
}

// Lower-case digits give -1 on purpose of the format: escape writes upper case, so "%2f" is
// refused where "%2F" is read.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The argument a word holds; none for a bad escape, a byte that should have
// been escaped, or bytes that are not UTF-8 text.
std::optional<QString> unescape(const QByteArray &word)
{
    // Must be tested before the loop, which would refuse a "%" with no digits behind it.
    if (word == "%")
        return QString();
    QByteArray bytes;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto byte = static_cast<unsigned char>(word.at(i));
        if (byte == '%') {
            // Both digits must lie inside the word. In "a%4" the sign is at 1 and 1 + 2 equals the
            // size 3, so it is refused; in "a%41" the size is 4 and it is read.
            if (i + 2 >= word.size())
                return std::nullopt;
            const int high = hexValue(word.at(i + 1));
            const int low = hexValue(word.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            // For "%2F" high is 2 and low is 15, which gives 2 * 16 + 15 = 47, the slash.
            bytes.append(char(high * 16 + low));
            i += 2;
        } else if (byte > 0x20 && byte < 0x7f) {
            bytes.append(char(byte));
        } else {
            return std::nullopt;
        }
    }
    // The bytes are decoded only once they are complete, as one character may be spread over
    // several escapes. Stateless makes a sequence cut off at the end count as an error instead of
    // being held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Lets callers pass null when they do not want the sentence, as add does while taking a line back.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Checks the record's folder, and creates it owner-only when missing and
// `create` is set. Refused when it is a link, not a folder, someone else's or
// open to others for writing. `exists` tells whether it is there.
bool checkFolder(const QString &path, bool create, bool *exists, QString *error)
{
    // `path` is the file's path; what is checked is the folder that holds it.
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is no failure here, since whatever stands there is examined below just like a folder
    // that was already present. Only the last folder is made, so its parent has to exist.
    if (create && ::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        setError(error, QCoreApplication::translate("UndoRecord", "%1 could not be created: %2.")
                            .arg(folder, qt_error_string(errno)));
        return false;
    }
    // lstat looks at the link itself. With stat, a link to a proper folder would pass as that
    // folder.
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0) {
        *exists = false;
        // Without `create` a missing folder is a good answer, with `exists` false. Any other
        // failure, such as a parent that may not be searched, is reported, so that it is not
        // mistaken for an empty record.
        if (errno == ENOENT && !create)
            return true;
        setError(error, SafeFile::refusalText(SafeFile::Refusal::Unexaminable, folder, errno));
        return false;
    }
    *exists = true;
    // The order matters for the message: a link is named as a link before the test for a folder,
    // which it would fail too.
    SafeFile::Refusal refusal = SafeFile::Refusal::None;
    if (S_ISLNK(info.st_mode))
        refusal = SafeFile::Refusal::SymbolicLink;
    else if (!S_ISDIR(info.st_mode))
        refusal = SafeFile::Refusal::NotFolder;
    else if (info.st_uid != ::geteuid())
        refusal = SafeFile::Refusal::OtherOwner;
    if (refusal != SafeFile::Refusal::None) {
        setError(error, SafeFile::refusalText(refusal, folder));
        return false;
    }
    // Only the write bits count: whoever may write to a folder can replace the files in it,
    // whatever their own bits are. Mode 0755 passes, 0775 is refused.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        setError(error,
                 QCoreApplication::translate("UndoRecord", "%1 may be read or written by other users.").arg(folder));
        return false;
    }
    return true;
}

// Opens the record for reading without following a link and without waiting
// on a FIFO, and refuses what the program cannot have written. `fd` stays -1
// (and the result true) for a missing record.
bool openChecked(const QString &path, FileHandle *file, QString *error)
{
    bool folderExists = false;
    if (!checkFolder(path, false, &folderExists, error))
        return false;
    if (!folderExists)
        return true;
    const QByteArray native = QFile::encodeName(path);
    file->reset(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file->isOpen()) {
        // Copied at once, because the calls that build the sentence may change errno.
        const int code = errno;
        if (code == ENOENT)
            return true;
        if (code == ELOOP) {
            setError(error, SafeFile::refusalText(SafeFile::Refusal::SymbolicLink, path));
            return false;
        }
        setError(
            error,
            QCoreApplication::translate("UndoRecord", "%1 could not be read: %2.").arg(path, qt_error_string(code)));
        return false;
    }
    // Asked of the open descriptor, not of the path, so that the answers below are about the very
    // file that will be read, even if the name is given to another one meanwhile.
    struct stat info = {};
    if (::fstat(file->get(), &info) != 0) {
        setError(
            error,
            QCoreApplication::translate("UndoRecord", "%1 could not be read: %2.").arg(path, qt_error_string(errno)));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, SafeFile::refusalText(SafeFile::Refusal::NotRegularFile, path));
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        setError(error, SafeFile::refusalText(SafeFile::Refusal::OtherOwner, path));
        return false;
    }
    // Stricter than for the folder: a single bit for group or others is enough, so 0600 passes and
    // 0640 does not.
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        setError(error,
                 QCoreApplication::translate("UndoRecord", "%1 may be read or written by other users.").arg(path));
        return false;
    }
    // A file of exactly the bound is still accepted. readContent checks again, since the size can
    // change after this.
    if (info.st_size > Daemons::Undo::maxFileBytes) {
        setError(error, QCoreApplication::translate("UndoRecord", "%1 is larger than %2 bytes.")
                            .arg(path)
                            .arg(Daemons::Undo::maxFileBytes));
        return false;
    }
    return true;
}

// The record's content; empty for a missing record.
bool readContent(const QString &path, QByteArray *content, QString *error)
{
    content->clear();
    FileHandle file;
    if (!openChecked(path, &file, error))
        return false;
    // A true result with no open file means that the record or its folder is missing; content
    // stays empty and that is a success.
    if (!file.isOpen())
        return true;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got > 0) {
            content->append(buffer, got);
            // Grown past the bound since it was looked at.
            if (content->size() > Daemons::Undo::maxFileBytes) {
                content->clear();
                setError(error, QCoreApplication::translate("UndoRecord", "%1 is larger than %2 bytes.")
                                    .arg(path)
                                    .arg(Daemons::Undo::maxFileBytes));
                return false;
            }
        } else if (got == 0) {
            // Only end of file counts as success. An interrupted read falls through both branches
            // and is simply tried again, and every failure leaves content empty, so no caller can
            // take half a record for a whole one.
            return true;
        } else if (errno != EINTR) {
            content->clear();
            setError(error, QCoreApplication::translate("UndoRecord", "%1 could not be read: %2.")
                                .arg(path, qt_error_string(errno)));
            return false;
        }
    }
}

// Writes the lines back, or removes the file when none is left.
bool store(const QString &path, const QList<QByteArray> &lines, QString *error)
{
    if (lines.isEmpty()) {
        // ENOENT is accepted because the wanted state, no file, is already there.
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            setError(error, QCoreApplication::translate("UndoRecord", "%1 could not be removed: %2.")
                                .arg(path, qt_error_string(errno)));
            return false;
        }
        return true;
    }
    QByteArray content;
    for (const QByteArray &line : lines)
        content += line + '\n';
    bool exists = false;
    // The folder is checked, and made if need be, before the write; when it is refused, nothing is
    // written.
    return checkFolder(path, true, &exists, error) && SafeFile::write(path, content, SafeFile::ownerOnly, error);
}

// The record's lines as they stand, empty ones left out.
bool loadLines(const QString &path, QList<QByteArray> *lines, QString *error)
{
    QByteArray content;
    if (!readContent(path, &content, error))
        return false;
    lines->clear();
    // Lines are not parsed here, so that store can write back unchanged what parseLine cannot
    // read. The line feed at the end of the content yields one empty piece, which is dropped.
    for (const QByteArray &line : content.split('\n')) {
        if (!line.isEmpty())
            lines->append(line);
    }
    return true;
}

// Compares parsed changes, not bytes. A line that cannot be parsed gives no change and so never
// matches.
bool holds(const QList<QByteArray> &lines, const Change &change)
{
    for (const QByteArray &line : lines) {
        if (parseLine(line) == change)
            return true;
    }
    return false;
}

// One line of the file under /var/lib with the boot it was written in (empty
// when that is not known).
struct BootLine {
    // Empty also for a line that stands above the first boot line.
    QString boot;
    // The raw line without its line feed, kept even when it cannot be parsed.
    QByteArray line;
};

// The file under /var/lib: every line but the boot lines, each with the boot
// line above it.
bool loadPersistent(QList<BootLine> *entries, QString *error)
{
    QList<QByteArray> lines;
    if (!loadLines(Daemons::Undo::persistentFile, &lines, error))
        return false;
    // Cleared only after loadLines succeeded, so a refused file leaves the caller's list alone.
    entries->clear();
    QString boot;
    for (const QByteArray &line : std::as_const(lines)) {
        const std::optional<Change> change = parseLine(line);
        // A boot line sets the boot for the lines below it until the next one. It is not kept as
        // an entry, because storePersistent writes it anew. "boot %" holds an empty argument and
        // switches back to an unknown boot.
        if (change && change->action == Daemons::Undo::boot && change->arguments.size() == 1)
            boot = change->arguments.first();
        else
            entries->append({boot, line});
    }
    return true;
}

// Writes the entries back, a boot line wherever the boot changes; removes the
// file when none is left.
bool storePersistent(const QList<BootLine> &entries, QString *error)
{
    QList<QByteArray> lines;
    // Lines of an unknown boot need no boot line above them at the top.
    QString boot;
    for (const BootLine &entry : entries) {
        // Entries of boots A, A and unknown come out as "boot A", two lines, "boot %" and the last
        // line. Without that "boot %" the last one would be read back as belonging to A. A boot
        // whose entries are gone gets no line any more.
        if (boot != entry.boot) {
            boot = entry.boot;
            lines.append(formatLine(Change{Daemons::Undo::boot, {entry.boot}}));
        }
        lines.append(entry.line);
    }
    return store(Daemons::Undo::persistentFile, lines, error);
}

// Whether `path`'s folder or `path` itself is there, as far as it can be told
// without creating anything; a folder that is refused is reported.
bool mayExist(const QString &path, bool *exists, QString *error)
{
    bool folderExists = false;
    if (!checkFolder(path, false, &folderExists, error))
        return false;
    struct stat info = {};
    *exists = folderExists && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    // lstat does not follow links, so a dangling link counts as there and is refused later, when
    // it is opened, instead of passing for a missing file. A true result only means that the
    // question could be answered.
    return true;
}

} // namespace

FolderLock::FolderLock(const QString &path)
    : m_path(path)
{
}

FolderLock::~FolderLock() = default;

// Creates the lock file if needed, checks it and then tries for the lock until the deadline.
// m_file is set at the very end, so an open m_file means a held lock and a failed call leaves the
// object as it was.
bool FolderLock::take(int waitMs, QString *error, bool *busy)
{
    if (busy)
        *busy = false;
    // Opening the file again would give a second open file description, and flock would make it
    // wait for the first one, which this object holds itself.
    if (m_file.isOpen())
        return true;
    // O_CLOEXEC below also matters for the lock: flock belongs to the open file, so a started
    // program that inherited the descriptor would go on holding it.
    const QString &path = m_path;
    bool exists = false;
    if (!checkFolder(path, true, &exists, error))
        return false;
    // O_NONBLOCK: a FIFO in its place does not hold the open.
    FileHandle file(::open(QFile::encodeName(path).constData(),
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR));
    if (!file.isOpen()) {
        const int code = errno;
        setError(error, code == ELOOP ? SafeFile::refusalText(SafeFile::Refusal::SymbolicLink, path)
                                      : QCoreApplication::translate("UndoRecord", "%1 could not be created: %2.")
                                            .arg(path, qt_error_string(code)));
        return false;
    }
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setError(error, SafeFile::refusalText(SafeFile::Refusal::NotRegularFile, path));
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        setError(error, SafeFile::refusalText(SafeFile::Refusal::OtherOwner, path));
        return false;
    }
    // Without blocking, so that the wait has an end: a holder of the
    // record's lock keeps it for milliseconds, so short pauses lose little.
    const QDeadlineTimer deadline(qMax(waitMs, 0));
    long pauseNs = 200 * 1000;
    // The lock is tried before the deadline is looked at, so even a wait of 0 gets one attempt.
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code != EWOULDBLOCK && code != EINTR) {
            setError(error, QCoreApplication::translate("UndoRecord", "%1 could not be locked: %2.")
                                .arg(path, qt_error_string(code)));
            return false;
        }
        // Only this exit sets `busy`; refused files and other flock errors leave it false, so a
        // caller can tell another holder from a fault.
        if (deadline.hasExpired()) {
            if (busy)
                *busy = true;
            setError(error, QCoreApplication::translate("UndoRecord", "%1 is held by another process that does not "
                                                                      "let go of it.")
                                .arg(path));
            return false;
        }
        const timespec pause{0, pauseNs};
        ::nanosleep(&pause, nullptr);
        // The pauses run 0.2, 0.4, 0.8, 1.6, 3.2 and 6.4 ms and then stay at 10 ms, so a short
        // hold is noticed quickly and a long one costs little work.
        pauseNs = qMin(pauseNs * 2, 10L * 1000 * 1000);
    }
    m_file = std::move(file);
    return true;
}

// An empty result is the sign for an action that cannot be written; callers have to test for it,
// as a real line is never empty.
QByteArray formatLine(const Change &change)
{
    if (!isActionWord(change.action))
        return QByteArray();
    QByteArray line = change.action.toLatin1();
    for (const QString &argument : change.arguments)
        line += ' ' + escape(argument);
    return line;
}

// Splitting yields at least one word even for an empty line, so first() is allowed, and
// isActionWord then refuses the empty word.
std::optional<Change> parseLine(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    const QString action = QString::fromLatin1(words.first());
    if (!isActionWord(action))
        return std::nullopt;
    Change change{action, {}};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const std::optional<QString> argument = unescape(words.at(i));
        // unescape turns an empty word into an empty argument, so the second test is what refuses
        // doubled or trailing blanks: "a  b" splits into "a", "" and "b".
        if (!argument || words.at(i).isEmpty())
            return std::nullopt;
        change.arguments.append(*argument);
    }
    return change;
}

Parsed parse(const QByteArray &content)
{
    Parsed parsed;
    for (const QByteArray &line : content.split('\n')) {
        if (line.isEmpty())
            continue;
        if (const std::optional<Change> change = parseLine(line))
            parsed.changes.append(*change);
        else
            parsed.unreadable.append(line);
    }
    return parsed;
}

// Changes whose action cannot be written are left out silently, so the content can hold fewer
// lines than there were changes.
QByteArray format(const QList<Change> &changes)
{
    QByteArray content;
    for (const Change &change : changes) {
        const QByteArray line = formatLine(change);
        if (!line.isEmpty())
            content += line + '\n';
    }
    return content;
}

// Decides in add and remove whether the second file is touched at all, so both have to go by the
// same answer.
bool outlivesBoot(const Change &change)
{
    return change.action == Daemons::Undo::unmaskedUnit;
}

// Empty stands for "not known" and must not be compared as if it were an id; takeOverEarlierBoots
// falls back to the record under /run in that case.
QString currentBoot()
{
    QByteArray content;
    if (!StateFile::read(Daemons::Undo::bootIdFile, StateFile::smallFileBytes, &content))
        return QString();
    const QByteArray id = content.trimmed();
    // A UUID: hexadecimal digits and hyphens, nothing the record's lines
    // would have to escape.
    if (id.isEmpty() || id.size() > 64)
        return QString();
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-'))
            return QString();
    }
    return QString::fromLatin1(id);
}

// Passes on only the lines that parse; the unreadable ones are dropped from the result, not from
// the file. On failure `changes` is empty, so the return value is what tells a refused record from
// an empty one.
bool load(QList<Change> *changes, QString *error)
{
    changes->clear();
    QByteArray content;
    if (!readContent(Daemons::Undo::file, &content, error))
        return false;
    *changes = parse(content).changes;
    return true;
}

bool add(const Change &change, QString *error)
{
    const QString &path = Daemons::Undo::file;
    const QByteArray line = formatLine(change);
    if (line.isEmpty()) {
        setError(
            error,
            QCoreApplication::translate("UndoRecord", "%1 was not changed: the change cannot be written.").arg(path));
        return false;
    }
    // Held until the function returns. Reading before the lock was taken would let another
    // writer's line be lost when the list is written back.
    FolderLock lock(Daemons::Undo::lockFile);
    if (!lock.take(Daemons::Undo::lockWaitMs, error))
        return false;
    QList<QByteArray> lines;
    if (!loadLines(path, &lines, error))
        return false;

    // The file under /var/lib first: when the record under /run cannot be
    // written, its line is taken back out again.
    QList<BootLine> persistent;
    bool persistentAdded = false;
    if (outlivesBoot(change)) {
        if (!loadPersistent(&persistent, error))
            return false;
        const QString boot = currentBoot();
        // The boot has to match as well. The same unit noted under an earlier boot does not count,
        // so it gets a second line under this one, which takeOverEarlierBoots looks for before it
        // puts the older one back.
        const bool there = std::any_of(persistent.cbegin(), persistent.cend(), [&](const BootLine &entry) {
            return entry.boot == boot && parseLine(entry.line) == change;
        });
        if (!there) {
            persistent.append({boot, line});
            if (!storePersistent(persistent, error))
                return false;
            persistentAdded = true;
        }
    }
    // Tested only after the second file was seen to, so a change that the record already lists
    // still gets a missing line there.
    if (holds(lines, change))
        return true;
    lines.append(line);
    if (store(path, lines, error))
        return true;
    if (persistentAdded) {
        // The new entry was appended last and the lock is still held, so removing the last entry
        // restores the list that was loaded.
        persistent.removeLast();
        storePersistent(persistent, nullptr);
    }
    return false;
}

bool remove(const Change &change, QString *error)
{
    const QString &path = Daemons::Undo::file;
    const bool both = outlivesBoot(change);
    bool runExists = false;
    bool persistentExists = false;
    // Looked at before the lock is taken, because taking it creates the folder and the lock file,
    // and removing from a missing record should leave no trace. persistentExists stays false for a
    // change that does not outlive a boot.
    if (!mayExist(path, &runExists, error)
        || (both && !mayExist(Daemons::Undo::persistentFile, &persistentExists, error)))
        return false;
    if (!runExists && !persistentExists)
        return true;

    FolderLock lock(Daemons::Undo::lockFile);
    if (!lock.take(Daemons::Undo::lockWaitMs, error))
        return false;
    // Both read before either is written: a file that is refused leaves the
    // other one as it was too.
    QList<QByteArray> lines;
    QList<BootLine> persistent;
    if (!loadLines(path, &lines, error) || (both && !loadPersistent(&persistent, error)))
        return false;
    const qsizetype before = lines.size();
    // Unreadable lines never equal a change and stay. Comparing the size afterwards saves a
    // rewrite when nothing matched.
    lines.removeIf([&change](const QByteArray &line) { return parseLine(line) == change; });
    if (lines.size() != before && !store(path, lines, error))
        return false;
    const qsizetype persistentBefore = persistent.size();
    // The list is empty when the second file does not concern this change, so nothing is written
    // then. The boot is ignored: lines of every boot go.
    persistent.removeIf([&change](const BootLine &entry) { return parseLine(entry.line) == change; });
    if (persistent.size() != persistentBefore && !storePersistent(persistent, error))
        return false;
    return true;
}

bool clear(QString *error)
{
    bool runExists = false;
    bool persistentExists = false;
    if (!mayExist(Daemons::Undo::file, &runExists, error)
        || !mayExist(Daemons::Undo::persistentFile, &persistentExists, error))
        return false;
    if (!runExists && !persistentExists)
        return true;

    FolderLock lock(Daemons::Undo::lockFile);
    if (!lock.take(Daemons::Undo::lockWaitMs, error))
        return false;
    // The handles are not read from. Both files are opened first to put them through the checks,
    // so that a refused second file keeps the first from being removed.
    FileHandle run;
    FileHandle persistent;
    if (!openChecked(Daemons::Undo::file, &run, error)
        || !openChecked(Daemons::Undo::persistentFile, &persistent, error))
        return false;
    // An empty list makes store remove the file. The steps stop at the first failure, so the
    // second file stays when the first cannot be removed.
    return (!run.isOpen() || store(Daemons::Undo::file, {}, error))
        && (!persistent.isOpen() || store(Daemons::Undo::persistentFile, {}, error));
}

bool prepareFolder(QString *error)
{
    bool exists = false;
    // checkFolder works on the parent of the path it gets, so the record's own path is passed
    // although the file itself is not touched.
    return checkFolder(Daemons::Undo::file, true, &exists, error);
}

bool takeOverEarlierBoots(const std::function<bool(const Change &)> &putBack, QString *error)
{
    bool persistentExists = false;
    if (!mayExist(Daemons::Undo::persistentFile, &persistentExists, error))
        return false;
    if (!persistentExists)
        return true;

    FolderLock lock(Daemons::Undo::lockFile);
    if (!lock.take(Daemons::Undo::lockWaitMs, error))
        return false;
    QList<QByteArray> lines;
    QList<BootLine> persistent;
    if (!loadLines(Daemons::Undo::file, &lines, error) || !loadPersistent(&persistent, error))
        return false;
    const QString boot = currentBoot();
    // An unknown boot must match nothing here, or lines without an id would pass for this boot's
    // own when the kernel's id cannot be read.
    const auto fromThisBoot = [&](const BootLine &entry) { return !boot.isEmpty() && entry.boot == boot; };
    // When both ids are known they alone decide: with boot B running, a line under A is from an
    // earlier boot even if the record lists the change. If either is empty, only a change missing
    // from the record counts as earlier.
    const auto fromEarlierBoot = [&](const BootLine &entry, const Change &change) {
        if (!boot.isEmpty() && !entry.boot.isEmpty())
            return entry.boot != boot;
        return !holds(lines, change);
    };

    bool persistentChanged = false;
    bool linesChanged = false;
    // There is no step in the loop header, because removeAt moves the next entry into place i;
    // only the branches that keep an entry advance. Unreadable lines are among those kept.
    for (qsizetype i = 0; i < persistent.size();) {
        const std::optional<Change> change = parseLine(persistent.at(i).line);
        if (!change || !fromEarlierBoot(persistent.at(i), *change)) {
            ++i;
            continue;
        }
        const bool heldNow = std::any_of(persistent.cbegin(), persistent.cend(), [&](const BootLine &entry) {
            return fromThisBoot(entry) && parseLine(entry.line) == change;
        });
        // putBack is not called for a change this boot holds too, since that one is still in use.
        // The same change under two earlier boots leads to two calls, so putBack has to cope with
        // a change that is already undone.
        if (!heldNow && !putBack(*change)) {
            ++i;
            continue;
        }
        // From here on only the list in memory is changed; the files are written once after the
        // loop, so a failure there leaves the entries to be tried again.
        persistent.removeAt(i);
        persistentChanged = true;
        if (!heldNow) {
            // A record under /run that outlived the boot (a /run that is no
            // tmpfs) lists it too.
            const qsizetype before = lines.size();
            lines.removeIf([&change](const QByteArray &line) { return parseLine(line) == change; });
            linesChanged = linesChanged || lines.size() != before;
        }
    }
    if (persistentChanged && !storePersistent(persistent, error))
        return false;
    // Reached only when the second file was written or needed no change. The record is rewritten
    // only if it listed a change that was put back.
    if (linesChanged && !store(Daemons::Undo::file, lines, error))
        return false;
    return true;
}

} // namespace UndoRecord
