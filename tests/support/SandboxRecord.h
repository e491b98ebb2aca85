#pragma once

// Reading what the sandbox's recording stand-ins (systemctl, the elevation
// commands) were called with. Each call is one line: the command's name and its
// arguments, separated by blanks and quoted as a shell reads them back.

#include <QFile>
#include <QString>
#include <QStringList>

namespace SandboxRecord {

inline QString path()
{
    return QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_RECORD"));
}

inline bool available()
{
    return qEnvironmentVariableIsSet("AERISO_SANDBOX") && !path().isEmpty();
}

inline void reset()
{
    QFile file(path());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

// Undoes the quoting of one recorded line; enough for printable arguments.
inline QStringList words(const QString &line)
{
    QStringList result;
    QString word;
    bool inWord = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word.append(line.at(++i));
            inWord = true;
        } else if (c == QLatin1Char('\'')) {
            const int end = line.indexOf(QLatin1Char('\''), i + 1);
            word.append(line.mid(i + 1, end - i - 1));
            i = end;
            inWord = true;
        } else if (c == QLatin1Char(' ')) {
            if (inWord)
                result.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        result.append(word);
    return result;
}

// Every recorded call, each as its list of words.
inline QList<QStringList> calls()
{
    QList<QStringList> result;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        result.append(words(line));
    return result;
}

// The calls again, each joined with single blanks.
inline QStringList lines()
{
    QStringList result;
    for (const QStringList &call : calls())
        result.append(call.join(QLatin1Char(' ')));
    return result;
}

} // namespace SandboxRecord
