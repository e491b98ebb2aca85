#pragma once

// The real hostapd as the judge of a configuration file: started on the
// file inside the sandbox, it either refuses the file, or reads it and comes
// up (or fails later, at a driver the sandbox cannot give it).

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace HostapdJudge {

// What hostapd made of one file.
struct Judgement {
    QString output;                 // hostapd -dd, from start to end
    QMap<QString, QString> config;  // its answer to GET_CONFIG, key=value
    QMap<QString, QString> answers; // its answers to the further commands asked
    bool reached = false;           // the awaited line or control socket came
};

// The answer of the hostapd whose control socket is in `ctrlDir` to `command`.
inline QString ask(const QString &ctrlDir, const QString &command)
{
    QProcess cli;
    QStringList arguments{QStringLiteral("-p"), ctrlDir, QStringLiteral("-i"), QStringLiteral("wlan0")};
    arguments += command.split(QLatin1Char(' '));
    cli.start(QStringLiteral("hostapd_cli"), arguments);
    cli.waitForFinished(5000);
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// Starts `hostapd -dd path` and waits (at most 5 s) until its control socket
// in `ctrlDir` answers GET_CONFIG (and each command of `commands`, into
// `answers`), or, when `awaitLine` is given, until that line is in its
// output; then ends it. A file hostapd refuses ends it at once.
inline Judgement judge(const QString &path, const QString &ctrlDir, const QString &awaitLine = QString(),
                       const QStringList &commands = QStringList())
{
    Judgement result;
    QProcess hostapd;
    hostapd.setProcessChannelMode(QProcess::MergedChannels);
    hostapd.start(QStringLiteral("hostapd"), {QStringLiteral("-dd"), path});
    if (!hostapd.waitForStarted(5000))
        return result;
    const QString socket = ctrlDir + QStringLiteral("/wlan0");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && hostapd.state() == QProcess::Running) {
        hostapd.waitForReadyRead(50);
        result.output += QString::fromUtf8(hostapd.readAll());
        if (awaitLine.isEmpty() ? QFile::exists(socket) : result.output.contains(awaitLine)) {
            result.reached = true;
            break;
        }
    }
    if (result.reached && awaitLine.isEmpty()) {
        for (const QString &line : ask(ctrlDir, QStringLiteral("GET_CONFIG")).split(QLatin1Char('\n'))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                result.config.insert(line.left(equals), line.mid(equals + 1));
        }
        for (const QString &command : commands)
            result.answers.insert(command, ask(ctrlDir, command));
    }
    hostapd.terminate();
    hostapd.waitForFinished(3000);
    result.output += QString::fromUtf8(hostapd.readAll());
    return result;
}

// hostapd's words for a line it could not take, and for a file it refused.
inline bool complained(const QString &output)
{
    static const QRegularExpression lineError(QStringLiteral("Line \\d+:"));
    return output.contains(lineError) || output.contains(QLatin1String("errors found in configuration file"))
        || output.contains(QLatin1String("unknown configuration item"))
        || output.contains(QLatin1String("Failed to set up interface with"));
}

} // namespace HostapdJudge
