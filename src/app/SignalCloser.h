#pragma once

#include <functional>

class QObject;
class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end: once the main window
// exists, the same close its Exit action does (open dialogs first; a
// sequence that runs is carried out to its end, its progress dialog then
// closing by itself), after which start-up runs the close steps, when the
// session ends or the user presses Ctrl+C. Before
// that, start-up asks EndSignals::endRequested() between its steps and undoes what it has
// done so far. The handlers only set a flag and write one byte to a socket;
// the work happens in the program's own code.
namespace SignalCloser {

// From now on (the application object must exist) a signal rejects the open
// modal dialogs at once, so that a message box shown while the window is being
// built does not hold the end back, and closes the window given to install():
// at once when there is one, otherwise as soon as it is installed.
void watchForEnd();

// The window the signals close. A signal that arrived before the call and
// was not yet handled (its byte still waits, or it came while a dialog shown
// during the window's construction ran its loop) closes it as soon as the
// event loop runs. Calls watchForEnd() (and EndSignals::catchSignals()) if
// they have not run yet.
void install(QWidget *window);

} // namespace SignalCloser
