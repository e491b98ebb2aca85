#pragma once

#include "host/Iptables.h"
#include "host/UndoRecord.h"
#include "log/LogWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What clients send to the access point itself, DHCP (UDP 67) and DNS (UDP
// and TCP 53), must get through the host's firewall. A desktop firewall
// drops it: ufw (and any INPUT chain whose policy or rules drop) through
// iptables, firewalld through an nftables table of its own. Activation opens
// exactly that on the access point's interface for the run, each change
// written to the undo record first, and the undo road closes it again.
class FirewallOpening final
{
    Q_DECLARE_TR_FUNCTIONS(FirewallOpening)

public:
    // Whether an INPUT chain, as `iptables -S INPUT` prints it, may drop
    // DHCP or DNS that clients send in through `iface`: its policy is DROP,
    // or a rule that may match them drops or rejects, or hands them to a
    // chain of its own (as ufw's chains do). A rule for another interface,
    // other ports or another protocol does not count.
    // With Iptables::Family::IPv6, the same for `ip6tables -S INPUT` and
    // what IPv6 clients send: DHCPv6 (UDP 547), DNS and ICMPv6.
    static bool inputMayDrop(const QByteArray &iptablesInput, const QString &iface,
                             Iptables::Family family = Iptables::Family::IPv4);
    // The accept rules for DHCP and DNS on `iface`, in the order they stand
    // at the top of INPUT, each as iptables takes it after -I.
    static QList<QStringList> inputAcceptRules(const QString &iface);
    // The same for IPv6 clients, as ip6tables takes them: ICMPv6 router
    // solicitations (type 133) and neighbour solicitations and
    // advertisements (135, 136), DHCPv6 (UDP 547), DNS (UDP and TCP 53).
    static QList<QStringList> ipv6InputAcceptRules(const QString &iface);
    // The zone in the answer of `firewall-cmd --get-zone-of-interface=IFACE`
    // with its exit status: empty when the interface is in no zone.
    static QString zoneOf(const QByteArray &answer, int status);

    // Whether the host's iptables INPUT chain may drop (inputMayDrop).
    static bool hostInputMayDrop(const QString &iface, Iptables::Family family = Iptables::Family::IPv4);
    // Whether firewalld runs and answers.
    static bool firewalldRuns();

    // The record's entry for a zone change: the interface and its zone before.
    static UndoRecord::Change zone(const QString &iface, const QString &previous);

    // Opens DHCP and DNS on `iface` wherever the host's firewall would drop
    // them, and logs one information line for each firewall it opened.
    // False, with an error line in the firewall's own words, when an opening
    // that was needed could not be made: clients would get no address.
    static bool open(const QString &iface, const EventLog::Callback &log);
    // The same for IPv6 clients through ip6tables' INPUT chain (firewalld's
    // trusted zone, which open() sets, holds both families).
    static bool openIpv6(const QString &iface, const EventLog::Callback &log);

    // Puts the interface of a zone entry back into its earlier zone. False,
    // with an error line, when firewalld refused: the entry stays.
    static bool undoZone(const UndoRecord::Change &change, const EventLog::Callback &log);
};
