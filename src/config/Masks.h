#pragma once

#include "config/RadioPlan.h"

#include <QFileInfoList>
#include <QString>
#include <QStringList>

class SettingsStore;

// Configuration templates ("masks") and the daemons' configuration files made
// from them. A mask is a text file in a daemon's own syntax with bracketed
// placeholders; there is one mask folder per daemon below /root/.Aeriso/Mask.
// Config kind 0 is hostapd, 1 is dnsmasq.
namespace Masks {

enum Kind { Hostapd = 0, Dnsmasq = 1 };

// "/root/.Aeriso/Mask/hostapd/" or "/root/.Aeriso/Mask/dnsmasq/" (with the slash).
QString folder(Kind type);
// The generated file: "/etc/hostapd/hostapd.conf" or "/etc/dnsmasq.conf".
QString targetFile(Kind type);
// The settings key that names the chosen mask: AP/ConfigMask or DHCP/ConfigMask1.
QString chosenMaskKey(Kind type);
// The default mask's text, byte for byte.
QString defaultText(Kind type);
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

// The forms of a WEP key (AP/Password with protection "WEP") hostapd reads as
// a key of 40, 104 or 128 bits. A text key: 5, 13 or 16 characters of
// printable ASCII, written in double quotes (unquoted, hostapd reads hex).
bool isWepTextKey(const QString &key);
// A text key stored with its quotes already: written as it is.
bool isQuotedWepKey(const QString &key);
// 10, 26 or 32 hex digits, written as they are.
bool isWepHexKey(const QString &key);

// Every value a mask's placeholders take, read from the settings with the
// defaults of the placeholder table.
struct Values {
    QString iface, driver, ssid, countryCode, channel, typeAP, protection, password;
    // AP/Band and AP/Width as stored (empty when absent).
    QString band, width;
    bool hidden = false;
    QString rangeStart, rangeEnd, internetIface;
    bool useOpenDns = true;
    int ipTime = 2;
    // The host name of the "[OpenDNS]" line (a build setting); when empty the
    // line is left out even with useOpenDns.
    QString openDnsDomain;
    // The card and the regulatory rules "[TYPE_AP]" and "[COUNTRY_CODE]"
    // are made for; without a card, the lines that need none.
    RadioPlan::Radio radio;
};
Values readValues(const SettingsStore &store);
// What the radio lines are asked for by the stored values.
RadioPlan::Request radioRequest(const Values &values);

// Who may be on the access point: what the owner set for the clients
// (AP/Isolate, AP/MaxClients, AP/Blocked). hostapd gets these through lines
// that completeGenerated() adds to the end of any filled hostapd mask, so a
// mask of the user's own gets them as the default one does; with none of
// them in use nothing is added.
struct ClientRules {
    bool isolate = false;
    int maxClients = 0; // 0: no limit
    QStringList blocked;
};
// hostapd takes max_num_sta from 1 to 2007.
inline constexpr int minClientLimit = 1;
inline constexpr int maxClientLimit = 2007;
// The file of refused MAC addresses hostapd reads (deny_mac_file), one a
// line; written by the program, root-only.
inline const QString denyFile = QStringLiteral("/etc/hostapd/aeriso.deny");
// The folder of hostapd's control socket: the files the program writes name
// it unless they name one of their own (GeneratedFiles). hostapd creates it
// itself, owned by root and group root with mode 0770 less its umask (0750
// with the usual 022): closed to everyone else.
inline const QString controlFolder = QStringLiteral("/run/hostapd");

// The stored rules. Stored MACs that are no MAC address are left out, the
// others are in lower case, each once, in the order stored.
ClientRules readClientRules(const SettingsStore &store);
// Whether any rule is in use (then clientLines() gives a control interface).
bool usesClientRules(const ClientRules &rules);
// The lines completeGenerated() adds for `rules` to the filled hostapd text
// `filled`, each ending in a line feed: "ap_isolate=1"; "max_num_sta=N" for
// a limit within hostapd's range (none for any other); with blocked devices
// "macaddr_acl=0" (unless the file sets macaddr_acl itself: its own choice
// stands, and hostapd refuses the devices of the deny list under either) and
// "deny_mac_file=<denyFile>"; with any of them "ctrl_interface=<controlFolder>"
// unless the file names a control interface already. Empty when no rule is
// in use (pure).
QString clientLines(const QString &filled, const ClientRules &rules);
// The deny file's text for `blocked`: one address a line (pure).
QByteArray denyFileText(const QStringList &blocked);

// `text` with the thirteen placeholders replaced in their order (pure).
QString fill(const QString &text, const Values &values);
// `text` filled with the settings of `store` (the card is asked for the
// radio lines only when the text has their placeholders).
QString fillFrom(const SettingsStore &store, const QString &text);
// The kind's chosen mask (AP/ConfigMask or DHCP/ConfigMask1 when it names a
// mask of the folder, otherwise the default one), read and filled from
// `store`; the folder is made ready first (CheckMaskFolder).
QString filledChosenMask(Kind type, const SettingsStore &store);
// The interface that gets the lines of IPv6 for clients in a dnsmasq file:
// AP/Iface when the settings ask for IPv6 (ClientIpv6::fromSettings), else
// none (empty).
QString ipv6Interface(const SettingsStore &store);
// A filled mask made into the kind's file text: a dnsmasq text gets the lines
// it lacks that make dnsmasq bind the access point's interface only and answer
// at once, and those of IPv6 for clients on `ipv6Iface` where it is not empty
// (DnsmasqFile::complete); a hostapd text stays as it is (pure).
QString completeGenerated(Kind type, const QString &filled, const QString &ipv6Iface = QString());
// The same, and a hostapd text also gets the lines of `rules` (clientLines)
// at its end, on a line of their own (pure).
QString completeGenerated(Kind type, const QString &filled, const ClientRules &rules,
                          const QString &ipv6Iface = QString());

// Reads mask text: at most maxMaskChars characters of the file; empty when it
// cannot be read.
QString readMask(const QString &path);
// Reads at most `maxChars` characters of a regular file as UTF-8 text, without
// following a symbolic link and without blocking on a FIFO or device. Returns
// false (and leaves `text` empty) when the file cannot be read; `whole` tells
// whether the end of the file was reached within the bound.
bool readText(const QString &path, qint64 maxChars, QString *text, bool *whole = nullptr);

// Writes a mask of the kind through the safe writer: hostapd masks hold the
// passphrase and are owner-only (0600); dnsmasq's are 0644. (The daemons'
// files themselves, with the same modes, go through GeneratedFiles.) On
// failure returns false with a sentence in `error`.
bool writeConfig(Kind type, const QString &path, const QString &text, QString *error = nullptr);

// Keeping what the program did not write (GeneratedFiles does it): a file at
// a generated file's place that is not the program's own is kept beside it,
// readable by root only, and never overwritten later.

// The names a kept file gets: "<target>.aeriso-orig" for the first (number 1),
// "<target>.aeriso-orig.<number>" when that name is taken. Neither daemon reads
// them: hostapd reads the one file it is given, dnsmasq its own file and the
// folders its conf-dir lines name (Debian's reads /etc/dnsmasq.d), and no name
// ends in ".conf".
QString keptCopyPath(const QString &target, int number);
inline constexpr int maxKeptCopies = 99;
// A file larger than this is not copied (and so not replaced): the program
// never writes one that large.
inline constexpr qint64 maxKeptBytes = 16 * 1024 * 1024;
// The record of what the program last wrote to each generated file, in
// sha256sum's format: "<SHA-256 in hex>  <path>" lines; owner-only.
QString writtenRecordPath();
// The digest the records hold for `bytes`: SHA-256 in lower-case hex.
QByteArray contentDigest(const QByteArray &bytes);

// Whether `found`, the content of the file at a generated file's place, is the
// program's own. `lastWritten` is the SHA-256 (hex) of what the program last
// wrote there, from the record: then exactly when `found` has that digest, so
// that a generated file edited by hand is the user's. Without a record (an
// earlier version wrote the file, or the record is gone) a file is the
// program's when it begins as the default masks do: a line "#Name:..." and the
// line "#Type:Hostapd" (kind 0) or "#Type:DNSMASQ" (kind 1).
bool isOwnFile(Kind type, const QByteArray &found, const QByteArray &lastWritten);

// Creates one level of the program's folders (owner-only) and makes sure it
// is a real folder of ours, not a link planted in its place.
bool ensureOwnFolder(const QString &path);

} // namespace Masks

// Makes sure the kind's mask folder exists and holds at least one mask (the
// default one when it is empty); returns its regular, non-hidden files sorted
// by name without regard to letter case.
QFileInfoList CheckMaskFolder(Masks::Kind type);
// `text` with the placeholders replaced by the current settings.
QString FillMask(const QString &text);
// The kind's generated configuration text: the chosen mask, read, filled and
// completed (Masks::completeGenerated, with the stored client rules). The
// file written from it (GeneratedFiles) also names a control interface.
QString CreateConfig(Masks::Kind type);
