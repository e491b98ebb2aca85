/*
 * Splits lease file lines into fields and converts lease times.
 */
#include "mainwindow/Leases.h"

#include <QDateTime>
#include <QStringList>

namespace Leases {

std::optional<Lease> parseLine(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Empty parts are kept, so two blanks in a row would shift the later fields by one.
    const QStringList fields = line.split(QLatin1Char(' '));
    if (fields.size() < 3)
        return std::nullopt;
    Lease lease;
    bool ok = false;
    lease.stamp = fields.at(0).toLongLong(&ok, 10);
    if (!ok)
        lease.stamp = 0;
    lease.mac = fields.at(1);
    lease.ip = fields.at(2);
    return lease;
}

qint64 leaseSeconds(int ipTime)
{
    static constexpr qint64 seconds[] = {600, 1800, 3600, 7200, 21600, 43200};
    // The value is used as an index, so it is checked at both ends: 2 gives 3600, 6 gives 0.
    if (ipTime < 0 || ipTime >= int(std::size(seconds)))
        return 0;
    return seconds[ipTime];
}

QString timeOfDay(qint64 stamp)
{
    return QDateTime::fromSecsSinceEpoch(stamp).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace Leases
