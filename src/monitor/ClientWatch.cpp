/*
 * Turns successive readings of the lease file into client events. difference() compares two
 * readings by lower-cased MAC address; Watch::take() builds on it and carries state from one
 * reading to the next: who is known, who was missing last time and whose lease was set aside. A
 * leave therefore needs two readings in a row without the client, while a join is reported at
 * once. shown() prepares a client's text for a log line.
 */
#include "monitor/ClientWatch.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ClientWatch {

namespace {

Client clientOf(const Leases::Lease &lease)
{
    return {lease.mac, lease.ip, lease.name};
}

} // namespace

// Example: from "aa", "BB" to "bb", "cc" gives Left for "aa" and Joined for "cc"; "BB" and "bb"
// are one client.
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
        // The line and paragraph separators are not in the control category, so they are named
        // separately. An extra "|" would give the log line a fifth field, and LogText::splitLine
        // accepts exactly four.
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return text;
}

void Watch::restart()
{
    // The next take() then only fills the known clients again. `m_quiet` is not touched and
    // outlasts a restart.
    m_primed = false;
    m_known.clear();
    m_missing.clear();
    m_blocked.clear();
    m_missedQuietly.clear();
}

std::vector<Change> Watch::take(const std::vector<Leases::Lease> &leases, const std::vector<Leases::Lease> &blocked)
{
    QSet<QString> blockedNow;
    blockedNow.reserve(qsizetype(blocked.size()));
    for (const Leases::Lease &lease : blocked) {
        if (!lease.mac.isEmpty())
            blockedNow.insert(lease.mac.toLower());
    }
    // Each client once, with its first lease.
    std::vector<Leases::Lease> current;
    QHash<QString, size_t> currentMacs; // where in `current`
    currentMacs.reserve(qsizetype(leases.size()));
    for (const Leases::Lease &lease : leases) {
        if (lease.mac.isEmpty())
            continue;
        const QString mac = lease.mac.toLower();
        if (currentMacs.contains(mac))
            continue;
        currentMacs.insert(mac, current.size());
        current.push_back(lease);
    }
    std::vector<Change> changes;
    if (!m_primed) {
        m_primed = true;
        m_known = std::move(current);
        m_missing.clear();
        m_blocked = std::move(blockedNow);
        return changes;
    }

    // Sent away: known clients whose lease is set aside now. Let back in:
    // leases back from among those set aside, known again without a join.
    std::vector<Leases::Lease> known;
    known.reserve(m_known.size() + current.size());
    for (Leases::Lease &lease : m_known) {
        // Taken out of the known clients here, so difference() below does not report the same
        // client as Left too.
        if (blockedNow.contains(lease.mac.toLower())) {
            if (!m_quiet)
                changes.push_back({Change::Kind::SentAway, clientOf(lease)});
        } else
            known.push_back(std::move(lease));
    }
    for (const Leases::Lease &lease : current) {
        const QString mac = lease.mac.toLower();
        // `m_blocked` still holds the previous reading here, so it must not be replaced before
        // this loop. A client let back in counts as known only if its lease is there in the first
        // reading after the block ends; one that turns up later is a normal join.
        if (m_blocked.contains(mac) && !std::any_of(known.cbegin(), known.cend(), [&mac](const Leases::Lease &k) {
                return k.mac.toLower() == mac;
            }))
            known.push_back(lease);
    }
    m_known = std::move(known);
    m_blocked = std::move(blockedNow);

    QSet<QString> missing;
    QSet<QString> missedQuietly;
    QSet<QString> gone;
    for (Change &change : difference(m_known, current)) {
        const QString mac = change.client.mac.toLower();
        // Only an absence in the reading just before counts. If "aa" is gone, back and gone again,
        // each absence is a first one and nothing is reported; gone twice in a row, it is reported
        // as Left.
        if (change.kind == Change::Kind::Left && !m_missing.contains(mac)) {
            missing.insert(mac); // once is no leave yet
            if (m_quiet)
                missedQuietly.insert(mac);
            continue;
        }
        if (change.kind == Change::Kind::Left) {
            gone.insert(mac);
            // The client is forgotten all the same, since it is already in `gone`; only the report
            // is left out. A first miss during quiet also silences a leave completed after quiet
            // has ended.
            if (m_quiet || m_missedQuietly.contains(mac))
                continue;
        }
        changes.push_back(std::move(change));
    }

    // Who is known now: the known clients that are still there, with their
    // lease as it is now, or missing for the first time, then the new ones.
    std::vector<Leases::Lease> now;
    now.reserve(m_known.size() + changes.size());
    for (Leases::Lease &lease : m_known) {
        const QString mac = lease.mac.toLower();
        if (gone.contains(mac))
            continue;
        const auto found = currentMacs.constFind(mac);
        // A client missing for the first time keeps its old lease, so that the next reading can
        // still find it gone. The others take the new lease, which brings in a changed IP address
        // or name.
        now.push_back(found == currentMacs.cend() ? std::move(lease) : current[*found]);
    }
    for (const Change &change : changes) {
        // Each join comes from `current`, so the lookup finds its index.
        if (change.kind == Change::Kind::Joined)
            now.push_back(current[currentMacs.value(change.client.mac.toLower())]);
    }
    m_known = std::move(now);
    m_missing = std::move(missing);
    m_missedQuietly = std::move(missedQuietly);
    return changes;
}

} // namespace ClientWatch
