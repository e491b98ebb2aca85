/*
 * Reads dnsmasq's lease file content into leases and prepares them for display. parseFile applies
 * the size bounds and hands each line to parseLine; withoutBlocked can thin the list before
 * clientRows turns it into cell texts. The file holds only the end of a lease, so its start is
 * worked out from the lease length the caller supplies, usable only if that is the length the
 * server was given.
 */
#include "monitor/Leases.h"

#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QtNumeric>

#include <algorithm>
#include <ctime>
#include <limits>

namespace Leases {

std::optional<Lease> parseLine(QByteArrayView line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const qsizetype first = line.indexOf(' ');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(' ', first + 1);
    if (second < 0)
        return std::nullopt;
    // Two blanks are enough for a lease: without a third, the IP address runs to the end of the
    // line and the name stays empty.
    qsizetype third = line.indexOf(' ', second + 1);
    if (third < 0)
        third = line.size();
    Lease lease;
    bool ok = false;
    // A NUL byte ends the toolkit's number reading without failing it.
    lease.stamp = line.first(first).toLongLong(&ok, 10);
    // An unreadable stamp costs only the time, not the lease: the client is still listed, with
    // stamp 0.
    if (!ok || line.first(first).contains('\0'))
        lease.stamp = 0;
    lease.mac = QString::fromUtf8(line.sliced(first + 1, second - first - 1));
    lease.ip = QString::fromUtf8(line.sliced(second + 1, third - second - 1));
    if (third < line.size()) {
        qsizetype fourth = line.indexOf(' ', third + 1);
        if (fourth < 0)
            fourth = line.size();
        const QByteArrayView name = line.sliced(third + 1, fourth - third - 1);
        if (name != "*")
            lease.name = QString::fromUtf8(name);
    }
    return lease;
}

std::vector<Lease> parseFile(const QByteArray &content)
{
    const QList<QByteArray> lines =
        StateFile::splitLines(content.left(Daemons::Dnsmasq::maxLeaseFileBytes), Daemons::Dnsmasq::maxLeaseLineBytes);
    std::vector<Lease> leases;
    leases.reserve(size_t(qMin(lines.size(), Daemons::Dnsmasq::maxListedLeases)));
    for (const QByteArray &line : lines) {
        // Counts leases, not lines, so lines that parseLine rejects use up none of the places.
        if (qsizetype(leases.size()) >= Daemons::Dnsmasq::maxListedLeases)
            break;
        if (auto lease = parseLine(line))
            leases.push_back(std::move(*lease));
    }
    return leases;
}

qint64 leaseSeconds(int ipTime)
{
    // The choice is the index: 2 gives 3600 seconds, while -1 and 6 give 0, with which connectedAt
    // returns the end of the lease itself.
    static constexpr qint64 seconds[] = {600, 1800, 3600, 7200, 21600, 43200};
    if (ipTime < 0 || ipTime >= int(std::size(seconds)))
        return 0;
    return seconds[ipTime];
}

QString timeOfDay(qint64 stamp)
{
    // The C library's conversion, not QDateTime's: a refresh of a long list
    // converts two times a lease, and this is several times faster.
    const std::time_t time = std::time_t(stamp);
    std::tm local = {};
    // The cast is compared back because time_t may be narrower than the stamp; localtime_r fails
    // when the year does not fit its field.
    if (qint64(time) != stamp || !::localtime_r(&time, &local))
        return QString();
    const int parts[] = {local.tm_hour, local.tm_min, local.tm_sec};
    QChar text[8];
    for (int i = 0; i < 3; ++i) {
        // Digits go to places 0-1, 3-4 and 6-7, colons to 2 and 5: 9, 5 and 30 become "09:05:30".
        text[i * 3] = QLatin1Char(char('0' + parts[i] / 10 % 10));
        text[i * 3 + 1] = QLatin1Char(char('0' + parts[i] % 10));
        if (i < 2)
            text[i * 3 + 2] = QLatin1Char(':');
    }
    return QString(text, 8);
}

qint64 connectedAt(const Lease &lease, qint64 leaseLength)
{
    qint64 result = 0;
    // The sign of the length tells which end was passed: taking away a positive length can only
    // fall below the minimum. A stamp of 0 less 3600 is no overflow but -3600, an hour before the
    // epoch.
    if (qSubOverflow(lease.stamp, leaseLength, &result))
        return leaseLength > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return result;
}

std::vector<Lease> withoutBlocked(std::vector<Lease> leases, const QStringList &blocked)
{
    if (blocked.isEmpty())
        return leases;
    // Only the lease's address is lowered, so an entry of `blocked` with capital letters would
    // never match.
    leases.erase(std::remove_if(leases.begin(), leases.end(),
                                [&blocked](const Lease &lease) { return blocked.contains(lease.mac.toLower()); }),
                 leases.end());
    return leases;
}

// tzset has to run before the first timeOfDay, since localtime_r is not required to look at TZ
// itself. In UTC, a stamp of 7200 with a length of 3600 gives 01:00:00 to 02:00:00.
std::vector<ClientRow> clientRows(const std::vector<Lease> &leases, qint64 leaseLength)
{
    // The zone is looked up again once a refresh, as QDateTime does for
    // every conversion: a changed TZ shows at the next refresh.
    ::tzset();
    std::vector<ClientRow> rows;
    rows.reserve(leases.size());
    for (const Lease &lease : leases)
        rows.push_back(
            {lease.ip, timeOfDay(connectedAt(lease, leaseLength)), lease.mac, timeOfDay(lease.stamp), lease.name});
    return rows;
}

} // namespace Leases
