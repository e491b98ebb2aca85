#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// The program's two roads from process start: as the superuser it shows the
// main window; as an ordinary user it re-launches itself through an elevation
// command and ends.
namespace StartUp {

// The network name of very old installations whose home store is thrown away.
inline const QString StaleSSID = QStringLiteral("MyWiFi_AP");
// The shell line of the superuser test: every line it prints is a match.
inline const QString SuperuserTestLine = QStringLiteral("id | grep uid=0");
inline constexpr int ElevationWaitMs = 30000;

// Catalogue name for `Programm/Language`: 0 follows the system locale
// ("app_" + locale name), 1 is English, 3 Russian, any other value Chinese.
QString catalogueName(int language, const QString &localeName);

// Number of lines the superuser test printed; one or more means root.
int countLines(const QByteArray &output);

// Runs the superuser test. A test that cannot run counts as "not root".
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

// The whole start-up; returns the process exit code.
int run(int argc, char **argv);

} // namespace StartUp
