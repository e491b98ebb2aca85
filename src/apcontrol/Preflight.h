#pragma once

#include "host/Iptables.h"

#include "config/DnsmasqFile.h"
#include "config/Masks.h"
#include "host/Processes.h"
#include "log/LogWriter.h"
#include "settings/SettingsCheck.h"
#include <QByteArray>

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class SettingsStore;

// The look at the host taken before activation changes anything: is the
// interface there and able to be an access point, are the ports the access
// point's dnsmasq needs free, are the daemons installed, is there a way to
// the Internet, does the firewall let forwarded traffic through. Each check is
// a small function over host state given as text, with a thin reader beside it.
class Preflight
{
    Q_DECLARE_TR_FUNCTIONS(Preflight)

public:
    enum class Severity {
        Blocking, // the access point cannot work: nothing is changed on the host
        Warning,  // it works, with less (no Internet for its clients, ...)
    };

    struct Finding {
        Severity severity;
        QString text; // translated: what is wrong and what to do
    };

    // All checks against the host, in the order the user would fix things.
    static QList<Finding> run(const SettingsStore &settings);
    static bool blocks(const QList<Finding> &findings);
    // Hands each finding on, in order, as a log line (a blocking one as an
    // error, a warning as information) followed by the same text as a step
    // text. True when one of them blocks: the caller then changes nothing.
    static bool report(const QList<Finding> &findings, const EventLog::Callback &log,
                       const std::function<void(const QString &)> &step);

    // One line of /proc/net/udp or /proc/net/udp6.
    struct UdpSocket {
        QByteArray address; // as the kernel prints it: 8 or 32 hex digits
        quint16 port = 0;
        quint64 inode = 0;
    };

    // The sockets of a /proc/net/udp or /proc/net/udp6 table; lines that do
    // not read as socket lines are skipped.
    static QList<UdpSocket> parseUdpTable(const QByteArray &table);
    // The kernel's hex form of a dotted IPv4 address as /proc/net/udp prints
    // it, or an empty array for a text that is not one.
    static QByteArray kernelHexIPv4(const QString &dotted);
    // True when a socket on DNS port 53 at its address keeps the access
    // point's dnsmasq from taking the port, with the bind options of its file:
    // - without a bind option dnsmasq takes 0.0.0.0 and ::, which clashes with
    //   a socket on any address (systemd-resolved's 127.0.0.53 included);
    // - binding its interfaces, it takes the access point's address `apHex`
    //   (kernelHexIPv4) and, unless its file takes out the loopback
    //   interface, 127.0.0.1 and ::1; a socket on one of those, or on any
    //   address (0.0.0.0, ::), clashes; one on another address does not.
    // IPv4 addresses count also in their IPv4-mapped IPv6 form.
    static bool blocksDns(const UdpSocket &socket, const DnsmasqFile::Binding &binding, const QByteArray &apHex);
    // True when a socket on DHCP port 67 at its address may keep dnsmasq from
    // taking the port. dnsmasq's DHCP socket is always on 0.0.0.0 (bound to
    // the access point's interface only afterwards), so a socket on any IPv4
    // address, on :: or on an IPv4-mapped address clashes; binding its
    // interfaces dnsmasq shares the port with a socket that allows it
    // (SO_REUSEADDR, as another dnsmasq or libvirt's does), which these tables
    // do not show: dhcpPortShared() asks the kernel.
    static bool mayBlockDhcp(const UdpSocket &socket);
    // The sockets of both tables on `port` (53 or 67) that may keep the access
    // point's dnsmasq from starting (blocksDns, mayBlockDhcp).
    static QList<UdpSocket> portHolders(const QByteArray &udp, const QByteArray &udp6, const QByteArray &apHex,
                                        quint16 port, const DnsmasqFile::Binding &binding);
    // Whether dnsmasq binding its interfaces could take the DHCP port now: a
    // UDP socket with the options dnsmasq then sets (SO_REUSEPORT,
    // SO_REUSEADDR) is bound to 0.0.0.0:67 and closed at once. Unknown when the
    // kernel refuses for another reason (not the superuser).
    using PortShare = Processes::PortShare;
    static PortShare dhcpPortShared();
    // The inode of a file descriptor's link target "socket:[INODE]", or 0.
    static quint64 socketInode(const QByteArray &linkTarget);

    // True when `iptables -S FORWARD` printed "-P FORWARD DROP" as its first line.
    static bool forwardPolicyDrops(const QByteArray &iptablesRules);
    // forwardPolicyDrops for what the host's iptables (or ip6tables)
    // prints now.
    static bool hostForwardPolicyDrops(Iptables::Family family = Iptables::Family::IPv4);
    // True when the routing table (/proc/net/route) has an active default
    // route through `iface`.
    static bool hasDefaultRoute(const QByteArray &routeTable, const QString &iface);

    // The processes that hold the sockets `inodes` (reads /proc/PID/fd).
    // Those of `firstPid` are looked at first; the search stops when every
    // socket has an owner.
    static QHash<quint64, qint64> socketOwners(const QSet<quint64> &inodes, qint64 firstPid);

    // What the stored protection and key (AP/Protection, AP/Password) leave to
    // find: protection "WEP" with a key hostapd or the radio would refuse
    // (OptionsLogic::wepKeyFits) blocks; nothing else is looked at here.
    static QList<Finding> protectionFindings(const QString &protection, const QString &key);

    // The stored values the settings check judges: those the daemons' files
    // and the activation's steps are made from.
    static SettingsCheck::Values checkedValues(const Masks::Values &values, const SettingsStore &settings);
    // A stored setting that breaks a rule of SettingsCheck blocks: the
    // finding names the setting, its rule and where to change it.
    static QList<Finding> settingsFindings(const QList<SettingsCheck::Problem> &problems);

    // The texts of the findings.
    static QString settingText(const SettingsCheck::Problem &problem);
    static QString wepKeyText();
    static QString missingInterfaceText(const QString &iface);
    static QString notWirelessText(const QString &iface);
    static QString noApModeText(const QString &iface);
    static QString softBlockText(const QString &iface);
    static QString hardBlockText(const QString &iface);
    static QString portHeldText(quint16 port, const QString &process, qint64 pid);
    static QString portHeldUnknownText(quint16 port);
    static QString programMissingText(const QString &program, const QString &package);
    static QString scriptMissingText(const QString &script, const QString &package);
    static QString missingUplinkText(const QString &iface);
    static QString noDefaultRouteText(const QString &iface);
    static QString forwardDropText(const QString &iface);
    static QString inputDropText(const QString &iface);
    static QString firewalldText(const QString &iface);

    // With IPv6 for the clients asked for (`ipv6On`) and no IPv6 default
    // route on the Internet interface `uplink`: the clients' IPv6 reaches the
    // access point's network only, which one line says (not blocking: IPv4
    // still takes them to the Internet). Nothing otherwise.
    static QList<Finding> ipv6Findings(bool ipv6On, bool uplinkHasIpv6Route, const QString &uplink);
    static QString ipv6LocalOnlyText(const QString &iface);

private:
    // The (existing) interface's card and its radio switches, then the stored
    // band, mode, width and channel against what the card and the country allow.
    static void checkInterface(const Masks::Values &values, QList<Finding> *findings);
    static void checkPorts(const QString &apAddress, QList<Finding> *findings);
    static void checkPackages(QList<Finding> *findings);
    static void checkUplink(const QString &uplink, bool ipv6On, QList<Finding> *findings);
    static void checkForwardPolicy(const QString &iface, QList<Finding> *findings);
    static void checkInputFirewall(const QString &iface, QList<Finding> *findings);
};
