#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP as requests for an orderly end. The handlers only
// set a flag and write one byte to a socket; the work happens in the
// program's own code, in an event loop that watches the socket.
namespace EndSignals {

// Starts catching the three signals, and unblocks them in case the process
// was started with them blocked. Called first thing, before any other thread
// exists and before the first host command, so every thread inherits it.
void catchSignals();

// Whether one of the signals has arrived. Safe from any thread.
bool endRequested();

// Calls `react` in the event loop of `context`'s thread for every signal that
// arrives while `context` lives, including one that arrived before the call
// and was not taken by an earlier receiver.
void whenRequested(QObject *context, std::function<void()> react);

} // namespace EndSignals
