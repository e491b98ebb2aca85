#pragma once

// Waiting for a timer of the window under test to fire, instead of for a
// time: the moment after which whatever the timer's slots do has been done.

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTimer>

namespace TimerTicks {

// Waits for `count` more timeouts of `timer`; false when they have not come
// within `timeoutMs`. The spy is connected after the slots the window
// connected when it was built, so each timeout it counts has already run them.
inline bool wait(QTimer *timer, int count, int timeoutMs)
{
    if (!timer)
        return false;
    QSignalSpy ticks(timer, &QTimer::timeout);
    const QDeadlineTimer deadline(timeoutMs);
    while (ticks.count() < count) {
        if (deadline.hasExpired())
            return false;
        ticks.wait(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

} // namespace TimerTicks
