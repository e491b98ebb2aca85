#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

// `text` as a MAC address in hostapd's form, six pairs of hexadecimal digits
// joined by ":" in lower case; empty when it is anything else (no blanks,
// no other separator, no shorter pairs).
inline QString macAddress(QStringView text)
{
    if (text.size() != 17)
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i % 3 == 2) {
            if (c != u':')
                return QString();
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return QString();
        }
    }
    return text.toString().toLower();
}

// Whether the file assigns `key` anywhere.
inline bool assigns(const QByteArray &config, QByteArrayView key)
{
    bool found = false;
    forEachSetting(config, [&](QByteArrayView name, const QByteArray &) {
        found = name == key;
        return !found;
    });
    return found;
}

// The value of the file's last assignment of `key`, the one hostapd keeps;
// false when the file assigns it nowhere.
inline bool lastValue(const QByteArray &config, QByteArrayView key, QByteArray *value)
{
    bool found = false;
    forEachSetting(config, [&](QByteArrayView name, const QByteArray &assigned) {
        if (name == key) {
            found = true;
            *value = assigned;
        }
        return true;
    });
    return found;
}

} // namespace HostapdFile
