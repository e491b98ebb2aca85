#pragma once

// Helpers shared by the fuzz targets: how an input is cut into its parts, and
// how a broken rule ends the run so that libFuzzer keeps the input.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Fuzz {

// A rule that must hold for every input. On a break the rule is named on
// standard error and the process traps: libFuzzer saves the input as a crash.
inline void require(bool holds, const char *rule)
{
    if (!holds) {
        std::fprintf(stderr, "broken rule: %s\n", rule);
        std::fflush(stderr);
        __builtin_trap();
    }
}

// The input's bytes, copied so that reading past them is caught by ASan.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Inputs that carry a short name before the text it is looked for in are
// written "<name>\0<text>". Without a NUL the whole input is the text and the
// name is `fallback`.
struct NameAndText {
    QByteArray name;
    QByteArray text;
};

inline NameAndText nameAndText(const QByteArray &input, const QByteArray &fallback)
{
    const qsizetype nul = input.indexOf('\0');
    if (nul < 0)
        return {fallback, input};
    return {input.left(nul), input.mid(nul + 1)};
}

// ASCII decimal digits only, at least one.
inline bool allDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A time of day as the client list shows it: "hh:mm:ss" on the 24-hour
// clock, or nothing for a time the calendar cannot show.
inline void requireTimeOfDay(const QString &text)
{
    if (text.isEmpty())
        return;
    require(text.size() == 8 && text.at(2) == QLatin1Char(':') && text.at(5) == QLatin1Char(':'),
            "a time of day is written hh:mm:ss");
    const int hours = QStringView(text).mid(0, 2).toInt();
    const int minutes = QStringView(text).mid(3, 2).toInt();
    const int seconds = QStringView(text).mid(6, 2).toInt();
    for (const int i : {0, 1, 3, 4, 6, 7})
        require(text.at(i).isDigit() && text.at(i).unicode() < 0x80, "a time of day has ASCII digits");
    require(hours < 24 && minutes < 60 && seconds <= 60, "a time of day is on the 24-hour clock");
}

} // namespace Fuzz
