// Runs one settings or log operation the way the program does, in a process of
// its own, so that each of the host test's fixtures meets a fresh run (the
// store remembers for a whole run what it refused). Prints what it found on
// standard output; the program's own warnings go to standard error as usual.
//
//   settings_probe store    open the superuser's store, read, write, read again
//   settings_probe tighten  narrow the settings folder and file
//   settings_probe log TEXT...  append each TEXT to today's log
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("store")) {
        {
            SettingsStore store;
            out << "read=" << store.string(Settings::Key::SSID, Settings::Default::SSID) << '\n';
            out << "usesFile=" << store.usesFile() << '\n';
            store.setValue(Settings::Key::SSID, QStringLiteral("InMemory"));
            store.sync();
        }
        out << "after=" << SettingsStore().string(Settings::Key::SSID, Settings::Default::SSID) << '\n';
    } else if (command == QLatin1String("tighten")) {
        QString warning;
        out << "tightened=" << Settings::tightenModes(&warning) << '\n';
        out << "warning=" << warning << '\n';
    } else if (command == QLatin1String("log")) {
        for (const QString &text : std::as_const(args))
            out << text << '=' << EventLog::append(EventLog::logRoot, QDate::currentDate(), text) << '\n';
    } else {
        return 2;
    }
    for (const QString &warning : Settings::takeWarnings())
        out << "shown=" << warning << '\n';
    return 0;
}
