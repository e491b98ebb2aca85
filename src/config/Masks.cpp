#include "config/Masks.h"

#include "BuildConfig.h"
#include "app/Settings.h"
#include "config/DnsmasqFile.h"
#include "host/Daemons.h"
#include "host/SafeFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Masks {

namespace {

const QString maskRoot = QStringLiteral("/root/.Aeriso/Mask");
const QString defaultMaskName = QStringLiteral("default.conf");

// The lines of the hostapd default mask; the last one has no line feed.
const char hostapdDefault[] = "#Name:Default\n"
                              "#Type:Hostapd\n"
                              "interface=[INTERFACE]\n"
                              "driver=[DRIVER]\n"
                              "ssid=[SSID]\n"
                              "country_code=[COUNTRY_CODE]\n"
                              "[TYPE_AP]\n"
                              "channel=[CHANNEL]\n"
                              "macaddr_acl=0\n"
                              "[HIDEAP]\n"
                              "[PROTECT]";

// The lines after "[OpenDNS]" are those DnsmasqFile::missingLines adds to a
// file that lacks them (see there why): with this mask nothing is added.
const char dnsmasqDefault[] = "#Name:Default\n"
                              "#Type:DNSMASQ\n"
                              "interface=[INTERFACE]\n"
                              "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n"
                              "[OpenDNS]\n"
                              "bind-dynamic\n"
                              "except-interface=lo\n"
                              "no-ping\n"
                              "dhcp-rapid-commit";

QString typeApText(const QString &typeAP)
{
    if (typeAP == QLatin1String("n"))
        return QStringLiteral("hw_mode=g\n"
                              "wme_enabled=1\n"
                              "ieee80211n=1\n"
                              "ht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]");
    if (typeAP == QLatin1String("g"))
        return QStringLiteral("hw_mode=g");
    // "b" and anything else: hostapd's own default mode, an empty line.
    return QStringLiteral("\n");
}

QString protectText(const QString &protection, const QString &password)
{
    // "WPA3" is the historic name of WPA and WPA2 with a passphrase; files
    // keep getting exactly these lines for it.
    if (protection == Protection::WpaWpa2)
        return QStringLiteral("wpa=3\n"
                              "wpa_key_mgmt=WPA-PSK\n"
                              "wpa_pairwise=TKIP CCMP\n"
                              "wpa_passphrase=")
            + password;
    if (protection == Protection::Sae) {
        // SAE only, management frame protection required. hostapd reads
        // sae_password as "<password>[|mac=...][|vlanid=...][|pk=...][|id=...]",
        // so a passphrase with a "|" would lose its tail there; such a one
        // goes to wpa_passphrase, which hostapd uses for SAE when no
        // sae_password is given.
        const QString key = password.contains(QLatin1Char('|')) ? QStringLiteral("wpa_passphrase=")
                                                                 : QStringLiteral("sae_password=");
        return QStringLiteral("wpa=2\n"
                              "wpa_key_mgmt=SAE\n"
                              "rsn_pairwise=CCMP\n"
                              "ieee80211w=2\n")
            + key + password;
    }
    if (protection == Protection::Wpa2Wpa3)
        // PSK and SAE side by side, management frame protection optional so
        // that WPA2 clients without it still join; SAE takes the same
        // passphrase from wpa_passphrase.
        return QStringLiteral("wpa=2\n"
                              "wpa_key_mgmt=WPA-PSK SAE\n"
                              "rsn_pairwise=CCMP\n"
                              "ieee80211w=1\n"
                              "wpa_passphrase=")
            + password;
    if (protection == Protection::Wep)
        return QStringLiteral("wep_default_key=0\n"
                              "wep_key_len_broadcast=13\n"
                              "wep_key_len_unicast=13\n"
                              "wep_rekey_period=300\n"
                              "wep_key0=")
            + password;
    return QString();
}

// Lease times by the index of the options window's list; none for other values.
QString leaseTimeText(int index)
{
    static const char *const times[] = {"10m", "30m", "1h", "2h", "6h", "12h"};
    if (index < 0 || index >= int(std::size(times)))
        return QString();
    return QString::fromLatin1(times[index]);
}

// Creates one level of the mask library (owner-only) and makes sure it is a
// real folder of ours, not a link planted in its place.
bool ensureFolder(const QString &path)
{
    if (!Settings::ensurePrivateFolder(path)) {
        qWarning().noquote() << "cannot create the folder" << path;
        return false;
    }
    const QString problem = SafeFile::checkFolder(path);
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
        return false;
    }
    return true;
}

QFileInfoList listMasks(const QString &path)
{
    // Regular files only: no links, FIFOs, devices or hidden files.
    return QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

} // namespace

QString folder(int type)
{
    return type == Hostapd ? maskRoot + QStringLiteral("/hostapd/") : maskRoot + QStringLiteral("/dnsmasq/");
}

QString targetFile(int type)
{
    return type == Hostapd ? Daemons::Hostapd::configFile : Daemons::Dnsmasq::configFile;
}

QString chosenMaskKey(int type)
{
    return type == Hostapd ? Settings::Key::ConfigMask : Settings::Key::ConfigMask1;
}

QString defaultText(int type)
{
    return QString::fromLatin1(type == Hostapd ? hostapdDefault : dnsmasqDefault);
}

bool isValidMaskName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

Values readValues(const SettingsStore &store)
{
    using namespace Settings;
    Values v;
    v.iface = store.string(Key::Iface, Default::Iface);
    v.driver = store.string(Key::Drive, Default::Drive);
    v.ssid = store.string(Key::SSID, Default::SSID);
    v.countryCode = store.string(Key::CountryCode, Default::CountryCode);
    v.channel = store.string(Key::Channels, Default::Channels);
    v.typeAP = store.string(Key::TypeAP, Default::TypeAP);
    v.protection = store.string(Key::Protection, Default::Protection);
    v.password = store.string(Key::Password, Default::password());
    v.hidden = store.boolean(Key::ShowSSID, Default::ShowSSID);
    v.rangeStart = store.string(Key::IpClient1, Default::IpClient1);
    v.rangeEnd = store.string(Key::IpClient2, Default::IpClient2Mask);
    v.internetIface = store.string(Key::InternetIface, Default::InternetIface);
    v.useOpenDns = store.boolean(Key::UseOpenDNS, Default::UseOpenDNS);
    v.ipTime = store.integer(Key::IpTime, Default::IpTime);
    v.openDnsDomain = QStringLiteral(AERISO_OPENDNS_DOMAIN);
    return v;
}

QString fill(const QString &text, const Values &values)
{
    // Each step replaces every occurrence, letter case exact, and later steps
    // also see what earlier ones inserted.
    QString out = text;
    out.replace(QStringLiteral("[INTERFACE]"), values.iface);
    out.replace(QStringLiteral("[DRIVER]"), values.driver);
    out.replace(QStringLiteral("[SSID]"), values.ssid);
    out.replace(QStringLiteral("[COUNTRY_CODE]"), values.countryCode);
    out.replace(QStringLiteral("[CHANNEL]"), values.channel);
    out.replace(QStringLiteral("[TYPE_AP]"), typeApText(values.typeAP));
    out.replace(QStringLiteral("[PROTECT]"), protectText(values.protection, values.password));
    out.replace(QStringLiteral("[HIDEAP]"), values.hidden ? QStringLiteral("ignore_broadcast_ssid=2") : QString());
    out.replace(QStringLiteral("[RANGE_1]"), values.rangeStart);
    out.replace(QStringLiteral("[RANGE_2]"), values.rangeEnd);
    out.replace(QStringLiteral("[INTERFACE_INTERNET]"), values.internetIface);
    const bool dnsLine = values.useOpenDns && !values.openDnsDomain.isEmpty();
    out.replace(QStringLiteral("[OpenDNS]"),
                dnsLine ? QStringLiteral("server=/%1/8.8.8.8").arg(values.openDnsDomain) : QString());
    const QString leaseTime = leaseTimeText(values.ipTime);
    if (!leaseTime.isEmpty())
        out.replace(QStringLiteral("[IP_TIME]"), leaseTime);
    return out;
}

QString completeGenerated(int type, const QString &filled)
{
    return type == Dnsmasq ? DnsmasqFile::complete(filled) : filled;
}

bool readText(const QString &path, qint64 maxChars, QString *text, bool *whole)
{
    text->clear();
    if (whole)
        *whole = false;
    // No link is followed and a FIFO does not block the open; anything but a
    // regular file is refused before a byte is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    *text = stream.read(maxChars);
    if (whole)
        *whole = stream.atEnd();
    return true;
}

QString readMask(const QString &path)
{
    QString text;
    readText(path, maxMaskChars, &text);
    return text;
}

bool writeConfig(int type, const QString &path, const QString &text, QString *error)
{
    const QFileDevice::Permissions mode = type == Hostapd ? SafeFile::ownerOnly : SafeFile::publicRead;
    return SafeFile::write(path, text.toUtf8(), mode, error);
}

} // namespace Masks

QFileInfoList CheckMaskFolder(int type)
{
    const QString kindFolder = Masks::folder(type);
    if (!Masks::ensureFolder(Settings::programFolder) || !Masks::ensureFolder(Masks::maskRoot)
        || !Masks::ensureFolder(kindFolder.chopped(1))) // without the trailing slash
        return {};
    QFileInfoList masks = Masks::listMasks(kindFolder);
    if (masks.isEmpty()) {
        QString error;
        if (!Masks::writeConfig(type, kindFolder + Masks::defaultMaskName, Masks::defaultText(type), &error))
            qWarning().noquote() << error;
        masks = Masks::listMasks(kindFolder);
    }
    return masks;
}

QString FillMask(const QString &text)
{
    const SettingsStore store;
    return Masks::fill(text, Masks::readValues(store));
}

QString CreateConfig(int type)
{
    const SettingsStore store;
    const QFileInfoList masks = CheckMaskFolder(type);
    QString name = Masks::defaultMaskName;
    const QString chosen = store.string(Masks::chosenMaskKey(type), Settings::Default::ConfigMask);
    for (const QFileInfo &mask : masks) {
        if (mask.fileName() == chosen) {
            name = chosen;
            break;
        }
    }
    return Masks::completeGenerated(type,
                                    Masks::fill(Masks::readMask(Masks::folder(type) + name), Masks::readValues(store)));
}
