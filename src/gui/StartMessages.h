#pragma once

#include <QString>

// The message boxes start-up shows before any window of the program exists:
// another instance that does not answer, and no elevation program to start.
namespace StartMessages {

// An information box with `text`, under the program's name.
void alreadyRunning(const QString &text);
// A critical box: no elevation program could be started.
void noElevation(const QString &title, const QString &text);

} // namespace StartMessages
