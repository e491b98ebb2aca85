#pragma once

#include "app/Elevation.h"
#include "app/Translation.h"

#include <QString>
#include <QStringList>

class SettingsStore;

// The program's two roads from process start: as the superuser it shows the
// main window; as an ordinary user it re-launches itself through an elevation
// command and ends.
namespace StartUp {

// The network name of very old installations whose home store is thrown away.
inline const QString StaleSSID = QStringLiteral("MyWiFi_AP");
inline constexpr int ElevationWaitMs = 30000;

// Start-up's rules that live below it, under the names they have here.
using Elevation::ElevationCall;
using Elevation::elevationCall;
using Elevation::ElevationPlan;
using Elevation::elevationPlan;
using Elevation::isSuperuser;
using Elevation::NoElevationExitCode;
using Elevation::runsAsSuperuser;
using Translation::catalogueName;
using Translation::installCatalogue;

// Empties `homeStore` when its network name is the stale default exactly.
// Returns whether it did.
bool clearStaleHomeStore(SettingsStore &homeStore);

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
