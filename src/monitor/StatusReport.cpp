#include "monitor/StatusReport.h"

#include "host/Daemons.h"
#include "host/StateFile.h"
#include "monitor/Devices.h"
#include "monitor/Leases.h"
#include "monitor/Stations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The whole exchange with hostapd's control socket.
constexpr int stationQueryMs = 500;

QString bytesText(quint64 bytes)
{
    const Traffic::Scaled scaled = Traffic::scale(bytes);
    return Traffic::numberText(scaled.value) + QLatin1Char(' ') + Traffic::unitText(scaled.unit);
}

} // namespace

StatusReport StatusReport::gather(const QString &iface, int ipTime, const QStringList &blocked)
{
    StatusReport report;
    report.iface = iface;
    report.parts = probeAccessPoint(iface);

    // A lease left in the file while the access point is down is nobody on
    // the network: the list is empty then.
    QByteArray content;
    if (report.parts.allUp()
        && StateFile::read(Daemons::Dnsmasq::leaseFile, Daemons::Dnsmasq::maxLeaseFileBytes, &content)) {
        const std::optional<QSet<QString>> associated = Stations::associatedNow(stationQueryMs);
        const qint64 length = Leases::leaseSeconds(ipTime);
        const Devices::Split split =
            Devices::match(Leases::parseFile(content), iface, Devices::parseNeighbours(Devices::readNeighbours()),
                           associated, blocked);
        for (const Devices::Client &found : split.listed) {
            const Leases::Lease &lease = found.lease;
            Client client;
            client.ip = lease.ip;
            client.mac = lease.mac;
            client.device = found.device.mac;
            client.name = lease.name;
            client.leaseEnds = lease.stamp;
            client.connectedAt = Leases::connectedAt(lease, length);
            if (associated)
                client.associated = !client.device.isEmpty() && associated->contains(client.device);
            report.clients.append(client);
        }
    }

    QByteArray netDev;
    if (StateFile::read(Daemons::Kernel::netDev, Daemons::Kernel::maxStateFileChars, &netDev))
        report.traffic = Traffic::findInterface(netDev, iface);
    return report;
}

QByteArray StatusReport::json() const
{
    QJsonObject parts{{QStringLiteral("interface"), this->parts.interfaceUp},
                      {QStringLiteral("dnsmasq"), this->parts.dnsmasqRunning},
                      {QStringLiteral("hostapd"), this->parts.hostapdRunning},
                      {QStringLiteral("forwarding"), this->parts.forwardingOn}};
    QJsonArray list;
    for (const Client &client : clients) {
        list.append(QJsonObject{
            {QStringLiteral("ip"), client.ip},
            {QStringLiteral("mac"), client.mac},
            {QStringLiteral("device"), client.device.isEmpty() ? QJsonValue() : QJsonValue(client.device)},
            {QStringLiteral("name"), client.name},
            {QStringLiteral("connectedAt"), client.connectedAt},
            {QStringLiteral("leaseEnds"), client.leaseEnds},
            {QStringLiteral("associated"), client.associated ? QJsonValue(*client.associated) : QJsonValue()},
        });
    }
    QJsonValue counters;
    if (traffic) {
        // Byte counts beyond 2^53 lose their last digits in JSON's numbers;
        // an interface reaches that after petabytes.
        counters = QJsonObject{{QStringLiteral("received"), double(traffic->received)},
                               {QStringLiteral("sent"), double(traffic->sent)}};
    }
    const QJsonObject object{{QStringLiteral("interface"), iface},
                             {QStringLiteral("active"), this->parts.allUp()},
                             {QStringLiteral("parts"), parts},
                             {QStringLiteral("clients"), list},
                             {QStringLiteral("traffic"), counters}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString StatusReport::text() const
{
    const auto state = [](bool on, const QString &yes, const QString &no) { return on ? yes : no; };
    QStringList lines;
    lines.append(parts.allUp() ? tr("Access point: up") : tr("Access point: down"));
    lines.append(tr("  Interface %1: %2").arg(iface, state(parts.interfaceUp, tr("up"), tr("down"))));
    lines.append(tr("  dnsmasq: %1").arg(state(parts.dnsmasqRunning, tr("running"), tr("not running"))));
    lines.append(tr("  hostapd: %1").arg(state(parts.hostapdRunning, tr("running"), tr("not running"))));
    lines.append(tr("  IP forwarding: %1").arg(state(parts.forwardingOn, tr("on"), tr("off"))));
    lines.append(tr("Clients: %1").arg(clients.size()));
    for (const Client &client : clients) {
        QString line = tr("  %1  %2  %3, connected at %4, lease until %5")
                           .arg(client.ip, client.mac, client.name.isEmpty() ? tr("(no name)") : client.name,
                                Leases::timeOfDay(client.connectedAt), Leases::timeOfDay(client.leaseEnds));
        if (client.device.isEmpty())
            line += tr(", no device holds it");
        else if (client.device != Devices::leaseAddress(client.mac))
            line += tr(", device %1").arg(client.device);
        if (client.associated)
            line += *client.associated ? tr(", associated") : tr(", not associated");
        lines.append(line);
    }
    if (traffic) {
        lines.append(tr("Traffic on %1: received %2, sent %3")
                         .arg(iface, bytesText(traffic->received), bytesText(traffic->sent)));
    } else {
        lines.append(tr("Traffic on %1: the kernel lists no such interface").arg(iface));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
