#pragma once

#include "app/Elevation.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QTranslator;
class SettingsStore;

// The program's two roads from process start: as the superuser it shows the
// main window; as an ordinary user it re-launches itself through an elevation
// command and ends.
namespace StartUp {

// The network name of very old installations whose home store is thrown away.
inline const QString StaleSSID = QStringLiteral("MyWiFi_AP");
inline constexpr int ElevationWaitMs = 30000;

// Catalogue name for `Programm/Language`: 0 follows the system locale
// ("app_" + locale name), 1 is English, 3 Russian, any other value Chinese.
QString catalogueName(int language, const QString &localeName);

// Loads the catalogue of `language` into `translator` and installs it; with
// no catalogue the source texts show.
void installCatalogue(QTranslator *translator, int language);

// The superuser test: a process is the superuser when its real or its
// effective user id is 0. Group names and memberships play no part.
bool isSuperuser(uid_t realUserId, uid_t effectiveUserId);

// The superuser test for this process.
bool runsAsSuperuser();

// Empties `homeStore` when its network name is the stale default exactly.
// Returns whether it did.
bool clearStaleHomeStore(SettingsStore &homeStore);

struct ElevationCall {
    QString program;
    QStringList arguments;
};
// The elevation command's first word is the program; its other words and then
// the program's own path, as one argument however many blanks it holds, are
// the arguments.
ElevationCall elevationCall(const QString &rootCommand, const QString &programPath);

// How an ordinary user's start reaches the superuser: the elevation command
// in the home-relative store, the programs to try for `programPath` (found on
// PATH), and the environment to start them with.
struct ElevationPlan {
    QString rootCommand;
    QList<Elevation::Attempt> attempts;
    QProcessEnvironment environment;
};
ElevationPlan elevationPlan(const QString &programPath);

// The exit code of an ordinary user's start that could start no elevation
// program at all (the user has been told which ones were tried).
inline constexpr int NoElevationExitCode = 1;

// The exit code of a superuser start while another instance runs that could
// not reach it (the user has been told that the program runs already). One
// that reached it ends with 0.
inline constexpr int AlreadyRunningExitCode = 1;

// The whole start-up; returns the process exit code.
int run(int argc, char **argv);

// The ordinary user's road once the superuser test has said no: shows the
// root-method dialog when the home-relative store still asks for it or the
// last of `arguments` (the command line without the program's name) is "-su",
// then starts the stored elevation command with `programPath`, or pkexec when
// that command's program is not installed. It waits for pkexec as long as
// pkexec asks for the password, and ends once the program runs; for any
// other elevation command it waits at most `elevationWaitMs`. A request to
// end ends either wait at once.
// Shows an error box and returns NoElevationExitCode when nothing could be
// started; when pkexec ended without running the program, says why on
// standard error and returns Elevation::pkexecEndExitCode(); 0 otherwise.
// Needs the application object.
int runAsOrdinaryUser(const QString &programPath, const QStringList &arguments, int elevationWaitMs = ElevationWaitMs);

} // namespace StartUp
