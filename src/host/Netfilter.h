#pragma once

#include <QString>

#include <optional>

// The kernel's nf_tables, where Debian's iptables (the nf_tables variant)
// keeps its rules. iptables creates a table with its built-in chains the first
// time a rule goes into it, and has no command that deletes the table again;
// this does, over netfilter's netlink socket, for a table the program created.
namespace Netfilter {

// Whether nf_tables has the IPv4 table `name`; none when the kernel could
// not be asked (no nf_tables, no permission).
std::optional<bool> ipv4TableExists(const QString &name);

// Deletes the IPv4 table `name` ("nat", "filter"). True when the kernel
// confirmed it (a table that is not there gives false, with the kernel's
// reason in `error`).
bool deleteIPv4Table(const QString &name, QString *error = nullptr);

// The same for the IPv6 tables, where ip6tables keeps its rules.
std::optional<bool> ipv6TableExists(const QString &name);
bool deleteIPv6Table(const QString &name, QString *error = nullptr);

} // namespace Netfilter
