#include "apcontrol/HostChanges.h"

#include "apcontrol/FirewallOpening.h"
#include "apcontrol/FirewallRules.h"
#include "apcontrol/NetworkManagerRelease.h"
#include "apcontrol/Polling.h"
#include "apcontrol/Preflight.h"
#include "apcontrol/ServiceUnits.h"
#include "apcontrol/UndoJournal.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Interfaces.h"
#include "host/StateFile.h"
#include "monitor/StatusProbe.h"

#include <net/if.h>

#include <optional>

using EventLog::Type;
namespace Undo = Daemons::Undo;
namespace Tools = Daemons::ApControl;

namespace {

// Forwarding's value as the record keeps it, or empty when the switch
// cannot be read.
QString currentForwarding()
{
    QByteArray value;
    if (!StateFile::read(Daemons::Kernel::ipForward, Daemons::Kernel::maxStateFileChars, &value))
        return {};
    return ProbeText::forwardingOn(value) ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

UndoRecord::Change HostChanges::forwarding(const QString &previous)
{
    return {Undo::forwarding, {previous}};
}

UndoRecord::Change HostChanges::rule(const QString &table, const QStringList &rule)
{
    return FirewallRules::entry(table, rule);
}

UndoRecord::Change HostChanges::address(const QString &iface, const QString &set, const QStringList &previous)
{
    return {Undo::address, QStringList{iface, set} + previous};
}

QString HostChanges::subnet(const QString &address, const QString &mask)
{
    const std::optional<quint32> ip = Interfaces::parseIPv4(address);
    const std::optional<quint32> bits = Interfaces::parseIPv4(mask);
    if (!ip || !bits || Interfaces::prefixOf(*bits) < 0)
        return {};
    return Interfaces::dotted(*ip & *bits) + QLatin1Char('/') + QString::number(Interfaces::prefixOf(*bits));
}

QString HostChanges::withPrefix(const QString &address, const QString &mask)
{
    const std::optional<quint32> ip = Interfaces::parseIPv4(address);
    const std::optional<quint32> bits = Interfaces::parseIPv4(mask);
    if (!ip || !bits || Interfaces::prefixOf(*bits) < 0)
        return {};
    return Interfaces::dotted(*ip) + QLatin1Char('/') + QString::number(Interfaces::prefixOf(*bits));
}

QStringList HostChanges::addressArguments(const QString &recorded)
{
    const QStringList words = recorded.split(QLatin1Char(' '));
    const auto valid = [](const QString &cidr) {
        const QStringList parts = cidr.split(QLatin1Char('/'));
        bool ok = false;
        const int prefix = parts.value(1).toInt(&ok);
        return parts.size() == 2 && Interfaces::parseIPv4(parts.at(0)) && ok && prefix >= 0 && prefix <= 32
            && parts.at(1) == QString::number(prefix);
    };
    if (words.size() == 1 && valid(words.at(0)))
        return words;
    if (words.size() == 3 && valid(words.at(0)) && words.at(1) == QLatin1String("brd")
        && Interfaces::parseIPv4(words.at(2)) && Interfaces::dotted(*Interfaces::parseIPv4(words.at(2))) == words.at(2))
        return words;
    return {};
}

QList<QStringList> HostChanges::forwardAcceptRules(const QString &iface, const QString &subnet)
{
    return {
        {QStringLiteral("FORWARD"), QStringLiteral("-i"), iface, QStringLiteral("-s"), subnet, QStringLiteral("-j"),
         QStringLiteral("ACCEPT")},
        {QStringLiteral("FORWARD"), QStringLiteral("-o"), iface, QStringLiteral("-d"), subnet, QStringLiteral("-m"),
         QStringLiteral("conntrack"), QStringLiteral("--ctstate"), QStringLiteral("RELATED,ESTABLISHED"),
         QStringLiteral("-j"), QStringLiteral("ACCEPT")},
    };
}

void HostChanges::recordForwarding(const EventLog::Callback &log)
{
    if (UndoJournal::holds(UndoJournal::load(log), Undo::forwarding))
        return;
    const QString previous = currentForwarding();
    if (!previous.isEmpty())
        UndoJournal::record(forwarding(previous), log);
}

bool HostChanges::addRule(const QString &table, const QString &verb, const QStringList &rule,
                          const EventLog::Callback &log)
{
    return FirewallRules::add(table, verb, rule, log);
}

void HostChanges::recordAddress(const QString &iface, const QString &address, const QString &mask,
                                const EventLog::Callback &log)
{
    const QString set = withPrefix(address, mask);
    // An address ifconfig will refuse changes nothing.
    if (set.isEmpty() || ::if_nametoindex(iface.toUtf8().constData()) == 0)
        return;
    // The first entry for the interface keeps the addresses it had before
    // the access point; an activation with another address (the settings
    // changed in between) adds an entry of its own, so that every address
    // the access point set goes.
    bool earlier = false;
    for (const UndoRecord::Change &change : UndoJournal::load(log)) {
        if (change.action != Undo::address || change.arguments.value(0) != iface)
            continue;
        if (change.arguments.value(1) == set)
            return;
        earlier = true;
    }
    UndoJournal::record(HostChanges::address(iface, set, earlier ? QStringList() : Interfaces::ipv4Addresses(iface)),
                        log);
}

bool HostChanges::allowForwarding(const QString &iface, const QString &subnet, const EventLog::Callback &log)
{
    if (subnet.isEmpty() || !Preflight::hostForwardPolicyDrops())
        return true;
    // Inserted at the top, ahead of the rules that lead to the drop; the
    // answers' rule first, so that the clients' rule ends up above it.
    const QList<QStringList> accept = forwardAcceptRules(iface, subnet);
    for (auto rule = accept.crbegin(); rule != accept.crend(); ++rule) {
        if (!addRule(QStringLiteral("filter"), QStringLiteral("-I"), *rule, log))
            return false;
    }
    log(Type::Info, tr("The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have "
                       "been added; deactivation removes them.")
                        .arg(iface, subnet));
    return true;
}

QString HostChanges::recordedForwarding()
{
    QList<UndoRecord::Change> changes;
    if (!UndoRecord::load(&changes))
        return {};
    for (const UndoRecord::Change &change : std::as_const(changes)) {
        if (change.action == Undo::forwarding && change.arguments.size() == 1)
            return change.arguments.first();
    }
    return {};
}

void HostChanges::forgetForwarding(const EventLog::Callback &log)
{
    const QString previous = recordedForwarding();
    if (!previous.isEmpty())
        UndoJournal::forget(forwarding(previous), log);
}

void HostChanges::undoAddress(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString iface = change.arguments.value(0);
    const QString set = change.arguments.value(1);
    const QStringList previous = change.arguments.mid(2);
    bool removed = false;
    QStringList restored;
    if (::if_nametoindex(iface.toUtf8().constData()) != 0) {
        const auto has = [&iface](const QString &cidr) {
            const QStringList now = Interfaces::ipv4Addresses(iface);
            for (const QString &entry : now) {
                if (entry.section(QLatin1Char(' '), 0, 0) == cidr)
                    return true;
            }
            return false;
        };
        if (has(set))
            removed = HostCommand::run(Tools::ip, {QStringLiteral("-4"), QStringLiteral("addr"), QStringLiteral("del"),
                                                   set, QStringLiteral("dev"), iface})
                   == 0;
        // Looked at after the removal: removing a primary address takes the
        // secondary ones of its subnet with it.
        for (const QString &earlier : previous) {
            const QStringList arguments = addressArguments(earlier);
            if (arguments.isEmpty() || has(arguments.first()))
                continue;
            if (HostCommand::run(Tools::ip,
                                 QStringList{QStringLiteral("-4"), QStringLiteral("addr"), QStringLiteral("add")}
                                     + arguments + QStringList{QStringLiteral("dev"), iface})
                == 0)
                restored.append(arguments.first());
        }
    }
    UndoJournal::forget(change, log);
    // Only what was done is said: an address that was gone already (the
    // interface went away, or its address was changed by hand) is not
    // claimed as removed.
    if (removed && restored.isEmpty())
        log(Type::Info, tr("The address %1 set on %2 for the access point has been removed.").arg(set, iface));
    else if (removed)
        log(Type::Info, tr("The address %1 set on %2 for the access point has been removed; %2 has its earlier "
                           "address %3 again.")
                            .arg(set, iface, restored.first()));
    else if (!restored.isEmpty())
        log(Type::Info, tr("%1 has its earlier address %2 again.").arg(iface, restored.first()));
}

void HostChanges::undoRulesAndAddresses(const EventLog::Callback &log)
{
    const QList<UndoRecord::Change> changes = UndoJournal::load(log);
    // Latest first: the opposite order of the changes.
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        if (change->action == Undo::rule && change->arguments.size() >= 2)
            FirewallRules::undo(*change, log);
        else if (change->action == Undo::address && change->arguments.size() >= 2)
            undoAddress(*change, log);
        else if (change->action == Undo::table && change->arguments.size() == 1)
            FirewallRules::undoTable(*change, log);
        else if (change->action == Undo::zone && change->arguments.size() == 2)
            FirewallOpening::undoZone(*change, log);
        else if ((change->action == Undo::nmUnmanaged && change->arguments.size() == 2)
                 || (change->action == Undo::nmStopped && change->arguments.size() == 1))
            NetworkManagerRelease::undo(*change, log);
    }
}

void HostChanges::undoAll(const EventLog::Callback &log)
{
    undoRulesAndAddresses(log);
    const QString previous = recordedForwarding();
    if (previous == QLatin1String("0")) {
        HostCommand::runLine(Tools::forwardingOffLine);
        log(Type::Info, tr("IP forwarding has been switched off again, as it was before the access point was "
                           "activated."));
    }
    forgetForwarding(log);
}

bool HostChanges::stillRunningAfterStops(StatusProbe &probe, const QString &stopLine, int maxStops, Polling::Ms pause,
                                         Polling::Ms interval)
{
    // The first look stores the daemon's process id in the record; the later
    // looks follow that same process.
    if (probe.check()) {
        int stops = 0;
        do {
            HostCommand::runLine(stopLine);
            ++stops;
            // A daemon that is gone stays gone: no hold time.
            Polling::holdsWithin([&probe] { return !probe.check(); }, {pause, Polling::Ms(0), interval});
        } while (probe.check() && stops < maxStops);
    }
    return probe.check();
}

bool HostChanges::stopDaemons(const SequenceTiming &timing)
{
    // Through the same road that started them (the service scripts, which
    // hand over to systemd where it runs), hostapd first as it was started
    // last; each is seen gone before anything else is put back, so that no
    // hostapd goes on sending beacons for an address that is gone.
    StatusProbe hostapd = StatusProbe::forDaemon(Daemons::Hostapd::name);
    StatusProbe dnsmasq = StatusProbe::forDaemon(Daemons::Dnsmasq::name);
    return !stillRunningAfterStops(hostapd, Daemons::Hostapd::stopLine, Tools::hostapdStopCommands,
                                   timing.hostapdStopPause, timing.pollInterval)
        && !stillRunningAfterStops(dnsmasq, Daemons::Dnsmasq::stopLine, Tools::dnsmasqStopCommands,
                                   timing.dnsmasqStopPause, timing.pollInterval);
}

bool HostChanges::putBack(const EventLog::Callback &log, const SequenceTiming &timing)
{
    QList<UndoRecord::Change> changes;
    if (UndoRecord::load(&changes) && changes.isEmpty())
        return true;
    if (!stopDaemons(timing)) {
        log(Type::Error, tr("A daemon of the access point would not stop, so what activation changed on the host "
                            "stays until the next deactivation or close."));
        return false;
    }
    // Masked again only now: the start-up scripts ignore a masked unit, its
    // stop included.
    ServiceUnits::restoreAllMasks(log);
    undoAll(log);
    return true;
}

bool HostChanges::rollBack(const QString &iface, const EventLog::Callback &log, const SequenceTiming &timing)
{
    // As deactivation leaves it: the interface down first, then the rest.
    HostCommand::run(Tools::ifconfig, {iface, QStringLiteral("down")});
    if (!putBack(log, timing))
        return false;
    log(Type::Info, tr("The activation failed: what it had changed on the host has been put back."));
    return true;
}

int HostChanges::pendingChanges()
{
    QList<UndoRecord::Change> changes;
    if (!UndoRecord::load(&changes))
        return 0;
    int count = 0;
    for (const UndoRecord::Change &change : std::as_const(changes)) {
        if (change.action != Undo::unmaskedUnit)
            ++count;
    }
    return count;
}
