#pragma once

#include "apcontrol/AccessPoint.h"
#include "log/LogWriter.h"
#include "monitor/Devices.h"
#include "monitor/Leases.h"
#include "monitor/Traffic.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <optional>
#include <vector>

// What the window shows of the running access point, read on a thread of
// its own: the state of its four parts, the traffic of its interface, the
// clients the lease file names matched to their devices, and the actions on
// a client, which talk to hostapd's control socket. Nothing here reads a
// file or asks a daemon on the thread that asks: each request is queued to
// the watch's thread, and its answer comes back as a signal carrying plain
// values, in the order the requests were made.
class AccessPointWatch final : public QObject
{
    Q_OBJECT

public:
    // Why the state was asked for; handed back with it.
    enum class StatusPurpose { Report, IfChanged };
    Q_ENUM(StatusPurpose)

    // One reading of the clients.
    struct Clients {
        // Whether the access point was taken to be up when they were asked
        // for: while it is down, hostapd is not asked and no rows are made.
        bool up = false;
        // Whether the lease file could be read (a missing file, or one that
        // is no regular file, cannot).
        bool read = false;
        // The stations hostapd has associated; unknown where its file names
        // no control interface or it does not answer in time.
        std::optional<QSet<QString>> associated;
        // The leases of the clients listed and of the blocked ones.
        std::vector<Leases::Lease> listed;
        std::vector<Leases::Lease> blocked;
        // While up: the rows of the listed clients and, row by row, the
        // device that holds each lease.
        std::vector<Leases::ClientRow> rows;
        std::vector<Devices::Device> devices;
        // Row by row, the IPv6 addresses the device uses (Devices::ipv6Of).
        std::vector<QStringList> ipv6;
    };

    // One reading of the kernel's traffic counters.
    struct TrafficReading {
        // Whether /proc/net/dev could be read.
        bool read = false;
        // The counters of the interface asked for; none when it is not there.
        std::optional<Traffic::Reading> reading;
    };

    using Action = AccessPoint::ClientAction;

    // The end of an action on a client.
    struct ActionResult {
        Action action = Action::Disconnect;
        QString mac;
        bool done = false;
        // The action's log lines, each as it was told (its type and text),
        // in order; the last one says how it ended.
        QList<QPair<EventLog::Type, QString>> lines;
        QString lastLine() const { return lines.isEmpty() ? QString() : lines.constLast().second; }
    };

    // The bound of the whole exchange with hostapd's control socket in one
    // reading of the clients.
    static constexpr int stationQueryMs = 100;

    explicit AccessPointWatch(QObject *parent = nullptr);
    // Stops the thread (see stop()).
    ~AccessPointWatch() override;

    // Ends the watch's thread after the reading or action it runs; what was
    // asked and not begun is dropped, and nothing is asked afterwards.
    void stop();

    // Each asks for one reading or action; its answer comes as the signal
    // below. Nothing once stopped.
    void readStatus(StatusPurpose purpose);
    void readClients(bool up);
    void readTraffic(const QString &iface);
    // Runs the action on the device `mac` (`name` names it in the lines).
    void act(Action action, const QString &mac, const QString &name);

signals:
    void statusRead(const AccessPoint::Status &status, AccessPointWatch::StatusPurpose purpose);
    void clientsRead(const AccessPointWatch::Clients &clients);
    void trafficRead(const AccessPointWatch::TrafficReading &traffic);
    void actionDone(const AccessPointWatch::ActionResult &result);

private:
    // Runs `work` on the watch's thread.
    template <typename Work>
    void queue(Work &&work);

    static Clients clientsNow(bool up);
    static TrafficReading trafficNow(const QString &iface);
    static ActionResult actNow(Action action, const QString &mac, const QString &name);

    QThread m_thread;
    // Lives in m_thread and is deleted there when it finishes; no longer
    // used once stopped.
    QObject *m_worker = nullptr;
    bool m_stopped = false;
};

Q_DECLARE_METATYPE(AccessPointWatch::Clients)
Q_DECLARE_METATYPE(AccessPointWatch::TrafficReading)
Q_DECLARE_METATYPE(AccessPointWatch::ActionResult)
