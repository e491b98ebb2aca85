/*
 * Gathers, before activation, what would stop the access point or cost its clients the Internet.
 * run() reads the settings and asks the radio card once, then hands the values to the check
 * functions, which read the host and append findings to one list. Parsers that work only on text
 * passed to them turn the kernel's tables, link targets and iptables output into facts, and the
 * text functions word the messages. A finding is Blocking or a Warning; report() logs the list and
 * tells its caller whether a Blocking one is in it.
 */
#include "apcontrol/Preflight.h"

#include "apcontrol/FirewallOpening.h"
#include "config/ClientIpv6.h"
#include "config/Countries.h"
#include "config/Masks.h"
#include "config/OptionsLogic.h"
#include "config/RadioFacts.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Iptables.h"
#include "host/Ipv6Routes.h"
#include "host/StateFile.h"
#include "host/Wireless.h"
#include "monitor/StatusProbe.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace Key = Settings::Key;
namespace Default = Settings::Default;

namespace {

const QString udpTable = QStringLiteral("/proc/net/udp");
const QString udp6Table = QStringLiteral("/proc/net/udp6");
const QString routeTable = QStringLiteral("/proc/net/route");
// Socket tables grow with the sockets of the whole host; a few MiB hold tens
// of thousands of lines, more than any host uses for UDP.
constexpr qint64 maxSocketTableBytes = 4 * 1024 * 1024;
constexpr qsizetype maxTableLineBytes = 512;
constexpr qint64 maxRouteTableBytes = 1024 * 1024;
// "-P FORWARD DROP" is the first line; the rules after it are not needed.
constexpr qint64 maxIptablesBytes = 4096;
constexpr quint16 dhcpPort = 67;
constexpr quint16 dnsPort = 53;
const QByteArray anyIPv4 = QByteArrayLiteral("00000000");
const QByteArray anyIPv6 = QByteArrayLiteral("00000000000000000000000000000000");
// An IPv6 socket bound to an IPv4 address has the form ::ffff:a.b.c.d. The kernel prints it as
// four words; the third holds the bytes 00 00 FF FF, which read as a little-endian number give
// FFFF0000. The IPv4 word follows this prefix.
const QByteArray mappedIPv4Prefix = QByteArrayLiteral("0000000000000000FFFF0000");
// 127.0.0.1 and ::1 as the kernel prints them (x86: little-endian words).
const QByteArray loopbackIPv4 = Preflight::kernelHexIPv4(QStringLiteral("127.0.0.1"));
// The last word of ::1 holds the bytes 00 00 00 01, printed as 01000000 on a little-endian
// machine.
const QByteArray loopbackIPv6 = QByteArrayLiteral("00000000000000000000000001000000");
// dnsmasq reads its file whole; Debian's sample file, comments and all, is
// about 27 KB, and a bind option may stand at its end.
constexpr qint64 maxDnsmasqConfBytes = 1024 * 1024;
// The "route is up" bit in the hexadecimal Flags column of the route table.
constexpr quint32 routeUp = 0x1;

// Every port other than 67 is called DNS, so this fits only the two ports that checkPorts() looks
// at.
QString serviceName(quint16 port)
{
    return port == dhcpPort ? QStringLiteral("DHCP") : QStringLiteral("DNS");
}

// Gives -1 both for a file that cannot be read and for content that is no positive process number.
// Callers must test for a positive number before comparing, because -1 also stands for "owner not
// found" in checkPorts().
qint64 pidFromFile(const QString &path)
{
    QByteArray content;
    if (!StateFile::read(path, StateFile::smallFileBytes, &content))
        return -1;
    const qint32 pid = ProbeText::pidFromFile(content);
    return pid > 0 ? pid : -1;
}

// Used for the message only, so a failed read is not reported. The kernel ends the name with a
// newline, which has to go before it stands in a sentence.
QString processName(qint64 pid)
{
    QByteArray comm;
    StateFile::read(QStringLiteral("/proc/%1/comm").arg(pid), StateFile::smallFileBytes, &comm);
    return QString::fromUtf8(comm.trimmed());
}

// Notes in `owners` the sockets of `inodes` that process `pid` holds.
void scanProcess(qint64 pid, const QSet<quint64> &inodes, QHash<quint64, qint64> *owners)
{
    for (const QByteArray &target : Processes::descriptorTargets(pid)) {
        const quint64 inode = Preflight::socketInode(target);
        // Zero is socketInode()'s answer for a descriptor that is no socket. An inode that already
        // has an owner keeps it: when several processes share a socket, the one scanned first
        // counts.
        if (inode != 0 && inodes.contains(inode) && !owners->contains(inode))
            owners->insert(inode, pid);
    }
}

} // namespace

// Warnings alone do not block, and neither does an empty list.
bool Preflight::blocks(const QList<Finding> &findings)
{
    for (const Finding &finding : findings) {
        if (finding.severity == Severity::Blocking)
            return true;
    }
    return false;
}

// Each finding goes to the log and to `step`, in list order, warnings included; in the log a
// warning is an Info line. `step` is called without a test, so it must hold a function.
bool Preflight::report(const QList<Finding> &findings, const EventLog::Callback &log,
                       const std::function<void(const QString &)> &step)
{
    for (const Finding &finding : findings) {
        log(finding.severity == Severity::Blocking ? EventLog::Type::Error : EventLog::Type::Info, finding.text);
        step(finding.text);
    }
    return blocks(findings);
}

// Lines that do not have the expected form are skipped, among them the heading, whose first field
// "sl" has no colon. For example "12: 0100007F:0035 00000000:0000 07 0:0 00:0 0 0 0 4711" gives
// the address 0100007F, port 53 and inode 4711.
QList<Preflight::UdpSocket> Preflight::parseUdpTable(const QByteArray &table)
{
    QList<UdpSocket> sockets;
    const QList<QByteArray> lines = StateFile::splitLines(table, maxTableLineBytes);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ..."
        if (fields.size() < 10 || !fields.at(0).endsWith(':'))
            continue;
        const QByteArray &local = fields.at(1);
        const qsizetype colon = local.indexOf(':');
        // Eight digits are an IPv4 address and 32 an IPv6 one. A missing colon gives -1 and is
        // dropped here too.
        if (colon != 8 && colon != 32)
            continue;
        const QByteArray address = local.left(colon).toUpper();
        bool hex = false;
        // A 32-bit number holds no more than eight hexadecimal digits, so only the first word of
        // an IPv6 address is tested.
        address.left(8).toUInt(&hex, 16);
        if (!hex)
            continue;
        bool portOk = false;
        const uint port = local.mid(colon + 1).toUInt(&portOk, 16);
        bool inodeOk = false;
        const quint64 inode = fields.at(9).toULongLong(&inodeOk);
        if (!portOk || port > 0xffff || local.size() - colon - 1 != 4 || !inodeOk)
            continue;
        sockets.append({address, quint16(port), inode});
    }
    return sockets;
}

QByteArray Preflight::kernelHexIPv4(const QString &dotted)
{
    const QStringList parts = dotted.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QByteArray();
    quint32 value = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint byte = part.toUInt(&ok, 10);
        // toUInt() accepts a leading plus sign, so that is refused here; the length limit refuses
        // forms such as "0001".
        if (!ok || byte > 255 || part.isEmpty() || part.size() > 3 || part.startsWith(QLatin1Char('+')))
            return QByteArray();
        value = (value << 8) | byte;
    }
    // The kernel prints the address's four bytes, in network order, as one
    // number in the machine's own order.
    const unsigned char network[4] = {uchar(value >> 24), uchar(value >> 16), uchar(value >> 8), uchar(value)};
    // Copying the bytes, rather than computing the number, gives the machine's own order whichever
    // that is, just as the kernel does when it prints the address.
    quint32 asStored = 0;
    std::memcpy(&asStored, network, sizeof asStored);
    return QByteArray::number(asStored, 16).toUpper().rightJustified(8, '0');
}

// Tells whether a socket stands in the way of the addresses dnsmasq will bind; portHolders() has
// compared the port before. In wildcard mode dnsmasq wants every address, so any socket is in the
// way. Otherwise only a wildcard socket, one on the access point's address, or one on loopback
// counts, the last unless the configuration excludes loopback.
bool Preflight::blocksDns(const UdpSocket &socket, const DnsmasqFile::Binding &binding, const QByteArray &apHex)
{
    if (binding.mode == DnsmasqFile::BindMode::Wildcard)
        return true;
    const QByteArray &address = socket.address;
    if (address == anyIPv4 || address == anyIPv6)
        return true;
    // Matches a plain IPv4 socket and an IPv6 socket bound to the same address in mapped form. The
    // empty value that kernelHexIPv4() gives for a malformed address matches nothing.
    const auto isIPv4 = [&address](const QByteArray &hex) {
        return !hex.isEmpty() && (address == hex || address == mappedIPv4Prefix + hex);
    };
    if (isIPv4(apHex))
        return true;
    return !binding.loopbackExcluded && (isIPv4(loopbackIPv4) || address == loopbackIPv6);
}

// A DHCP server listens on the IPv4 wildcard address, so a socket on any IPv4 address counts, even
// 127.0.0.1. An IPv6 socket counts only when it is bound to the wildcard or to a mapped IPv4
// address. It says "may" because sockets can agree to share the port, which checkPorts() asks
// about separately.
bool Preflight::mayBlockDhcp(const UdpSocket &socket)
{
    return socket.address.size() == anyIPv4.size() || socket.address == anyIPv6
        || socket.address.startsWith(mappedIPv4Prefix);
}

// Returns the IPv4 holders first, then the IPv6 ones, one entry per socket, so a program listening
// on both appears twice. `apHex` and `binding` matter for the DNS port only; any other port is
// judged by the DHCP rule.
QList<Preflight::UdpSocket> Preflight::portHolders(const QByteArray &udp, const QByteArray &udp6,
                                                   const QByteArray &apHex, quint16 port,
                                                   const DnsmasqFile::Binding &binding)
{
    QList<UdpSocket> holders;
    for (const QByteArray *table : {&udp, &udp6}) {
        for (const UdpSocket &socket : parseUdpTable(*table)) {
            if (socket.port != port)
                continue;
            if (port == dnsPort ? blocksDns(socket, binding, apHex) : mayBlockDhcp(socket))
                holders.append(socket);
        }
    }
    return holders;
}

// Asks the running host, unlike the parsers around it, so checkPorts() calls it only when
// something holds the port and the answer can change the result.
Preflight::PortShare Preflight::dhcpPortShared()
{
    return Processes::udpPortShare(dhcpPort);
}

// Zero means "not a socket" or an unreadable number. "socket:[12345]" has 14 characters: the first
// 8 and the closing bracket are cut off, leaving the 5 digits from position 8.
quint64 Preflight::socketInode(const QByteArray &linkTarget)
{
    if (!linkTarget.startsWith("socket:[") || !linkTarget.endsWith(']'))
        return 0;
    bool ok = false;
    const quint64 inode = linkTarget.mid(8, linkTarget.size() - 9).toULongLong(&ok);
    return ok ? inode : 0;
}

// Only the first line is looked at, so output cut off after it does no harm. Empty output counts
// as "does not drop".
bool Preflight::forwardPolicyDrops(const QByteArray &iptablesRules)
{
    const qsizetype end = iptablesRules.indexOf('\n');
    const QByteArray first = (end < 0 ? iptablesRules : iptablesRules.left(end)).simplified();
    return first == "-P FORWARD DROP";
}

// `routeTable` is here the content of the table and hides the constant of that name, which is the
// path. A matching line is "eth0 00000000 0101A8C0 0003 0 0 100 00000000": destination and mask
// are zero, and the flags contain the "up" bit.
bool Preflight::hasDefaultRoute(const QByteArray &routeTable, const QString &iface)
{
    const QByteArray name = iface.toUtf8();
    const QList<QByteArray> lines = StateFile::splitLines(routeTable, maxTableLineBytes);
    for (const QByteArray &line : lines) {
        // "Iface Destination Gateway Flags RefCnt Use Metric Mask ..."
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields.at(0) != name)
            continue;
        bool flagsOk = false;
        const uint flags = fields.at(3).toUInt(&flagsOk, 16);
        if (fields.at(1) == anyIPv4 && fields.at(7) == anyIPv4 && flagsOk && (flags & routeUp))
            return true;
    }
    return false;
}

// Maps each socket to a process holding it. `firstPid` is scanned before the others, so a socket
// it shares with another process is put down to it; a value of zero or less means there is no such
// process. Sockets whose holder is not found are absent from the result, and callers must expect
// that.
QHash<quint64, qint64> Preflight::socketOwners(const QSet<quint64> &inodes, qint64 firstPid)
{
    QHash<quint64, qint64> owners;
    if (inodes.isEmpty())
        return owners;
    if (firstPid > 0)
        scanProcess(firstPid, inodes, &owners);
    Processes::forEachPid([&](qint64 pid) {
        // Only inodes from the wanted set are ever inserted, so equal sizes mean that every one
        // has an owner and no further process needs scanning.
        if (owners.size() >= inodes.size())
            return false;
        if (pid != firstPid)
            scanProcess(pid, inodes, &owners);
        return owners.size() < inodes.size();
    });
    return owners;
}

// Only a WEP key is judged here; any other protection gives no finding, whatever its key.
QList<Preflight::Finding> Preflight::protectionFindings(const QString &protection, const QString &key)
{
    if (protection == Masks::Protection::Wep && !OptionsLogic::wepKeyFits(key))
        return {{Severity::Blocking, wepKeyText()}};
    return {};
}

// Puts together what SettingsCheck compares. The address and the mask come straight from the
// settings, with their defaults; the rest comes from the values already read, the country in its
// normalised form.
SettingsCheck::Values Preflight::checkedValues(const Masks::Values &values, const SettingsStore &settings)
{
    SettingsCheck::Values checked;
    checked.ssid = values.ssid;
    checked.country = Countries::normalise(values.countryCode);
    checked.iface = values.iface;
    checked.internetIface = values.internetIface;
    checked.address = settings.string(Key::IpServer, Default::IpServer);
    checked.mask = settings.string(Key::Mask, Default::Mask);
    checked.rangeStart = values.rangeStart;
    checked.rangeEnd = values.rangeEnd;
    return checked;
}

// Every problem with a setting blocks activation. A missing interface gets its own text, which
// tells the user to choose another one instead of naming the setting's key.
QList<Preflight::Finding> Preflight::settingsFindings(const QList<SettingsCheck::Problem> &problems)
{
    QList<Finding> findings;
    for (const SettingsCheck::Problem &problem : problems) {
        findings.append({Severity::Blocking, problem.fault == SettingsCheck::Fault::InterfaceMissing
                                                 ? missingInterfaceText(problem.value)
                                                 : settingText(problem)});
    }
    return findings;
}

// Both values go into one arg() call, which replaces them in a single pass: a "%2" that happens to
// stand in the problem's text, for instance from a value the user typed, stays as it is.
QString Preflight::settingText(const SettingsCheck::Problem &problem)
{
    return tr("%1 Correct the setting %2 in the options and save it, then activate again.")
        .arg(problem.text, problem.key);
}

QString Preflight::wepKeyText()
{
    // The key itself is a secret: it is not shown.
    return tr("The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or "
              "16 characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, "
              "a-f). Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), "
              "then activate again.");
}

QString Preflight::missingInterfaceText(const QString &iface)
{
    return tr("The interface %1 does not exist. Choose an existing wireless interface in the options, then "
              "activate again.")
        .arg(iface);
}

QString Preflight::notWirelessText(const QString &iface)
{
    return tr("The interface %1 is not a wireless interface. Choose a wireless interface in the options, then "
              "activate again.")
        .arg(iface);
}

QString Preflight::noApModeText(const QString &iface)
{
    return tr("The wireless card of %1 does not offer access point mode. Use a card whose driver supports it "
              "(\"iw list\" shows \"AP\" among its supported interface modes).")
        .arg(iface);
}

QString Preflight::softBlockText(const QString &iface)
{
    return tr("The radio of %1 is switched off (soft block). Switch it on with \"rfkill unblock wifi\", then "
              "activate again.")
        .arg(iface);
}

QString Preflight::hardBlockText(const QString &iface)
{
    return tr("The radio of %1 is switched off by a hardware switch (hard block). Turn on the computer's wireless "
              "switch or key, then activate again.")
        .arg(iface);
}

// One arg() call for all four values, because a process can choose its own name and a "%4" in it
// must not be replaced by the process number.
QString Preflight::portHeldText(quint16 port, const QString &process, qint64 pid)
{
    return tr("UDP port %1 (%2) is already used by %3 (process %4) on an address the access point needs. Stop "
              "that program or make it free the port, then activate again.")
        .arg(QString::number(port), serviceName(port), process, QString::number(pid));
}

QString Preflight::portHeldUnknownText(quint16 port)
{
    return tr("UDP port %1 (%2) is already used on an address the access point needs, by a process that could "
              "not be found. Free the port, then activate again.")
        .arg(QString::number(port), serviceName(port));
}

QString Preflight::programMissingText(const QString &program, const QString &package)
{
    return tr("%1 is not installed. Install the Debian package %2 (apt install %2), then activate again.")
        .arg(program, package);
}

QString Preflight::scriptMissingText(const QString &script, const QString &package)
{
    return tr("The service script %1 is missing. Install the Debian package %2 (apt install %2), then activate "
              "again.")
        .arg(script, package);
}

QString Preflight::missingUplinkText(const QString &iface)
{
    return tr("The Internet interface %1 does not exist: the access point will work, but its clients will have "
              "no Internet access. Choose the interface that leads to the Internet in the options.")
        .arg(iface);
}

QString Preflight::noDefaultRouteText(const QString &iface)
{
    return tr("The Internet interface %1 has no default route: the access point will work, but its clients may "
              "have no Internet access. Connect %1 to the Internet first.")
        .arg(iface);
}

QString Preflight::ipv6LocalOnlyText(const QString &iface)
{
    return tr("IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 "
              "addresses on the access point's network only (no Internet over IPv6); IPv4 still takes them to the "
              "Internet.")
        .arg(iface);
}

// Takes the facts as parameters and does not look at the host. IPv4 still works without an IPv6
// route, so this is a warning only.
QList<Preflight::Finding> Preflight::ipv6Findings(bool ipv6On, bool uplinkHasIpv6Route, const QString &uplink)
{
    if (!ipv6On || uplinkHasIpv6Route)
        return {};
    return {{Severity::Warning, ipv6LocalOnlyText(uplink)}};
}

QString Preflight::forwardDropText(const QString &iface)
{
    return tr("The firewall drops forwarded traffic (the FORWARD chain's policy is DROP, as Docker leaves it). "
              "Activation adds rules that let the clients of %1 through, and deactivation removes them again.")
        .arg(iface);
}

QString Preflight::inputDropText(const QString &iface)
{
    return tr("The firewall drops what clients send to the access point itself (its INPUT chain drops, as ufw "
              "leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on %1, and deactivation closes "
              "them again.")
        .arg(iface);
}

QString Preflight::firewalldText(const QString &iface)
{
    return tr("firewalld runs. Activation puts %1 into its zone \"trusted\" until deactivation (not permanently), "
              "so that clients get addresses and names.")
        .arg(iface);
}

// Expects an interface that exists; run() does not call it otherwise. A driver that drives no
// radio needs none of these checks. The order goes from the card to the plan: what makes the card
// unusable is reported before the stored channel and mode are looked at.
void Preflight::checkInterface(const Masks::Values &values, QList<Finding> *findings)
{
    const QString &iface = values.iface;
    if (!RadioPlan::drivesRadio(values.driver))
        return;
    // The list may already hold findings about other settings. Comparing with its size at this
    // point makes only those added below skip the radio plan.
    const qsizetype before = findings->size();
    if (!Wireless::isWireless(iface)) {
        findings->append({Severity::Blocking, notWirelessText(iface)});
        return;
    }
    // A card that did not answer is given the benefit of the doubt.
    const std::optional<RadioCard::Card> &card = values.radio.card;
    if (card && !card->canBeAccessPoint())
        findings->append({Severity::Blocking, noApModeText(iface)});
    const Wireless::RadioBlock block =
        Wireless::radioBlock(Wireless::interfaceFolder(iface) + QStringLiteral("/phy80211"));
    // When both blocks are set only the hard one is named, since "rfkill unblock" cannot lift a
    // hardware switch.
    if (block.hard)
        findings->append({Severity::Blocking, hardBlockText(iface)});
    else if (block.soft)
        findings->append({Severity::Blocking, softBlockText(iface)});
    if (findings->size() > before)
        return;
    // The stored band, mode, width and channel against what the card and
    // the country allow.
    for (const QString &problem : RadioPlan::problems(values.radio, Masks::radioRequest(values)))
        findings->append({Severity::Blocking, problem});
}

// The program and its service script are tested separately, as one can be there without the other;
// a package that is not installed at all therefore gives two findings.
void Preflight::checkPackages(QList<Finding> *findings)
{
    struct Need {
        QString program;
        QString script;
        QString package;
    };
    const Need needs[] = {
        {Daemons::Hostapd::name, Daemons::Hostapd::initScript, QStringLiteral("hostapd")},
        {Daemons::Dnsmasq::name, QStringLiteral("/etc/init.d/dnsmasq"), QStringLiteral("dnsmasq")},
    };
    for (const Need &need : needs) {
        if (QStandardPaths::findExecutable(need.program).isEmpty())
            findings->append({Severity::Blocking, programMissingText(need.program, need.package)});
        if (!QFileInfo(need.script).isFile())
            findings->append({Severity::Blocking, scriptMissingText(need.script, need.package)});
    }
}

// Works in two passes: the first collects the sockets in the way on both ports, the second words
// the findings. In between, the owners of all of them are looked up in one go, because that may
// mean going through every process of the host.
void Preflight::checkPorts(const QString &apAddress, QList<Finding> *findings)
{
    QByteArray udp;
    QByteArray udp6;
    // The results of these reads are not tested: a host without IPv6, for example, has no udp6
    // table.
    StateFile::read(udpTable, maxSocketTableBytes, &udp);
    StateFile::read(udp6Table, maxSocketTableBytes, &udp6);
    const QByteArray apHex = kernelHexIPv4(apAddress);
    // The file the access point's dnsmasq will read decides which addresses
    // it takes; one that cannot be read counts as one without bind options.
    QByteArray config;
    StateFile::read(Daemons::Dnsmasq::configFile, maxDnsmasqConfBytes, &config);
    const DnsmasqFile::Binding binding = DnsmasqFile::binding(QString::fromUtf8(config));
    const quint16 ports[] = {dhcpPort, dnsPort};
    QHash<quint16, QList<UdpSocket>> holders;
    QSet<quint64> inodes;
    for (const quint16 port : ports) {
        holders[port] = portHolders(udp, udp6, apHex, port, binding);
        // Binding its interfaces, dnsmasq shares the DHCP port with those that
        // allow it; whether all of these do, only the kernel can say.
        if (port == dhcpPort && !holders[port].isEmpty() && binding.mode != DnsmasqFile::BindMode::Wildcard
            && dhcpPortShared() == PortShare::Shared)
            holders[port].clear();
        for (const UdpSocket &socket : holders[port])
            inodes.insert(socket.inode);
    }
    if (inodes.isEmpty())
        return;
    // The access point's own daemons may hold the ports, dnsmasq both of them
    // and hostapd's wired driver the DHCP port (on its interface only, to see
    // clients start): activation restarts both.
    const qint64 ownDnsmasq = pidFromFile(Daemons::Dnsmasq::pidFile);
    const qint64 ownHostapd = pidFromFile(Daemons::Hostapd::pidFile);
    // dnsmasq is scanned first, so a socket it shares with another process counts as its own and
    // is not reported.
    const QHash<quint64, qint64> owners = socketOwners(inodes, ownDnsmasq);
    for (const quint16 port : ports) {
        QSet<qint64> named;
        bool unknownNamed = false;
        for (const UdpSocket &socket : holders[port]) {
            const qint64 pid = owners.value(socket.inode, -1);
            // The test for a positive number matters: a missing pid file and an unknown owner are
            // both -1, and without it a stranger's socket would pass for one of the access point's
            // own.
            if (pid > 0 && (pid == ownDnsmasq || pid == ownHostapd))
                continue;
            if (pid > 0) {
                if (named.contains(pid))
                    continue;
                named.insert(pid);
                findings->append({Severity::Blocking, portHeldText(port, processName(pid), pid)});
            } else if (!unknownNamed) {
                unknownNamed = true;
                findings->append({Severity::Blocking, portHeldUnknownText(port)});
            }
        }
    }
}

// Gives warnings only, since the access point itself works without an uplink. A missing IPv4 route
// and a missing IPv6 route are reported independently; the IPv6 one is looked up only when IPv6
// for clients is on.
void Preflight::checkUplink(const QString &uplink, bool ipv6On, QList<Finding> *findings)
{
    // Without the interface the clients reach no Internet at all; that says
    // it for IPv6 too.
    if (!Wireless::interfaceExists(uplink)) {
        findings->append({Severity::Warning, missingUplinkText(uplink)});
        return;
    }
    QByteArray routes;
    StateFile::read(routeTable, maxRouteTableBytes, &routes);
    if (!hasDefaultRoute(routes, uplink))
        findings->append({Severity::Warning, noDefaultRouteText(uplink)});
    *findings += ipv6Findings(ipv6On, ipv6On && Ipv6Routes::hasDefaultRoute(uplink), uplink);
}

// Error output is discarded so that a message from iptables cannot end up as the first line, the
// one forwardPolicyDrops() compares.
bool Preflight::hostForwardPolicyDrops(Iptables::Family family)
{
    // Without iptables (or without a kernel firewall) nothing is printed.
    return forwardPolicyDrops(Iptables::run(family, {QStringLiteral("-S"), QStringLiteral("FORWARD")}, maxIptablesBytes,
                                            HostCommand::ErrorOutput::Discard)
                                  .output);
}

// A warning and not a block, as activation adds the rules that let the clients through.
void Preflight::checkForwardPolicy(const QString &iface, QList<Finding> *findings)
{
    if (hostForwardPolicyDrops())
        findings->append({Severity::Warning, forwardDropText(iface)});
}

// The two tests do not exclude each other: a host can get both warnings.
void Preflight::checkInputFirewall(const QString &iface, QList<Finding> *findings)
{
    if (FirewallOpening::hostInputMayDrop(iface))
        findings->append({Severity::Warning, inputDropText(iface)});
    if (FirewallOpening::firewalldRuns())
        findings->append({Severity::Warning, firewalldText(iface)});
}

// Goes through all the checks even after a blocking finding, so that the user sees everything to
// correct at once. The order of the calls is the order in which report() shows the findings.
QList<Preflight::Finding> Preflight::run(const SettingsStore &settings)
{
    // The card is asked once, for all that depends on it.
    Masks::Values values = Masks::readValues(settings);
    // Needs the interface, driver and country read just above, and must come before
    // checkInterface(), which takes the card's abilities from `values.radio`.
    values.radio = RadioFacts::gather(values.iface, values.driver, values.countryCode);
    const QString apAddress = settings.string(Key::IpServer, Default::IpServer);
    // The settings first: a value the daemons refuse, or one that names no
    // interface of this host, ends the run as surely as a missing daemon.
    const QList<SettingsCheck::Problem> problems =
        SettingsCheck::check(checkedValues(values, settings), SettingsCheck::hostFacts());
    // Asks whether the settings check has already found a given fault, so that a later check does
    // not report its consequences as well.
    const auto broken = [&problems](SettingsCheck::Fault fault) {
        for (const SettingsCheck::Problem &problem : problems) {
            if (problem.fault == fault)
                return true;
        }
        return false;
    };
    QList<Finding> findings = settingsFindings(problems);
    // An interface that does not exist is not wireless either; checking it would add a second,
    // misleading message about the same setting.
    if (!broken(SettingsCheck::Fault::InterfaceMissing))
        checkInterface(values, &findings);
    findings += protectionFindings(values.protection, values.password);
    checkPackages(&findings);
    checkPorts(apAddress, &findings);
    // An uplink that is the access point's own interface is named above;
    // its missing route is no news then.
    if (!broken(SettingsCheck::Fault::UplinkIsAccessPoint))
        checkUplink(values.internetIface, ClientIpv6::fromSettings(settings).on(), &findings);
    checkForwardPolicy(values.iface, &findings);
    checkInputFirewall(values.iface, &findings);
    return findings;
}
