#include "apcontrol/FirewallOpening.h"

#include "apcontrol/FirewallRules.h"
#include "apcontrol/UndoJournal.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Iptables.h"
#include "host/Processes.h"

#include <QRegularExpression>

using EventLog::Type;
namespace Firewalld = Daemons::Firewalld;

namespace {

// `iptables -S INPUT` of a host firewall: its policy and a few dozen rules.
constexpr qint64 maxChainAnswerBytes = 256 * 1024;

// Targets after which a packet goes on or is accepted: none of them drops.
bool harmlessTarget(const QByteArray &target)
{
    static const QList<QByteArray> harmless = {"ACCEPT", "RETURN", "LOG", "NFLOG", "MARK", "CONNMARK", "TRACE"};
    return harmless.contains(target);
}

// Whether the port list of a --dport or --dports match ("53", "1:1024",
// "22,53,67:68") holds DHCP's or DNS's port.
bool holdsClientPort(const QByteArray &ports, const QList<int> &clientPorts)
{
    for (const QByteArray &item : ports.split(',')) {
        const QList<QByteArray> ends = item.split(':');
        bool numbers = true;
        const auto port = [&numbers](const QByteArray &text, int open) {
            if (text.isEmpty())
                return open;
            bool valid = false;
            const int value = text.toInt(&valid);
            numbers = numbers && valid;
            return value;
        };
        const int first = port(ends.value(0), 0);
        const int last = ends.size() < 2 ? first : port(ends.value(1), 65535);
        if (!numbers)
            return true; // a service by name: cannot tell
        for (const int client : clientPorts) {
            if (client >= first && client <= last)
                return true;
        }
    }
    return false;
}

// Whether a rule, as `iptables -S` prints it in words, may match what
// clients send to the access point itself on `iface`: it may not when it
// names another interface or only other ports. Anything it cannot rule out
// counts as a match.
bool mayMatchClients(const QList<QByteArray> &words, const QByteArray &iface, Iptables::Family family)
{
    const bool ipv6 = family == Iptables::Family::IPv6;
    const QList<int> clientPorts = ipv6 ? QList<int>{53, 547} : QList<int>{53, 67};
    static const QList<QByteArray> ipv4Protocols = {"udp", "tcp", "all"};
    static const QList<QByteArray> ipv6Protocols = {"udp", "tcp", "all", "ipv6-icmp", "icmpv6", "58"};
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        const bool negated = i > 0 && words.at(i - 1) == "!";
        if (negated)
            continue;
        const QByteArray &option = words.at(i);
        const QByteArray &value = words.at(i + 1);
        if (option == "-i") {
            const bool wildcard = value.endsWith('+');
            const bool names = wildcard ? iface.startsWith(value.chopped(1)) : value == iface;
            if (!names)
                return false;
        } else if ((option == "--dport" || option == "--dports" || option == "--destination-port"
                    || option == "--destination-ports")
                   && !holdsClientPort(value, clientPorts)) {
            return false;
        } else if (option == "-p" && !(ipv6 ? ipv6Protocols : ipv4Protocols).contains(value)) {
            return false;
        }
    }
    return true;
}

int firewallCmd(const QStringList &arguments, QByteArray *answer)
{
    return HostCommand::run(Firewalld::firewallCmd, arguments, answer, Firewalld::maxAnswerBytes,
                            HostCommand::ErrorOutput::Merge);
}

bool openFirewalld(const QString &iface, const EventLog::Callback &log)
{
    QByteArray answer;
    const int status = firewallCmd({QStringLiteral("--get-zone-of-interface=") + iface}, &answer);
    const QString previous = FirewallOpening::zoneOf(answer, status);
    if (previous == Firewalld::trustedZone)
        return true;
    // Made even when the record cannot be written (that is reported): the
    // clients need it; it lasts until firewalld's next reload at most.
    const UndoRecord::Change change = FirewallOpening::zone(iface, previous);
    const bool recorded = UndoJournal::record(change, log);
    QByteArray words;
    const int changed =
        firewallCmd({QStringLiteral("--zone=") + Firewalld::trustedZone, QStringLiteral("--change-interface=") + iface},
                    &words);
    if (changed != 0) {
        if (recorded)
            UndoJournal::forget(change, log);
        log(Type::Error,
            FirewallOpening::tr("firewalld did not let %1 into its zone \"%2\", so clients may get no "
                                "address: %3")
                .arg(iface, Firewalld::trustedZone, HostCommand::said(Firewalld::firewallCmd, words, changed)));
        return false;
    }
    log(Type::Info,
        previous.isEmpty()
            ? FirewallOpening::tr("firewalld: %1 is in the zone \"%2\" while the access point runs, so that its "
                                  "clients reach DHCP and DNS; deactivation takes it out again.")
                  .arg(iface, Firewalld::trustedZone)
            : FirewallOpening::tr("firewalld: %1 is in the zone \"%2\" while the access point runs, so that its "
                                  "clients reach DHCP and DNS; deactivation puts it back into the zone \"%3\".")
                  .arg(iface, Firewalld::trustedZone, previous));
    return true;
}

} // namespace

bool FirewallOpening::inputMayDrop(const QByteArray &iptablesInput, const QString &iface, Iptables::Family family)
{
    for (const QByteArray &line : iptablesInput.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 3 && words.at(0) == "-P" && words.at(1) == "INPUT" && words.at(2) != "ACCEPT")
            return true;
        if (words.value(0) != "-A" || !mayMatchClients(words, iface.toUtf8(), family))
            continue;
        // A chain of its own may drop; "goto" never comes back.
        if (words.contains("-g"))
            return true;
        // iptables prints the target last: a "-j" in a comment before it is
        // no target.
        const qsizetype jump = words.lastIndexOf("-j");
        if (jump >= 0 && jump + 1 < words.size() && !harmlessTarget(words.at(jump + 1)))
            return true;
    }
    return false;
}

namespace {

// An INPUT rule that accepts `protocol` traffic to `port` on `iface`.
QStringList portAccept(const QString &iface, const QString &protocol, const QString &port)
{
    return {QStringLiteral("INPUT"),
            QStringLiteral("-i"),
            iface,
            QStringLiteral("-p"),
            protocol,
            QStringLiteral("--dport"),
            port,
            QStringLiteral("-j"),
            QStringLiteral("ACCEPT")};
}

// Inserts `rules` at the top of INPUT, last one first, so that they stand
// in order. False when one could not be added.
bool insertAtTop(const QList<QStringList> &rules, const EventLog::Callback &log, Iptables::Family family)
{
    for (auto rule = rules.crbegin(); rule != rules.crend(); ++rule) {
        if (!FirewallRules::add(QStringLiteral("filter"), QStringLiteral("-I"), *rule, log, family))
            return false;
    }
    return true;
}

} // namespace

QList<QStringList> FirewallOpening::inputAcceptRules(const QString &iface)
{
    return {portAccept(iface, QStringLiteral("udp"), QStringLiteral("67")),
            portAccept(iface, QStringLiteral("udp"), QStringLiteral("53")),
            portAccept(iface, QStringLiteral("tcp"), QStringLiteral("53"))};
}

QList<QStringList> FirewallOpening::ipv6InputAcceptRules(const QString &iface)
{
    const auto icmp = [&iface](const QString &type) {
        return QStringList{QStringLiteral("INPUT"),
                           QStringLiteral("-i"),
                           iface,
                           QStringLiteral("-p"),
                           QStringLiteral("ipv6-icmp"),
                           QStringLiteral("-m"),
                           QStringLiteral("icmp6"),
                           QStringLiteral("--icmpv6-type"),
                           type,
                           QStringLiteral("-j"),
                           QStringLiteral("ACCEPT")};
    };
    return {icmp(QStringLiteral("133")),
            icmp(QStringLiteral("135")),
            icmp(QStringLiteral("136")),
            portAccept(iface, QStringLiteral("udp"), QStringLiteral("547")),
            portAccept(iface, QStringLiteral("udp"), QStringLiteral("53")),
            portAccept(iface, QStringLiteral("tcp"), QStringLiteral("53"))};
}

QString FirewallOpening::zoneOf(const QByteArray &answer, int status)
{
    if (status != 0)
        return {};
    const QString zone = QString::fromUtf8(answer.trimmed().split('\n').value(0).trimmed());
    // A zone name is one word; "no zone" and anything else is none.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_+-]+$"));
    return word.match(zone).hasMatch() ? zone : QString();
}

bool FirewallOpening::hostInputMayDrop(const QString &iface, Iptables::Family family)
{
    const Iptables::Answer rules = Iptables::run(family, {QStringLiteral("-S"), QStringLiteral("INPUT")},
                                                 maxChainAnswerBytes, HostCommand::ErrorOutput::Discard);
    return rules.ok() && inputMayDrop(rules.output, iface, family);
}

bool FirewallOpening::firewalldRuns()
{
    // The process is looked for first: asking firewall-cmd, a Python
    // program, costs a quarter of a second.
    return Processes::anyNamed(Firewalld::processName)
        && HostCommand::run(Firewalld::firewallCmd, {QStringLiteral("--state")}) == 0;
}

UndoRecord::Change FirewallOpening::zone(const QString &iface, const QString &previous)
{
    return {Daemons::Undo::zone, {iface, previous}};
}

bool FirewallOpening::open(const QString &iface, const EventLog::Callback &log)
{
    if (hostInputMayDrop(iface)) {
        if (!insertAtTop(inputAcceptRules(iface), log, Iptables::Family::IPv4))
            return false;
        log(Type::Info, tr("The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS "
                           "(UDP and TCP 53) have been opened on %1; deactivation closes them again.")
                            .arg(iface));
    }
    return !firewalldRuns() || openFirewalld(iface, log);
}

bool FirewallOpening::openIpv6(const QString &iface, const EventLog::Callback &log)
{
    if (!hostInputMayDrop(iface, Iptables::Family::IPv6))
        return true;
    if (!insertAtTop(ipv6InputAcceptRules(iface), log, Iptables::Family::IPv6))
        return false;
    log(Type::Info, tr("The firewall drops what IPv6 clients send to the access point itself: router and neighbour "
                       "solicitations (ICMPv6), DHCPv6 (UDP 547) and DNS (UDP and TCP 53) have been opened on %1; "
                       "deactivation closes them again.")
                        .arg(iface));
    return true;
}

bool FirewallOpening::undoZone(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString iface = change.arguments.value(0);
    const QString previous = change.arguments.value(1);
    // A firewalld that has ended, or was reloaded since, has forgotten the
    // runtime zone: nothing is left to put back.
    if (firewalldRuns()) {
        QByteArray now;
        const int asked = firewallCmd({QStringLiteral("--get-zone-of-interface=") + iface}, &now);
        if (zoneOf(now, asked) == Firewalld::trustedZone) {
            const QStringList arguments =
                previous.isEmpty()
                    ? QStringList{QStringLiteral("--zone=") + Firewalld::trustedZone,
                                  QStringLiteral("--remove-interface=") + iface}
                    : QStringList{QStringLiteral("--zone=") + previous, QStringLiteral("--change-interface=") + iface};
            QByteArray words;
            const int status = firewallCmd(arguments, &words);
            if (status != 0) {
                log(Type::Error,
                    tr("firewalld did not take %1 out of the zone \"%2\": %3")
                        .arg(iface, Firewalld::trustedZone, HostCommand::said(Firewalld::firewallCmd, words, status)));
                return false;
            }
        }
    }
    UndoJournal::forget(change, log);
    log(Type::Info, previous.isEmpty()
                        ? tr("firewalld: %1 has left the zone \"%2\".").arg(iface, Firewalld::trustedZone)
                        : tr("firewalld: %1 is back in the zone \"%2\".").arg(iface, previous));
    return true;
}
