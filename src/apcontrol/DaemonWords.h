#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a daemon that did not come up (or its service script) wrote, made fit
// for the log: the last lines, readable, one log field each, and never the
// access point's passphrase.
namespace DaemonWords {

inline const QString secretMask = QStringLiteral("********");

// The last `maxLines` non-empty lines of `output` (UTF-8, invalid bytes
// replaced), each with control characters taken out (a tab becomes a blank),
// "|" (the log's field separator) turned into "/", blanks trimmed, cut to
// `maxChars`, and every occurrence of `secret` (when not empty) replaced by
// secretMask. Lines equal to one of `ignored` are left out. A secret that the
// cut would split is masked before the cut, so no part of it remains.
inline QStringList lastLines(const QByteArray &output, int maxLines, qsizetype maxChars, const QString &secret,
                             const QStringList &ignored = {})
{
    QStringList lines;
    const QString text = QString::fromUtf8(output);
    for (QString raw : text.split(QLatin1Char('\n'))) {
        // Masked before and after the clean-up: a passphrase may hold a "|",
        // and a control character may stand inside it.
        if (!secret.isEmpty())
            raw.replace(secret, secretMask);
        QString line;
        line.reserve(raw.size());
        for (const QChar c : raw) {
            if (c == QLatin1Char('\t'))
                line.append(QLatin1Char(' '));
            else if (c == QLatin1Char('|'))
                line.append(QLatin1Char('/'));
            else if (c.category() != QChar::Other_Control)
                line.append(c);
        }
        if (!secret.isEmpty())
            line.replace(secret, secretMask);
        line = line.trimmed();
        if (line.isEmpty() || ignored.contains(line))
            continue;
        lines.append(line.left(maxChars));
    }
    if (maxLines < 0)
        maxLines = 0;
    if (lines.size() > maxLines)
        lines = lines.mid(lines.size() - maxLines);
    return lines;
}

} // namespace DaemonWords
