#include "host/Command.h"

#include <QProcess>
#include <QRegularExpression>

namespace HostCommand {

QStringList splitWords(const QString &commandLine)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return commandLine.split(blanks, Qt::SkipEmptyParts);
}

int run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

int runLine(const QString &commandLine, QByteArray *output)
{
    QStringList words = splitWords(commandLine);
    if (words.isEmpty())
        return -1;
    const QString program = words.takeFirst();
    return run(program, words, output);
}

} // namespace HostCommand
