/*
 * Moves slow reads of the access point's state, and the actions on its clients, off the caller's
 * thread. A request is queued as a lambda to an object living in the watch's thread; there it
 * calls the matching function that gathers the result, and the result goes out as a signal. One
 * thread serves all requests, so they run one after another in the order asked. After stop() a
 * request is dropped and no signal answers it.
 */
#include "apcontrol/AccessPointWatch.h"

#include "config/Masks.h"
#include "host/Daemons.h"
#include "host/StateFile.h"
#include "monitor/Stations.h"
#include "settings/Settings.h"

#include <utility>

AccessPointWatch::AccessPointWatch(QObject *parent)
    : QObject(parent)
{
    // Queued signals copy their arguments through the meta-type system, so these types are
    // registered before the thread can emit one.
    qRegisterMetaType<AccessPoint::Status>();
    qRegisterMetaType<AccessPointWatch::Clients>();
    qRegisterMetaType<AccessPointWatch::TrafficReading>();
    qRegisterMetaType<AccessPointWatch::ActionResult>();
    m_thread.setObjectName(QStringLiteral("watch"));
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

AccessPointWatch::~AccessPointWatch()
{
    stop();
}

void AccessPointWatch::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    // quit() does not interrupt a running read or action; wait() blocks until it has returned. The
    // queued lambdas capture this, so the thread must have ended before the object goes.
    m_thread.quit();
    m_thread.wait();
    m_worker = nullptr;
}

template <typename Work>
void AccessPointWatch::queue(Work &&work)
{
    if (m_stopped)
        return;
    QMetaObject::invokeMethod(m_worker, std::forward<Work>(work), Qt::QueuedConnection);
}

void AccessPointWatch::readStatus(StatusPurpose purpose)
{
    // The signals are emitted on the watch's thread: their receivers in the
    // asking thread get them queued.
    queue([this, purpose] { emit statusRead(AccessPoint::statusNow(), purpose); });
}

void AccessPointWatch::readClients(bool up)
{
    queue([this, up] { emit clientsRead(clientsNow(up)); });
}

void AccessPointWatch::readTraffic(const QString &iface)
{
    queue([this, iface] { emit trafficRead(trafficNow(iface)); });
}

void AccessPointWatch::act(Action action, const QString &mac, const QString &name)
{
    // The strings are captured by value, since the lambda runs after the caller has returned.
    queue([this, action, mac, name] { emit actionDone(actNow(action, mac, name)); });
}

AccessPointWatch::Clients AccessPointWatch::clientsNow(bool up)
{
    Clients clients;
    clients.up = up;
    QByteArray content;
    // While the access point is down a failed read goes on with empty content, so the blocked
    // clients are still matched.
    clients.read = StateFile::read(Daemons::Dnsmasq::leaseFile, Daemons::Dnsmasq::maxLeaseFileBytes, &content);
    // The window keeps its last list then.
    if (!clients.read && up)
        return clients;

    // hostapd is not asked while the access point is down.
    if (up)
        clients.associated = Stations::associatedNow(stationQueryMs);
    const SettingsStore store;
    const QString iface = store.string(Settings::Key::Iface, Settings::Default::Iface);
    const qint64 length = Leases::leaseSeconds(store.integer(Settings::Key::IpTime, Settings::Default::IpTime));
    // Each step's input is let go as soon as the next has what it needs.
    Devices::Split split =
        Devices::match(Leases::parseFile(content), iface, Devices::parseNeighbours(Devices::readNeighbours()),
                       clients.associated, Masks::readClientRules(store).blocked);
    content = QByteArray();
    clients.listed = Devices::leasesOf(split.listed);
    clients.blocked = Devices::leasesOf(split.blocked);
    if (up) {
        clients.rows = Leases::clientRows(clients.listed, length);
        clients.devices.reserve(split.listed.size());
        clients.ipv6.reserve(split.listed.size());
        const std::vector<Ipv6State::Neighbour> neighbours6 =
            split.listed.empty() ? std::vector<Ipv6State::Neighbour>() : Ipv6State::neighbours(iface);
        // Both lists are filled in one pass, so the same index in devices and ipv6 means the same
        // client.
        for (const Devices::Client &client : split.listed) {
            clients.devices.push_back(client.device);
            clients.ipv6.push_back(Devices::ipv6Of(client.device.mac, neighbours6));
        }
    }
    return clients;
}

AccessPointWatch::TrafficReading AccessPointWatch::trafficNow(const QString &iface)
{
    TrafficReading traffic;
    QByteArray content;
    traffic.read = StateFile::read(Daemons::Kernel::netDev, Daemons::Kernel::maxStateFileChars, &content);
    if (traffic.read)
        traffic.reading = Traffic::findInterface(content, iface);
    return traffic;
}

AccessPointWatch::ActionResult AccessPointWatch::actNow(Action action, const QString &mac, const QString &name)
{
    ActionResult result;
    result.action = action;
    result.mac = mac;
    // The lines are collected in the result, so they reach the receiver together with the outcome,
    // in the order they were reported.
    result.done = AccessPoint::actOnClient(action, mac, name, [&result](EventLog::Type type, const QString &message) {
        result.lines.append({type, message});
    });
    return result;
}
