/*
 * Compares successive lease readings and reports who left and who joined. Watch keeps the last
 * reading and hands it to the comparison together with the new one, which then replaces it. The
 * comparison itself keeps no state, and a separate helper makes client text fit for a log line.
 */
#include "mainwindow/ClientWatch.h"

#include <QSet>

namespace ClientWatch {

namespace {

Client clientOf(const Leases::Lease &lease)
{
    return {lease.mac, lease.ip, lease.name};
}

} // namespace

std::vector<Change> difference(const std::vector<Leases::Lease> &before, const std::vector<Leases::Lease> &after)
{
    QSet<QString> beforeMacs;
    beforeMacs.reserve(qsizetype(before.size()));
    for (const Leases::Lease &lease : before) {
        if (!lease.mac.isEmpty())
            beforeMacs.insert(lease.mac.toLower());
    }
    QSet<QString> afterMacs;
    afterMacs.reserve(qsizetype(after.size()));
    for (const Leases::Lease &lease : after) {
        if (!lease.mac.isEmpty())
            afterMacs.insert(lease.mac.toLower());
    }

    std::vector<Change> changes;
    QSet<QString> seen;
    // With AA and BB before, and bb and CC after, this loop reports AA as left and the next one CC
    // as joined; BB matches bb in lower case.
    for (const Leases::Lease &lease : before) {
        if (lease.mac.isEmpty())
            continue;
        const QString mac = lease.mac.toLower();
        if (afterMacs.contains(mac) || seen.contains(mac))
            continue;
        seen.insert(mac);
        changes.push_back({Change::Kind::Left, clientOf(lease)});
    }
    seen.clear();
    for (const Leases::Lease &lease : after) {
        if (lease.mac.isEmpty())
            continue;
        const QString mac = lease.mac.toLower();
        if (beforeMacs.contains(mac) || seen.contains(mac))
            continue;
        seen.insert(mac);
        changes.push_back({Change::Kind::Joined, clientOf(lease)});
    }
    return changes;
}

QString shown(const QString &field)
{
    QString text = field;
    for (QChar &c : text) {
        // The line and paragraph separators have Unicode categories of their own, so the control
        // test misses them. Each replacement is one for one: "a|b" becomes "a?b".
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return text;
}

void Watch::restart()
{
    m_primed = false;
    m_last.clear();
}

std::vector<Change> Watch::take(std::vector<Leases::Lease> leases)
{
    std::vector<Change> changes;
    // The comparison has to come before the move below, which overwrites the old reading and
    // empties the new one.
    if (m_primed)
        changes = difference(m_last, leases);
    m_last = std::move(leases);
    m_primed = true;
    return changes;
}

} // namespace ClientWatch
