#pragma once

class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP into the same close the window's Exit action
// does, so its close steps run when the session ends or the user presses Ctrl+C.
// Open dialogs are closed first. The handlers only write one byte to a socket;
// the work happens in the event loop.
namespace SignalCloser {

void install(QWidget *window);

} // namespace SignalCloser
