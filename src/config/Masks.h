#pragma once

#include <QFileInfoList>
#include <QString>

class SettingsStore;

// Configuration templates ("masks") and the daemons' configuration files made
// from them. A mask is a text file in a daemon's own syntax with bracketed
// placeholders; there is one mask folder per daemon below /root/.Aeriso/Mask.
// Config kind 0 is hostapd, 1 is dnsmasq.
namespace Masks {

enum Kind { Hostapd = 0, Dnsmasq = 1 };

// "/root/.Aeriso/Mask/hostapd/" or "/root/.Aeriso/Mask/dnsmasq/" (with the slash).
QString folder(int type);
// The generated file: "/etc/hostapd/hostapd.conf" or "/etc/dnsmasq.conf".
QString targetFile(int type);
// The settings key that names the chosen mask: AP/ConfigMask or DHCP/ConfigMask1.
QString chosenMaskKey(int type);
// The default mask's text, byte for byte.
QString defaultText(int type);
// At most this many characters of a mask or configuration file are read.
inline constexpr int maxMaskChars = 10240;

// Whether `name` can name a mask file in a mask folder: not empty, no "/", not
// "." or "..".
bool isValidMaskName(const QString &name);

// The stored values of AP/Protection that give "[PROTECT]" its lines; any
// other value is an open network.
namespace Protection {
// WPA and WPA2 with a passphrase (wpa=3, PSK, TKIP and CCMP). The name is
// historic and stays: settings files hold it.
inline const QString WpaWpa2 = QStringLiteral("WPA3");
// WPA3-Personal only: SAE, management frame protection required.
inline const QString Sae = QStringLiteral("WPA3-SAE");
// WPA2/WPA3 transition: PSK and SAE, management frame protection optional.
inline const QString Wpa2Wpa3 = QStringLiteral("WPA2/WPA3");
inline const QString Wep = QStringLiteral("WEP");
inline const QString None = QStringLiteral("None");
} // namespace Protection

// Every value a mask's placeholders take, read from the settings with the
// defaults of the placeholder table.
struct Values {
    QString iface, driver, ssid, countryCode, channel, typeAP, protection, password;
    bool hidden = false;
    QString rangeStart, rangeEnd, internetIface;
    bool useOpenDns = true;
    int ipTime = 2;
    // The host name of the "[OpenDNS]" line (a build setting); when empty the
    // line is left out even with useOpenDns.
    QString openDnsDomain;
};
Values readValues(const SettingsStore &store);

// `text` with the thirteen placeholders replaced in their order (pure).
QString fill(const QString &text, const Values &values);
// A filled mask made into the kind's file text: a dnsmasq text gets the lines
// it lacks that make dnsmasq bind the access point's interface only and answer
// at once (DnsmasqFile::complete); a hostapd text stays as it is (pure).
QString completeGenerated(int type, const QString &filled);

// Reads mask text: at most maxMaskChars characters of the file; empty when it
// cannot be read.
QString readMask(const QString &path);
// Reads at most `maxChars` characters of a regular file as UTF-8 text, without
// following a symbolic link and without blocking on a FIFO or device. Returns
// false (and leaves `text` empty) when the file cannot be read; `whole` tells
// whether the end of the file was reached within the bound.
bool readText(const QString &path, qint64 maxChars, QString *text, bool *whole = nullptr);

// Writes a generated file (or a mask) through the safe writer: hostapd's file
// and hostapd masks hold the passphrase and are owner-only (0600); dnsmasq's
// are 0644. On failure returns false with a sentence in `error`.
bool writeConfig(int type, const QString &path, const QString &text, QString *error = nullptr);

} // namespace Masks

// Makes sure the kind's mask folder exists and holds at least one mask (the
// default one when it is empty); returns its regular, non-hidden files sorted
// by name without regard to letter case.
QFileInfoList CheckMaskFolder(int type);
// `text` with the placeholders replaced by the current settings.
QString FillMask(const QString &text);
// The kind's generated configuration text: the chosen mask, read, filled and
// completed (Masks::completeGenerated).
QString CreateConfig(int type);
