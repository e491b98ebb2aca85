#pragma once

#include "apcontrol/SequenceTiming.h"
#include "config/ClientIpv6.h"
#include "host/Iptables.h"
#include "host/UndoRecord.h"
#include "log/LogWriter.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

// What activation changes on the host besides the daemons: the forwarding
// switch, firewall rules and the interface's address. Each change is written
// to the undo record before it is made (UndoJournal), so that deactivation,
// the program's close, or a run after a crash puts back exactly what was
// changed and nothing else: a rule that was there before stays, forwarding
// that was on before stays on, the addresses the interface had come back.
// This is the one road back: it puts back what the firewall's rules
// (FirewallRules) and openings (FirewallOpening) and NetworkManager's hold
// (NetworkManagerRelease) wrote down, which know nothing of it.
//
// Lines for the event log go to the caller's `Log`, which adds its sender.
struct StatusProbe;

class HostChanges final
{
    Q_DECLARE_TR_FUNCTIONS(HostChanges)

public:
    // The record's entries.
    static UndoRecord::Change forwarding(const QString &previous);
    // A firewall rule's entry (FirewallRules::entry).
    static UndoRecord::Change rule(const QString &table, const QStringList &rule);
    static UndoRecord::Change address(const QString &iface, const QString &set, const QStringList &previous);
    // The IPv6 side's: a kernel switch (its path under /proc/sys, its value
    // before) and the gateway's address set on the interface.
    static UndoRecord::Change sysctl(const QString &path, const QString &previous);
    static UndoRecord::Change address6(const QString &iface, const QString &set);

    // "ADDRESS/PREFIX" of the network `address` lies in with netmask `mask`
    // ("192.168.112.0/24"), or an empty string when either is not a dotted
    // IPv4 address or the mask's bits are not contiguous.
    static QString subnet(const QString &address, const QString &mask);
    // "ADDRESS/PREFIX" for an address and its netmask, or empty as above.
    static QString withPrefix(const QString &address, const QString &mask);
    // The arguments of `ip addr add` for an address as the record keeps it:
    // "10.0.0.1/8 brd 10.255.255.255" gives {"10.0.0.1/8", "brd",
    // "10.255.255.255"}; anything else, nothing.
    static QStringList addressArguments(const QString &recorded);
    // The rules that let clients of `iface` in `subnet` through a FORWARD
    // chain whose policy drops, and the answers back to them; each as
    // iptables takes it after -I.
    static QList<QStringList> forwardAcceptRules(const QString &iface, const QString &subnet);

    // Activation. Each records first, then changes; a record that cannot be
    // written is reported, and the change is still made (the access point
    // needs it), but cannot be undone.

    // Records forwarding's value unless an earlier activation already did
    // (then forwarding is already the access point's own).
    static void recordForwarding(const EventLog::Callback &log);
    // Adds `rule`, marked, to `table` (FirewallRules::add).
    static bool addRule(const QString &table, const QString &verb, const QStringList &rule,
                        const EventLog::Callback &log);
    // Records the IPv4 addresses `iface` has before the access point's
    // `address`/`mask` replaces them, unless an earlier activation did.
    static void recordAddress(const QString &iface, const QString &address, const QString &mask,
                              const EventLog::Callback &log);
    // Where the FORWARD chain's policy drops, adds the accept rules for the
    // access point's interface and subnet. False when one could not be added.
    // With Iptables::Family::IPv6, the same through ip6tables for the
    // access point's IPv6 network.
    static bool allowForwarding(const QString &iface, const QString &subnet, const EventLog::Callback &log,
                                Iptables::Family family = Iptables::Family::IPv4);

    // The IPv6 side, for ClientIpv6::fromSettings(...).on() only.

    // Writes `value` to the kernel switch at `path` where it holds another
    // one, recorded first with the value it had (unless an earlier
    // activation recorded it: that value is the host's own). False, with an
    // error line, when the switch cannot be read or the kernel refused.
    static bool setSysctl(const QString &path, const QString &value, const EventLog::Callback &log);
    // IPv6 switched on for `iface` (disable_ipv6 0) where it is off, so that
    // the interface takes addresses, and without duplicate address
    // detection there (accept_dad 0); early, so that its link-local address
    // is ready by the time the router advertisements go out.
    static bool allowIpv6(const QString &iface, const EventLog::Callback &log);
    // IPv6 forwarding on, each interface's `forwarding` recorded first (the
    // kernel copies the value of "all" into every one). Before that, the
    // Internet interface `uplink` goes on taking router advertisements while
    // forwarding is on (accept_ra 2 where it is 1), so that it keeps its
    // IPv6 default route, and a line says so. Nothing when IPv6 forwarding is
    // on already.
    static bool enableIpv6Forwarding(const QString &uplink, const EventLog::Callback &log);
    // The gateway's address of `network` on `iface` (without duplicate
    // address detection: it is the only one on its /64), unless the
    // interface has it already.
    static bool addIpv6Address(const QString &iface, const ClientIpv6::Network &network, const EventLog::Callback &log);
    // NAT66 for the clients' prefix towards `uplink`, and where the IPv6
    // FORWARD policy drops, the accept rules for the clients and the answers
    // back; then the INPUT openings (FirewallOpening::openIpv6).
    static bool addIpv6Rules(const QString &iface, const QString &uplink, const ClientIpv6::Network &network,
                             const EventLog::Callback &log);
    // All of the above, in that order. False at the first that failed.
    static bool setUpIpv6(const QString &iface, const QString &uplink, const ClientIpv6::Network &network,
                          const EventLog::Callback &log);
    // Takes back, latest first, the IPv6 side alone: rules, address,
    // switches (after an IPv6 set-up that failed: the clients get IPv4 only).
    static void undoIpv6(const EventLog::Callback &log);

    // Undoing. Each takes the entries it undid off the record.

    // The previous forwarding value the record holds ("0" or "1"), or an
    // empty string when it holds none.
    static QString recordedForwarding();
    // Takes the forwarding entry off the record.
    static void forgetForwarding(const EventLog::Callback &log);
    // Takes back, latest first, what the record lists besides forwarding and
    // units: the firewall rules and openings, the addresses (the interfaces
    // get their earlier ones back), and NetworkManager's hold on the
    // interface last, once the access point's address is gone.
    static void undoRulesAndAddresses(const EventLog::Callback &log);
    // undoRulesAndAddresses, then forwarding: switched off when the record
    // says it was off before; left as it is when it was on, or when the
    // record holds no entry (nothing here switched it on).
    static void undoAll(const EventLog::Callback &log);
    // Looks at the daemon `probe` names; while it runs, sends `stopLine` and
    // looks again (every `interval`) until it is gone, for at most `pause`, at
    // most `maxStops` times. Returns whether the daemon still runs at the last
    // look.
    static bool stillRunningAfterStops(StatusProbe &probe, const QString &stopLine, int maxStops, Polling::Ms pause,
                                       Polling::Ms interval);
    // The access point's daemons stopped through their service scripts
    // (hostapd first) and seen gone. False when one would not stop.
    static bool stopDaemons(const SequenceTiming &timing = SequenceTiming());
    // The one road back, for the program's close and a failed activation
    // (deactivation takes the same steps one by one, with its reports):
    // where the record lists changes, the daemons are stopped and seen
    // gone, then masked units are masked again, then the record's rules,
    // openings, addresses and NetworkManager's hold are put back, latest
    // first, and forwarding as the record says. False, with an error line,
    // when a daemon would not stop: the record then stays as it is, for the
    // next deactivation or close.
    static bool putBack(const EventLog::Callback &log, const SequenceTiming &timing = SequenceTiming());
    // After an activation that failed: `iface` is taken down, then putBack,
    // then a line saying it was done.
    static bool rollBack(const QString &iface, const EventLog::Callback &log,
                         const SequenceTiming &timing = SequenceTiming());
    // The number of entries other than units, for the start-up notice.
    static int pendingChanges();

private:
    static void undoAddress(const UndoRecord::Change &change, const EventLog::Callback &log);
    static void undoAddress6(const UndoRecord::Change &change, const EventLog::Callback &log);
    static bool undoSysctl(const UndoRecord::Change &change, const EventLog::Callback &log);
    // Undoes `change` when it is an IPv6 side's entry; false when it is not one.
    static bool undoIpv6Entry(const UndoRecord::Change &change, const EventLog::Callback &log);
};
