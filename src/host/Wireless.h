#pragma once

#include <QByteArray>
#include <QString>

// What the kernel tells about a network interface's radio: whether the
// interface exists and is wireless (sysfs) and whether its radio is switched
// off (rfkill). What its card can do is RadioCard's (nl80211). Every reader is bounded and treats odd host state
// (missing files, FIFOs, links) as "not there".
namespace Wireless {

// Where the kernel lists the network interfaces.
inline const QString netClassFolder = QStringLiteral("/sys/class/net");

// A name the kernel could give an interface: 1 to 15 bytes, no '/', no white
// space, not "." or "..". Anything else is never looked up as a path.
bool plausibleInterfaceName(const QString &name);

// /sys/class/net/NAME, or an empty string for an implausible name.
QString interfaceFolder(const QString &name);

bool interfaceExists(const QString &name);

// The interface's up flag (IFF_UP), as the kernel reports it for an
// interface of this name in the program's network namespace. A name the
// kernel cannot hold, or no such interface, reads as down.
bool interfaceUp(const QString &name);

// True when the interface has a wireless side: "wireless" or "phy80211" in
// its sysfs folder.
bool isWireless(const QString &name);

struct RadioBlock {
    bool soft = false;
    bool hard = false;
};

// True for the content of an rfkill "soft" or "hard" file that says blocked
// ("1", white space around it allowed).
bool rfkillFlagSet(const QByteArray &content);

// The blocks of the rfkill switches in `phyFolder` (the entries rfkill*, each
// with its files "soft" and "hard"), for a card /sys/class/net/NAME/phy80211.
RadioBlock radioBlock(const QString &phyFolder);

} // namespace Wireless
