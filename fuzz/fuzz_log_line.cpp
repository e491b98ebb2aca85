// Building a log line "sender|time|message|type" from its four fields, where
// sender and message may be any text (a translated name, a daemon's output).
// Input: one byte for the type, eight for the time (low byte first), then
// "<sender>\0<message>".

#include "FuzzCheck.h"

#include "log/LogWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    const int typeNumber = data[0] % 3;
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= quint64(data[1 + i]) << (8 * i);
    const qint64 time = qint64(bits);
    const Fuzz::NameAndText fields = Fuzz::nameAndText(Fuzz::bytes(data + 9, size - 9), QByteArray());
    const QString sender = QString::fromUtf8(fields.name);
    const QString message = QString::fromUtf8(fields.text);

    const QString line = EventLog::line(sender, time, message, static_cast<EventLog::Type>(typeNumber));

    // The fields joined as they are: a "%" sequence inside one is not
    // expanded, nothing is added or dropped.
    const QString expected = sender + QLatin1Char('|') + QString::number(time) + QLatin1Char('|') + message
                           + QLatin1Char('|') + QString::number(typeNumber);
    Fuzz::require(line == expected, "the line is the four fields joined by bars");
    return 0;
}
