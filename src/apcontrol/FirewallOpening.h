#pragma once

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
    static bool inputMayDrop(const QByteArray &iptablesInput, const QString &iface);
    // The accept rules for DHCP and DNS on `iface`, in the order they stand
    // at the top of INPUT, each as iptables takes it after -I.
    static QList<QStringList> inputAcceptRules(const QString &iface);
    // The zone in the answer of `firewall-cmd --get-zone-of-interface=IFACE`
    // with its exit status: empty when the interface is in no zone.
    static QString zoneOf(const QByteArray &answer, int status);

    // Whether the host's iptables INPUT chain may drop (inputMayDrop).
    static bool hostInputMayDrop(const QString &iface);
    // Whether firewalld runs and answers.
    static bool firewalldRuns();

    // The record's entry for a zone change: the interface and its zone before.
    static UndoRecord::Change zone(const QString &iface, const QString &previous);

    // Opens DHCP and DNS on `iface` wherever the host's firewall would drop
    // them, and logs one information line for each firewall it opened.
    // False, with an error line in the firewall's own words, when an opening
    // that was needed could not be made: clients would get no address.
    static bool open(const QString &iface, const EventLog::Callback &log);

    // Puts the interface of a zone entry back into its earlier zone. False,
    // with an error line, when firewalld refused: the entry stays.
    static bool undoZone(const UndoRecord::Change &change, const EventLog::Callback &log);
};
