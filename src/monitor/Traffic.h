#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The figures behind the traffic tab: the kernel's byte counters of one
// interface, the speed between two readings and the highest speed seen.
namespace Traffic {

struct Reading {
    quint64 received = 0;
    quint64 sent = 0;
    bool hasSent = false; // the line had its transmit columns
};

// Finds the line of interface `iface` in the content of /proc/net/dev, by
// its exact name, and returns its received and transmitted byte counts. The
// kernel writes no blank after the colon once the received count is wide,
// so the name is cut off at its colon rather than at a blank. Only the part
// of the content within the kernel state file bound counts (the reader stops
// there too), and each line is cut at the kernel line bound (Daemons::Kernel).
std::optional<Reading> findInterface(const QByteArray &procNetDev, const QString &iface);

// The process-wide counters; all zero at start and never reset.
struct Counters {
    quint64 receivedNow = 0;
    quint64 sentNow = 0;
    quint64 receivedBefore = 0;
    quint64 sentBefore = 0;
    quint64 receiveRate = 0;
    quint64 sendRate = 0;
    quint64 receivePeak = 0;
    quint64 sendPeak = 0;

    // Moves the latest reading to "before" and takes the new one.
    void take(const Reading &reading);
};

// The monitors' timer intervals, in seconds, are those the options window
// offers: 1 to 30. A stored value outside counts as the nearer end (0 would
// spin the event loop, a negative one stop the display, a huge one overflow
// the milliseconds).
inline constexpr int minIntervalSeconds = 1;
inline constexpr int maxIntervalSeconds = 30;
int intervalSeconds(int stored);

// Bytes per second between two readings `intervalSeconds` apart (an interval
// of 0, a timer that fires whenever the program is idle, counts as one
// second). A reading below the one before it, after the interface was made
// anew or its counter was reset, gives 0 rather than a wrapped-around number.
quint64 rate(quint64 now, quint64 before, int intervalSeconds);

// Raises `peak` to `rate` when the rate reaches it, but only once there has
// been a real earlier reading: the first tick's "rate" is the whole counter.
void updatePeak(quint64 &peak, quint64 rate, quint64 before);

// A byte count in the largest unit (0 Byte, 1 KB, 2 MB, 3 GB, 4 TB) in which
// it still shows as 0.98 or more, computed in single precision.
struct Scaled {
    float value = 0;
    int unit = 0;
};
Scaled scale(quint64 bytes);
// The name of a unit of Scaled ("Byte", "KB"...) in the user's language, as
// the traffic table and the command line's status show it.
QString unitText(int unit);

// The cell's number: general notation with six significant digits, a point as
// decimal separator, and at most two digits after the point, cut, not rounded.
QString numberText(float value);

} // namespace Traffic
