#pragma once

class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP into the same close the window's Exit action
// does, so its close steps run when the session ends or the user presses Ctrl+C.
// Open dialogs are closed first. The handlers only write one byte to a socket;
// the work happens in the event loop.
namespace SignalCloser {

// Starts catching the three signals. One that arrives before a window is
// attached waits and closes that window once the event loop runs.
void catchSignals();

// The window the signals close from now on. Catches the signals too, if
// catchSignals() has not run yet.
void install(QWidget *window);

} // namespace SignalCloser
