#pragma once

#include "apcontrol/SequenceTiming.h"
#include "config/Masks.h"
#include "log/LogWriter.h"
#include "monitor/ApStatus.h"
#include "monitor/Ipv6Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <chrono>

class SequenceWorker;

// The one owner of the access point's life-cycle in a process: the first
// start's files, the two sequences (one at a time, on the sequences' thread
// it owns), the close steps and the state the views show. The window, the tray,
// the progress dialog and the command line call it and show its signals;
// none of them changes the host for the access point itself.
//
// Every road that changes the host takes the sequences' lock first, the
// close steps included, so that two instances (the window and the command
// line) never interleave their steps. A road that cannot get the lock in
// time changes nothing and says so.
//
// Its own log lines and the sequences' are written to the day's log here, in
// the order they come, and handed to logLine() for whoever shows them.
class AccessPoint final : public QObject
{
    Q_OBJECT

public:
    enum class Sequence { Activate, Deactivate };
    // What a deactivation takes back: the sequence's own steps (the window's
    // Disactive, whose close puts the rest back later), or the whole host as
    // the close steps do, under the same lock (the command line).
    enum class Extent { Sequence, WholeHost };
    enum class Outcome {
        Done,        // the sequence did what it was for
        Failed,      // it did not; failure() says why
        RefusedBusy, // another instance held the lock too long: nothing was changed
        NothingToDo, // the access point was already as asked: nothing was changed
    };
    Q_ENUM(Outcome)

    // What runs, and on which interface: the interface is the one the running
    // access point uses (the undo record's address entry), and the stored one
    // only when nothing is recorded.
    struct Status {
        QString iface;
        ApParts parts;
        // Whether the clients are served IPv6 (the settings ask for it and
        // the interface holds the gateway's address).
        Ipv6Service::State ipv6;
        bool up() const { return parts.allUp(); }
        bool operator==(const Status &other) const
        {
            return iface == other.iface && parts == other.parts && ipv6 == other.ipv6;
        }
        bool operator!=(const Status &other) const { return !(*this == other); }
    };

    explicit AccessPoint(const SequenceTiming &timing = SequenceTiming(), QObject *parent = nullptr);
    // Waits for a sequence that still runs, then ends the sequences' thread.
    ~AccessPoint() override;

    // What every start does before a sequence can run, window and command
    // line alike: on the first start the interfaces and the country proposed
    // from the host are stored where nothing is, the daemons' files are
    // generated from the settings and FirstLoad is cleared; units an earlier
    // boot left unmasked are masked again; an earlier run's changes still on
    // the record are noticed. Returns false when the first start's files
    // could not be written (the next start tries again); the reason is also
    // handed to step().
    bool prepare();

    // Starts a sequence on its thread; refused (returns false, nothing
    // emitted) while one runs. The end always comes as finished().
    bool start(Sequence which, Extent extent = Extent::Sequence);
    bool activate() { return start(Sequence::Activate); }
    bool deactivate(Extent extent = Extent::Sequence) { return start(Sequence::Deactivate, extent); }
    // Whether a sequence started here has not ended yet.
    bool busy() const { return m_busy; }
    // The worker of the sequence that runs (it lives in the sequences'
    // thread), as long as it exists.
    QObject *worker() const;
    // The last error the last sequence reported, or why it was refused.
    const QString &failure() const { return m_failure; }

    // The close steps: the daemons' services stopped and everything on the
    // undo record put back, under the sequences' lock, waiting at most `wait`
    // for a sequence of this or another instance to end; then "Programm
    // closed". Returns false when the lock did not come in time: then nothing
    // was changed, and the log says so.
    bool shutDown(std::chrono::milliseconds wait);
    bool shutDown() { return shutDown(m_timing.otherSequenceLimit); }

    // The owner's actions on one client, for the window (on its watch's
    // thread) and the command line alike: `mac` is the device's address,
    // `name` its leased host name for the lines, each line goes to `log`.
    // Whether the action did everything it is for.
    enum class ClientAction { Disconnect, Block, LetBack };
    Q_ENUM(ClientAction)
    static bool actOnClient(ClientAction action, const QString &mac, const QString &name,
                            const EventLog::Callback &log);

    // The state afresh (see Status).
    Status status() const { return statusNow(); }
    // The same, read by whoever asks on its own thread (the window's watch).
    static Status statusNow();
    // The interface the running access point uses (see Status).
    static QString interfaceInUse();
    // Looks at the state again; emits statusChanged() when it differs from
    // the last one looked at. Returns it.
    Status refreshStatus();
    // Takes the state read elsewhere (by the window's watch) as
    // refreshStatus() takes what it reads itself.
    void takeStatus(const Status &status);
    // The state the last refreshStatus() or takeStatus() found.
    const Status &lastStatus() const { return m_lastStatus; }

signals:
    // A step's translated text, as the sequence reports it.
    void step(const QString &text);
    // The sequence's progress, 0 to 100.
    void progress(int percent);
    // One complete log line, already written to the day's log.
    void logLine(const QString &line);
    void finished(AccessPoint::Outcome outcome);
    void statusChanged(const AccessPoint::Status &status);

private:
    // An earlier version's range end at the network's broadcast address,
    // which the settings check refuses, moved to the address below it.
    void keepEarlierRangeEnd();
    // The access point's IPv6 network, chosen once: a random unique local
    // prefix stored where none is. A settings file of an earlier version
    // (no DHCP/IPv6 and not a first start) keeps IPv6 for clients off, as
    // those runs were, and says so in the file, so the options show it off.
    static void keepIpv6Settings(bool firstStart);
    // The daemons' files of the first start, both through one road.
    bool writeDaemonFiles(QStringList *problems);
    // The first start's settings for the file of `type`; why they were
    // refused, or nothing.
    static QString storeFirstSettings(Masks::Kind type);
    // A log line of this object under `sender` (a MainWindow text).
    void log(const char *sender, EventLog::Type type, const QString &message);
    EventLog::Callback logger(const char *sender);
    // The close steps themselves; the lock is held.
    void closeSteps();
    void sequenceEnded();

    SequenceTiming m_timing;
    QThread m_thread;
    QPointer<SequenceWorker> m_worker;
    bool m_busy = false;
    QString m_failure;
    Status m_lastStatus;
    // The state a sequence's worker read at its end, on its thread; taken
    // once its end has come here.
    Status m_endStatus;
    bool m_statusKnown = false;
};

Q_DECLARE_METATYPE(AccessPoint::Status)
