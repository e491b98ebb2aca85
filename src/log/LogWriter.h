#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The daily event log: one folder per local calendar day below the log root,
// each with one "log.txt" of lines "sender|time|message|type".
namespace EventLog {

enum class Type { Info = 0, Success = 1, Error = 2 };

// How a piece of work hands its events to whoever writes them to the log.
using Callback = std::function<void(Type, const QString &)>;

inline const QString logRoot = QStringLiteral("/root/.Aeriso/logs");

// "yyyy.MM.d": the 5th of March 2026 is "2026.03.5".
QString dayFolderName(const QDate &day);

// Builds one line from its four fields in a single substitution pass, so a "%"
// inside a field is never expanded again. `time` is in Unix seconds.
QString line(const QString &sender, qint64 time, const QString &message, Type type);
// The same, stamped with the current time.
QString lineNow(const QString &sender, const QString &message, Type type);

// Appends `text` with every line feed removed, and one line feed after it, to
// "<root>/<day>/log.txt", creating the folders and the file as needed. The
// file is opened, written and closed again for each line. Returns false when
// the line could not be written.
bool append(const QString &root, const QDate &day, const QString &text);

} // namespace EventLog
