#pragma once

#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The program's one settings file, an INI file in the folder ".Aeriso" of a
// home directory. Every operation opens its own store, reads each key with its
// own default and lets the store go again; nothing is shared between operations
// or threads.
namespace Settings {

// The superuser's store, used by everything once the program runs as root.
inline const QString mainStorePath = QStringLiteral("/root/.Aeriso/Aeriso.conf");
// The program's folder: settings, templates and daily logs live below it.
inline const QString programFolder = QStringLiteral("/root/.Aeriso");

// The invoking user's store: the home directory followed by "/.Aeriso/Aeriso.conf".
QString homeStorePath();

// Creates `path` with mode 0700 if it is missing (parents with their default
// mode). Returns whether the folder exists afterwards.
bool ensurePrivateFolder(const QString &path);

// A settings file larger than this is neither read nor rewritten: no setting
// needs more than a few hundred bytes, and parsing a huge file would stall
// the start for seconds.
inline constexpr qint64 maxStoreBytes = 1024 * 1024;

// Narrows the settings folder to 0700 and the settings file to 0600 when they
// are wider (the file holds the passphrase). Links, foreign-owned and odd
// files are left alone and refused as stores for the rest of the run. Missing
// ones are fine. Returns false when something was refused or could not be
// narrowed; `warning` then receives the sentences, which are also already on
// standard error and among takeWarnings().
bool tightenModes(const QString &storePath, QString *warning = nullptr);
inline bool tightenModes(QString *warning = nullptr)
{
    return tightenModes(mainStorePath, warning);
}

// The stored answer to "keep running in the tray?" (Key::CloseToTray).
enum class CloseChoice {
    Ask = 0,
    KeepInTray = 1,
    Exit = 2,
};
// A stored value outside 0..2 counts as Ask.
CloseChoice closeChoice(int stored);

// Sentences, in the current language, about the program's own files it
// refused to use or could not write (settings and log), that nobody has shown
// to the user yet; the list is emptied. Each problem is reported once per run.
// Safe on any thread.
QStringList takeWarnings();

// Prints `sentence()` on standard error and keeps it for takeWarnings(), but
// only the first time `topic` is reported in this run. The sentence is worded
// again when taken, so it is in the language chosen by then. Returns whether
// this was the first time.
bool warnOnce(const QString &topic, const std::function<QString()> &sentence);

namespace Key {
inline const QString SuCommand = QStringLiteral("Programm/suCommand");
inline const QString RootCommand = QStringLiteral("Programm/rootCommand");
inline const QString Language = QStringLiteral("Programm/Language");
inline const QString FirstLoad = QStringLiteral("Programm/FirstLoad");
inline const QString Version = QStringLiteral("Programm/version");
inline const QString UpdateTraffic = QStringLiteral("Programm/UpdateTraffic");
inline const QString ClientsUpdateTime = QStringLiteral("Programm/ClientsPriceUpdateTime");
// What closing the window does while the access point is up and a tray is
// there: 0 ask, 1 keep running in the tray, 2 exit (CloseChoice below).
inline const QString CloseToTray = QStringLiteral("Programm/CloseToTray");
// The window's start brings the access point up when it is not up already.
inline const QString StartActive = QStringLiteral("Programm/StartActive");
// The main window's last position and size (a rectangle), written when it closes.
inline const QString MainWindowGeometry = QStringLiteral("Programm/MainWindowGeometry");

inline const QString SSID = QStringLiteral("AP/SSID");
inline const QString Iface = QStringLiteral("AP/Iface");
inline const QString IpServer = QStringLiteral("AP/IP_SERVER");
inline const QString Mask = QStringLiteral("AP/MASK");
inline const QString ShowSSID = QStringLiteral("AP/ShowSSID");
inline const QString Password = QStringLiteral("AP/Password");
inline const QString Drive = QStringLiteral("AP/drive");
inline const QString Channels = QStringLiteral("AP/Channels");
inline const QString CountryCode = QStringLiteral("AP/CountryCode");
inline const QString TypeAP = QStringLiteral("AP/TypeAP");
// "2.4" or "5"; absent in older files (then the channel and mode tell).
inline const QString Band = QStringLiteral("AP/Band");
// The channel width in MHz: "20", "40" or "80"; absent in older files.
inline const QString Width = QStringLiteral("AP/Width");
inline const QString Protection = QStringLiteral("AP/Protection");
inline const QString ConfigMask = QStringLiteral("AP/ConfigMask");
inline const QString HostapdMask = QStringLiteral("AP/HOSTAPD_MASK");
inline const QString DhcpMask = QStringLiteral("AP/DHCP_MASK");
// Clients may not reach each other through the access point (ap_isolate).
inline const QString Isolate = QStringLiteral("AP/Isolate");
// The most clients associated at once (max_num_sta); 0 for no limit.
inline const QString MaxClients = QStringLiteral("AP/MaxClients");
// The devices refused, by MAC address in lower case ("aa:bb:cc:dd:ee:ff").
inline const QString Blocked = QStringLiteral("AP/Blocked");

inline const QString IpClient1 = QStringLiteral("DHCP/IP_CLIENT1");
inline const QString IpClient2 = QStringLiteral("DHCP/IP_CLIENT2");
inline const QString IpTime = QStringLiteral("DHCP/IP_time");
inline const QString UseOpenDNS = QStringLiteral("DHCP/UseOpenDNS");
inline const QString InternetIface = QStringLiteral("DHCP/Internet_iface");
inline const QString ConfigMask1 = QStringLiteral("DHCP/ConfigMask1");
// Clients get IPv6 too: addresses from router advertisements in the prefix
// below, DNS over IPv6, the Internet through NAT66. Absent in files written
// before there was IPv6: then off, as those runs were.
inline const QString Ipv6 = QStringLiteral("DHCP/IPv6");
// The access point's IPv6 network, a /64 ("fd3c:29a0:5d60::/64"): a unique
// local prefix chosen once at random, or one the user typed.
inline const QString Ipv6Prefix = QStringLiteral("DHCP/IPv6_prefix");
} // namespace Key

// Defaults shared by the sites that read a key. Where sites differ, the
// site-specific default is named after its reader.
namespace Default {
inline constexpr bool SuCommand = true;
inline const QString RootCommand = QStringLiteral("gksu ");
inline constexpr int Language = 0;
inline constexpr bool FirstLoad = true;
inline const QString VersionMainWindow; // empty
inline const QString VersionAbout = QStringLiteral("1.0");
inline constexpr int UpdateTraffic = 1;
inline constexpr int ClientsUpdateTime = 5;
inline constexpr int CloseToTray = 0;
inline constexpr bool StartActive = false;

inline const QString SSIDStartUp; // empty
inline const QString SSID = QStringLiteral("MyWiFI_AP");
inline const QString Iface = QStringLiteral("wlan0");
inline const QString IpServer = QStringLiteral("192.168.112.1");
inline const QString Mask = QStringLiteral("255.255.255.0");
inline constexpr bool ShowSSID = false;
QString password(); // chosen at build time
inline const QString Drive = QStringLiteral("nl80211");
inline const QString Channels = QStringLiteral("7");
inline const QString CountryCode = QStringLiteral("RU");
inline const QString TypeAP = QStringLiteral("g");
inline const QString Protection = QStringLiteral("WPA3");
inline const QString ConfigMask = QStringLiteral("default.conf");
inline const QString HostapdMask = QStringLiteral("default.conf");
inline const QString DhcpMask = QStringLiteral("default.conf");
inline constexpr bool Isolate = false;
inline constexpr int MaxClients = 0;
inline const QStringList Blocked; // none

inline const QString IpClient1 = QStringLiteral("192.168.112.2");
// The options window's: the last host of 192.168.112.0/24 (its broadcast
// address .255 is no client's, and the range is checked for it).
inline const QString IpClient2Options = QStringLiteral("192.168.112.254");
inline const QString IpClient2Mask = QStringLiteral("192.168.112.225");
inline constexpr int IpTime = 2;
inline constexpr bool UseOpenDNS = true;
inline const QString InternetIface = QStringLiteral("eth0");
inline const QString ConfigMask1 = QStringLiteral("default.conf");
inline constexpr bool Ipv6 = false;
} // namespace Default

} // namespace Settings

// One open instance of a settings file. Reads convert with the caller's
// default; the first write makes sure the folder (0700) and the file (0600)
// exist before the toolkit writes anything, so the passphrase the file holds is
// never readable by others, not even for an instant.
//
// A store whose folder or file is a symbolic link, not a real folder or
// regular file, belongs to another user, or whose file is larger than
// Settings::maxStoreBytes is refused for the rest of the run: it is neither
// read nor written, the program says so once, and every instance on that path
// shares values kept in memory instead (defaults until something is set).
class SettingsStore final
{
public:
    explicit SettingsStore(const QString &path = Settings::mainStorePath);
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString path() const { return m_path; }
    // Whether this store reads and writes its file (false once refused).
    bool usesFile() const;

    QString string(const QString &key, const QString &defaultValue = QString()) const;
    int integer(const QString &key, int defaultValue) const;
    bool boolean(const QString &key, bool defaultValue) const;
    // A list stored with setValue(key, QStringList); a single value reads as
    // a list of one.
    QStringList stringList(const QString &key, const QStringList &defaultValue = QStringList()) const;
    // A stored rectangle; an invalid one when the key is missing or holds
    // anything else.
    QRect rect(const QString &key) const;
    bool contains(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Removes every key of the file.
    void clear();
    // Writes pending changes now; the destructor does the same.
    void sync();

private:
    QVariant value(const QString &key, const QVariant &defaultValue) const;
    bool prepareForWrite();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    bool m_prepared = false;
};
