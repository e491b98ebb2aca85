#include "apcontrol/AccessPoint.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/ClientControl.h"
#include "apcontrol/DisActiveAP.h"
#include "apcontrol/HostChanges.h"
#include "apcontrol/ServiceUnits.h"
#include "config/ClientIpv6.h"
#include "config/Countries.h"
#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "config/OptionsLogic.h"
#include "config/RadioPlan.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Interfaces.h"
#include "host/Ipv6Routes.h"
#include "host/UndoRecord.h"
#include "settings/Settings.h"
#include "settings/SettingsCheck.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>

namespace Key = Settings::Key;
namespace Default = Settings::Default;
using EventLog::Type;

namespace {

// The senders and texts of these lines are the window's, as they always were.
const char *const optionsSender = QT_TRANSLATE_NOOP("MainWindow", "Options");
const char *const programSender = QT_TRANSLATE_NOOP("MainWindow", "Aeriso");

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

qint64 wholeSeconds(std::chrono::milliseconds wait)
{
    return std::chrono::duration_cast<std::chrono::seconds>(wait + std::chrono::milliseconds(999)).count();
}

} // namespace

AccessPoint::AccessPoint(const SequenceTiming &timing, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
{
    qRegisterMetaType<AccessPoint::Status>();
    qRegisterMetaType<AccessPoint::Outcome>();
    m_thread.setObjectName(QStringLiteral("sequences"));
    // The one road of every line to the day's log.
    connect(this, &AccessPoint::logLine, this,
            [](const QString &line) { EventLog::append(EventLog::logRoot, QDate::currentDate(), line); });
}

AccessPoint::~AccessPoint()
{
    // A run in progress ends first (the loop quits after it); a worker whose
    // end was never taken goes with the thread's last deletions.
    if (SequenceWorker *worker = m_worker.data())
        worker->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

void AccessPoint::log(const char *sender, Type type, const QString &message)
{
    emit logLine(EventLog::lineNow(windowText(sender), message, type));
}

EventLog::Callback AccessPoint::logger(const char *sender)
{
    return [this, sender](Type type, const QString &message) { log(sender, type, message); };
}

QObject *AccessPoint::worker() const
{
    return m_worker.data();
}

QString AccessPoint::storeFirstSettings(Masks::Kind type)
{
    // What the options window shows when it opens, stored as its Save
    // stores it: the settings stored already, the defaults for the others,
    // and where nothing is stored the wireless interface the host has, the
    // system's country and the interface towards the Internet.
    SettingsStore store;
    if (type == Masks::Hostapd) {
        // hostapd refuses a passphrase beyond 63 bytes and would not start:
        // then nothing of the access point's settings is taken.
        const QString refused = OptionsLogic::passphraseRefusal(store.string(Key::Password, Default::password()),
                                                                store.string(Key::Protection, Default::Protection));
        if (!refused.isEmpty())
            return refused;
        store.setValue(Key::IpServer, store.string(Key::IpServer, Default::IpServer));
        store.setValue(Key::Mask, store.string(Key::Mask, Default::Mask));
        store.setValue(Key::SSID, store.string(Key::SSID, Default::SSID));
        store.setValue(Key::ShowSSID,
                       int(store.boolean(Key::ShowSSID, Default::ShowSSID) ? Qt::Checked : Qt::Unchecked));
        store.setValue(Key::Drive, store.string(Key::Drive, Default::Drive));
        QString iface = store.string(Key::Iface, Default::Iface);
        if (iface.isEmpty())
            iface = Default::Iface;
        QStringList shown;
        const QString proposed = shown.value(OptionsLogic::proposeInterface(&shown, GetWirelessInterface(), iface));
        store.setValue(Key::Iface, OptionsLogic::interfaceToStore(proposed, iface));
        const QString channel = store.string(Key::Channels, Default::Channels);
        const QString mode = store.string(Key::TypeAP, Default::TypeAP);
        store.setValue(Key::Channels, RadioPlan::storedChannel(channel) == 0 ? QStringLiteral("0") : channel.trimmed());
        store.setValue(Key::CountryCode,
                       Countries::normalise(
                           store.string(Key::CountryCode, Countries::proposed(QLocale::system(), Countries::codes()))));
        store.setValue(Key::TypeAP, mode);
        store.setValue(Key::Band,
                       RadioPlan::bandValue(RadioPlan::storedBand(store.string(Key::Band, QString()), channel, mode)));
        store.setValue(Key::Width, QString::number(RadioPlan::storedWidth(store.string(Key::Width, QString()), mode)));
        store.setValue(Key::Protection, store.string(Key::Protection, Default::Protection));
        // A passphrase of the wrong length is not taken: the stored one
        // stays (and is written, so the key is present from now on).
        store.setValue(Key::Password, store.string(Key::Password, Default::password()));
    } else {
        store.setValue(Key::IpClient1, store.string(Key::IpClient1, Default::IpClient1));
        store.setValue(Key::IpClient2, store.string(Key::IpClient2, Default::IpClient2Options));
        QString internet = store.string(Key::InternetIface, Default::InternetIface);
        if (internet.isEmpty())
            internet = Default::InternetIface;
        QStringList shown;
        const QString proposed = shown.value(OptionsLogic::proposeInterface(&shown, GetWiredInterface(), internet));
        store.setValue(Key::InternetIface, OptionsLogic::interfaceToStore(proposed, internet));
        store.setValue(Key::IpTime, OptionsLogic::leaseTimeItem(store.integer(Key::IpTime, Default::IpTime),
                                                                OptionsLogic::leaseTimeCount));
        store.setValue(Key::UseOpenDNS,
                       int(store.boolean(Key::UseOpenDNS, Default::UseOpenDNS) ? Qt::Checked : Qt::Unchecked));
        // IPv6 for clients where the Internet interface has IPv6 itself.
        if (!store.contains(Key::Ipv6))
            store.setValue(Key::Ipv6,
                           Ipv6Routes::hasDefaultRoute(store.string(Key::InternetIface, Default::InternetIface)));
    }
    return QString();
}

bool AccessPoint::writeDaemonFiles(QStringList *problems)
{
    const auto options = logger(optionsSender);
    for (const Masks::Kind type : {Masks::Hostapd, Masks::Dnsmasq}) {
        const QString refused = storeFirstSettings(type);
        if (!refused.isEmpty()) {
            problems->append(refused);
            continue;
        }
        QString error;
        if (!GeneratedFiles::write(type, SettingsStore(), options, &error))
            problems->append(error);
    }
    return problems->isEmpty();
}

void AccessPoint::keepEarlierRangeEnd()
{
    SettingsStore store;
    const QString end = store.string(Key::IpClient2, QString());
    if (end.isEmpty())
        return;
    const QString below = SettingsCheck::rangeEndBelowBroadcast(store.string(Key::IpServer, Default::IpServer),
                                                                store.string(Key::Mask, Default::Mask), end);
    if (below.isEmpty())
        return;
    store.setValue(Key::IpClient2, below);
    log(optionsSender, Type::Info,
        tr("The IP range for clients ended at %1, the network's broadcast address, which no client can be given; "
           "it now ends at %2, which serves the same clients.")
            .arg(end, below));
}

void AccessPoint::keepIpv6Settings(bool firstStart)
{
    SettingsStore store;
    if (!store.contains(Key::Ipv6Prefix))
        store.setValue(Key::Ipv6Prefix, ClientIpv6::randomUlaPrefix());
    if (!firstStart && !store.contains(Key::Ipv6))
        store.setValue(Key::Ipv6, false);
}

bool AccessPoint::prepare()
{
    bool ready = true;
    keepEarlierRangeEnd();
    const bool firstStart = SettingsStore().boolean(Key::FirstLoad, Default::FirstLoad);
    keepIpv6Settings(firstStart);
    if (firstStart) {
        QStringList problems;
        if (writeDaemonFiles(&problems)) {
            log(optionsSender, Type::Success,
                windowText(QT_TRANSLATE_NOOP("MainWindow", "Configs created succesfully.")));
            SettingsStore().setValue(Key::FirstLoad, false);
        } else {
            // The next start tries again.
            const QString text = windowText(QT_TRANSLATE_NOOP("MainWindow", "Configs could not be created: %1"))
                                     .arg(problems.constFirst());
            log(optionsSender, Type::Error, text);
            emit step(text);
            ready = false;
        }
    }
    // A unit a run unmasked before the machine was restarted is unmasked
    // still (the mask lives under /etc): masked again.
    ServiceUnits::restoreAfterReboot(logger(programSender));
    // A run that ended without deactivating (killed, or the machine's power
    // cut short of a reboot) left its changes on the record.
    if (HostChanges::pendingChanges() > 0)
        log(programSender, Type::Info,
            windowText(QT_TRANSLATE_NOOP(
                "MainWindow", "An earlier run left the access point's changes to the host in place; deactivation or "
                              "closing the program puts them back.")));
    return ready;
}

bool AccessPoint::start(Sequence which, Extent extent)
{
    if (m_busy)
        return false;
    SequenceWorker *worker = nullptr;
    if (which == Sequence::Activate) {
        worker = new ActivateAP(nullptr, m_timing);
        // Asked under the lock: an access point that is up already keeps its
        // daemons and its clients.
        worker->setNothingToDo(
            [this] { return status().up() ? tr("The access point is up already; nothing was changed.") : QString(); });
    } else {
        auto *deactivation = new DisActiveAP(nullptr, m_timing);
        deactivation->setInterface(interfaceInUse());
        worker = deactivation;
        worker->setNothingToDo([this] {
            // Down: no hostapd, and nothing of the access point's on the
            // record. A dnsmasq alone with nothing recorded is the host's
            // own (Debian's dnsmasq.service runs from boot): it stays.
            QList<UndoRecord::Change> recorded;
            const bool nothingRecorded = UndoRecord::load(&recorded) && recorded.isEmpty();
            const bool down = !status().parts.hostapdRunning && nothingRecorded;
            return down ? tr("The access point is down already; nothing was changed.") : QString();
        });
        if (extent == Extent::WholeHost)
            worker->setAfterwards([this] { closeSteps(); });
    }
    // The state after the run is read where it ran, not on this thread.
    worker->setAtEnd([this] { m_endStatus = statusNow(); });
    m_busy = true;
    m_failure.clear();
    connect(worker, &SequenceWorker::send_step, this, &AccessPoint::step);
    connect(worker, &SequenceWorker::setPercent, this, &AccessPoint::progress);
    connect(worker, &SequenceWorker::toLog, this, &AccessPoint::logLine);
    connect(worker, &SequenceWorker::ended, this, [this](bool, const QString &failure) { m_failure = failure; });
    // Queued behind everything the worker reported.
    connect(worker, &SequenceWorker::done, this, &AccessPoint::sequenceEnded);
    m_worker = worker;
    if (!m_thread.isRunning())
        m_thread.start();
    worker->moveToThread(&m_thread);
    QMetaObject::invokeMethod(worker, &SequenceWorker::run, Qt::QueuedConnection);
    return true;
}

void AccessPoint::sequenceEnded()
{
    SequenceWorker *worker = m_worker.data();
    if (!worker)
        return;
    // Its run is over (done() was its last word): what it found may be read.
    Outcome outcome = Outcome::Done;
    if (worker->refusedBusy())
        outcome = Outcome::RefusedBusy;
    else if (worker->hadNothingToDo())
        outcome = Outcome::NothingToDo;
    else if (!m_failure.isEmpty())
        outcome = Outcome::Failed;
    m_worker = nullptr;
    // Deleted in its own thread.
    worker->deleteLater();
    m_busy = false;
    emit finished(outcome);
    takeStatus(m_endStatus);
}

void AccessPoint::closeSteps()
{
    // The daemons stop, and what activation changed on the host and put on
    // the undo record is put back (NetworkManager gets its interface back):
    // the daemons seen gone first (on a host without systemd the lines
    // below do nothing), then units masked again, rules, addresses,
    // NetworkManager, forwarding.
    HostCommand::runLine(Daemons::SystemctlStopHostapd);
    HostCommand::runLine(Daemons::SystemctlStopDnsmasq);
    HostChanges::putBack(logger(programSender), m_timing);
}

bool AccessPoint::shutDown(std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    bool done = false;
    // A sequence of this process first runs to its end: it holds the lock.
    if (m_busy) {
        QEventLoop loop;
        connect(this, &AccessPoint::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    if (m_busy) {
        log(programSender, Type::Error,
            tr("The activation or deactivation did not end in time (%1 s); the close steps were left out and the "
               "host was left as it is.")
                .arg(wholeSeconds(wait)));
    } else {
        UndoRecord::FolderLock lock(Daemons::Undo::sequenceLockFile);
        QString problem;
        bool busy = false;
        bool mayRun = lock.take(0, &problem, &busy);
        if (!mayRun && busy) {
            log(programSender, Type::Info,
                tr("Another instance of the program is activating or deactivating the access point; the close "
                   "steps wait for it to end..."));
            mayRun = lock.take(int(qMax<qint64>(0, deadline.remainingTime())), &problem, &busy);
        }
        if (mayRun || !busy) {
            // A lock that cannot be used keeps nobody from closing: said,
            // and the steps go on.
            if (!mayRun)
                log(programSender, Type::Error, problem);
            closeSteps();
            done = true;
        } else {
            log(programSender, Type::Error,
                tr("Another instance of the program did not end its activation or deactivation in time (%1 s); "
                   "the close steps were left out and the host was left as it is.")
                    .arg(wholeSeconds(wait)));
        }
    }
    log(programSender, Type::Info, windowText(QT_TRANSLATE_NOOP("MainWindow", "Programm closed")));
    return done;
}

bool AccessPoint::actOnClient(ClientAction action, const QString &mac, const QString &name,
                              const EventLog::Callback &log)
{
    ClientControl control(log);
    switch (action) {
    case ClientAction::Disconnect:
        return control.disconnect(mac, name);
    case ClientAction::Block:
        return control.block(mac, name);
    case ClientAction::LetBack:
        return control.letBack(mac, name);
    }
    return false;
}

QString AccessPoint::interfaceInUse()
{
    // The latest address the record holds is the one the running access
    // point set.
    QList<UndoRecord::Change> changes;
    if (UndoRecord::load(&changes)) {
        for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
            if (change->action == Daemons::Undo::address && !change->arguments.value(0).isEmpty())
                return change->arguments.value(0);
        }
    }
    return SettingsStore().string(Key::Iface, Default::Iface);
}

AccessPoint::Status AccessPoint::statusNow()
{
    Status now;
    now.iface = interfaceInUse();
    now.parts = probeAccessPoint(now.iface);
    now.ipv6 = Ipv6Service::now(SettingsStore(), now.iface);
    return now;
}

AccessPoint::Status AccessPoint::refreshStatus()
{
    const Status now = status();
    takeStatus(now);
    return now;
}

void AccessPoint::takeStatus(const Status &status)
{
    if (!m_statusKnown || status != m_lastStatus) {
        m_statusKnown = true;
        m_lastStatus = status;
        emit statusChanged(status);
    }
}
