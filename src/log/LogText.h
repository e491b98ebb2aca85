#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// What the log viewer makes of the log files, free of widgets and files: the
// lines of a day's log as table rows, and the list of days to choose from.
namespace LogText {

// A day's log is read up to this many bytes (16 MiB, some 170,000 lines of
// 100 bytes). Lines past it are not shown; the program itself writes a few
// hundred lines a day.
inline constexpr qint64 maxLogBytes = 16 * 1024 * 1024;

// The kind of event, from a line's last field.
enum class Type { Info, Ok, Error };

// The last field read as a decimal number, white space around it (such as the
// line feed) ignored: 1 is Ok, 2 is Error, anything else Info.
Type typeOf(QStringView field);

// The time field read as decimal seconds since the epoch; 0 when it is no
// number.
qint64 secondsOf(QStringView field);

// The time of day ("hh:mm:ss") of `seconds` since the epoch in local time.
// Seconds beyond what a date can hold count as 0.
QString timeOfDay(qint64 seconds);

// The four fields of one line.
struct Fields {
    QStringView sender;
    QStringView time;
    QStringView message;
    QStringView type;
};

// Splits one line as read, its line feed included, at "|". A line is shown
// only when it has exactly four fields and is longer than 10 characters (the
// line feed counts); otherwise there is nothing.
std::optional<Fields> splitLine(QStringView line);

// One shown line: its fields as positions in the decoded text.
struct Row {
    Type type = Type::Info;
    qint64 time = 0;
    qsizetype senderStart = 0;
    qsizetype senderLength = 0;
    qsizetype messageStart = 0;
    qsizetype messageLength = 0;
};

struct Log {
    QString text; // the bytes read, decoded as UTF-8
    std::vector<Row> rows;
    bool cut = false; // the file went on past the bound

    QStringView sender(const Row &row) const { return QStringView(text).mid(row.senderStart, row.senderLength); }
    QStringView message(const Row &row) const { return QStringView(text).mid(row.messageStart, row.messageLength); }
};

// Turns what a bounded read returned into rows, one per shown line, in file
// order. `bytes` holds at most `bound` + 1 bytes; more than `bound` means the
// file goes on, and the line the bound cuts through is then left out too.
Log parse(const QByteArray &bytes, qint64 bound = maxLogBytes);

// The day list: the log root's sub-folder names without "." and "..", sorted
// by name without regard to letter case ("2026.05.10" before "2026.05.9").
QStringList sortedDays(QStringList names);

// The item a rebuilt list shows: the last item named `today` before the
// first empty one; -1 when there is none.
int todayIndex(const QStringList &items, const QString &today);

} // namespace LogText
