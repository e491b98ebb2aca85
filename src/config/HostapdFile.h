#pragma once

#include <QByteArray>
#include <QByteArrayView>

// hostapd's configuration file as hostapd reads it: one setting a line, the
// key everything before the first "=" exactly as written, the value
// everything after it; lines starting with "#" and lines without "=" say
// nothing.
namespace HostapdFile {

// Calls `visit(key, value)` for each setting in file order until it returns
// false.
template <typename Visit>
void forEachSetting(const QByteArray &config, Visit visit)
{
    for (const QByteArray &line : config.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        if (!visit(QByteArrayView(line).first(equals), line.mid(equals + 1)))
            return;
    }
}

} // namespace HostapdFile
