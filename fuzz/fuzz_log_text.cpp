// The log viewer's reading of a day's log file: lines "sender|time|message|
// type" become rows; a file longer than the read bound loses the line the
// bound cuts through. The first input byte chooses whether the rest is read
// whole (even) or as a read that went one byte past the bound (odd).

#include "FuzzCheck.h"

#include "log/LogText.h"

namespace {

// Whether `text`, blanks around it aside, is an optional sign and decimal
// digits whose value is `value` (not 0).
bool writesNumber(QStringView text, qint64 value)
{
    QStringView digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    const QString written = QString::number(value);
    const QStringView magnitude = value < 0 ? QStringView(written).mid(1) : QStringView(written);
    return negative == (value < 0) && digits == magnitude;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    const bool goesOn = (data[0] & 1) != 0 && !bytes.isEmpty();
    const qint64 bound = goesOn ? bytes.size() - 1 : LogText::maxLogBytes;

    const LogText::Log log = LogText::parse(bytes, bound);

    // What is shown: everything, or for a file that goes on the whole lines
    // within the bound.
    QByteArray shown = bytes;
    if (goesOn) {
        shown = bytes.left(bound);
        shown = shown.left(shown.lastIndexOf('\n') + 1);
    }
    Fuzz::require(log.cut == goesOn, "a read past the bound is marked as cut");
    Fuzz::require(log.text == QString::fromUtf8(shown), "the text is the shown bytes decoded");

    // The lines of the text, each with its line feed.
    QList<QStringView> lines;
    const QStringView text(log.text);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }

    // One row for each line longer than ten characters with exactly three
    // bars, in file order; its sender and message are that line's first and
    // third fields and its time the number its second field writes.
    size_t next = 0;
    for (const QStringView line : std::as_const(lines)) {
        const bool shownLine = line.size() > 10 && line.count(QLatin1Char('|')) == 3;
        Fuzz::require(shownLine == LogText::splitLine(line).has_value(), "a line is split when it has four fields");
        if (!shownLine)
            continue;
        Fuzz::require(next < log.rows.size(), "every line of four fields is a row");
        const LogText::Row &row = log.rows[next++];
        const qsizetype lineStart = line.data() - text.data();
        const qsizetype firstBar = line.indexOf(QLatin1Char('|'));
        const qsizetype secondBar = line.indexOf(QLatin1Char('|'), firstBar + 1);
        const qsizetype thirdBar = line.indexOf(QLatin1Char('|'), secondBar + 1);
        Fuzz::require(row.senderStart == lineStart && row.senderLength == firstBar, "the sender is the first field");
        Fuzz::require(row.messageStart == lineStart + secondBar + 1 && row.messageLength == thirdBar - secondBar - 1,
                      "the message is the third field");
        Fuzz::require(log.sender(row) == line.first(firstBar), "the sender reads back from the text");
        const QStringView time = line.mid(firstBar + 1, secondBar - firstBar - 1);
        Fuzz::require(row.time == 0 || writesNumber(time, row.time), "the time is the number the second field writes");
        Fuzz::requireTimeOfDay(LogText::timeOfDay(row.time));
    }
    Fuzz::require(next == log.rows.size(), "no row without its line");
    return 0;
}
