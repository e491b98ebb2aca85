#include "host/Iptables.h"

#include "host/Daemons.h"

#include <QCoreApplication>

namespace Iptables
{

QString Answer::words() const
{
    const QString said = QString::fromUtf8(output).simplified();
    if (!said.isEmpty())
        return said;
    if (status < 0)
        return QCoreApplication::translate("Iptables", "iptables could not be started");
    return QCoreApplication::translate("Iptables", "iptables ended with status %1").arg(status);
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
