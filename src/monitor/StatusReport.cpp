#include "monitor/StatusReport.h"

#include "config/DnsmasqFile.h"
#include "config/Masks.h"
#include "host/Daemons.h"
#include "host/Ipv6State.h"
#include "host/StateFile.h"
#include "monitor/Devices.h"
#include "monitor/Leases.h"
#include "monitor/Stations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>

namespace {

// The whole exchange with hostapd's control socket.
constexpr int stationQueryMs = 500;

// 1536 bytes scale to 1.5 in unit 1, which reads "1.5 KB" before translation.
QString bytesText(quint64 bytes)
{
    const Traffic::Scaled scaled = Traffic::scale(bytes);
    return Traffic::numberText(scaled.value) + QLatin1Char(' ') + Traffic::unitText(scaled.unit);
}

} // namespace

namespace {

// Whether reading `path` (at most `maxBytes` of it, into `content`) was
// refused to this process: the file, or a folder on its way, is closed to
// it. A missing file is not closed.
bool closed(const QString &path, qint64 maxBytes, QByteArray *content)
{
    StateFile::Facts facts;
    return StateFile::readFile(path, maxBytes, content, StateFile::Links::Follow, &facts) != StateFile::Status::Ok
        && facts.error == EACCES;
}

bool closed(const QString &path)
{
    QByteArray content;
    return closed(path, StateFile::smallFileBytes, &content);
}

// The clients of the lease file's `content` on `iface`, each lease
// `leaseLength` seconds long (unknown when none).
QList<StatusReport::Client> clientsOf(const QByteArray &content, const QString &iface,
                                      std::optional<qint64> leaseLength, const std::optional<QSet<QString>> &associated,
                                      const QStringList &blocked)
{
    QList<StatusReport::Client> clients;
    const Devices::Split split =
        Devices::match(Leases::parseFile(content), iface, Devices::parseNeighbours(Devices::readNeighbours()),
                       associated, blocked);
    const std::vector<Ipv6State::Neighbour> neighbours6 =
        split.listed.empty() ? std::vector<Ipv6State::Neighbour>() : Ipv6State::neighbours(iface);
    for (const Devices::Client &found : split.listed) {
        const Leases::Lease &lease = found.lease;
        StatusReport::Client client;
        client.ip = lease.ip;
        client.mac = lease.mac;
        client.device = found.device.mac;
        client.name = lease.name;
        client.leaseEnds = lease.stamp;
        client.connectedAt =
            leaseLength ? std::optional<qint64>(Leases::connectedAt(lease, *leaseLength)) : std::nullopt;
        if (associated)
            client.associated = !client.device.isEmpty() && associated->contains(client.device);
        client.ipv6 = Devices::ipv6Of(client.device, neighbours6);
        clients.append(client);
    }
    return clients;
}

std::optional<Traffic::Reading> trafficOf(const QString &iface)
{
    QByteArray netDev;
    if (iface.isEmpty() || !StateFile::read(Daemons::Kernel::netDev, Daemons::Kernel::maxStateFileChars, &netDev))
        return std::nullopt;
    return Traffic::findInterface(netDev, iface);
}

} // namespace

std::optional<bool> StatusReport::active() const
{
    const bool interfaceKnown = !isUnread(Unread::Interface);
    const bool dnsmasqKnown = !isUnread(Unread::Dnsmasq);
    const bool hostapdKnown = !isUnread(Unread::Hostapd);
    if ((interfaceKnown && !parts.interfaceUp) || (dnsmasqKnown && !parts.dnsmasqRunning)
        || (hostapdKnown && !parts.hostapdRunning) || !parts.forwardingOn)
        return false;
    if (!interfaceKnown || !dnsmasqKnown || !hostapdKnown)
        return std::nullopt;
    return true;
}

StatusReport StatusReport::gather(const QString &iface, int ipTime, const QStringList &blocked,
                                  const ClientIpv6::Network &ipv6)
{
    StatusReport report;
    report.iface = iface;
    report.parts = probeAccessPoint(iface);

    // A lease left in the file while the access point is down is nobody on
    // the network: the list is empty then.
    QByteArray content;
    if (report.parts.allUp()
        && StateFile::read(Daemons::Dnsmasq::leaseFile, Daemons::Dnsmasq::maxLeaseFileBytes, &content)) {
        report.clients =
            clientsOf(content, iface, Leases::leaseSeconds(ipTime), Stations::associatedNow(stationQueryMs), blocked);
    }
    report.traffic = trafficOf(iface);
    report.ipv6 = Ipv6Service::judge(ipv6, Ipv6State::addresses(iface), iface);
    return report;
}

StatusReport StatusReport::gatherUnprivileged()
{
    StatusReport report;
    // The undo record and the settings are root's; the generated dnsmasq
    // file, which anyone may read, names the interface dnsmasq serves and
    // the lease length it gives.
    QByteArray dnsmasqFile;
    const bool fileRead = StateFile::read(Daemons::Dnsmasq::configFile, 4 * Masks::maxMaskChars, &dnsmasqFile);
    const QString dnsmasqText = QString::fromUtf8(dnsmasqFile);
    report.iface = fileRead ? DnsmasqFile::firstInterface(dnsmasqText) : QString();
    const std::optional<qint64> leaseLength =
        fileRead ? DnsmasqFile::leaseSeconds(dnsmasqText) : std::optional<qint64>();
    if (report.iface.isEmpty())
        report.unread.append(Unread::Interface);
    report.parts = probeAccessPoint(report.iface);
    if (closed(Daemons::Dnsmasq::pidFile))
        report.unread.append(Unread::Dnsmasq);
    if (closed(Daemons::Hostapd::pidFile))
        report.unread.append(Unread::Hostapd);

    QByteArray content;
    const bool leasesClosed = closed(Daemons::Dnsmasq::leaseFile, Daemons::Dnsmasq::maxLeaseFileBytes, &content);
    if (leasesClosed)
        report.unread.append(Unread::Leases);
    if (!leaseLength)
        report.unread.append(Unread::LeaseTime);
    // hostapd's control interface lies in a folder only root may open.
    report.unread.append(Unread::Stations);
    report.unread.append(Unread::Blocked);

    // As for the superuser: a lease left in the file while the access point
    // is down is nobody on the network.
    if (report.active() != false && !content.isEmpty())
        report.clients = clientsOf(content, report.iface, leaseLength, std::nullopt, QStringList());
    report.traffic = trafficOf(report.iface);
    if (!report.iface.isEmpty())
        report.ipv6 = Ipv6Service::judgeFromDnsmasqFile(dnsmasqText, Ipv6State::addresses(report.iface), report.iface);
    return report;
}

namespace {

const char *unreadName(StatusReport::Unread what)
{
    switch (what) {
    case StatusReport::Unread::Interface:
        return "interface";
    case StatusReport::Unread::Dnsmasq:
        return "dnsmasq";
    case StatusReport::Unread::Hostapd:
        return "hostapd";
    case StatusReport::Unread::Leases:
        return "leases";
    case StatusReport::Unread::LeaseTime:
        return "leaseTime";
    case StatusReport::Unread::Stations:
        return "stations";
    case StatusReport::Unread::Blocked:
        return "blocked";
    }
    return "";
}

QJsonValue known(bool value, bool unknown)
{
    return unknown ? QJsonValue() : QJsonValue(value);
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

QByteArray StatusReport::json() const
{
    const bool interfaceUnread = isUnread(Unread::Interface);
    QJsonObject parts{{QStringLiteral("interface"), known(this->parts.interfaceUp, interfaceUnread)},
                      {QStringLiteral("dnsmasq"), known(this->parts.dnsmasqRunning, isUnread(Unread::Dnsmasq))},
                      {QStringLiteral("hostapd"), known(this->parts.hostapdRunning, isUnread(Unread::Hostapd))},
                      {QStringLiteral("forwarding"), this->parts.forwardingOn}};
    QJsonArray list;
    for (const Client &client : clients) {
        list.append(QJsonObject{
            {QStringLiteral("ip"), client.ip},
            {QStringLiteral("mac"), client.mac},
            {QStringLiteral("device"), client.device.isEmpty() ? QJsonValue() : QJsonValue(client.device)},
            {QStringLiteral("name"), client.name},
            {QStringLiteral("connectedAt"), client.connectedAt ? QJsonValue(*client.connectedAt) : QJsonValue()},
            {QStringLiteral("leaseEnds"), client.leaseEnds},
            {QStringLiteral("associated"), client.associated ? QJsonValue(*client.associated) : QJsonValue()},
            {QStringLiteral("ipv6"), QJsonArray::fromStringList(client.ipv6)},
        });
    }
    QJsonValue counters;
    if (traffic) {
        // Byte counts beyond 2^53 lose their last digits in JSON's numbers;
        // an interface reaches that after petabytes.
        counters = QJsonObject{{QStringLiteral("received"), double(traffic->received)},
                               {QStringLiteral("sent"), double(traffic->sent)}};
    }
    QJsonArray unreadNames;
    for (const Unread what : unread)
        unreadNames.append(QLatin1String(unreadName(what)));
    const QJsonObject ipv6Object{{QStringLiteral("served"), known(ipv6.served, interfaceUnread)},
                                 {QStringLiteral("prefix"), textOrNull(ipv6.prefix)},
                                 {QStringLiteral("gateway"), textOrNull(ipv6.gateway)}};
    const std::optional<bool> up = active();
    const QJsonObject object{{QStringLiteral("interface"), interfaceUnread ? QJsonValue() : QJsonValue(iface)},
                             {QStringLiteral("active"), up ? QJsonValue(*up) : QJsonValue()},
                             {QStringLiteral("parts"), parts},
                             {QStringLiteral("clients"), isUnread(Unread::Leases) ? QJsonValue() : QJsonValue(list)},
                             {QStringLiteral("traffic"), counters},
                             {QStringLiteral("ipv6"), ipv6Object},
                             {QStringLiteral("unread"), unreadNames}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString StatusReport::text() const
{
    const QString unknown = tr("unknown (needs the superuser)");
    const auto state = [&unknown](bool on, bool unreadPart, const QString &yes, const QString &no) {
        return unreadPart ? unknown : on ? yes : no;
    };
    QStringList lines;
    const std::optional<bool> up = active();
    lines.append(!up   ? tr("Access point: unknown (needs the superuser)")
                 : *up ? tr("Access point: up")
                       : tr("Access point: down"));
    if (isUnread(Unread::Interface))
        lines.append(tr("  Interface: unknown (needs the superuser)"));
    else
        lines.append(tr("  Interface %1: %2").arg(iface, state(parts.interfaceUp, false, tr("up"), tr("down"))));
    lines.append(tr("  dnsmasq: %1")
                     .arg(state(parts.dnsmasqRunning, isUnread(Unread::Dnsmasq), tr("running"), tr("not running"))));
    lines.append(tr("  hostapd: %1")
                     .arg(state(parts.hostapdRunning, isUnread(Unread::Hostapd), tr("running"), tr("not running"))));
    lines.append(tr("  IP forwarding: %1").arg(state(parts.forwardingOn, false, tr("on"), tr("off"))));
    if (isUnread(Unread::Leases))
        lines.append(tr("Clients: unknown (needs the superuser)"));
    else
        lines.append(tr("Clients: %1").arg(clients.size()));
    for (const Client &client : clients) {
        const QString name = client.name.isEmpty() ? tr("(no name)") : client.name;
        QString line = client.connectedAt
                         ? tr("  %1  %2  %3, connected at %4, lease until %5")
                               .arg(client.ip, client.mac, name, Leases::timeOfDay(*client.connectedAt),
                                    Leases::timeOfDay(client.leaseEnds))
                         : tr("  %1  %2  %3, lease until %4")
                               .arg(client.ip, client.mac, name, Leases::timeOfDay(client.leaseEnds));
        if (client.device.isEmpty())
            line += tr(", no device holds it");
        else if (client.device != Devices::leaseAddress(client.mac))
            line += tr(", device %1").arg(client.device);
        if (client.associated)
            line += *client.associated ? tr(", associated") : tr(", not associated");
        if (!client.ipv6.isEmpty())
            line += tr(", IPv6 %1").arg(client.ipv6.join(QLatin1Char(' ')));
        lines.append(line);
    }
    if (isUnread(Unread::Interface)) {
        lines.append(tr("Traffic: unknown (needs the superuser)"));
    } else if (traffic) {
        lines.append(tr("Traffic on %1: received %2, sent %3")
                         .arg(iface, bytesText(traffic->received), bytesText(traffic->sent)));
    } else {
        lines.append(tr("Traffic on %1: the kernel lists no such interface").arg(iface));
    }
    if (isUnread(Unread::Interface))
        lines.append(tr("IPv6 for clients: unknown (needs the superuser)"));
    else if (ipv6.served)
        lines.append(tr("IPv6 for clients: served, network %1, gateway %2").arg(ipv6.prefix, ipv6.gateway));
    else if (ipv6.asked && !ipv6.gateway.isEmpty())
        lines.append(
            tr("IPv6 for clients: not served (%1 does not hold the gateway's address %2)").arg(iface, ipv6.gateway));
    else if (ipv6.asked)
        lines.append(tr("IPv6 for clients: not served (%1 holds no gateway address)").arg(iface));
    else
        lines.append(tr("IPv6 for clients: off"));
    if (!unread.isEmpty()) {
        QStringList names;
        for (const Unread what : unread) {
            switch (what) {
            case Unread::Interface:
                names.append(tr("the interface in use"));
                break;
            case Unread::Dnsmasq:
                names.append(tr("dnsmasq's pid file"));
                break;
            case Unread::Hostapd:
                names.append(tr("hostapd's pid file"));
                break;
            case Unread::Leases:
                names.append(tr("the lease file"));
                break;
            case Unread::LeaseTime:
                names.append(tr("the lease length (when the clients connected)"));
                break;
            case Unread::Stations:
                names.append(tr("hostapd's stations (which devices are associated)"));
                break;
            case Unread::Blocked:
                names.append(tr("the blocked devices (a blocked device's lease is listed too)"));
                break;
            }
        }
        lines.append(tr("Not read without the superuser's rights: %1.").arg(names.join(QLatin1String("; "))));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
