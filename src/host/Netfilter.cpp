/*
 * Looks up and deletes nf_tables tables by exchanging hand-built netlink messages with the kernel.
 * message() lays out the bytes, exchange() sends them on a socket of its own and waits for the
 * acknowledgement with the given sequence number, and tableExists() and deleteTable() turn the
 * resulting error number into their answers. A query is one message, while a deletion travels in a
 * batch of three. The public functions only choose the address family.
 */
#include "host/Netfilter.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/netfilter.h>
#include <linux/netfilter/nf_tables.h>
#include <linux/netfilter/nfnetlink.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Netfilter {

namespace {

constexpr int answerTimeoutMs = 1000;

// One netlink message with the netfilter header and, when given, the
// attribute `type` holding `value` with its terminating zero.
QByteArray message(quint16 kind, quint16 flags, quint32 sequence, quint8 family, quint16 resource, quint16 type = 0,
                   const QByteArray &value = {})
{
    QByteArray attribute;
    if (type != 0) {
        nlattr header{};
        // The length counts the header, the value and its zero but not the padding: "filter" gives
        // 4 + 6 + 1 = 11, and one more zero byte is appended below to reach the 4-byte boundary.
        header.nla_len = quint16(NLA_HDRLEN + value.size() + 1);
        header.nla_type = type;
        attribute.append(reinterpret_cast<const char *>(&header), sizeof header);
        attribute.append(value);
        attribute.append('\0');
        attribute.append(QByteArray(NLA_ALIGN(attribute.size()) - attribute.size(), '\0'));
    }
    nfgenmsg netfilter{};
    netfilter.nfgen_family = family;
    netfilter.version = NFNETLINK_V0;
    netfilter.res_id = htons(resource);
    nlmsghdr header{};
    // For "filter" this is 16 + 4 + 12 = 32 bytes. Padding is included here, so that the next
    // message of a batch starts where the kernel looks for it.
    header.nlmsg_len = quint32(NLMSG_HDRLEN + NLMSG_ALIGN(sizeof netfilter) + attribute.size());
    header.nlmsg_type = kind;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    QByteArray out(reinterpret_cast<const char *>(&header), sizeof header);
    out.append(QByteArray(NLMSG_HDRLEN - sizeof header, '\0'));
    out.append(reinterpret_cast<const char *>(&netfilter), sizeof netfilter);
    out.append(QByteArray(NLMSG_ALIGN(sizeof netfilter) - sizeof netfilter, '\0'));
    out.append(attribute);
    return out;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace {

// Sends `request` and reads the kernel's answers up to the acknowledgement of
// message `sequence`: 0 when it succeeded, else the (positive) error number.
// `sawTable` tells whether a table description came back before it.
int exchange(const QByteArray &request, quint32 sequence, bool *sawTable = nullptr)
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_NETFILTER);
    if (fd < 0)
        return errno;
    // The limit holds for each recv(), not for the whole exchange; when it runs out, recv() fails
    // and its errno is returned like another error.
    timeval timeout{answerTimeoutMs / 1000, (answerTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<const sockaddr *>(&kernel),
                 sizeof kernel)
        != request.size()) {
        const int reason = errno;
        ::close(fd);
        return reason;
    }
    alignas(nlmsghdr) char answer[16384];
    for (;;) {
        const ssize_t got = ::recv(fd, answer, sizeof answer, 0);
        if (got < 0) {
            const int reason = errno;
            ::close(fd);
            return reason;
        }
        int left = int(got);
        for (auto *header = reinterpret_cast<nlmsghdr *>(answer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            // A batch carries the sequence numbers 1 to 3; only answers to the one asked about
            // count.
            if (header->nlmsg_seq != sequence)
                continue;
            if (header->nlmsg_type == ((NFNL_SUBSYS_NFTABLES << 8) | NFT_MSG_NEWTABLE) && sawTable)
                *sawTable = true;
            if (header->nlmsg_type != NLMSG_ERROR)
                continue;
            const auto *result = static_cast<const nlmsgerr *>(NLMSG_DATA(header));
            ::close(fd);
            // The kernel sends errors as negative numbers and 0 as the acknowledgement: -2 becomes
            // 2, which is ENOENT.
            return -result->error;
        }
    }
}

bool validName(const QByteArray &name)
{
    // NFT_TABLE_MAXNAMELEN counts the terminating zero, hence "<". A zero byte inside would end
    // the name early and could address a different table.
    return !name.isEmpty() && name.size() < NFT_TABLE_MAXNAMELEN && !name.contains('\0');
}

} // namespace

namespace {

std::optional<bool> tableExists(quint8 family, const QString &name)
{
    const QByteArray tableName = name.toUtf8();
    if (!validName(tableName))
        return std::nullopt;
    constexpr quint32 query = 1;
    bool sawTable = false;
    const int result = exchange(message(quint16((NFNL_SUBSYS_NFTABLES << 8) | NFT_MSG_GETTABLE),
                                        NLM_F_REQUEST | NLM_F_ACK, query, family, 0, NFTA_TABLE_NAME, tableName),
                                query, &sawTable);
    // Only ENOENT proves that the table is absent; a timeout or a missing permission leaves it
    // unknown.
    if (result == ENOENT)
        return false;
    if (result != 0)
        return std::nullopt;
    return sawTable;
}

bool deleteTable(quint8 family, const QString &name, QString *error)
{
    const QByteArray tableName = name.toUtf8();
    if (!validName(tableName))
        return fail(error, QStringLiteral("no valid table name"));
    // Changes to nf_tables go in a batch; only the deletion asks for an answer.
    constexpr quint32 deletion = 2;
    // The three messages go out in one send. Without NLM_F_ACK a successful deletion would bring
    // no answer and exchange() would wait until the timeout; without the end marker the kernel
    // would not commit the batch.
    const QByteArray batch = message(NFNL_MSG_BATCH_BEGIN, NLM_F_REQUEST, 1, AF_UNSPEC, NFNL_SUBSYS_NFTABLES)
                           + message(quint16((NFNL_SUBSYS_NFTABLES << 8) | NFT_MSG_DELTABLE), NLM_F_REQUEST | NLM_F_ACK,
                                     deletion, family, 0, NFTA_TABLE_NAME, tableName)
                           + message(NFNL_MSG_BATCH_END, NLM_F_REQUEST, 3, AF_UNSPEC, NFNL_SUBSYS_NFTABLES);
    const int result = exchange(batch, deletion);
    if (result != 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(result)));
    return true;
}

} // namespace

// A table of the same name in the inet family is not found, because the kernel looks names up per
// family.
std::optional<bool> ipv4TableExists(const QString &name)
{
    return tableExists(NFPROTO_IPV4, name);
}

bool deleteIPv4Table(const QString &name, QString *error)
{
    return deleteTable(NFPROTO_IPV4, name, error);
}

std::optional<bool> ipv6TableExists(const QString &name)
{
    return tableExists(NFPROTO_IPV6, name);
}

bool deleteIPv6Table(const QString &name, QString *error)
{
    return deleteTable(NFPROTO_IPV6, name, error);
}

} // namespace Netfilter
