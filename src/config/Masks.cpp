/*
 * Turns a mask, a daemon's configuration text with bracketed placeholders, into the finished text
 * for hostapd or dnsmasq. CreateConfig runs the whole path: CheckMaskFolder readies the folder,
 * filledChosenMask picks and reads a mask, fillFrom collects the settings into Values and asks the
 * card where needed, fill puts the values in, and completeGenerated adds the lines the text still
 * needs. Completion has to follow filling, because it looks at the finished settings to decide
 * what to add. The text steps work on their arguments alone, while reading, writing and folder
 * checks go through StateFile, SafeFile and Settings. The remaining functions judge names, WEP
 * keys and whether a file found on disk is the program's own.
 */
#include "config/Masks.h"

#include "BuildConfig.h"
#include "config/ClientIpv6.h"
#include "config/Countries.h"
#include "config/DnsmasqFile.h"
#include "config/HostapdFile.h"
#include "config/RadioFacts.h"
#include "host/Daemons.h"
#include "host/SafeFile.h"
#include "host/StateFile.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <iterator>

namespace Masks {

namespace {

// Has no trailing slash, because CheckMaskFolder checks it as a folder level of its own; folder()
// adds the slashes.
const QString maskRoot = QStringLiteral("/root/.Aeriso/Mask");
// Serves twice: as the name of the file put into an empty mask folder, and as the fallback when
// the stored choice is not in the folder.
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

// The result has no line feed at its end, since the mask's own text goes on after the placeholder.
// In hostapd wpa is a bit mask, 1 for WPA and 2 for RSN, so 3 offers both and 2 leaves the older
// one out. A protection that matches no branch gives empty text, so no security line is written.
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
        const QString key =
            password.contains(QLatin1Char('|')) ? QStringLiteral("wpa_passphrase=") : QStringLiteral("sae_password=");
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
    // The length alone tells the forms apart: text keys have 5, 13 or 16 characters, the same keys
    // with their quotes 7, 15 or 18, and hex keys 10, 26 or 32. So a key stored with quotes is not
    // quoted twice, and hex digits stay bare.
    if (protection == Protection::Wep)
        // hostapd reads a key in double quotes as text, any other as hex
        // digits; a text key is quoted here, every other form goes as stored.
        return QStringLiteral("wep_default_key=0\n"
                              "wep_key_len_broadcast=13\n"
                              "wep_key_len_unicast=13\n"
                              "wep_rekey_period=300\n"
                              "wep_key0=")
             + (isWepTextKey(password) ? QLatin1Char('"') + password + QLatin1Char('"') : password);
    return QString();
}

// Lease times by the index of the options window's list; none for other values.
QString leaseTimeText(int index)
{
    // The position is the stored value, so the order must not change: 2 gives "1h". For an index
    // without an entry fill() leaves "[IP_TIME]" as it stands.
    static const char *const times[] = {"10m", "30m", "1h", "2h", "6h", "12h"};
    if (index < 0 || index >= int(std::size(times)))
        return QString();
    return QString::fromLatin1(times[index]);
}

// Leaving out QDir::Hidden and QDir::System is what keeps dot files, FIFOs and devices away. A
// folder that cannot be read gives an empty list, just as an empty one does.
QFileInfoList listMasks(const QString &path)
{
    // Regular files only: no links, FIFOs, devices or hidden files.
    return QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

} // namespace

// At 8 bits a character the three lengths make 40, 104 and 128 bits. Limiting the characters to
// printable ASCII keeps each one a single byte in the UTF-8 file, so the count of characters is
// the count of key bytes.
bool isWepTextKey(const QString &key)
{
    if (key.size() != 5 && key.size() != 13 && key.size() != 16)
        return false;
    for (const QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

bool isQuotedWepKey(const QString &key)
{
    // The size test comes first because a lone quote both starts and ends with one. For a stored
    // key of 7 characters, quotes included, the inner 5 are tested.
    return key.size() >= 2 && key.startsWith(QLatin1Char('"')) && key.endsWith(QLatin1Char('"'))
        && isWepTextKey(key.mid(1, key.size() - 2));
}

bool isWepHexKey(const QString &key)
{
    // At 4 bits a digit these lengths make 40, 104 and 128 bits.
    if (key.size() != 10 && key.size() != 26 && key.size() != 32)
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

QString folder(Kind type)
{
    // The trailing slash lets callers append a file name directly; CheckMaskFolder cuts it off
    // again before checking the folder.
    return type == Hostapd ? maskRoot + QStringLiteral("/hostapd/") : maskRoot + QStringLiteral("/dnsmasq/");
}

QString targetFile(Kind type)
{
    return type == Hostapd ? Daemons::Hostapd::configFile : Daemons::Dnsmasq::configFile;
}

QString chosenMaskKey(Kind type)
{
    return type == Hostapd ? Settings::Key::ConfigMask : Settings::Key::ConfigMask1;
}

QString defaultText(Kind type)
{
    // Both texts are plain ASCII, so decoding them as Latin-1 changes nothing.
    return QString::fromLatin1(type == Hostapd ? hostapdDefault : dnsmasqDefault);
}

bool isValidMaskName(const QString &name)
{
    // With these names refused, folder() followed by the name points at an entry directly in the
    // mask folder, not at the folder itself or its parent.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// Leaves `radio` as constructed, because filling it means asking the card; fillFrom does that when
// the text needs it. The OpenDNS domain is fixed when the program is built and is not looked up in
// the store.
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
    // Band and width default to empty rather than to a real value, so that radioRequest can hand
    // on the fact that nothing was stored.
    v.band = store.string(Key::Band, QString());
    v.width = store.string(Key::Width, QString());
    v.protection = store.string(Key::Protection, Default::Protection);
    v.password = store.string(Key::Password, Default::password());
    // Taken over without negation: a stored true makes fill() write "ignore_broadcast_ssid=2".
    v.hidden = store.boolean(Key::ShowSSID, Default::ShowSSID);
    v.rangeStart = store.string(Key::IpClient1, Default::IpClient1);
    v.rangeEnd = store.string(Key::IpClient2, Default::IpClient2Mask);
    v.internetIface = store.string(Key::InternetIface, Default::InternetIface);
    v.useOpenDns = store.boolean(Key::UseOpenDNS, Default::UseOpenDNS);
    v.ipTime = store.integer(Key::IpTime, Default::IpTime);
    v.openDnsDomain = QStringLiteral(AERISO_OPENDNS_DOMAIN);
    return v;
}

// The order is part of the result. With channel 6, an SSID of "Cafe[CHANNEL]" comes out as
// "Cafe6", because that step follows the SSID's; "Cafe[DRIVER]" stays as it is, because the
// driver's step is already over.
QString fill(const QString &text, const Values &values)
{
    // Each step replaces every occurrence, letter case exact, and later steps
    // also see what earlier ones inserted.
    QString out = text;
    out.replace(QStringLiteral("[INTERFACE]"), values.iface);
    out.replace(QStringLiteral("[DRIVER]"), values.driver);
    out.replace(QStringLiteral("[SSID]"), values.ssid);
    // One request serves both radio placeholders, so the country lines and the mode lines rest on
    // the same settings. "[CHANNEL]" takes the stored text itself, not the request's channel.
    const RadioPlan::Request radio = radioRequest(values);
    out.replace(QStringLiteral("[COUNTRY_CODE]"), RadioPlan::countryLines(values.radio, radio.country));
    out.replace(QStringLiteral("[CHANNEL]"), values.channel);
    out.replace(QStringLiteral("[TYPE_AP]"), RadioPlan::typeApLines(values.radio, radio));
    out.replace(QStringLiteral("[PROTECT]"), protectText(values.protection, values.password));
    // When the name is not hidden, only the placeholder goes and an empty line stays behind, which
    // says nothing to hostapd.
    out.replace(QStringLiteral("[HIDEAP]"), values.hidden ? QStringLiteral("ignore_broadcast_ssid=2") : QString());
    out.replace(QStringLiteral("[RANGE_1]"), values.rangeStart);
    out.replace(QStringLiteral("[RANGE_2]"), values.rangeEnd);
    // The earlier "[INTERFACE]" step does not touch this one, since the closing bracket is part of
    // what is searched for.
    out.replace(QStringLiteral("[INTERFACE_INTERNET]"), values.internetIface);
    const bool dnsLine = values.useOpenDns && !values.openDnsDomain.isEmpty();
    // In dnsmasq this form sends lookups for the named domain and the names below it to the given
    // server; other lookups are not affected.
    out.replace(QStringLiteral("[OpenDNS]"),
                dnsLine ? QStringLiteral("server=/%1/8.8.8.8").arg(values.openDnsDomain) : QString());
    const QString leaseTime = leaseTimeText(values.ipTime);
    if (!leaseTime.isEmpty())
        out.replace(QStringLiteral("[IP_TIME]"), leaseTime);
    return out;
}

RadioPlan::Request radioRequest(const Values &values)
{
    RadioPlan::Request request;
    // The band may be missing from the settings, so the stored channel and mode go along to settle
    // it; the width likewise gets the mode.
    request.band = RadioPlan::storedBand(values.band, values.channel, values.typeAP);
    request.mode = values.typeAP;
    request.width = RadioPlan::storedWidth(values.width, values.typeAP);
    request.channel = RadioPlan::storedChannel(values.channel);
    request.country = Countries::normalise(values.countryCode);
    return request;
}

QString ipv6Interface(const SettingsStore &store)
{
    // Uses the same key and default as readValues, so the IPv6 lines name the interface that
    // "[INTERFACE]" was filled with.
    return ClientIpv6::fromSettings(store).on() ? store.string(Settings::Key::Iface, Settings::Default::Iface)
                                                : QString();
}

QString completeGenerated(Kind type, const QString &filled, const QString &ipv6Iface)
{
    // The overload with client rules sends dnsmasq texts here, so both overloads give the same
    // dnsmasq text for the same interface.
    return type == Dnsmasq ? DnsmasqFile::complete(filled, ipv6Iface) : filled;
}

ClientRules readClientRules(const SettingsStore &store)
{
    using namespace Settings;
    ClientRules rules;
    rules.isolate = store.boolean(Key::Isolate, Default::Isolate);
    rules.maxClients = store.integer(Key::MaxClients, Default::MaxClients);
    for (const QString &stored : store.stringList(Key::Blocked, Default::Blocked)) {
        // Trimming and lower case come before the duplicate test, so two entries that differ only
        // in letter case or in blanks around them give one.
        const QString mac = HostapdFile::macAddress(stored.trimmed());
        if (!mac.isEmpty() && !rules.blocked.contains(mac))
            rules.blocked.append(mac);
    }
    return rules;
}

bool usesClientRules(const ClientRules &rules)
{
    // A limit out of range counts as no limit: 0 or 3000 alone leaves the rules unused, and
    // clientLines then adds nothing, not even the control interface.
    return rules.isolate || (rules.maxClients >= minClientLimit && rules.maxClients <= maxClientLimit)
        || !rules.blocked.isEmpty();
}

QString clientLines(const QString &filled, const ClientRules &rules)
{
    if (!usesClientRules(rules))
        return QString();
    // HostapdFile works on bytes, so the text is searched in the encoding it is written in.
    const QByteArray file = filled.toUtf8();
    QString lines;
    // The isolation, limit and deny file lines are added even if the mask sets those keys. They
    // end up after the mask's own lines, and hostapd keeps the last assignment, so the owner's
    // rules win.
    if (rules.isolate)
        lines += QStringLiteral("ap_isolate=1\n");
    if (rules.maxClients >= minClientLimit && rules.maxClients <= maxClientLimit)
        lines += QStringLiteral("max_num_sta=%1\n").arg(rules.maxClients);
    if (!rules.blocked.isEmpty()) {
        // 0 lets in each station that the deny list does not name. A mask that sets the key itself
        // keeps its value, which a line added here would override.
        if (!HostapdFile::assigns(file, "macaddr_acl"))
            lines += QStringLiteral("macaddr_acl=0\n");
        lines += QStringLiteral("deny_mac_file=%1\n").arg(denyFile);
    }
    // Reached only with a rule in use. A mask's own control interface must not be overridden, as
    // programs that talk to hostapd look for its socket there.
    if (!HostapdFile::assigns(file, "ctrl_interface"))
        lines += QStringLiteral("ctrl_interface=%1\n").arg(controlFolder);
    return lines;
}

QString completeGenerated(Kind type, const QString &filled, const ClientRules &rules, const QString &ipv6Iface)
{
    if (type != Hostapd)
        return completeGenerated(type, filled, ipv6Iface);
    const QString lines = clientLines(filled, rules);
    if (lines.isEmpty())
        return filled;
    // The default hostapd mask ends in "[PROTECT]" without a line feed, so the break is needed.
    // Without it, a passphrase "abcdefgh" and isolation would run together as
    // "wpa_passphrase=abcdefghap_isolate=1", giving a wrong passphrase and no isolation.
    return filled + (filled.isEmpty() || filled.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + lines;
}

QByteArray denyFileText(const QStringList &blocked)
{
    // The entries are not checked here; readClientRules gives them in the plain ASCII form that
    // Latin-1 keeps unchanged. An empty list gives an empty text.
    QByteArray text;
    for (const QString &mac : blocked)
        text += mac.toLatin1() + '\n';
    return text;
}

bool readText(const QString &path, qint64 maxChars, QString *text, bool *whole)
{
    // Both results are set before the read, so a failure leaves an empty text and `whole` false.
    text->clear();
    if (whole)
        *whole = false;
    // No link is followed and a FIFO does not block the open; anything but a
    // regular file is refused before a byte is read. A UTF-16 unit takes at
    // most three bytes of UTF-8: one byte more tells whether the file goes on.
    const qint64 bound = maxChars * 3 + 1;
    QByteArray bytes;
    if (StateFile::readFile(path, bound, &bytes, StateFile::Links::Refuse) != StateFile::Status::Ok)
        return false;
    *text = QString::fromUtf8(bytes);
    // For 10240 characters the bound is 30721 bytes. Plain ASCII that is too long shows in the
    // character count. A text of three-byte characters shows in the byte count: 10240 of them take
    // 30720 bytes, so a read that fills the bound means there is more.
    const bool cut = text->size() > maxChars || bytes.size() == bound;
    text->truncate(qMin(text->size(), qsizetype(maxChars)));
    if (whole)
        *whole = !cut;
    return true;
}

QString readMask(const QString &path)
{
    // The result of readText is dropped, so a file that cannot be read looks like an empty mask to
    // the caller.
    QString text;
    readText(path, maxMaskChars, &text);
    return text;
}

bool writeConfig(Kind type, const QString &path, const QString &text, QString *error)
{
    const QFileDevice::Permissions mode = type == Hostapd ? SafeFile::ownerOnly : SafeFile::publicRead;
    return SafeFile::write(path, text.toUtf8(), mode, error);
}

QString keptCopyPath(const QString &target, int number)
{
    const QString first = target + QStringLiteral(".aeriso-orig");
    // Numbers below 1 give the first name too; the suffix starts at ".2".
    return number <= 1 ? first : first + QLatin1Char('.') + QString::number(number);
}

QString writtenRecordPath()
{
    return Settings::programFolder + QStringLiteral("/generated.sha256");
}

QByteArray contentDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool isOwnFile(Kind type, const QByteArray &found, const QByteArray &lastWritten)
{
    // A record settles the question alone, and the first lines are not looked at. The comparison
    // is byte for byte, so the recorded digest must be in lower case as contentDigest gives it.
    if (!lastWritten.isEmpty())
        return contentDigest(found) == lastWritten;
    const qsizetype firstEnd = found.indexOf('\n');
    if (!found.startsWith("#Name:") || firstEnd < 0)
        return false;
    const qsizetype secondEnd = found.indexOf('\n', firstEnd + 1);
    // A second line without a line feed runs to the end of the file, for which mid() takes -1. The
    // whole line has to match, so a trailing blank or carriage return makes the file the user's.
    const QByteArray second = found.mid(firstEnd + 1, secondEnd < 0 ? -1 : secondEnd - firstEnd - 1);
    return second == (type == Hostapd ? QByteArrayLiteral("#Type:Hostapd") : QByteArrayLiteral("#Type:DNSMASQ"));
}

bool ensureOwnFolder(const QString &path)
{
    if (!Settings::ensurePrivateFolder(path)) {
        qWarning().noquote() << "cannot create the folder" << path;
        return false;
    }
    // Checked after the creation step, so that the test sees what stands at the path by then,
    // whether it was just made or was there before. An empty answer means no problem was found.
    const QString problem = SafeFile::checkFolder(path);
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
        return false;
    }
    return true;
}

} // namespace Masks

QFileInfoList CheckMaskFolder(Masks::Kind type)
{
    // Parents come before children because ensureOwnFolder makes one level at a time. The first
    // failure ends the chain, and the caller gets an empty list.
    const QString kindFolder = Masks::folder(type);
    if (!Masks::ensureOwnFolder(Settings::programFolder) || !Masks::ensureOwnFolder(Masks::maskRoot)
        || !Masks::ensureOwnFolder(kindFolder.chopped(1))) // without the trailing slash
        return {};
    QFileInfoList masks = Masks::listMasks(kindFolder);
    // Only an empty folder gets the default mask; it is not put back while another mask is there.
    // The folder is listed again afterwards, so the result holds the new file, or stays empty if
    // writing failed.
    if (masks.isEmpty()) {
        QString error;
        if (!Masks::writeConfig(type, kindFolder + Masks::defaultMaskName, Masks::defaultText(type), &error))
            qWarning().noquote() << error;
        masks = Masks::listMasks(kindFolder);
    }
    return masks;
}

namespace Masks {

QString fillFrom(const SettingsStore &store, const QString &text)
{
    // Without those placeholders `radio` stays as constructed; fill() still makes radio lines from
    // it, but they have no place in the text to go.
    Values values = readValues(store);
    // The card is asked only when the text has a placeholder whose lines
    // depend on it.
    if (text.contains(QLatin1String("[TYPE_AP]")) || text.contains(QLatin1String("[COUNTRY_CODE]")))
        values.radio = RadioFacts::gather(values.iface, values.driver, values.countryCode);
    return fill(text, values);
}

QString filledChosenMask(Kind type, const SettingsStore &store)
{
    const QFileInfoList masks = CheckMaskFolder(type);
    QString name = defaultMaskName;
    const QString chosen = store.string(chosenMaskKey(type), Settings::Default::ConfigMask);
    // The stored name is compared with the folder's listing instead of being joined to the path,
    // so a name with a slash, a link or a deleted mask falls back to the default. Letter case must
    // match, though the list is sorted without regard to it.
    for (const QFileInfo &mask : masks) {
        if (mask.fileName() == chosen) {
            name = chosen;
            break;
        }
    }
    return fillFrom(store, readMask(folder(type) + name));
}

} // namespace Masks

QString FillMask(const QString &text)
{
    const SettingsStore store;
    return Masks::fillFrom(store, text);
}

QString CreateConfig(Masks::Kind type)
{
    // The same store gives the mask's values, the client rules and the IPv6 interface. The
    // daemon's file is not written here, but choosing the mask may create the mask folders and the
    // default mask.
    const SettingsStore store;
    return Masks::completeGenerated(type, Masks::filledChosenMask(type, store), Masks::readClientRules(store),
                                    Masks::ipv6Interface(store));
}
