#pragma once

#include "host/StateFile.h"

#include <QString>
#include <QStringList>

// Where the program meets the host's services: the access point's two daemons
// (hostapd and dnsmasq) and NetworkManager, which competes with them for the
// wireless interface. Every path and command line that names them lives here.
namespace Daemons {

// hostapd, the access point itself.
namespace Hostapd {
inline const QString name = QStringLiteral("hostapd");
inline const QString configFile = QStringLiteral("/etc/hostapd/hostapd.conf");
inline const QString startLine = QStringLiteral("/etc/init.d/hostapd start");
inline const QString stopLine = QStringLiteral("/etc/init.d/hostapd stop");
inline const QString initScript = QStringLiteral("/etc/init.d/hostapd");
// The line of the start-up script that tells the daemon where its file is.
inline const QString initScriptConfLine = QStringLiteral("DAEMON_CONF=/etc/hostapd/hostapd.conf");
// The same assignment left empty, as old packages shipped it.
inline const QString initScriptEmptyConfLine = QStringLiteral("DAEMON_CONF=");
// Run after the start-up script has been rewritten.
inline const QString initScriptModeLine = QStringLiteral("chmod 755 /etc/init.d/hostapd");
inline const QString initScriptExecLine = QStringLiteral("chmod +x /etc/init.d/hostapd");
// Makes a daemon that already runs read the file the program has just written.
inline const QString restartLine = QStringLiteral("/etc/init.d/hostapd restart");
inline const QString unit = QStringLiteral("hostapd.service");
inline const QString pidFile = QStringLiteral("/var/run/hostapd.pid");
// A pid file holds one decimal number and a line feed; nothing past the
// small-file bound is read.
inline constexpr qint64 maxPidFileBytes = StateFile::smallFileBytes;
// Seconds after the start command by which the daemon must be running.
inline constexpr int startSettleSeconds = 4;
// How long the daemon must go on running once it is seen, before its start
// counts. hostapd writes its pid file when it goes into the background, after
// the driver has taken the interface; the setup that follows can still fail
// and end it, which a bad file does within about 100 ms: 250 ms leave room.
inline constexpr int startHoldMs = 250;
} // namespace Hostapd

// dnsmasq, DHCP and DNS for the clients.
namespace Dnsmasq {
inline const QString name = QStringLiteral("dnsmasq");
inline const QString configFile = QStringLiteral("/etc/dnsmasq.conf");
inline const QString startLine = QStringLiteral("/etc/init.d/dnsmasq start");
inline const QString stopLine = QStringLiteral("/etc/init.d/dnsmasq stop");
inline const QString restartLine = QStringLiteral("/etc/init.d/dnsmasq restart");
inline const QString unit = QStringLiteral("dnsmasq.service");
inline const QString pidFile = QStringLiteral("/var/run/dnsmasq/dnsmasq.pid");
// Read up to the small-file bound, as hostapd's.
inline constexpr qint64 maxPidFileBytes = StateFile::smallFileBytes;
// One lease per line: "<time stamp> <MAC> <IP> ...".
inline const QString leaseFile = QStringLiteral("/var/lib/misc/dnsmasq.leases");
// Bounds on the lease file. dnsmasq writes well under 200 bytes a lease (the
// client id, the longest field, is a few hundred at most), so 16 MiB hold more
// than 100,000 leases; a longer file is read up to the bound. A line is cut at
// 1024 bytes, and no more than 100,000 leases are listed, which keeps one
// refresh of the client list short and its memory small.
inline constexpr qint64 maxLeaseFileBytes = 16 * 1024 * 1024;
inline constexpr qsizetype maxLeaseLineBytes = 1024;
inline constexpr qsizetype maxListedLeases = 100000;
inline constexpr int startSettleSeconds = 3;
// How long the daemon must go on running once it is seen. dnsmasq reads its
// file and binds its sockets before it goes into the background, and its
// start command waits for that, so a bad file or a taken port ends it before
// any pid file is written; 100 ms catch a daemon killed right after.
inline constexpr int startHoldMs = 100;
} // namespace Dnsmasq

// NetworkManager. On some old releases it runs a dnsmasq of its own as the
// local DNS resolver, which keeps the access point's dnsmasq from starting.
namespace NetworkManager {
inline const QString configFile = QStringLiteral("/etc/NetworkManager/NetworkManager.conf");
// The line that turns its own dnsmasq on, and the same line switched off.
inline const QString dnsmasqLine = QStringLiteral("dns=dnsmasq");
inline const QString dnsmasqLineOff = QStringLiteral("#dns=dnsmasq");
inline const QString configModeLine = QStringLiteral("chmod 755 /etc/NetworkManager/NetworkManager.conf");
inline const QString restartLine = QStringLiteral("/etc/init.d/network-manager restart");
// The daemon's process name, and its command-line client. `nmcli -g
// GENERAL.STATE device show IFACE` prints the device's state as "NUMBER
// (WORDS)", "10 (unmanaged)" or "100 (connected)" say; `nmcli device set
// IFACE managed no|yes` lets go of a device, or takes it back, until
// NetworkManager's next start (nothing of it is stored).
inline const QString processName = QStringLiteral("NetworkManager");
inline const QString nmcli = QStringLiteral("nmcli");
// nmcli's exit status when it does not know the device.
inline constexpr int nmcliNoSuchDevice = 10;
inline constexpr qint64 maxAnswerBytes = 4096;
} // namespace NetworkManager

// firewalld, the desktop firewall of Fedora-like hosts (and a Debian and
// Ubuntu package). It keeps its own nftables table, whose rules drop what
// iptables rules accept; it is asked through its client, firewall-cmd, whose
// changes without --permanent last until its next reload or start.
namespace Firewalld {
inline const QString processName = QStringLiteral("firewalld");
inline const QString firewallCmd = QStringLiteral("firewall-cmd");
// The zone that accepts everything that comes in through its interfaces.
inline const QString trustedZone = QStringLiteral("trusted");
inline constexpr qint64 maxAnswerBytes = 4096;
} // namespace Firewalld

// The release description of Ubuntu-like systems, and the release whose
// NetworkManager runs its own dnsmasq.
namespace Release {
inline const QString lsbRelease = QStringLiteral("/etc/lsb-release");
inline const QString codenameKey = QStringLiteral("DISTRIB_CODENAME");
inline const QString affectedCodename = QStringLiteral("precise");
} // namespace Release

// systemd. Where it runs, the services' start-up scripts hand start and stop
// over to it, and a masked unit is neither started nor stopped by them.
namespace Systemd {
// Exists (as a folder) only while systemd is the running service manager.
inline const QString runningMarker = QStringLiteral("/run/systemd/system");
inline const QString systemctl = QStringLiteral("systemctl");
// `systemctl show -p LoadState --value UNIT` prints the unit's load state
// ("loaded", "masked", "not-found"...) on a line of its own.
inline const QStringList loadStateArguments = {QStringLiteral("show"), QStringLiteral("-p"),
                                               QStringLiteral("LoadState"), QStringLiteral("--value")};
inline const QString maskedState = QStringLiteral("masked");
inline const QString unmask = QStringLiteral("unmask");
inline const QString mask = QStringLiteral("mask");
// Bound on what is read of systemctl's answer: a load state is one word.
inline constexpr qint64 maxAnswerBytes = 4096;
} // namespace Systemd

// The undo record: what a run changed on the host so that it can be put back
// (a unit it unmasked, ...). Readable and writable by root only, in a folder
// of its own that only root may enter; /run is emptied at every boot, as is
// the record with it.
namespace Undo {
inline const QString folder = QStringLiteral("/run/aeriso");
inline const QString file = QStringLiteral("/run/aeriso/undo");
// The changes that outlive /run (an unmasked unit: the mask lives under /etc)
// are written here as well, in the same line format, each below a line
// "boot ID" naming the boot it was made in; the first start in a later boot
// puts them back. The same owner-only rules as for the record under /run.
inline const QString persistentFolder = QStringLiteral("/var/lib/aeriso");
inline const QString persistentFile = QStringLiteral("/var/lib/aeriso/undo");
inline const QString boot = QStringLiteral("boot");
// The kernel's random id of the running boot, new at every boot.
inline const QString bootIdFile = QStringLiteral("/proc/sys/kernel/random/boot_id");
// Held (flock) by whoever changes either record: read, change and write are
// one step for every other writer. The kernel lets go of it when its holder
// ends, however it ends. A holder keeps it for a few file operations (and,
// after a reboot, the systemctl calls that put changes back); a writer waits
// for it this long at most.
inline const QString lockFile = QStringLiteral("/run/aeriso/undo.lock");
inline constexpr int lockWaitMs = 20000;
// Held (flock) for the whole of an activation or deactivation, whoever runs
// it (the window, the command line, the boot unit): never two at once.
inline const QString sequenceLockFile = QStringLiteral("/run/aeriso/sequence.lock");
// How long a sequence waits for another one to end before it gives up.
inline constexpr int sequenceWaitSeconds = 60;
// A record holds a handful of short lines; anything much longer was not
// written by the program and is refused unread.
inline constexpr qint64 maxFileBytes = 64 * 1024;
// The change "a masked unit was unmasked", its one argument the unit's name.
inline const QString unmaskedUnit = QStringLiteral("unmasked");
// "Forwarding was switched on; before, it was ARG" ("0" or "1").
inline const QString forwarding = QStringLiteral("forwarding");
// "A firewall rule was added": the table, then the rule as iptables takes it
// after -A or -I (chain first).
inline const QString rule = QStringLiteral("rule");
// "A firewall table was created by the first rule added to it" (the
// nf_tables variant of iptables leaves a table it created behind, empty, when
// its last rule goes): the table's name.
inline const QString table = QStringLiteral("table");
// "An address was set on an interface": the interface, the address set
// (ADDRESS/PREFIX), then each address the interface had before
// ("ADDRESS/PREFIX" or "ADDRESS/PREFIX brd BROADCAST").
inline const QString address = QStringLiteral("address");
// "NetworkManager was asked to leave an interface alone": the interface,
// then "up" or "down" as it was at that moment.
inline const QString nmUnmanaged = QStringLiteral("nm-unmanaged");
// "NetworkManager could not be asked and was stopped": its unit.
inline const QString nmStopped = QStringLiteral("nm-stopped");
// "firewalld was asked to put an interface into another zone": the
// interface, then the zone it was in before (empty for none).
inline const QString zone = QStringLiteral("zone");
// The IPv6 side of the access point, in the same forms: "rule6" and
// "table6" as "rule" and "table" for ip6tables; "address6" the interface and
// the address set on it (ADDRESS/64; the interface's own addresses are never
// touched, so none are kept); "sysctl" a kernel switch written, its path
// under /proc/sys and its value before.
inline const QString rule6 = QStringLiteral("rule6");
inline const QString table6 = QStringLiteral("table6");
inline const QString address6 = QStringLiteral("address6");
inline const QString sysctl = QStringLiteral("sysctl");
} // namespace Undo

// The kernel's state files the monitors read.
namespace Kernel {
inline const QString netDev = QStringLiteral("/proc/net/dev");
inline const QString devMcast = QStringLiteral("/proc/net/dev_mcast");
inline const QString ipForward = QStringLiteral("/proc/sys/net/ipv4/ip_forward");
// The IPv4 neighbour (ARP) table: which link address uses which IP address
// on which interface.
inline const QString arpTable = QStringLiteral("/proc/net/arp");
// Its lines are under 100 bytes; a bound of a megabyte holds ten thousand
// neighbours.
inline constexpr qint64 maxArpTableBytes = 1024 * 1024;
// Bound on how much of a kernel state file is read (/proc/net/dev,
// /proc/net/dev_mcast, the forwarding switch); the kernel writes plain ASCII
// there, so bytes and characters are the same.
inline constexpr qint64 maxStateFileChars = 102400;
// Bound on one line of those files: their lines are a few hundred bytes at
// most (an interface name and sixteen counters of up to twenty digits).
inline constexpr qsizetype maxStateLineBytes = 1024;
// A process's status file under /proc: only its first line, the name line,
// is wanted, and a line is cut at 1024 bytes.
inline constexpr qint64 maxProcessStatusBytes = StateFile::smallFileBytes;
inline constexpr qsizetype maxProcessStatusLineBytes = 1024;
} // namespace Kernel

// hostapd's service is stopped at start-up, both daemons' at the close.
inline const QString SystemctlStopHostapd = QStringLiteral("systemctl stop hostapd.service");
inline const QString SystemctlStopDnsmasq = QStringLiteral("systemctl stop dnsmasq.service");
// Where NetworkManager runs but cannot be asked to leave the access point's
// interface alone, it is stopped for the run and started after it (the stop
// with two blanks, as it has always been written; the words are split at
// runs of blanks).
inline const QString StopNetworkManager = QStringLiteral("systemctl  stop NetworkManager.service");
inline const QString StartNetworkManager = QStringLiteral("systemctl start NetworkManager");

// Bringing the access point up and taking it down again. Values from the
// settings (interface names, address, mask) go to these tools as arguments of
// their own; the constant lines are split into words.
namespace ApControl {
inline const QString ifconfig = QStringLiteral("ifconfig");
inline const QString iptables = QStringLiteral("iptables");
inline const QString ip6tables = QStringLiteral("ip6tables");
// The mark every firewall rule of the access point carries, as iptables
// takes it among a rule's matches: only rules so marked are ever removed, so
// an identical rule of the user's own stays.
inline const QStringList ruleMark = {QStringLiteral("-m"), QStringLiteral("comment"), QStringLiteral("--comment"),
                                     QStringLiteral("aeriso")};
// Removes the address the access point had and gives the interface back the
// addresses it had before (ifconfig only knows one address per interface).
inline const QString ip = QStringLiteral("ip");
// The forwarding switch. The words are those a shell would pass for
// `sysctl -w net.ipv4.ip_forward="1"`: with no shell in between, quotes would
// reach sysctl, and the kernel refuses a quoted value.
inline const QString forwardingOnLine = QStringLiteral("sysctl -w net.ipv4.ip_forward=1");
inline const QString forwardingOffLine = QStringLiteral("sysctl -w net.ipv4.ip_forward=0");
// Seconds the interface is given to come up; it is looked at all along and
// counts as ready once it has stayed up for interfaceHoldMs (a link that goes
// down again at once, as when another network manager takes it back, does
// not count).
inline constexpr int interfaceSettleSeconds = 1;
inline constexpr int interfaceHoldMs = 50;
// How often a step looks again at what it waits for (an interface, a daemon
// coming up or going away): often enough that little time is lost after the
// host is ready, seldom enough that the looks (a few small files read) cost
// nothing that matters.
inline constexpr int pollIntervalMs = 20;
// Stopping a daemon: at most this many stop commands; after each the daemon
// is looked at until it is gone, for at most this many seconds.
inline constexpr int dnsmasqStopCommands = 4;
inline constexpr int dnsmasqStopPauseSeconds = 1;
inline constexpr int hostapdStopCommands = 6;
inline constexpr int hostapdStopPauseSeconds = 2;
// When a daemon does not come up, at most this many of the last lines that it
// or its service script wrote go to the log, each cut to maxWordsLineChars.
inline constexpr int maxDaemonLines = 10;
inline constexpr qsizetype maxWordsLineChars = 512;
// Where systemd runs the daemons, their own words are in its journal:
// `journalctl -u UNIT --since @SECONDS -n 10 --no-pager -o cat` prints the
// last messages of the unit since the start command, one a line.
inline const QString journalctl = QStringLiteral("journalctl");
inline const QString journalNoEntries = QStringLiteral("-- No entries --");
} // namespace ApControl

} // namespace Daemons
