#include "apcontrol/ActivateAP.h"

#include "apcontrol/DaemonWords.h"
#include "apcontrol/FirewallOpening.h"
#include "apcontrol/HostChanges.h"
#include "apcontrol/NetworkManagerRelease.h"
#include "apcontrol/Polling.h"
#include "apcontrol/Preflight.h"
#include "apcontrol/ServiceUnits.h"
#include "apcontrol/StepTrace.h"
#include "config/ClientIpv6.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "monitor/StatusProbe.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>

using EventLog::Type;
namespace Key = Settings::Key;
namespace Default = Settings::Default;
namespace Tools = Daemons::ApControl;

ActivateAP::ActivateAP(QObject *parent, const SequenceTiming &timing)
    : SequenceWorker(timing)
    , m_hostapdStart(Daemons::Hostapd::startLine)
    , m_dnsmasqStart(Daemons::Dnsmasq::startLine)
{
    Q_UNUSED(parent);
}

QString ActivateAP::senderName() const
{
    return tr("Activate system");
}

void ActivateAP::runSequence()
{
    qDebug() << "Start activation.\n";
    {
        const SettingsStore settings;
        // The host is looked at before anything on it changes: a problem that
        // makes the access point impossible ends the run here, with nothing
        // to undo.
        const bool blocked = Preflight::report(Preflight::run(settings), logger(),
                                               [this](const QString &text) { emit send_step(text); });
        if (blocked) {
            finish(false);
        } else {
            // NetworkManager lets go of the interface before anything
            // touches it, and goes on managing every other one.
            const QString iface = settings.string(Key::Iface, Default::Iface);
            NetworkManagerRelease::release(iface, logger());
            prepareDevice(settings);
            setAddress(settings);
            bool goOn = checkDevice(settings);
            goOn = goOn && enableForwarding();
            goOn = goOn && addMasquerading(settings);
            if (goOn)
                enableIpv6(settings);
            goOn = goOn && startDnsmasq(settings);
            goOn = goOn && startHostapd(settings);
            // A run that failed leaves nothing behind.
            if (!goOn)
                HostChanges::rollBack(iface, logger(), timing());
            finish(goOn);
        }
    }
}

void ActivateAP::prepareDevice(const SettingsStore &settings)
{
    const QString iface = settings.string(Key::Iface, Default::Iface);
    HostCommand::run(Tools::ifconfig, {iface, QStringLiteral("down")});
    report(Type::Success, tr("Preparation of the device has successfully completed"), 10);
    StepTrace::step("Preparation device", true);
}

void ActivateAP::setAddress(const SettingsStore &settings)
{
    const QString iface = settings.string(Key::Iface, Default::Iface);
    const QString address = settings.string(Key::IpServer, Default::IpServer);
    const QString mask = settings.string(Key::Mask, Default::Mask);
    HostChanges::recordAddress(iface, address, mask, logger());
    // Before the interface comes up, so that its link-local address is
    // ready by the time dnsmasq sends router advertisements from it; a
    // refusal is reported by the IPv6 step.
    if (ClientIpv6::fromSettings(settings).on())
        HostChanges::allowIpv6(iface, [](EventLog::Type, const QString &) {});
    HostCommand::run(Tools::ifconfig, {iface, address, QStringLiteral("netmask"), mask, QStringLiteral("up")});
    report(Type::Success, tr("Address setting is completed"), 20);
    StepTrace::step("Check device", true);
}

bool ActivateAP::checkDevice(const SettingsStore &settings)
{
    const QString iface = settings.string(Key::Iface, Default::Iface);
    HostCommand::run(Tools::ifconfig, {iface, QStringLiteral("up")});
    StatusProbe probe;
    probe.kind = StatusProbe::ProbeInterface;
    probe.name = iface;
    const bool ready = Polling::holdsWithin([&probe] { return probe.check(); },
                                            {timing().interfaceLimit, timing().interfaceHold, timing().pollInterval});
    if (ready)
        report(Type::Success, tr("The device is ready for use"), 30);
    else
        report(Type::Error, tr("The device is not ready for use!"), noPercent);
    StepTrace::step("Starting device", ready);
    return ready;
}

bool ActivateAP::enableForwarding()
{
    HostChanges::recordForwarding(logger());
    HostCommand::runLine(Tools::forwardingOnLine);
    StatusProbe probe;
    probe.kind = StatusProbe::ProbeForwarding;
    const bool on = probe.check();
    if (on)
        report(Type::Success, tr("IP Forward is successfully activated"), 45);
    else
        log(Type::Error, tr("Failed to activate IP Forvard!")); // the dialog keeps the last step
    StepTrace::step("Enable IP Forwardng", on);
    return on;
}

bool ActivateAP::addMasquerading(const SettingsStore &settings)
{
    const QString uplink = settings.string(Key::InternetIface, Default::InternetIface);
    const QStringList rule = {QStringLiteral("POSTROUTING"), QStringLiteral("-o"), uplink, QStringLiteral("-j"),
                              QStringLiteral("MASQUERADE")};
    // Added only when the program's own rule is not there yet, so that
    // activating again does not pile up copies, and recorded only then.
    // Each rule carries the program's mark: a rule of the user's own, however
    // alike, is never taken for it.
    const QString iface = settings.string(Key::Iface, Default::Iface);
    const bool added =
        HostChanges::addRule(QStringLiteral("nat"), QStringLiteral("-A"), rule, logger())
        && HostChanges::allowForwarding(iface,
                                        HostChanges::subnet(settings.string(Key::IpServer, Default::IpServer),
                                                            settings.string(Key::Mask, Default::Mask)),
                                        logger())
        // What clients send to the access point itself, through the host's firewall.
        && FirewallOpening::open(iface, logger());
    if (added)
        report(Type::Success, tr("NAT is successfully activated"), 65);
    else
        report(Type::Error, tr("Failed to activate NAT! The firewall's own words are in the log."), noPercent);
    StepTrace::step("Set rules to IPTABLES", added);
    return added;
}

void ActivateAP::enableIpv6(const SettingsStore &settings)
{
    const ClientIpv6::Network network = ClientIpv6::fromSettings(settings);
    if (!network.on())
        return;
    const QString iface = settings.string(Key::Iface, Default::Iface);
    const QString uplink = settings.string(Key::InternetIface, Default::InternetIface);
    const bool ready = HostChanges::setUpIpv6(iface, uplink, network, logger());
    if (ready) {
        report(Type::Success,
               tr("IPv6 for clients is set up: %1 on %2, NAT66 towards %3").arg(network.gateway, iface, uplink), 70);
    } else {
        // The clients keep their IPv4 access point; what the IPv6 side had
        // changed goes again, so that no client takes an IPv6 address that
        // leads nowhere.
        HostChanges::undoIpv6(logger());
        report(
            Type::Error,
            tr("IPv6 for clients could not be set up, so the access point serves IPv4 only; the reason is in the log."),
            noPercent);
    }
    StepTrace::step("Set up IPv6", ready);
}

QByteArray ActivateAP::launch(const QString &daemon, const QString &unit, const QString &startLine,
                              const QString &restartLine, const QString &restartMessage)
{
    ServiceUnits::unmaskIfMasked(unit, logger());
    // A daemon that already runs (dnsmasq from boot, or one left from an
    // earlier run) would ignore a start and go on with the file it read when
    // it started: it is restarted instead, so that it reads the new one.
    QByteArray output;
    if (StatusProbe::forDaemon(daemon).check()) {
        log(Type::Info, restartMessage);
        HostCommand::runLine(restartLine, &output, HostCommand::defaultOutputBytes, HostCommand::ErrorOutput::Merge);
    } else {
        HostCommand::runLine(startLine, &output, HostCommand::defaultOutputBytes, HostCommand::ErrorOutput::Merge);
    }
    return output;
}

bool ActivateAP::comesUp(const QString &daemon, Polling::Ms limit, Polling::Ms hold) const
{
    StatusProbe probe = StatusProbe::forDaemon(daemon);
    return Polling::holdsWithin(
        [&probe, &daemon] {
            // Looked up in the pid file afresh each time: a service script
            // may write it only after its first look, and a daemon that
            // restarts gets a new id.
            probe = StatusProbe::forDaemon(daemon);
            return probe.check();
        },
        {limit, hold, timing().pollInterval});
}

bool ActivateAP::startDnsmasq(const SettingsStore &settings)
{
    const qint64 since = QDateTime::currentSecsSinceEpoch();
    const QByteArray output =
        launch(Daemons::Dnsmasq::name, Daemons::Dnsmasq::unit, m_dnsmasqStart, Daemons::Dnsmasq::restartLine,
               tr("DNSMASQ was already running and is restarted to read the new configuration"));
    const bool running = comesUp(Daemons::Dnsmasq::name, timing().dnsmasqStartLimit, timing().dnsmasqStartHold);
    if (running) {
        report(Type::Success, tr("DNSMASQ successfully launched"), 80);
    } else {
        report(Type::Error, tr("Failed to start DNSMASQ!"), noPercent);
        reportDaemonWords(settings, Daemons::Dnsmasq::unit, output, since,
                          tr("Failed to start DNSMASQ! Its own messages are in the log."));
    }
    StepTrace::step("Starting DNSMASQ", running);
    return running;
}

bool ActivateAP::startHostapd(const SettingsStore &settings)
{
    const qint64 since = QDateTime::currentSecsSinceEpoch();
    const QByteArray output =
        launch(Daemons::Hostapd::name, Daemons::Hostapd::unit, m_hostapdStart, Daemons::Hostapd::restartLine,
               tr("Hostapd was already running and is restarted to read the new configuration"));
    const bool running = comesUp(Daemons::Hostapd::name, timing().hostapdStartLimit, timing().hostapdStartHold);
    if (running) {
        report(Type::Success, tr("Hostapd successfully launched"), 95);
    } else {
        report(Type::Error, tr("Failed to start Hostapd!"), noPercent);
        reportDaemonWords(settings, Daemons::Hostapd::unit, output, since,
                          tr("Failed to start Hostapd! Its own messages are in the log."));
    }
    StepTrace::step("Starting Hostapd", running);
    return running;
}

void ActivateAP::reportDaemonWords(const SettingsStore &settings, const QString &unit, const QByteArray &commandOutput,
                                   qint64 sinceSeconds, const QString &pointer)
{
    const QString secret = settings.string(Settings::Key::Password);
    QStringList words = DaemonWords::lastLines(commandOutput, Tools::maxDaemonLines, Tools::maxWordsLineChars, secret);
    // Under systemd the start command only says that the job failed; the
    // daemon's own complaint went to the journal.
    if (ServiceUnits::systemdRuns()) {
        QByteArray journal;
        const int status = HostCommand::run(Tools::journalctl,
                                            {QStringLiteral("-u"), unit, QStringLiteral("--since"),
                                             QStringLiteral("@%1").arg(sinceSeconds), QStringLiteral("-n"),
                                             QString::number(Tools::maxDaemonLines), QStringLiteral("--no-pager"),
                                             QStringLiteral("-o"), QStringLiteral("cat")},
                                            &journal);
        if (status == 0)
            words += DaemonWords::lastLines(journal, Tools::maxDaemonLines, Tools::maxWordsLineChars, secret,
                                            {Tools::journalNoEntries});
    }
    for (const QString &line : std::as_const(words))
        log(Type::Error, line);
    if (!words.isEmpty())
        emit send_step(pointer);
}

void ActivateAP::finish(bool running)
{
    if (running) {
        qDebug() << tr("AP is running!\n");
        emit setPercent(100);
        emit send_step(tr("AP successfully activated"));
    } else {
        qDebug() << tr("AP is NOT running!\n");
    }
    emit ended(running, running ? QString() : lastFailure());
    emit reset_status_active();
    log(Type::Info, tr("Activation sequence is completed"));
}
