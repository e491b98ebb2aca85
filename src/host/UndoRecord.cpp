#include "host/UndoRecord.h"

#include "host/SafeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UndoRecord
{

namespace
{

bool isActionWord(const QString &action)
{
    if (action.isEmpty() || action.at(0) < QLatin1Char('a') || action.at(0) > QLatin1Char('z'))
        return false;
    for (const QChar c : action) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
}

QByteArray escape(const QString &argument)
{
    if (argument.isEmpty())
        return QByteArrayLiteral("%");
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : argument.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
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
    if (word == "%")
        return QString();
    QByteArray bytes;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto byte = static_cast<unsigned char>(word.at(i));
        if (byte == '%') {
            if (i + 2 >= word.size())
                return std::nullopt;
            const int high = hexValue(word.at(i + 1));
            const int low = hexValue(word.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.append(char(high * 16 + low));
            i += 2;
        } else if (byte > 0x20 && byte < 0x7f) {
            bytes.append(char(byte));
        } else {
            return std::nullopt;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Closes a descriptor when it leaves scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Checks the record's folder, and creates it owner-only when missing and
// `create` is set. Refused when it is a link, not a folder, someone else's or
// open to others for writing. `exists` tells whether it is there.
bool checkFolder(const QString &path, bool create, bool *exists, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray native = QFile::encodeName(folder);
    if (create && ::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        setError(error, QCoreApplication::translate("UndoRecord", "%1 could not be created: %2.")
                            .arg(folder, qt_error_string(errno)));
        return false;
    }
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0) {
        *exists = false;
        if (errno == ENOENT && !create)
            return true;
        setError(error, SafeFile::refusalText(SafeFile::Refusal::Unexaminable, folder, errno));
        return false;
    }
    *exists = true;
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
bool openChecked(const QString &path, Descriptor *file, QString *error)
{
    bool folderExists = false;
    if (!checkFolder(path, false, &folderExists, error))
        return false;
    if (!folderExists)
        return true;
    const QByteArray native = QFile::encodeName(path);
    file->fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file->fd < 0) {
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
    struct stat info = {};
    if (::fstat(file->fd, &info) != 0) {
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
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        setError(error,
                 QCoreApplication::translate("UndoRecord", "%1 may be read or written by other users.").arg(path));
        return false;
    }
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
    Descriptor file;
    if (!openChecked(path, &file, error))
        return false;
    if (file.fd < 0)
        return true;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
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
    return checkFolder(path, true, &exists, error) && SafeFile::write(path, content, SafeFile::ownerOnly, error);
}

// The record's lines as they stand, empty ones left out.
bool loadLines(const QString &path, QList<QByteArray> *lines, QString *error)
{
    QByteArray content;
    if (!readContent(path, &content, error))
        return false;
    lines->clear();
    for (const QByteArray &line : content.split('\n')) {
        if (!line.isEmpty())
            lines->append(line);
    }
    return true;
}

} // namespace

QByteArray formatLine(const Change &change)
{
    if (!isActionWord(change.action))
        return QByteArray();
    QByteArray line = change.action.toLatin1();
    for (const QString &argument : change.arguments)
        line += ' ' + escape(argument);
    return line;
}

std::optional<Change> parseLine(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    const QString action = QString::fromLatin1(words.first());
    if (!isActionWord(action))
        return std::nullopt;
    Change change{action, {}};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const std::optional<QString> argument = unescape(words.at(i));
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

bool load(QList<Change> *changes, QString *error, const QString &path)
{
    changes->clear();
    QByteArray content;
    if (!readContent(path, &content, error))
        return false;
    *changes = parse(content).changes;
    return true;
}

bool add(const Change &change, QString *error, const QString &path)
{
    const QByteArray line = formatLine(change);
    if (line.isEmpty()) {
        setError(
            error,
            QCoreApplication::translate("UndoRecord", "%1 was not changed: the change cannot be written.").arg(path));
        return false;
    }
    QList<QByteArray> lines;
    if (!loadLines(path, &lines, error))
        return false;
    for (const QByteArray &existing : std::as_const(lines)) {
        if (parseLine(existing) == change)
            return true;
    }
    lines.append(line);
    return store(path, lines, error);
}

bool remove(const Change &change, QString *error, const QString &path)
{
    QList<QByteArray> lines;
    if (!loadLines(path, &lines, error))
        return false;
    const qsizetype before = lines.size();
    lines.removeIf([&change](const QByteArray &line) { return parseLine(line) == change; });
    if (lines.size() == before)
        return true;
    return store(path, lines, error);
}

bool clear(QString *error, const QString &path)
{
    Descriptor file;
    if (!openChecked(path, &file, error))
        return false;
    if (file.fd < 0)
        return true;
    return store(path, {}, error);
}

} // namespace UndoRecord
