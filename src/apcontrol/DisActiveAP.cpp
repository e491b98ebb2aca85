#include "apcontrol/DisActiveAP.h"

#include "apcontrol/HostChanges.h"
#include "apcontrol/ServiceUnits.h"
#include "apcontrol/StepTrace.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "monitor/StatusProbe.h"
#include "settings/Settings.h"

#include <QCoreApplication>

using EventLog::Type;
namespace Tools = Daemons::ApControl;

DisActiveAP::DisActiveAP(QObject *parent, const SequenceTiming &timing)
    : SequenceWorker(timing)
    , m_hostapdStop(Daemons::Hostapd::stopLine)
    , m_dnsmasqStop(Daemons::Dnsmasq::stopLine)
{
    Q_UNUSED(parent);
}

QString DisActiveAP::senderName() const
{
    return tr("Disactivate system");
}

void DisActiveAP::runSequence()
{
    qDebug() << "Start disactivation.\n";
    const SettingsStore settings;
    takeDeviceDown(settings);
    // The && chain skips later steps. If dnsmasq will not stop, hostapd is not tried, the rules
    // and forwarding stay as they are, and progress remains at 25.
    bool allWell = stopDnsmasq();
    allWell = allWell && stopHostapd();
    // With both daemons gone, the firewall rules and the address activation
    // added come off; a run cut short above keeps them on the record.
    if (allWell)
        HostChanges::undoRulesAndAddresses(logger());
    allWell = allWell && disableForwarding();
    finish(allWell);
}

void DisActiveAP::takeDeviceDown(const SettingsStore &settings)
{
    const QString iface = m_iface.isEmpty() ? settings.string(Settings::Key::Iface, Settings::Default::Iface) : m_iface;
    HostCommand::run(Tools::ifconfig, {iface, QStringLiteral("down")});
    report(Type::Success, tr("The device is successfully disabled"), 25);
    StepTrace::step("Stoping device ", true);
}

bool DisActiveAP::stopDnsmasq()
{
    StatusProbe probe = StatusProbe::forDaemon(Daemons::Dnsmasq::name);
    // The helper answers whether the daemon still runs after a limited number of stop commands,
    // hence the negation. Success is judged by the probe rather than by a stop command's own
    // result.
    const bool stopped = !HostChanges::stillRunningAfterStops(probe, m_dnsmasqStop, Tools::dnsmasqStopCommands,
                                                              timing().dnsmasqStopPause, timing().pollInterval);
    if (stopped)
        report(Type::Success, tr("DNSMASQ is disabled successfully"), 50);
    else
        report(Type::Error, tr("Failed to disable the DNSMASQ!"), noPercent);
    StepTrace::step("Stoping DNSMASQ ", stopped);
    if (stopped)
        restoreMask(Daemons::Dnsmasq::unit);
    return stopped;
}

// Works like stopDnsmasq(), with hostapd's own command limit and pause. A failure here leaves
// dnsmasq stopped and its mask already restored.
bool DisActiveAP::stopHostapd()
{
    StatusProbe probe = StatusProbe::forDaemon(Daemons::Hostapd::name);
    const bool stopped = !HostChanges::stillRunningAfterStops(probe, m_hostapdStop, Tools::hostapdStopCommands,
                                                              timing().hostapdStopPause, timing().pollInterval);
    if (stopped)
        report(Type::Success, tr("Hostapd is disabled successfully"), 75);
    else
        report(Type::Error, tr("Failed to disable the Hostapd!"), noPercent);
    StepTrace::step("Stoping Hostapd ", stopped);
    if (stopped)
        restoreMask(Daemons::Hostapd::unit);
    return stopped;
}

void DisActiveAP::restoreMask(const QString &unit)
{
    // Only now: the start-up script ignores a masked unit, its stop included.
    ServiceUnits::restoreMask(unit, logger());
}

// The recorded earlier state decides. "1" leaves forwarding on and drops the entry; no entry with
// forwarding on leaves it alone; everything else, such as a recorded "0", switches it off.
bool DisActiveAP::disableForwarding()
{
    // A host that forwarded before the access point came up keeps doing so:
    // other software (containers, virtual machines, a router setup) needs it.
    const QString previous = HostChanges::recordedForwarding();
    if (previous == QLatin1String("1")) {
        HostChanges::forgetForwarding(logger());
        report(Type::Success, tr("IP forwarding stays on, as it was before the access point was activated"), 95);
        StepTrace::step("Disabled IPForwarding ", true);
        return true;
    }
    // Without an entry no activation switched it on: on stays on, as the
    // program's close leaves it too.
    StatusProbe probe;
    probe.kind = StatusProbe::ProbeForwarding;
    // The probe is asked only when there is no entry. No entry with forwarding already off falls
    // through to the off command, which then changes nothing.
    if (previous.isEmpty() && probe.check()) {
        report(Type::Success, tr("IP forwarding stays on: no activation of the access point switched it on"), 95);
        StepTrace::step("Disabled IPForwarding ", true);
        return true;
    }
    HostCommand::runLine(Tools::forwardingOffLine);
    // A fresh check decides the outcome, not the command's exit status.
    const bool off = !probe.check();
    if (off)
        report(Type::Success, tr("IP Forward successfully disabled"), 95);
    else
        report(Type::Error, tr("Failed to disable the IP Forward!"), noPercent);
    // The entry is dropped only once forwarding is really off; after a failure it remains for a
    // later attempt.
    if (off)
        HostChanges::forgetForwarding(logger());
    StepTrace::step("Disabled IPForwarding ", off);
    return off;
}

// On failure the percentage and step text stay where the failing step left them, and `ended`
// carries the last failure's text.
void DisActiveAP::finish(bool allWell)
{
    if (allWell) {
        qDebug() << QStringLiteral("AP is stoped!\n");
        emit setPercent(100);
        emit send_step(tr("AP successfully deactivated"));
    } else {
        qDebug() << QStringLiteral("AP is NOT stoped!\n");
    }
    emit ended(allWell, allWell ? QString() : lastFailure());
    // Sent on failure too: DialogIndicator refuses to close until it receives this signal.
    emit reset_status_disactive();
    log(Type::Info, tr("Shutdown sequence is completed"));
}
