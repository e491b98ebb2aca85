/*
 * Puts -w before the caller's arguments, runs iptables through HostCommand and returns status and
 * output together in an Answer. presence() is a separate step that interprets the status, and is
 * meant for -C checks only.
 */
#include "host/Iptables.h"

#include "host/Daemons.h"

namespace Iptables {

QString Answer::words() const
{
    return HostCommand::said(Daemons::ApControl::iptables, output, status);
}

Answer run(const QStringList &arguments, qint64 maxOutputBytes, HostCommand::ErrorOutput errors)
{
    Answer answer;
    answer.status = HostCommand::run(Daemons::ApControl::iptables, QStringList{QStringLiteral("-w")} + arguments,
                                     &answer.output, maxOutputBytes, errors);
    return answer;
}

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
