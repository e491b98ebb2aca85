#include "app/Elevation.h"

#include "host/Command.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace Elevation {

bool isSuperuser(uid_t realUserId, uid_t effectiveUserId)
{
    return realUserId == 0 || effectiveUserId == 0;
}

bool runsAsSuperuser()
{
    return isSuperuser(::getuid(), ::geteuid());
}

ElevationCall elevationCall(const QString &rootCommand, const QString &programPath)
{
    QStringList words = HostCommand::splitWords(rootCommand);
    ElevationCall call;
    if (!words.isEmpty())
        call.program = words.takeFirst();
    call.arguments = words;
    call.arguments.append(programPath);
    return call;
}

bool rootDialogWanted(bool suCommand, const QStringList &arguments)
{
    // The emptiness test must come first, since constLast() needs an element. Only the last place
    // counts: "-su" followed by another argument gives false.
    return suCommand || (!arguments.isEmpty() && arguments.constLast() == QLatin1String("-su"));
}

QList<Attempt> attempts(const QString &rootCommand, const QString &programPath, const Finder &find)
{
    QList<Attempt> result;
    const ElevationCall stored = elevationCall(rootCommand, programPath);
    if (!stored.program.isEmpty())
        result.append({stored.program, find(stored.program), stored.arguments});
    if (QFileInfo(stored.program).fileName() != FallbackProgram)
        result.append({FallbackProgram, find(FallbackProgram), {programPath}});
    return result;
}

QString triedNames(const QList<Attempt> &attempts)
{
    QStringList names;
    for (const Attempt &attempt : attempts) {
        if (!attempt.name.isEmpty())
            names.append(attempt.name);
    }
    return names.join(QLatin1String(", "));
}

QProcessEnvironment environment(const QProcessEnvironment &caller, const QString &home, bool homeHasXauthority)
{
    QProcessEnvironment result = caller;
    // An XAUTHORITY that is present is kept, even when its value is empty. Without the test of
    // home, an empty one would name "/.Xauthority".
    if (!result.contains(QStringLiteral("XAUTHORITY")) && homeHasXauthority && !home.isEmpty())
        result.insert(QStringLiteral("XAUTHORITY"), home + QStringLiteral("/.Xauthority"));
    return result;
}

ElevationPlan elevationPlan(const QString &programPath)
{
    ElevationPlan plan;
    plan.rootCommand =
        SettingsStore(Settings::homeStorePath()).string(Settings::Key::RootCommand, Settings::Default::RootCommand);
    plan.attempts = attempts(plan.rootCommand, programPath,
                             [](const QString &name) { return QStandardPaths::findExecutable(name); });
    const QString home = QDir::homePath();
    plan.environment = environment(QProcessEnvironment::systemEnvironment(), home,
                                   QFileInfo(home + QStringLiteral("/.Xauthority")).isFile());
    return plan;
}

QString failureTitle()
{
    return QCoreApplication::translate("StartUp", "Ошибка");
}

QString failureText(const QString &triedNames)
{
    return QCoreApplication::translate("StartUp",
                                       "Не удалось получить привилегии суперпользователя: ни одну программу "
                                       "повышения привилегий не удалось запустить (опробованы: %1). Установите "
                                       "pkexec и запустите программу снова.")
        .arg(triedNames);
}

bool isPkexec(const QString &program)
{
    return QFileInfo(program).fileName() == FallbackProgram;
}

namespace {

// The value of the field `key` ("Name", "Uid") of a /proc/<pid>/status text,
// without the tab after the colon; null when the field is missing.
QByteArray statusField(const QByteArray &status, const QByteArray &key)
{
    for (const QByteArray &line : status.split('\n')) {
        // The size test keeps at() in range, and the colon test rejects a longer field name that
        // merely begins with the key.
        if (line.size() > key.size() && line.startsWith(key) && line.at(key.size()) == ':')
            return line.mid(key.size() + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

PkexecState pkexecState(const QByteArray &status, uid_t callerUid, bool seenAsking)
{
    const QByteArray name = statusField(status, QByteArrayLiteral("Name"));
    const QByteArray state = statusField(status, QByteArrayLiteral("State"));
    // "Uid:" holds the real, effective, saved and file system user ids.
    const QList<QByteArray> uids = statusField(status, QByteArrayLiteral("Uid")).simplified().split(' ');
    // split() yields at least one element, so constFirst() is valid even when the field is
    // missing; the empty text then fails to convert. "1000 0 0 0" gives 1000.
    bool realKnown = false;
    const qulonglong real = uids.constFirst().toULongLong(&realKnown, 10);
    if (name.isNull() || state.isEmpty() || !realKnown)
        return PkexecState::Ended;
    // Z: a zombie; X: dead. Either has ended, whatever it was by then.
    if (state.startsWith('Z') || state.startsWith('X'))
        return PkexecState::Ended;
    // While asking, the set-user-id pkexec has effective id 0 but still the caller's real id, so
    // only the real one is compared. For caller 1000, a real id of 0 means the program runs,
    // whatever the name.
    if (real != qulonglong(callerUid))
        return PkexecState::ProgramRuns;
    if (name == FallbackProgram.toLatin1())
        return PkexecState::Asking;
    // Another name under the caller's id fits both the child before its exec and the program after
    // pkexec; only an earlier Asking tells them apart.
    return seenAsking ? PkexecState::ProgramRuns : PkexecState::Starting;
}

PkexecEnd pkexecEnd(bool normalExit, int exitCode)
{
    // After a crash the exit code has no meaning, so it is not looked at.
    if (!normalExit)
        return PkexecEnd::Killed;
    switch (exitCode) {
    case 126:
        return PkexecEnd::Dismissed;
    case 127:
        return PkexecEnd::NotAuthorised;
    default:
        return PkexecEnd::ProgramEnded;
    }
}

int pkexecEndExitCode(PkexecEnd end)
{
    switch (end) {
    case PkexecEnd::ProgramEnded:
        return 0;
    case PkexecEnd::Dismissed:
        return 126;
    case PkexecEnd::NotAuthorised:
        return 127;
    case PkexecEnd::Killed:
        break;
    }
    return NoElevationExitCode;
}

QString pkexecEndText(PkexecEnd end)
{
    switch (end) {
    case PkexecEnd::ProgramEnded:
        break;
    case PkexecEnd::Dismissed:
        return QCoreApplication::translate("StartUp", "Программа не запущена с правами суперпользователя: окно "
                                                      "pkexec для ввода пароля было закрыто.");
    case PkexecEnd::NotAuthorised:
        return QCoreApplication::translate("StartUp",
                                           "Программа не запущена с правами суперпользователя: pkexec не получил "
                                           "разрешения (неверный пароль, нет права на запуск или нет агента "
                                           "аутентификации polkit).");
    case PkexecEnd::Killed:
        return QCoreApplication::translate("StartUp", "Программа не запущена с правами суперпользователя: pkexec "
                                                      "был прерван сигналом.");
    }
    return QString();
}

} // namespace Elevation
