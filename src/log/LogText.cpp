/*
 * Turns the raw bytes of a day's log into table rows and orders the list of days. The parser cuts
 * the bytes at the bound, decodes them once and walks the text line by line; each line that splits
 * into four fields has its type and time converted to numbers. Sender and message stay in the
 * shared text and are kept only as positions. Nothing here holds state between calls.
 */
#include "log/LogText.h"

#include <QDateTime>

#include <algorithm>

namespace LogText {

Type typeOf(QStringView field)
{
    // A NUL byte ends the toolkit's number reading without failing it.
    bool ok = false;
    const int number = field.trimmed().toInt(&ok, 10);
    if (!ok || field.contains(QChar(0)))
        return Type::Info;
    if (number == 1)
        return Type::Ok;
    if (number == 2)
        return Type::Error;
    return Type::Info;
}

qint64 secondsOf(QStringView field)
{
    bool ok = false;
    const qint64 seconds = field.trimmed().toLongLong(&ok, 10);
    return ok && !field.contains(QChar(0)) ? seconds : 0;
}

QString timeOfDay(qint64 seconds)
{
    QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds);
    if (!moment.isValid())
        moment = QDateTime::fromSecsSinceEpoch(0);
    return moment.toString(QStringLiteral("hh:mm:ss"));
}

std::optional<Fields> splitLine(QStringView line)
{
    if (line.size() <= 10)
        return std::nullopt;
    // Positions of the three separators. For "wifi|60|up|1" plus a line feed they are 4, 7 and 10,
    // so the time is the 2 characters from 5, and the type keeps the line feed, which typeOf
    // trims.
    qsizetype bars[3];
    qsizetype from = 0;
    for (qsizetype &bar : bars) {
        bar = line.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            return std::nullopt; // fewer than four fields
        from = bar + 1;
    }
    if (line.indexOf(QLatin1Char('|'), from) >= 0)
        return std::nullopt; // more than four
    Fields fields;
    fields.sender = line.first(bars[0]);
    fields.time = line.mid(bars[0] + 1, bars[1] - bars[0] - 1);
    fields.message = line.mid(bars[1] + 1, bars[2] - bars[1] - 1);
    fields.type = line.mid(bars[2] + 1);
    return fields;
}

Log parse(const QByteArray &bytes, qint64 bound)
{
    Log log;
    QByteArrayView shown(bytes);
    if (bytes.size() > bound) {
        log.cut = true;
        // Only whole lines: the one the bound cuts through is left out. The
        // cut thus never splits a UTF-8 sequence either.
        shown = shown.first(qsizetype(bound));
        // With no line feed within the bound, lastIndexOf gives -1 and nothing is left to show.
        shown = shown.first(shown.lastIndexOf('\n') + 1);
    }
    log.text = QString::fromUtf8(shown);

    const QStringView text(log.text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? text.size() : end + 1; // the line feed belongs to the line
        const std::optional<Fields> fields = splitLine(text.mid(start, end - start));
        if (fields) {
            Row row;
            row.type = typeOf(fields->type);
            row.time = secondsOf(fields->time);
            // Offsets stay valid when the Log is moved or copied, while the views in `fields`
            // point into this text's buffer.
            row.senderStart = fields->sender.data() - text.data();
            row.senderLength = fields->sender.size();
            row.messageStart = fields->message.data() - text.data();
            row.messageLength = fields->message.size();
            log.rows.push_back(row);
        }
        start = end;
    }
    return log;
}

QStringList sortedDays(QStringList names)
{
    names.removeAll(QStringLiteral("."));
    names.removeAll(QStringLiteral(".."));
    // Names that differ only in letter case keep a fixed order among themselves.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // The case-sensitive tie-break returns 0 only for identical names, so the sort result does
        // not depend on the input order.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

int todayIndex(const QStringList &items, const QString &today)
{
    int index = -1;
    for (int i = 0; i < items.size() && !items.at(i).isEmpty(); ++i) {
        if (items.at(i) == today)
            index = i;
    }
    return index;
}

} // namespace LogText
