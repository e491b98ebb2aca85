/*
 * Turns the kernel's table of byte counters into the numbers and words shown for traffic.
 * findInterface() extracts one interface's counts, Counters::take() keeps the last two readings,
 * and rate() and updatePeak() work on such pairs. scale() picks a unit, and its two results suit
 * numberText() and unitText().
 */
#include "monitor/Traffic.h"

#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <iterator>

namespace Traffic {

// If several lines carry the name, the last one with fields wins, as the loop runs to the end.
std::optional<Reading> findInterface(const QByteArray &procNetDev, const QString &iface)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::optional<Reading> found;
    const QByteArray bounded = procNetDev.left(Daemons::Kernel::maxStateFileChars);
    const QList<QByteArray> lines = StateFile::splitLines(bounded, Daemons::Kernel::maxStateLineBytes);
    for (const QByteArray &rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || line.left(colon).trimmed() != iface)
            continue;
        const QStringList fields = line.mid(colon + 1).split(blanks, Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        // A NUL byte ends the toolkit's number reading without failing it:
        // a field holding one is no count.
        const auto count = [](const QString &field) { return field.contains(QChar(0)) ? 0 : field.toULongLong(); };
        Reading reading;
        reading.received = count(fields.at(0));
        // Eight receive columns precede the transmit ones: "wlan0:1200 3 0 0 0 0 0 0 450" gives
        // 1200 received and 450 sent.
        if (fields.size() >= 9) {
            reading.sent = count(fields.at(8));
            reading.hasSent = true;
        }
        found = reading;
    }
    return found;
}

void Counters::take(const Reading &reading)
{
    receivedBefore = receivedNow;
    sentBefore = sentNow;
    receivedNow = reading.received;
    // Without transmit columns the old count stays, so sentNow equals sentBefore and their
    // difference is 0.
    if (reading.hasSent)
        sentNow = reading.sent;
}

int intervalSeconds(int stored)
{
    return qBound(minIntervalSeconds, stored, maxIntervalSeconds);
}

quint64 rate(quint64 now, quint64 before, int intervalSeconds)
{
    if (now < before)
        return 0;
    return (now - before) / quint64(qMax(intervalSeconds, 1));
}

void updatePeak(quint64 &peak, quint64 rate, quint64 before)
{
    if (rate >= peak && before > 1)
        peak = rate;
}

Scaled scale(quint64 bytes)
{
    Scaled result;
    result.value = float(bytes);
    for (int step = 0; step < 4; ++step) {
        const float next = result.value * (1.0f / 1024.0f);
        // 1004 bytes become 0.98 KB (1004 / 1024 = 0.9805), while 1003 stay bytes (0.9795). The
        // loop's four steps end at unit 4, so larger amounts stay in TB.
        if (next < 0.98f)
            break;
        result.value = next;
        ++result.unit;
    }
    return result;
}

QString numberText(float value)
{
    QString text = QString::asprintf("%g", double(value));
    const int point = text.lastIndexOf(QLatin1Char('.'));
    // Keeps the point and two digits, so 1.26953 becomes "1.26"; a shorter text stays whole.
    if (point >= 0)
        text.truncate(point + 3);
    return text;
}

QString unitText(int unit)
{
    // The traffic table's words, wherever a byte count is shown.
    static const char *const units[] = {
        QT_TRANSLATE_NOOP("MainWindow", "Byte"), QT_TRANSLATE_NOOP("MainWindow", "KB"),
        QT_TRANSLATE_NOOP("MainWindow", "MB"),   QT_TRANSLATE_NOOP("MainWindow", "GB"),
        QT_TRANSLATE_NOOP("MainWindow", "TB"),
    };
    // The context must match the one the words are marked with, or no translation is found. An
    // index outside the table takes its nearer end.
    return QCoreApplication::translate("MainWindow", units[qBound(0, unit, int(std::size(units)) - 1)]);
}

} // namespace Traffic
