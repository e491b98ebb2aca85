// The whole lease file as the client list reads it: every lease in file
// order within the file's bounds, and the four cell texts of each row.

#include "FuzzCheck.h"

#include "host/Daemons.h"
#include "monitor/Leases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    const std::vector<Leases::Lease> leases = Leases::parseFile(content);

    // Each lease comes from a line of its own, in file order: its MAC and IP
    // address stand in the line as its second and third words.
    const QList<QByteArray> lines = content.split('\n');
    qsizetype next = 0;
    for (const Leases::Lease &lease : leases) {
        bool found = false;
        while (!found && next < lines.size()) {
            QByteArray line = lines.at(next++).left(Daemons::Dnsmasq::maxLeaseLineBytes);
            while (line.endsWith('\r'))
                line.chop(1);
            const QList<QByteArray> words = line.split(' ');
            found = words.size() >= 3 && QString::fromUtf8(words.at(1)) == lease.mac
                 && QString::fromUtf8(words.at(2)) == lease.ip;
        }
        Fuzz::require(found, "every lease is a line of the file, in file order");
    }
    Fuzz::require(qsizetype(leases.size()) <= Daemons::Dnsmasq::maxListedLeases, "no more leases than the bound");

    for (const int choice : {0, 2, 5, 7}) {
        const qint64 length = Leases::leaseSeconds(choice);
        const std::vector<Leases::ClientRow> rows = Leases::clientRows(leases, length);
        Fuzz::require(rows.size() == leases.size(), "one row per lease");
        for (size_t i = 0; i < rows.size(); ++i) {
            Fuzz::require(rows[i].ip == leases[i].ip && rows[i].mac == leases[i].mac,
                          "a row shows its lease's addresses unchanged");
            Fuzz::requireTimeOfDay(rows[i].connected);
            Fuzz::requireTimeOfDay(rows[i].end);
            if (length == 0)
                Fuzz::require(rows[i].connected == rows[i].end, "without a lease length both times are the same");
        }
    }
    return 0;
}
