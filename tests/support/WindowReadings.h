#pragma once

#include "gui/MainWindow.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

// The main window reads the host on its watch's thread and shows what comes
// back later: a test waits for what it asked for to be on screen.
namespace WindowReadings {

// Whether everything the window asked its watch for (the state, the clients,
// the traffic, a client action) has been shown within `timeoutMs`.
inline bool settle(MainWindow &window, int timeoutMs = 10000)
{
    if (window.readingsPending() == 0)
        return true;
    QEventLoop loop;
    QObject::connect(&window, &MainWindow::readingsShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return window.readingsPending() == 0;
}

// Calls the window's slot and waits until what it asked for is shown.
inline bool call(MainWindow &window, const char *slot, int timeoutMs = 10000)
{
    return QMetaObject::invokeMethod(&window, slot) && settle(window, timeoutMs);
}

} // namespace WindowReadings
