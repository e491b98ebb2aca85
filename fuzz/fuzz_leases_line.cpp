// One line of the DHCP server's lease file: "<end time> <MAC> <IP> <host>
// <client id>", split at single blanks. The lease's times are then worked
// out for every lease length the options offer.

#include "FuzzCheck.h"

#include "monitor/Leases.h"

#include <limits>

namespace {

// Whether `text`, ASCII blanks around it aside, is an optional sign and
// decimal digits whose value is `value` (not 0).
bool writesNumber(const QByteArray &text, qint64 value)
{
    QByteArray digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith('+') || digits.startsWith('-')) {
        negative = digits.startsWith('-');
        digits.remove(0, 1);
    }
    if (!Fuzz::allDigits(digits))
        return false;
    while (digits.size() > 1 && digits.startsWith('0'))
        digits.remove(0, 1);
    QByteArray written = QByteArray::number(value);
    if (value < 0)
        written.remove(0, 1);
    return negative == (value < 0) && digits == written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = Fuzz::bytes(data, size);
    const std::optional<Leases::Lease> lease = Leases::parseLine(text);

    QByteArray line = text;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 3) {
        Fuzz::require(!lease, "a line with fewer than three fields is no lease");
        return 0;
    }
    Fuzz::require(lease.has_value(), "a line with three fields is a lease");

    // The fields are the line's words in their order: the time stamp, the
    // MAC address, the IP address.
    Fuzz::require(lease->mac == QString::fromUtf8(words.at(1)), "the MAC is the second word");
    Fuzz::require(lease->ip == QString::fromUtf8(words.at(2)), "the IP address is the third word");
    Fuzz::require(lease->stamp == 0 || writesNumber(words.at(0), lease->stamp),
                  "a time stamp is the number written in the first word");

    // The host name is the fourth word, if any, unless the server wrote "*"
    // for a client that gave none: never "*", never a blank, and never a line
    // feed from a line that holds none.
    Fuzz::require(lease->name != QLatin1String("*"), "the host name is never \"*\"");
    Fuzz::require(!lease->name.contains(QLatin1Char(' ')), "the host name has no blank");
    if (!line.contains('\n'))
        Fuzz::require(!lease->name.contains(QLatin1Char('\n')), "the host name has no line feed");
    if (words.size() < 4 || words.at(3) == "*")
        Fuzz::require(lease->name.isEmpty(), "no host name without a fourth word other than \"*\"");
    else
        Fuzz::require(lease->name == QString::fromUtf8(words.at(3)), "the host name is the fourth word");

    // The times the client list shows, for each lease length and for none.
    for (int choice = -1; choice <= 6; ++choice) {
        const qint64 length = Leases::leaseSeconds(choice);
        Fuzz::require(length >= 0 && length <= 12 * 3600, "a lease lasts between 0 and 12 hours");
        const qint64 connected = Leases::connectedAt(*lease, length);
        Fuzz::require(connected <= lease->stamp, "a client connects no later than its lease ends");
        if (lease->stamp >= std::numeric_limits<qint64>::min() + length)
            Fuzz::require(connected == lease->stamp - length, "a client connects one lease length before the end");
        Fuzz::requireTimeOfDay(Leases::timeOfDay(connected));
    }
    Fuzz::requireTimeOfDay(Leases::timeOfDay(lease->stamp));
    return 0;
}
