#pragma once

#include "host/Command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The host's iptables. Every call waits for the xtables lock (-w) instead of
// failing at once while another program (a firewall's reload, Docker)
// holds it, and keeps what iptables said, its standard output and error
// together, for the log.
namespace Iptables {

// Which of the two tools: iptables for IPv4, ip6tables for IPv6. Both come
// in the same variant (legacy or nf_tables) and take the same options.
enum class Family { IPv4, IPv6 };

struct Answer {
    int status = -1; // the exit status; -1 when iptables could not be started
    QByteArray output;
    Family family = Family::IPv4;

    bool ok() const { return status == 0; }
    // What iptables said, on one line, or a sentence naming the status when
    // it said nothing.
    QString words() const;
};

// Runs `iptables -w ARGUMENTS...`; at most `maxOutputBytes` of its output
// are kept. A listing (-S) wants its standard output alone: `errors` says
// whether standard error goes with it.
Answer run(const QStringList &arguments, qint64 maxOutputBytes = 64 * 1024,
           HostCommand::ErrorOutput errors = HostCommand::ErrorOutput::Merge);
// The same with the tool of `family` (`ip6tables -w ...` for IPv6).
Answer run(Family family, const QStringList &arguments, qint64 maxOutputBytes = 64 * 1024,
           HostCommand::ErrorOutput errors = HostCommand::ErrorOutput::Merge);
// The tool's name, for what it said.
QString tool(Family family);

// What `iptables -C` says of a rule: 0 is "present", 1 "absent" (iptables'
// own meaning of the two); anything else (iptables missing, a parameter
// problem, a table the kernel does not have) is an error, and tells
// nothing about the rule.
enum class Presence { Present, Absent, Error };
Presence presence(int checkStatus);

} // namespace Iptables
