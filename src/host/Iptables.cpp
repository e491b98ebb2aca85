/*
 * Runs iptables or ip6tables through HostCommand and returns exit status, output and family
 * together, so that the answer can later name the tool it came from.
 */
#include "host/Iptables.h"

#include "host/Daemons.h"

namespace Iptables {

QString tool(Family family)
{
    return family == Family::IPv6 ? Daemons::ApControl::ip6tables : Daemons::ApControl::iptables;
}

QString Answer::words() const
{
    return HostCommand::said(tool(family), output, status);
}

Answer run(const QStringList &arguments, qint64 maxOutputBytes, HostCommand::ErrorOutput errors)
{
    return run(Family::IPv4, arguments, maxOutputBytes, errors);
}

Answer run(Family family, const QStringList &arguments, qint64 maxOutputBytes, HostCommand::ErrorOutput errors)
{
    Answer answer;
    answer.family = family;
    answer.status = HostCommand::run(tool(family), QStringList{QStringLiteral("-w")} + arguments, &answer.output,
                                     maxOutputBytes, errors);
    return answer;
}

// A status of 2, or the -1 of a tool that did not start, becomes Error and not Absent, so a failed
// check cannot pass for a missing rule.
Presence presence(int checkStatus)
{
    switch (checkStatus) {
    case 0:
        return Presence::Present;
    case 1:
        return Presence::Absent;
    default:
        return Presence::Error;
    }
}

} // namespace Iptables
