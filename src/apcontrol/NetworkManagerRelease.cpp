#include "apcontrol/NetworkManagerRelease.h"

#include "apcontrol/UndoJournal.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Processes.h"
#include "host/Wireless.h"

using EventLog::Type;
namespace NM = Daemons::NetworkManager;
namespace Undo = Daemons::Undo;

namespace {

// NetworkManager's device states (NMDeviceState): 10 is "unmanaged", every
// state from 20 ("unavailable") up is one of a device it looks after.
constexpr int unmanagedState = 10;
constexpr int firstManagedState = 20;

int setManaged(const QString &iface, bool managed, QByteArray *answer)
{
    return HostCommand::run(NM::nmcli,
                            {QStringLiteral("device"), QStringLiteral("set"), iface, QStringLiteral("managed"),
                             managed ? QStringLiteral("yes") : QStringLiteral("no")},
                            answer, NM::maxAnswerBytes, HostCommand::ErrorOutput::Merge);
}

// The Parts' old road where nothing else works: NetworkManager stopped for
// the run, started again after it.
void stopForTheRun(const QString &iface, const QString &why, const EventLog::Callback &log)
{
    const UndoRecord::Change change = NetworkManagerRelease::stopped(QStringLiteral("NetworkManager.service"));
    if (!UndoJournal::record(change, log))
        return;
    HostCommand::runLine(Daemons::StopNetworkManager);
    log(Type::Info, NetworkManagerRelease::tr("NetworkManager runs but could not be asked to leave %1 to the access "
                                              "point (%2); it is stopped while the access point runs and started "
                                              "again afterwards.")
                        .arg(iface, why));
}

} // namespace

NetworkManagerRelease::DeviceState NetworkManagerRelease::deviceState(const QByteArray &answer)
{
    const QByteArray line = answer.trimmed().split('\n').value(0).trimmed();
    const QByteArray number = line.split(' ').value(0);
    bool ok = false;
    const int state = number.toInt(&ok);
    if (!ok || number.startsWith('+'))
        return DeviceState::Unknown;
    if (state == unmanagedState)
        return DeviceState::Unmanaged;
    return state >= firstManagedState ? DeviceState::Managed : DeviceState::Unknown;
}

UndoRecord::Change NetworkManagerRelease::unmanaged(const QString &iface, bool wasUp)
{
    return {Undo::nmUnmanaged, {iface, wasUp ? QStringLiteral("up") : QStringLiteral("down")}};
}

UndoRecord::Change NetworkManagerRelease::stopped(const QString &unit)
{
    return {Undo::nmStopped, {unit}};
}

void NetworkManagerRelease::release(const QString &iface, const EventLog::Callback &log)
{
    if (!Processes::anyNamed(NM::processName))
        return;
    QByteArray answer;
    const int status = HostCommand::run(NM::nmcli,
                                        {QStringLiteral("-g"), QStringLiteral("GENERAL.STATE"),
                                         QStringLiteral("device"), QStringLiteral("show"), iface},
                                        &answer, NM::maxAnswerBytes, HostCommand::ErrorOutput::Merge);
    if (status == NM::nmcliNoSuchDevice)
        return; // NetworkManager does not know the interface: nothing to take from it
    const DeviceState state = status == 0 ? deviceState(answer) : DeviceState::Unknown;
    if (state == DeviceState::Unmanaged)
        return;
    if (state == DeviceState::Unknown) {
        stopForTheRun(iface, HostCommand::said(NM::nmcli, answer, status), log);
        return;
    }
    // Made even when the record cannot be written (that is reported): the
    // access point needs the interface; NetworkManager's next start takes it
    // back at the latest.
    const UndoRecord::Change change = unmanaged(iface, Wireless::interfaceUp(iface));
    const bool recorded = UndoJournal::record(change, log);
    QByteArray words;
    const int setStatus = setManaged(iface, false, &words);
    if (setStatus != 0) {
        if (recorded)
            UndoJournal::forget(change, log);
        stopForTheRun(iface, HostCommand::said(NM::nmcli, words, setStatus), log);
        return;
    }
    log(Type::Info,
        tr("NetworkManager goes on running and leaves %1 to the access point until it is deactivated.").arg(iface));
}

bool NetworkManagerRelease::undo(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString name = change.arguments.value(0);
    if (change.action == Undo::nmStopped) {
        HostCommand::runLine(Daemons::StartNetworkManager);
        UndoJournal::forget(change, log);
        log(Type::Info, tr("NetworkManager has been started again."));
        return true;
    }
    // Deactivation has taken the interface down; NetworkManager had it up
    // (a Wi-Fi card scans while it is up), and gets it back as it was.
    if (change.arguments.value(1) == QLatin1String("up") && !Wireless::interfaceUp(name))
        HostCommand::run(Daemons::ApControl::ip,
                         {QStringLiteral("link"), QStringLiteral("set"), name, QStringLiteral("up")});
    // NetworkManager that has ended since (or was restarted) manages every
    // device afresh: there is nothing left to give back.
    if (Processes::anyNamed(NM::processName)) {
        QByteArray words;
        const int status = setManaged(name, true, &words);
        if (status != 0 && status != NM::nmcliNoSuchDevice) {
            log(Type::Error, tr("NetworkManager could not be given %1 back: %2")
                                 .arg(name, HostCommand::said(NM::nmcli, words, status)));
            return false;
        }
    }
    UndoJournal::forget(change, log);
    log(Type::Info, tr("NetworkManager manages %1 again.").arg(name));
    return true;
}
