#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

// How an ordinary user's start obtains superuser rights: the superuser test,
// whether it asks for the elevation method first, and which programs it
// tries, in which order, to start the program again as the superuser. Plain
// decisions, free of widgets and of the host (the caller looks programs up
// and starts them), and the plan that reads them from the home-relative store
// and the environment.
namespace Elevation {

// The superuser test: a process is the superuser when its real or its
// effective user id is 0. Group names and memberships play no part.
bool isSuperuser(uid_t realUserId, uid_t effectiveUserId);

// The superuser test for this process.
bool runsAsSuperuser();

// The exit code of an ordinary user's start that could start no elevation
// program at all (the user has been told which ones were tried).
inline constexpr int NoElevationExitCode = 1;

struct ElevationCall {
    QString program;
    QStringList arguments;
};
// The elevation command's first word is the program; its other words and then
// the program's own path, as one argument however many blanks it holds, are
// the arguments.
ElevationCall elevationCall(const QString &rootCommand, const QString &programPath);

// The fall-back elevation program: polkit's, present on current desktops
// where the stored GNOME and KDE tools are long gone.
inline const QString FallbackProgram = QStringLiteral("pkexec");

// Whether the root-method dialog is shown: when the store still asks for it
// (`Programm/suCommand`), or when the last of `arguments` (the command line
// without the program's name) is exactly "-su".
bool rootDialogWanted(bool suCommand, const QStringList &arguments);

// One program to try.
struct Attempt {
    // The program as the user knows it: the stored command's first word, or
    // "pkexec".
    QString name;
    // Where it was found; empty when it is not there (it is then not started).
    QString program;
    QStringList arguments;
};

// Finds a program: its absolute path, or an empty string when it is not
// there. A name without a slash is looked up on PATH.
using Finder = std::function<QString(const QString &name)>;

// The programs to try, in order: the stored command (its first word the
// program, its other words and then `programPath`, as one argument, the
// arguments), then, unless that already is pkexec, pkexec with `programPath`
// as its one argument. A program that `find` does not find is listed with an
// empty `program`.
QList<Attempt> attempts(const QString &rootCommand, const QString &programPath, const Finder &find);

// The names of the attempts, for telling the user what was tried:
// "gksu, pkexec". Empty names are left out.
QString triedNames(const QList<Attempt> &attempts);

// The environment for the elevation program. pkexec hands the elevated
// program the display and its X authority file only as the caller's
// environment names them; when XAUTHORITY is not set but the caller's home
// holds the usual ".Xauthority", it is named, so that the superuser's window
// can open on the user's display (the superuser's own home has no cookie).
QProcessEnvironment environment(const QProcessEnvironment &caller, const QString &home, bool homeHasXauthority);

// How an ordinary user's start reaches the superuser: the elevation command
// in the home-relative store, the programs to try for `programPath` (found on
// PATH), and the environment to start them with.
struct ElevationPlan {
    QString rootCommand;
    QList<Attempt> attempts;
    QProcessEnvironment environment;
};
ElevationPlan elevationPlan(const QString &programPath);

// The error box's title and text when no elevation program could be started.
// No catalogue is installed in the window's ordinary-user road, so they show
// there in their source form, as the root-method dialog does; the command
// line installs the call's catalogue first.
QString failureTitle();
QString failureText(const QString &triedNames);

// Whether `program` (a stored command's first word, or the path it was found
// at) is polkit's pkexec.
bool isPkexec(const QString &program);

// pkexec asks polkit whether its PARENT may run the program, and polkit's
// password dialog stays up as long as the user needs: an ordinary user's
// start that ended in the meantime would make pkexec refuse. So that start
// waits for pkexec with no time limit, and ends as soon as the program runs
// (pkexec replaces itself with it, under the same process id).
//
// What pkexec's process is doing, as its /proc/<pid>/status tells: the one
// file of a set-user-id child that its unprivileged parent may read (its
// "exe" link is not readable).
enum class PkexecState {
    // Not pkexec yet: a child whose exec has not got as far as naming it
    // still bears its parent's name (waiting for the start of a child ends
    // when its exec has closed the parent's pipes, a little before that).
    Starting,
    // pkexec, as the caller's user: asking, or about to.
    Asking,
    // Authorised: the process has switched to the user the program runs as
    // (a real user id other than the caller's), or, having been seen as
    // pkexec, has become the program (its name is no longer pkexec's). pkexec
    // asks polkit nothing more from then on, so its parent may end.
    ProgramRuns,
    // Ended (a zombie whose exit status is yet to be collected) or gone, or
    // the file could not be read: the exit status tells what happened.
    Ended,
};

// What `status`, the text of pkexec's /proc/<pid>/status (empty when it could
// not be read), says. `callerUid` is the real user id of the process that
// started pkexec;
// `seenAsking` whether an earlier reading said Asking. The user id test does
// not depend on names; the name test ("pkexec", the file name pkexec was
// started by) covers a program run as the caller's own user.
PkexecState pkexecState(const QByteArray &status, uid_t callerUid, bool seenAsking);

// How pkexec ended when the program was not seen running.
enum class PkexecEnd {
    // The program ran and has ended already: pkexec's exit status is the
    // program's own.
    ProgramEnded,
    // The user closed the password dialog (exit status 126).
    Dismissed,
    // Not authorised: a wrong password, no right to run it, no authentication
    // agent, or another error of pkexec's (exit status 127).
    NotAuthorised,
    // pkexec was killed by a signal.
    Killed,
};
PkexecEnd pkexecEnd(bool normalExit, int exitCode);

// The exit code an ordinary user's start ends with after `end`: 0 once the
// program has run; pkexec's own 126 and 127; NoElevationExitCode for a
// killed pkexec.
int pkexecEndExitCode(PkexecEnd end);

// The line written on standard error for `end`; empty for ProgramEnded. In
// source form, as failureText().
QString pkexecEndText(PkexecEnd end);

} // namespace Elevation
