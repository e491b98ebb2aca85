#include "app/Elevation.h"

#include "app/StartUp.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Elevation {

bool rootDialogWanted(bool suCommand, const QStringList &arguments)
{
    return suCommand || (!arguments.isEmpty() && arguments.constLast() == QLatin1String("-su"));
}

QList<Attempt> attempts(const QString &rootCommand, const QString &programPath, const Finder &find)
{
    QList<Attempt> result;
    const StartUp::ElevationCall stored = StartUp::elevationCall(rootCommand, programPath);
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
    if (!result.contains(QStringLiteral("XAUTHORITY")) && homeHasXauthority && !home.isEmpty())
        result.insert(QStringLiteral("XAUTHORITY"), home + QStringLiteral("/.Xauthority"));
    return result;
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

} // namespace Elevation
