#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

class QObject;
class QProcess;

// Desktop notices through the freedesktop notification service on the session
// bus of the user who started the program. The program runs as the superuser
// (through pkexec or sudo), which has no session bus of that user; a short
// child process, the helper `aeriso-notify`, is started as that user with
// nothing but the bus's address in its environment and no open descriptor
// but standard input, output and error, and sends the notice.
// Nothing waits for it: it is left to itself and killed if it runs too long.
// With no such user, no bus of theirs, or no helper, no notice is sent, and
// nothing says so.
namespace Notice {

// The helper's file name.
inline const QString helperName = QStringLiteral("aeriso-notify");
// The helper is killed if it has not ended by then.
inline constexpr int helperTimeoutMs = 10000;
// How long the desktop shows a notice, as the helper asks.
inline constexpr int displayMs = 8000;

// The user who started the program, from the variables pkexec and sudo leave:
// PKEXEC_UID, else SUDO_UID. Only a plain decimal number that fits a user id
// counts; anything else is as good as no variable.
std::optional<uint> invokingUser(const QProcessEnvironment &environment);

// The address of the session bus of `uid`, "unix:path=/run/user/UID/bus",
// when that path is a socket (not a link to one) owned by `uid`; empty
// otherwise.
QString sessionBusOf(uint uid);

// Where the helper is: beside the program, in "../libexec/aeriso" from the
// program's folder, or in "/usr/libexec/aeriso", the first that is an
// executable file. Empty when none is.
QString helperProgram();

// Sends one notice with `summary` and `body` to the invoking user's desktop.
// Returns the helper's process (a child of `owner`, deleted once it ends), or
// nullptr when no notice is sent.
QProcess *send(const QString &summary, const QString &body, QObject *owner);

} // namespace Notice
