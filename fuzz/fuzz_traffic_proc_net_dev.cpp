// The reading of /proc/net/dev: the interface's line is found by its exact
// name and its received and transmitted byte counts are taken from it.
// Input: "<interface>\0<file text>", or the file text alone for "wlan0".

#include "FuzzCheck.h"

#include "host/Daemons.h"
#include "monitor/Traffic.h"

#include <QStringList>

namespace {

// The part after the colon of a line that names `iface`: blanks, the name,
// blanks, a colon. Nothing when the line does not name it.
std::optional<QString> countsOf(const QString &line, const QString &iface)
{
    qsizetype at = 0;
    while (at < line.size() && line.at(at).isSpace())
        ++at;
    if (!QStringView(line).mid(at).startsWith(iface))
        return std::nullopt;
    at += iface.size();
    while (at < line.size() && line.at(at).isSpace())
        ++at;
    if (at >= line.size() || line.at(at) != QLatin1Char(':'))
        return std::nullopt;
    return line.mid(at + 1);
}

bool hasAsciiDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

// Runs of non-blank characters.
qsizetype wordCount(const QString &text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::NameAndText input = Fuzz::nameAndText(Fuzz::bytes(data, size), "wlan0");
    const QString iface = QString::fromUtf8(input.name);

    const std::optional<Traffic::Reading> reading = Traffic::findInterface(input.text, iface);

    // The lines as the reader sees them: the content up to the kernel file
    // bound, split at line feeds, each line cut at the kernel line bound.
    QStringList lines;
    for (const QByteArray &line : input.text.left(Daemons::Kernel::maxStateFileChars).split('\n'))
        lines.append(QString::fromUtf8(line.left(Daemons::Kernel::maxStateLineBytes)));

    // Interface names hold no colon and no blank, and the name is cut off
    // at the first colon of its line: such a name never matches.
    bool plainName = !iface.contains(QLatin1Char(':'));
    for (const QChar c : iface)
        plainName = plainName && !c.isSpace();

    QStringList counts; // the counts part of every line that names the interface
    bool anyNumbers = false;
    if (plainName) {
        for (const QString &line : std::as_const(lines)) {
            const std::optional<QString> part = countsOf(line, iface);
            if (!part)
                continue;
            counts.append(*part);
            anyNumbers = anyNumbers || hasAsciiDigit(*part);
        }
    }

    if (!reading) {
        Fuzz::require(!anyNumbers, "a line naming the interface with numbers after its colon is found");
        return 0;
    }
    Fuzz::require(!counts.isEmpty(), "a reading comes from a line that names the interface");
    Fuzz::require(reading->hasSent || reading->sent == 0, "no transmit count without transmit columns");

    // Each count is 0 or a number written after the colon of a line that
    // names the interface, and the transmit count comes from a line with at
    // least nine columns.
    const QString received = QString::number(reading->received);
    const QString sent = QString::number(reading->sent);
    bool receivedWritten = reading->received == 0;
    bool sentWritten = !reading->hasSent || reading->sent == 0;
    bool sentColumns = !reading->hasSent;
    for (const QString &part : std::as_const(counts)) {
        receivedWritten = receivedWritten || part.contains(received);
        if (reading->hasSent && wordCount(part) >= 9) {
            sentColumns = true;
            sentWritten = sentWritten || part.contains(sent);
        }
    }
    Fuzz::require(receivedWritten, "the received count is written in the interface's line");
    Fuzz::require(sentColumns, "the transmit count comes from a line with transmit columns");
    Fuzz::require(sentWritten, "the transmit count is written in the interface's line");

    // The figures the traffic tab shows for these counts.
    for (const quint64 value : {reading->received, reading->sent}) {
        const Traffic::Scaled scaled = Traffic::scale(value);
        Fuzz::require(scaled.unit >= 0 && scaled.unit <= 4, "the unit is one of Byte, KB, MB, GB, TB");
        Fuzz::require(scaled.value >= 0.0f, "a scaled count is not negative");
        const QString shown = Traffic::numberText(scaled.value);
        Fuzz::require(!shown.isEmpty(), "a count shows as some text");
        const qsizetype point = shown.lastIndexOf(QLatin1Char('.'));
        Fuzz::require(point < 0 || shown.size() - point - 1 <= 2, "at most two digits after the point");
    }
    return 0;
}
