#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// How an ordinary user's start obtains superuser rights: whether it asks for
// the elevation method first, and which programs it tries, in which order, to
// start the program again as the superuser. Plain decisions, free of widgets
// and of the host: the caller looks programs up and starts them.
namespace Elevation {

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

// The error box's title and text when no elevation program could be started.
// No catalogue is installed in the ordinary user's road, so they show in
// their source form, as the root-method dialog does.
QString failureTitle();
QString failureText(const QString &triedNames);

} // namespace Elevation
