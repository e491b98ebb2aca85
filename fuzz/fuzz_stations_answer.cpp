// hostapd's answer to "STA-FIRST" or "STA-NEXT <MAC>" on its control socket:
// the station's MAC address on the first line, then "key=value" lines about
// it; an empty answer, "FAIL" or anything else names no station.

#include "FuzzCheck.h"

#include "monitor/Stations.h"

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Six pairs of hexadecimal digits joined by ":", in either case.
bool isMac(const QByteArray &text)
{
    if (text.size() != 17)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i % 3 == 2 ? text.at(i) != ':' : !isHexDigit(text.at(i)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer = Fuzz::bytes(data, size);
    const QString station = Stations::stationOf(answer);

    const qsizetype end = answer.indexOf('\n');
    const QByteArray firstLine = end < 0 ? answer : answer.left(end);

    // A station is named exactly when the first line is a MAC address.
    Fuzz::require(station.isEmpty() != isMac(firstLine), "a station is named exactly when the first line is a MAC");
    if (station.isEmpty())
        return 0;

    // The form the client list shows: lower-case hex pairs joined by ":".
    Fuzz::require(station.size() == 17, "a station's MAC has 17 characters");
    for (qsizetype i = 0; i < station.size(); ++i) {
        const QChar c = station.at(i);
        if (i % 3 == 2)
            Fuzz::require(c == QLatin1Char(':'), "a station's MAC joins its pairs with \":\"");
        else
            Fuzz::require((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                              || (c >= QLatin1Char('a') && c <= QLatin1Char('f')),
                          "a station's MAC has lower-case hexadecimal digits");
    }

    // It is the first line's address, whatever follows it.
    Fuzz::require(station.compare(QString::fromLatin1(firstLine), Qt::CaseInsensitive) == 0,
                  "the station is the answer's first line");
    Fuzz::require(Stations::stationOf(firstLine + "\nFAIL\n") == station,
                  "the lines after the first do not change the station");
    return 0;
}
