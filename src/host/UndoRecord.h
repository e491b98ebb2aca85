#pragma once

#include "host/Daemons.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
// The file belongs to root, holds owner-only bits and lies in a root-only
// folder. It is never read or written through a link, never read when it is
// not a regular file, has another owner, lets anyone else read or write it,
// or is larger than the bound: such a file is refused, left as it is, and the
// caller gets a sentence to report. A missing file is an empty record. Lines
// that cannot be read are kept as they are when the record is rewritten.
namespace UndoRecord
{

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

// The record on disk. Every function returns false when the record was
// refused or could not be read or written, with `error` (when given) set to a
// translated sentence that names the file and the reason; the file is then
// left as it was.

// Reads the record; a missing record gives no changes and true.
bool load(QList<Change> *changes, QString *error = nullptr, const QString &path = Daemons::Undo::file);
// Adds `change` at the end unless the record holds it already. Creates the
// folder (owner-only) and the file as needed.
bool add(const Change &change, QString *error = nullptr, const QString &path = Daemons::Undo::file);
// Removes every line that holds `change`; removing what is not there is no
// error.
bool remove(const Change &change, QString *error = nullptr, const QString &path = Daemons::Undo::file);
// Empties the record: the file is removed (a link or other refused file in
// its place is not).
bool clear(QString *error = nullptr, const QString &path = Daemons::Undo::file);

} // namespace UndoRecord
