/*
 * Changes the host for an access point (kernel switches, firewall rules, interface addresses) and
 * takes the changes back from a persistent record. The shared state is that record. Setting
 * functions write an entry through UndoJournal before they touch the host, and the undo functions
 * walk the entries from last to first and take off what they dealt with. Activation runs forward
 * through the record, allow, enable and add functions. The way back runs through putBack, which
 * needs the daemons gone before it masks units and undoes entries. Entry layouts are fixed by the
 * small builders at the top, and the undo functions read arguments by the same positions.
 */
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
#include "host/Iptables.h"
#include "host/Ipv6State.h"
#include "host/StateFile.h"
#include "host/Sysctl.h"
#include "monitor/StatusProbe.h"

#include <QDir>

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
    // An empty result means the value is unknown. recordForwarding then writes no entry, and
    // without one undoAll leaves forwarding as it finds it.
    if (!StateFile::read(Daemons::Kernel::ipForward, Daemons::Kernel::maxStateFileChars, &value))
        return {};
    // Reduced to exactly "0" or "1", because undoAll compares the recorded text with "0" to decide
    // whether to switch forwarding off.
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

// Argument 0 is the interface, 1 the address that was set, and everything from 2 on the earlier
// addresses, one argument each. undoAddress takes them apart with mid(2), so an entry with just
// two arguments means there is nothing to restore.
UndoRecord::Change HostChanges::address(const QString &iface, const QString &set, const QStringList &previous)
{
    return {Undo::address, QStringList{iface, set} + previous};
}

// The path comes first because setSysctl and enableIpv6Forwarding look for an existing entry by
// argument 0 alone. The value after it is the one undoSysctl writes back.
UndoRecord::Change HostChanges::sysctl(const QString &path, const QString &previous)
{
    return {Undo::sysctl, {path, previous}};
}

UndoRecord::Change HostChanges::address6(const QString &iface, const QString &set)
{
    return {Undo::address6, {iface, set}};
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

// Checks text read back from the record before it becomes arguments of a command. The words are
// returned unchanged, and an empty list tells undoAddress to skip that address.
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
    // The broadcast address must survive the same round trip: parsed and printed again, it has to
    // equal the recorded word.
    if (words.size() == 3 && valid(words.at(0)) && words.at(1) == QLatin1String("brd")
        && Interfaces::parseIPv4(words.at(2)) && Interfaces::dotted(*Interfaces::parseIPv4(words.at(2))) == words.at(2))
        return words;
    return {};
}

// The order of the two rules matters to allowForwarding, which inserts them from last to first.
// The chain name is the first word and the verb is left out, since the caller passes that
// separately.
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
    // A second record would hold the value the access point itself had set. With "0" recorded by a
    // first activation, a second one would read "1", so the first entry has to stay the one that
    // counts.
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

// Has to run while the interface still holds its earlier addresses, since they are read from the
// live interface at the moment of recording.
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
    // The loop cannot stop at the first entry for this interface: a later one may hold the same
    // address, and then nothing is recorded at all.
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

bool HostChanges::allowForwarding(const QString &iface, const QString &subnet, const EventLog::Callback &log,
                                  Iptables::Family family)
{
    // True here means that nothing is needed. An empty subnet, which is what subnet() returns for
    // an unusable address or mask, counts as that too, so no rule is made without a network to
    // limit it.
    if (subnet.isEmpty() || !Preflight::hostForwardPolicyDrops(family))
        return true;
    // Inserted at the top, ahead of the rules that lead to the drop; the
    // answers' rule first, so that the clients' rule ends up above it.
    const QList<QStringList> accept = forwardAcceptRules(iface, subnet);
    for (auto rule = accept.crbegin(); rule != accept.crend(); ++rule) {
        if (!FirewallRules::add(QStringLiteral("filter"), QStringLiteral("-I"), *rule, log, family))
            return false;
    }
    if (family == Iptables::Family::IPv6)
        log(Type::Info, tr("The firewall drops forwarded IPv6 traffic: rules that let the clients of %1 (%2) through "
                           "have been added; deactivation removes them.")
                            .arg(iface, subnet));
    else
        log(Type::Info, tr("The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have "
                           "been added; deactivation removes them.")
                            .arg(iface, subnet));
    return true;
}

// Brings one switch to a value and keeps the first value seen as the one to go back to. A switch
// that already has the value is neither written nor recorded, so undoing will not touch it.
bool HostChanges::setSysctl(const QString &path, const QString &value, const EventLog::Callback &log)
{
    const QString now = Sysctl::read(path);
    // An unreadable switch is not written either, because there would be no value to record for
    // the way back.
    if (now.isEmpty()) {
        log(Type::Error, tr("The kernel switch %1 could not be read.").arg(path));
        return false;
    }
    if (now == value)
        return true;
    bool earlier = false;
    // Only the path is compared. If a switch went from 1 to 2 in an earlier activation, that
    // entry's 1 is the host's value, and the present 2 must not be recorded beside it.
    for (const UndoRecord::Change &change : UndoJournal::load(log))
        earlier = earlier || (change.action == Undo::sysctl && change.arguments.value(0) == path);
    if (!earlier)
        UndoJournal::record(sysctl(path, now), log);
    QString error;
    if (!Sysctl::write(path, value, &error)) {
        // Nothing changed, so the entry made a moment ago goes. An entry from an earlier
        // activation stays, since the change it describes is still waiting to be undone.
        if (!earlier)
            UndoJournal::forget(sysctl(path, now), log);
        log(Type::Error, tr("The kernel did not set %1 to %2: %3").arg(path, value, error));
        return false;
    }
    return true;
}

bool HostChanges::allowIpv6(const QString &iface, const EventLog::Callback &log)
{
    // Checked before accept_dad is written, so an interface name that yields no path leaves both
    // switches alone.
    const QString path = Sysctl::ipv6Conf(iface, QStringLiteral("disable_ipv6"));
    if (path.isEmpty()) {
        log(Type::Error, tr("IPv6 cannot be switched on for the interface \"%1\".").arg(iface));
        return false;
    }
    // The access point's link holds its clients alone: its link-local
    // address, the router advertisements' source, is usable at once
    // instead of a second later. Set first, so that the address the
    // interface takes when IPv6 comes on is not checked either.
    return setSysctl(Sysctl::ipv6Conf(iface, QStringLiteral("accept_dad")), QStringLiteral("0"), log)
        && setSysctl(path, QStringLiteral("0"), log);
}

bool HostChanges::enableIpv6Forwarding(const QString &uplink, const EventLog::Callback &log)
{
    const QString all = Sysctl::ipv6Conf(QStringLiteral("all"), QStringLiteral("forwarding"));
    // Forwarding that is already on gets no entry here, so a later undo has nothing that would
    // switch it off.
    if (Sysctl::read(all) == QLatin1String("1"))
        return true;
    // With forwarding on, the kernel ignores router advertisements where
    // accept_ra is 1: the host's own IPv6 default route on the uplink would
    // go when the last advertisement expires.
    const QString acceptRa = Sysctl::ipv6Conf(uplink, QStringLiteral("accept_ra"));
    if (!acceptRa.isEmpty() && Sysctl::read(acceptRa) == QLatin1String("1")) {
        // Recorded ahead of the forwarding switches and therefore undone after them: accept_ra
        // returns to 1 only once forwarding is off again, and the uplink is not left ignoring
        // advertisements in between.
        if (!setSysctl(acceptRa, QStringLiteral("2"), log))
            return false;
        log(Type::Info, tr("%1 goes on taking router advertisements while IPv6 forwarding is on (accept_ra 2 for the "
                           "run instead of 1), so that the host keeps its own IPv6 default route; deactivation sets "
                           "it back.")
                            .arg(uplink));
    }
    // Writing "all" gives every interface (and "default", for new ones) the
    // same value: each is recorded first, "all" last, so that it is put back
    // first and the interfaces' own values after it.
    const QStringList interfaces =
        QDir(Sysctl::root + QStringLiteral("net/ipv6/conf")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The order of this list is the order of recording, and its reverse is the order of undoing.
    // Say eth0 had 1 while "all" and wlan0 had 0: undoing writes 0 to "all", which sets eth0 to 0
    // as well, and eth0's own entry then writes its 1 back.
    QStringList paths;
    for (const QString &name : interfaces) {
        if (name != QLatin1String("all") && name != QLatin1String("default"))
            paths.append(Sysctl::ipv6Conf(name, QStringLiteral("forwarding")));
    }
    paths.append(Sysctl::ipv6Conf(QStringLiteral("default"), QStringLiteral("forwarding")));
    // One reading of the record is enough for the whole loop, as the paths differ from each other
    // and an entry added in one round cannot concern another.
    const QList<UndoRecord::Change> recorded = UndoJournal::load(log);
    for (const QString &path : std::as_const(paths)) {
        const QString now = Sysctl::read(path);
        // An interface can vanish between the directory listing and this read. It is passed over
        // rather than failing the activation.
        if (path.isEmpty() || now.isEmpty())
            continue;
        bool earlier = false;
        for (const UndoRecord::Change &change : recorded)
            earlier = earlier || (change.action == Undo::sysctl && change.arguments.value(0) == path);
        if (!earlier)
            UndoJournal::record(sysctl(path, now), log);
    }
    // setSysctl records the value of "all" itself before writing it, which makes that the last of
    // the forwarding entries.
    return setSysctl(all, QStringLiteral("1"), log);
}

// Whether `iface` holds the address `set` ("ADDRESS/64"), as the kernel
// lists its addresses.
static bool holdsIpv6Address(const QString &iface, const QString &set)
{
    for (const Ipv6State::Address &held : Ipv6State::addresses(iface)) {
        if (held.address + QLatin1Char('/') + QString::number(held.prefixLength) == set)
            return true;
    }
    return false;
}

bool HostChanges::addIpv6Address(const QString &iface, const ClientIpv6::Network &network,
                                 const EventLog::Callback &log)
{
    // One text serves for the comparison with the kernel's list, the record and the command, so
    // undoAddress6 later finds the address under the same spelling. It is empty when the prefix
    // yields no gateway address.
    const QString set = ClientIpv6::gatewayWithLength(network.prefix);
    if (set.isEmpty() || ::if_nametoindex(iface.toUtf8().constData()) == 0) {
        log(Type::Error, tr("The address %1 cannot be set on %2.").arg(set, iface));
        return false;
    }
    // The interface's own address (set by hand, or by an earlier
    // activation) stays as it is, and only the program's goes again.
    if (holdsIpv6Address(iface, set))
        return true;
    const UndoRecord::Change change = address6(iface, set);
    // The result is kept for the failure path: only an entry this call wrote is taken off again if
    // the command fails.
    const bool recorded = UndoJournal::record(change, log);
    QByteArray words;
    const int status = HostCommand::run(Tools::ip,
                                        {QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("add"), set,
                                         QStringLiteral("dev"), iface, QStringLiteral("nodad")},
                                        &words, HostCommand::defaultOutputBytes, HostCommand::ErrorOutput::Merge);
    if (status != 0) {
        if (recorded)
            UndoJournal::forget(change, log);
        log(Type::Error, tr("The address %1 could not be set on %2: %3")
                             .arg(set, iface, HostCommand::said(Tools::ip, words, status)));
        return false;
    }
    return true;
}

// Stops at the first step that fails and takes nothing back itself. Rules added before that stay
// in place until the record is undone.
bool HostChanges::addIpv6Rules(const QString &iface, const QString &uplink, const ClientIpv6::Network &network,
                               const EventLog::Callback &log)
{
    constexpr auto v6 = Iptables::Family::IPv6;
    const QStringList nat = {
        QStringLiteral("POSTROUTING"), QStringLiteral("-s"),        network.prefix, QStringLiteral("-o"), uplink,
        QStringLiteral("-j"),          QStringLiteral("MASQUERADE")};
    if (!FirewallRules::add(QStringLiteral("nat"), QStringLiteral("-A"), nat, log, v6))
        return false;
    return allowForwarding(iface, network.prefix, log, v6) && FirewallOpening::openIpv6(iface, log);
}

bool HostChanges::setUpIpv6(const QString &iface, const QString &uplink, const ClientIpv6::Network &network,
                            const EventLog::Callback &log)
{
    // The order is needed: an interface with IPv6 disabled takes no IPv6 address, so allowIpv6
    // comes before addIpv6Address. A failure skips the remaining steps and leaves the finished
    // ones recorded, which is what undoIpv6 works from.
    return allowIpv6(iface, log) && enableIpv6Forwarding(uplink, log) && addIpv6Address(iface, network, log)
        && addIpv6Rules(iface, uplink, network, log);
}

void HostChanges::undoAddress6(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString iface = change.arguments.value(0);
    const QString set = change.arguments.value(1);
    bool removed = false;
    // Taking the interface down has taken it away already, as the kernel
    // does with every address but the ones it is told to keep.
    if (::if_nametoindex(iface.toUtf8().constData()) != 0 && holdsIpv6Address(iface, set))
        removed = HostCommand::run(Tools::ip, {QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("del"), set,
                                               QStringLiteral("dev"), iface})
               == 0;
    // The entry goes whatever happened above, including when the interface or the address no
    // longer exists. Only an actual removal is reported.
    UndoJournal::forget(change, log);
    if (removed)
        log(Type::Info, tr("The address %1 set on %2 for the access point has been removed.").arg(set, iface));
}

// Unlike the address entries, one whose write fails stays on the record, so that a later undo
// tries it again.
bool HostChanges::undoSysctl(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString path = change.arguments.value(0);
    const QString previous = change.arguments.value(1);
    const QString now = Sysctl::read(path);
    // An interface that has gone took its switches with it.
    if (now.isEmpty() || now == previous) {
        UndoJournal::forget(change, log);
        return true;
    }
    QString error;
    if (!Sysctl::write(path, previous, &error)) {
        log(Type::Error,
            tr("The kernel did not set %1 back to %2, so it stays until the next try: %3").arg(path, previous, error));
        return false;
    }
    UndoJournal::forget(change, log);
    // Interface by interface, the forwarding switches are put back silently. The user hears of the
    // change once, through "all".
    if (path == Sysctl::ipv6Conf(QStringLiteral("all"), QStringLiteral("forwarding")))
        log(Type::Info, tr("IPv6 forwarding has been switched off again, as it was before the access point was "
                           "activated."));
    else if (path.endsWith(QLatin1String("/accept_ra")))
        log(Type::Info, tr("%1 is %2 again, as it was before the access point was activated.").arg(path, previous));
    return true;
}

// True means the entry belonged to the IPv6 side and was handled, not that undoing it succeeded:
// undoSysctl's result is dropped. The argument counts are checked so that a malformed entry
// reaches none of the undo functions.
bool HostChanges::undoIpv6Entry(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    if (change.action == Undo::rule6 && change.arguments.size() >= 2)
        FirewallRules::undo(change, log);
    else if (change.action == Undo::table6 && change.arguments.size() == 1)
        FirewallRules::undoTable(change, log);
    else if (change.action == Undo::address6 && change.arguments.size() == 2)
        undoAddress6(change, log);
    else if (change.action == Undo::sysctl && change.arguments.size() == 2)
        undoSysctl(change, log);
    else
        return false;
    return true;
}

void HostChanges::undoIpv6(const EventLog::Callback &log)
{
    // The loop runs over a copy taken beforehand, so entries can be taken off the record while it
    // goes on. IPv4 entries are turned down by undoIpv6Entry and stay recorded.
    const QList<UndoRecord::Change> changes = UndoJournal::load(log);
    for (auto change = changes.crbegin(); change != changes.crend(); ++change)
        undoIpv6Entry(*change, log);
}

QString HostChanges::recordedForwarding()
{
    QList<UndoRecord::Change> changes;
    // A record that cannot be read looks the same to the caller as one without an entry, and
    // forwarding is then left alone.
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
    // The entry is rebuilt by the builder that recordForwarding used, so both calls name the same
    // action and arguments.
    if (!previous.isEmpty())
        UndoJournal::forget(forwarding(previous), log);
}

// Removes the set address before restoring the earlier ones. With the interface gone neither is
// possible, and only the entry is taken off.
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
            // An address still present is skipped, as adding it a second time would fail. It is
            // also not counted as restored, which keeps the log lines below true.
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
        // The IPv6 entries are tried first and the remaining kinds below. An entry that fits no
        // branch, such as forwarding or an unmasked unit, stays on the record for undoAll and
        // restoreAllMasks.
        if (undoIpv6Entry(*change, log))
            continue;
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
    // Forwarding comes after the rules and addresses. Its entry is read separately, since the walk
    // above passes over it.
    undoRulesAndAddresses(log);
    const QString previous = recordedForwarding();
    // With "1" forwarding was on before and stays on, and with no entry it is not this program's
    // to change. The entry is taken off below in either case where there is one.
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
        // Reached only if the daemon runs, so a stopped one is sent no command. With maxStops 3, a
        // daemon that ignores the first command and ends after the second gets two. One that never
        // ends gets three, and the last look returns true.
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
    // The && makes the order binding: if hostapd is still running after its last stop command,
    // dnsmasq is not touched and keeps serving the clients that hostapd still holds.
    return !stillRunningAfterStops(hostapd, Daemons::Hostapd::stopLine, Tools::hostapdStopCommands,
                                   timing.hostapdStopPause, timing.pollInterval)
        && !stillRunningAfterStops(dnsmasq, Daemons::Dnsmasq::stopLine, Tools::dnsmasqStopCommands,
                                   timing.dnsmasqStopPause, timing.pollInterval);
}

bool HostChanges::putBack(const EventLog::Callback &log, const SequenceTiming &timing)
{
    QList<UndoRecord::Change> changes;
    // Only a record that was read and found empty allows the early return. If reading fails,
    // changes may exist, so the daemons are stopped and the undo is attempted.
    if (UndoRecord::load(&changes) && changes.isEmpty())
        return true;
    // Returning here leaves masks, rules, addresses and the record as they are, so a daemon that
    // goes on running keeps the setup it depends on.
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
    // On false putBack has already logged the reason, and the line below, which says that
    // everything was put back, must not follow.
    if (!putBack(log, timing))
        return false;
    log(Type::Info, tr("The activation failed: what it had changed on the host has been put back."));
    return true;
}

int HostChanges::pendingChanges()
{
    QList<UndoRecord::Change> changes;
    // An unreadable record counts as no pending changes, so 0 does not prove that the record is
    // empty.
    if (!UndoRecord::load(&changes))
        return 0;
    int count = 0;
    for (const UndoRecord::Change &change : std::as_const(changes)) {
        // For example, two firewall rules, one address and one unmasked unit give 3.
        if (change.action != Undo::unmaskedUnit)
            ++count;
    }
    return count;
}
