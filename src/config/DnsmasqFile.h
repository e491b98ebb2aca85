#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// dnsmasq's configuration file as dnsmasq reads it: one option a line; white
// space around it is dropped; "#" at the start of a line or after white space
// (outside double quotes) starts a comment; the option's name is everything
// before the first "=", its value everything after it, blanks around the "="
// dropped. Only the text given is looked at: files it includes (conf-file,
// conf-dir) are not read.
namespace DnsmasqFile {

struct Option {
    QString name;
    QString value; // empty for an option without "="
};
// The option lines of `text`, in file order.
QList<Option> options(const QString &text);
// True when `text` has an option line named `name` (with or without a value).
bool hasOption(const QString &text, const QString &name);

// How dnsmasq takes its listening sockets.
enum class BindMode {
    Wildcard,   // no bind option: port 53 on every address (0.0.0.0, ::) and
                // the DHCP port on 0.0.0.0 without sharing it
    Interfaces, // bind-interfaces: port 53 on each address of its interfaces
    Dynamic,    // bind-dynamic: the same, following addresses as they come and go
};
struct Binding {
    BindMode mode = BindMode::Wildcard;
    // dnsmasq adds the loopback interface to those named by "interface=";
    // true when an except-interface line takes it out again.
    bool loopbackExcluded = false;
};
// The bind mode of a file's text, as dnsmasq would read it.
Binding binding(const QString &text);

// The lines the program adds to a generated dnsmasq file whose text lacks
// them (none to an empty text: a mask that could not be read gives no file to
// complete), in this order:
// - "bind-dynamic" and "except-interface=lo" when the text has neither
//   bind-interfaces nor bind-dynamic (the second also only when no
//   except-interface line already takes out the loopback interface): dnsmasq
//   then listens on the access point's addresses only and leaves port 53
//   elsewhere to a local resolver (systemd-resolved's stub on 127.0.0.53,
//   another dnsmasq on 127.0.0.1 or on a virtual machines' bridge);
//   bind-dynamic rather than bind-interfaces, as it also binds an address that
//   appears after dnsmasq started (the interface's IPv6 link-local address,
//   which comes only once hostapd gives the link its carrier);
// - "no-ping" unless present: dnsmasq would otherwise ping each new address
//   and wait 3 s for an answer before offering it;
// - "dhcp-rapid-commit" unless present: a client that asks for it gets its
//   address in two messages instead of four (the access point's dnsmasq is
//   the only DHCP server of its network, the condition dnsmasq sets for it);
// - with IPv6 for clients on the interface `ipv6Iface` (empty: off, nothing
//   of it added), missingIpv6Lines(text, ipv6Iface).
// The bind lines serve IPv6 as they are: bind-dynamic follows every address
// of the interface, the gateway's IPv6 address included.
QStringList missingLines(const QString &text, const QString &ipv6Iface = QString());
// The lines for IPv6 for clients on `ipv6Iface` that `text` lacks (none for
// an empty text or interface), in this order:
// - "enable-ra" unless present: dnsmasq sends router advertisements on the
//   interfaces of its IPv6 ranges, from which clients take their addresses
//   (SLAAC) and their default route;
// - "dhcp-range=::,constructor:IFACE,ra-stateless,64" unless an IPv6 range
//   is there: the prefix is the one of the interface's own address (the
//   gateway's), so a prefix typed later needs no new file; ra-stateless
//   announces it for SLAAC and answers stateless DHCPv6 (DNS and the like,
//   no addresses) for clients that ask it.
// No DNS server option is added: dnsmasq names itself already, in its
// advertisements (RDNSS, its link-local address, which clients without
// DHCPv6 such as Android's need) and in DHCPv6 (its address in the prefix).
// "dhcp-option=option6:dns-server,[::]" would take the RDNSS out of the
// advertisements (dnsmasq 2.90 sends none with it).
// Router advertisements keep dnsmasq's timing: a first one at once, then
// every few minutes, and an answer to each client's solicitation.
QStringList missingIpv6Lines(const QString &text, const QString &ipv6Iface);
// Whether `line` is one missingIpv6Lines() adds.
bool isIpv6Line(const QString &line);
// The first interface the first "interface=" line names (its value may list
// several, joined by ","); empty when there is none.
QString firstInterface(const QString &text);

// The lease length of the first "dhcp-range=" line, in seconds, as dnsmasq
// reads it: its last field a number of seconds, or of minutes, hours, days or
// weeks with "m", "h", "d" or "w" after it; dnsmasq's default of one hour when
// the line gives no lease time. Nothing for "infinite" leases, or without a
// range.
std::optional<qint64> leaseSeconds(const QString &text);

// The comment line that goes before the added lines, saying why they are there.
QString addedComment(const QStringList &added);
// `text` followed by the comment line and missingLines(text, ipv6Iface),
// each on a line of its own and ending with a line feed; `text` itself when
// nothing is missing. The text's own lines are never changed.
QString complete(const QString &text, const QString &ipv6Iface = QString());

} // namespace DnsmasqFile
