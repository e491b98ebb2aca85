#pragma once

#include "apcontrol/SequenceTiming.h"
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
    static bool allowForwarding(const QString &iface, const QString &subnet, const EventLog::Callback &log);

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
};
