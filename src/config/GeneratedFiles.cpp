#include "config/GeneratedFiles.h"

#include "config/DnsmasqFile.h"
#include "config/HostapdFile.h"
#include "host/SafeFile.h"
#include "host/StateFile.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

namespace GeneratedFiles {

namespace {

// What is at a daemon file's place before it is changed.
enum class Found {
    Nothing,    // missing, or empty: nothing to keep
    File,       // a regular file, read whole
    NoFile,     // a link, FIFO, folder or device: left to the writer, which refuses it
    TooLarge,   // a regular file larger than Masks::maxKeptBytes
    Unreadable, // a regular file that could not be read
};

// How a file is about to change.
enum class Change {
    Generate,      // replaced by what the settings and a mask make
    SaveUsersText, // replaced by the user's text from the editor
    AddLines,      // given lines at its end, the rest as it was
};

// Reads the file at `path` without following a link, without opening anything
// but a regular file, and at most Masks::maxKeptBytes + 1 bytes of it.
Found readFound(const QString &path, QByteArray *bytes, qint64 *size, int *code)
{
    StateFile::Facts facts;
    const StateFile::Status status =
        StateFile::readFile(path, Masks::maxKeptBytes + 1, bytes, StateFile::Links::Refuse, &facts);
    *code = facts.error;
    switch (status) {
    case StateFile::Status::Ok:
        break;
    case StateFile::Status::Missing:
        return facts.error == ENOENT || facts.error == ENOTDIR ? Found::Nothing : Found::Unreadable;
    case StateFile::Status::NotRegular:
        return Found::NoFile;
    case StateFile::Status::ReadError:
        return Found::Unreadable;
    }
    // A file that is larger, or grew larger while it was read.
    *size = qMax(facts.size, qint64(bytes->size()));
    if (*size > Masks::maxKeptBytes) {
        bytes->clear();
        return Found::TooLarge;
    }
    return bytes->isEmpty() ? Found::Nothing : Found::File;
}

// A record's lines: path to digest. A line that is not "<64 hex>  <path>" is
// left out.
QList<QPair<QString, QByteArray>> readRecord(const QString &record)
{
    QList<QPair<QString, QByteArray>> entries;
    QString text;
    if (!Masks::readText(record, 64 * 1024, &text))
        return entries;
    static const QRegularExpression line(QStringLiteral("^([0-9a-f]{64})  (/.*)$"));
    for (const QString &row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(row);
        if (match.hasMatch())
            entries.append({match.captured(2), match.captured(1).toLatin1()});
    }
    return entries;
}

QByteArray recorded(const QString &record, const QString &path)
{
    for (const auto &entry : readRecord(record)) {
        if (entry.first == path)
            return entry.second;
    }
    return QByteArray();
}

// Puts the digest of `bytes`, just written to `path`, into the record, or
// takes the path's entry out when `bytes` is null. A record that cannot be
// written only costs a copy too many later.
void note(const QString &record, const QString &path, const QByteArray *bytes)
{
    const QList<QPair<QString, QByteArray>> entries = readRecord(record);
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto &e) { return e.first == path; });
    if (!bytes && !listed)
        return;
    if (path.contains(QLatin1Char('\n')) || !Masks::ensureOwnFolder(Settings::programFolder))
        return;
    QByteArray text;
    for (const auto &entry : entries) {
        if (entry.first != path)
            text += entry.second + "  " + entry.first.toUtf8() + '\n';
    }
    if (bytes)
        text += Masks::contentDigest(*bytes) + "  " + path.toUtf8() + '\n';
    QString error;
    if (!SafeFile::write(record, text, SafeFile::ownerOnly, &error))
        qWarning().noquote() << error;
}

// Whether the regular file at `path` holds exactly `bytes`.
bool holds(const QString &path, const QByteArray &bytes)
{
    QByteArray there;
    qint64 size = 0;
    int code = 0;
    return readFound(path, &there, &size, &code) == Found::File && there == bytes;
}

// Keeps `bytes`, found at `target`, under the first free name beside it.
// `keptAs` receives the copy's path, `fresh` whether this call made it.
bool keep(const QString &target, const QByteArray &bytes, QString *keptAs, bool *fresh, QString *error)
{
    for (int number = 1; number <= Masks::maxKeptCopies; ++number) {
        const QString candidate = Masks::keptCopyPath(target, number);
        // A link counts as taken, also a dangling one.
        const QFileInfo there(candidate);
        if (there.exists() || there.isSymLink()) {
            // Kept before (the user put it back and it comes round again).
            if (holds(candidate, bytes)) {
                *keptAs = candidate;
                *fresh = false;
                return true;
            }
            // Another copy, or a link, folder or anything else: left alone.
            continue;
        }
        bool taken = false;
        QString why;
        if (SafeFile::create(candidate, bytes, SafeFile::ownerOnly, &why, &taken)) {
            *keptAs = candidate;
            *fresh = true;
            return true;
        }
        if (taken)
            continue; // appeared since the look above
        *error = QCoreApplication::translate("Masks", "%1 was not replaced, since no copy of it could be kept: %2")
                     .arg(target, why);
        return false;
    }
    *error = QCoreApplication::translate("Masks", "%1 was not replaced: Aeriso did not write it, and every name for a "
                                                  "copy of it (%2 to %3) is taken.")
                 .arg(target, Masks::keptCopyPath(target, 1), Masks::keptCopyPath(target, Masks::maxKeptCopies));
    return false;
}

// The sentence for the log that says where the file found at `path` went.
QString keptSentence(Origin origin, const QString &path, const QString &keptAs, bool fresh)
{
    if (origin == Origin::UsersText)
        return fresh ? QCoreApplication::translate("GeneratedFiles", "%1 held text of your own: it is kept as %2, "
                                                                     "readable by root only.")
                           .arg(path, keptAs)
                     : QCoreApplication::translate("GeneratedFiles", "%1 held text of your own: it is kept already "
                                                                     "as %2.")
                           .arg(path, keptAs);
    return fresh ? QCoreApplication::translate("Masks", "Aeriso did not write %1: the file found there is kept "
                                                        "as %2, readable by root only.")
                       .arg(path, keptAs)
                 : QCoreApplication::translate("Masks", "Aeriso did not write %1: the file found there is kept "
                                                        "already as %2.")
                       .arg(path, keptAs);
}

void tell(const EventLog::Callback &log, const QString &line)
{
    if (log && !line.isEmpty())
        log(EventLog::Type::Info, line);
}

// What is at `path` now, and whose it is; false with a sentence in `error`
// when it cannot be told (and so cannot be kept). A link, FIFO or folder
// counts as nothing: the writer refuses it later.
bool inspect(Masks::Kind kind, const QString &path, QByteArray *found, Origin *origin, QString *error)
{
    found->clear();
    *origin = Origin::Nothing;
    qint64 size = 0;
    int code = 0;
    switch (readFound(path, found, &size, &code)) {
    case Found::Nothing:
    case Found::NoFile:
        found->clear();
        return true;
    case Found::TooLarge:
        *error =
            QCoreApplication::translate("Masks", "%1 was not replaced: Aeriso did not write it, and at %2 bytes it "
                                                 "is too large to keep a copy of. Move it elsewhere, then save again.")
                .arg(path, QString::number(size));
        return false;
    case Found::Unreadable:
        *error = QCoreApplication::translate("Masks", "%1 was not replaced: it could not be read to keep a copy of it: "
                                                      "%2.")
                     .arg(path, qt_error_string(code));
        return false;
    case Found::File:
        *origin = originOf(kind, path, *found);
        return true;
    }
    return true;
}

// Writes `bytes` at `path`, where `found` (of `origin`) is now: the user's
// text is kept first unless the editor replaces its own save, then the new
// content goes into the record of its kind.
bool replace(Masks::Kind kind, const QString &path, const QByteArray &found, Origin origin, const QByteArray &bytes,
             Change change, const EventLog::Callback &log, QString *error)
{
    const bool keepFound =
        origin == Origin::Foreign || (origin == Origin::UsersText && change != Change::SaveUsersText);
    QString keptAs;
    bool fresh = false;
    if (keepFound && !keep(path, found, &keptAs, &fresh, error))
        return false;
    const QFileDevice::Permissions mode = kind == Masks::Hostapd ? SafeFile::ownerOnly : SafeFile::publicRead;
    if (!SafeFile::write(path, bytes, mode, error)) {
        // The file found is still in its place: its new copy goes again.
        if (fresh)
            QFile::remove(keptAs);
        return false;
    }
    // Lines added to the user's text leave it the user's.
    const bool usersText = change == Change::SaveUsersText
                        || (change == Change::AddLines && (origin == Origin::UsersText || origin == Origin::Foreign));
    if (usersText) {
        note(usersRecordPath(), path, &bytes);
    } else {
        note(Masks::writtenRecordPath(), path, &bytes);
        note(usersRecordPath(), path, nullptr);
    }
    if (keepFound)
        tell(log, keptSentence(origin, path, keptAs, fresh));
    return true;
}

bool replaceAt(Masks::Kind kind, const QString &path, const QByteArray &bytes, Change change,
               const EventLog::Callback &log, QString *error)
{
    QByteArray found;
    Origin origin = Origin::Nothing;
    return inspect(kind, path, &found, &origin, error) && replace(kind, path, found, origin, bytes, change, log, error);
}

// hostapd reads the deny file when it starts: it must list what the settings
// list by then.
bool denyFileForRules(Masks::Kind kind, const Masks::ClientRules &rules, QString *error)
{
    return kind != Masks::Hostapd || rules.blocked.isEmpty() || writeDenyFile(rules.blocked, error);
}

QString withLines(const QString &text, const QString &lines)
{
    if (lines.isEmpty())
        return text;
    return text + (text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + lines;
}

QString addedLinesSentence(const QString &path, const QString &lines)
{
    return QCoreApplication::translate("GeneratedFiles",
                                       "Aeriso added the lines the client settings need at the end of %1: %2.")
        .arg(path, lines.trimmed().split(QLatin1Char('\n')).join(QStringLiteral(", ")));
}

} // namespace

QString usersRecordPath()
{
    return Settings::programFolder + QStringLiteral("/users-text.sha256");
}

Origin originOf(Masks::Kind kind, const QString &path, const QByteArray &found)
{
    if (found.isEmpty())
        return Origin::Nothing;
    const QByteArray generated = recorded(Masks::writtenRecordPath(), path);
    const QByteArray users = recorded(usersRecordPath(), path);
    const QByteArray digest = Masks::contentDigest(found);
    if (!generated.isEmpty() && digest == generated)
        return Origin::Generated;
    if (!users.isEmpty() && digest == users)
        return Origin::UsersText;
    // With no record of the place at all, an earlier version's file tells by
    // its first lines.
    if (generated.isEmpty() && users.isEmpty() && Masks::isOwnFile(kind, found, QByteArray()))
        return Origin::Generated;
    return Origin::Foreign;
}

QString missingLines(const QString &text, const Masks::ClientRules &rules)
{
    const QByteArray file = text.toUtf8();
    QStringList wanted = Masks::clientLines(text, rules).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString control = QStringLiteral("ctrl_interface=");
    if (!HostapdFile::assigns(file, "ctrl_interface")
        && std::none_of(wanted.begin(), wanted.end(), [&](const QString &line) { return line.startsWith(control); }))
        wanted.append(control + Masks::controlFolder);
    QString lines;
    for (const QString &line : wanted) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        QByteArray value;
        if (HostapdFile::lastValue(file, line.left(equals).toUtf8(), &value) && value == line.mid(equals + 1).toUtf8())
            continue;
        lines += line + QLatin1Char('\n');
    }
    return lines;
}

QString complete(Masks::Kind kind, const QString &text, const Masks::ClientRules &rules, const QString &ipv6Iface)
{
    if (kind == Masks::Dnsmasq)
        return DnsmasqFile::complete(text, ipv6Iface);
    return withLines(text, missingLines(text, rules));
}

QString text(Masks::Kind kind, const SettingsStore &store)
{
    return complete(kind, Masks::filledChosenMask(kind, store), Masks::readClientRules(store),
                    Masks::ipv6Interface(store));
}

bool write(Masks::Kind kind, const SettingsStore &store, const EventLog::Callback &log, QString *error)
{
    QString ignored;
    QString *why = error ? error : &ignored;
    return denyFileForRules(kind, Masks::readClientRules(store), why)
        && replaceAt(kind, Masks::targetFile(kind), text(kind, store).toUtf8(), Change::Generate, log, why);
}

bool writeAll(const SettingsStore &store, const EventLog::Callback &log, QString *error)
{
    QStringList problems;
    for (const Masks::Kind kind : {Masks::Hostapd, Masks::Dnsmasq}) {
        QString why;
        if (!write(kind, store, log, &why))
            problems.append(why);
    }
    if (error)
        *error = problems.join(QLatin1Char(' '));
    return problems.isEmpty();
}

bool install(Masks::Kind kind, const QString &mask, const SettingsStore &store, const EventLog::Callback &log,
             QString *error)
{
    QString ignored;
    QString *why = error ? error : &ignored;
    const Masks::ClientRules rules = Masks::readClientRules(store);
    const QString made = complete(kind, Masks::fillFrom(store, mask), rules, Masks::ipv6Interface(store));
    return denyFileForRules(kind, rules, why)
        && replaceAt(kind, Masks::targetFile(kind), made.toUtf8(), Change::Generate, log, why);
}

bool saveUsersText(Masks::Kind kind, const QString &usersText, const EventLog::Callback &log, QString *error)
{
    QString ignored;
    return replaceAt(kind, Masks::targetFile(kind), usersText.toUtf8(), Change::SaveUsersText, log,
                     error ? error : &ignored);
}

bool completeInUse(const QString &path, const SettingsStore &store, const EventLog::Callback &log, QString *error)
{
    QString ignored;
    QString *why = error ? error : &ignored;
    QByteArray found;
    Origin origin = Origin::Nothing;
    if (!inspect(Masks::Hostapd, path, &found, &origin, why))
        return false;
    const Masks::ClientRules rules = Masks::readClientRules(store);
    if (origin == Origin::Nothing) {
        // No file yet (or none the writer may replace, which it says): made
        // whole.
        return denyFileForRules(Masks::Hostapd, rules, why)
            && replace(Masks::Hostapd, path, found, origin, text(Masks::Hostapd, store).toUtf8(), Change::Generate, log,
                       why);
    }
    const QString lines = missingLines(QString::fromUtf8(found), rules);
    if (lines.isEmpty())
        return true;
    const QByteArray bytes = found + (found.endsWith('\n') ? QByteArray() : QByteArrayLiteral("\n")) + lines.toUtf8();
    if (!replace(Masks::Hostapd, path, found, origin, bytes, Change::AddLines, log, why))
        return false;
    if (origin != Origin::Generated)
        tell(log, addedLinesSentence(path, lines));
    return true;
}

bool writeDenyFile(const QStringList &blocked, QString *error)
{
    return SafeFile::write(Masks::denyFile, Masks::denyFileText(blocked), SafeFile::ownerOnly, error);
}

bool storeBlocked(SettingsStore &store, const QStringList &blocked, QString *error)
{
    if (blocked.isEmpty())
        store.remove(Settings::Key::Blocked);
    else
        store.setValue(Settings::Key::Blocked, blocked);
    return writeDenyFile(blocked, error);
}

} // namespace GeneratedFiles
