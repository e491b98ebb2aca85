#include "host/Wireless.h"

#include "host/StateFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Wireless {

namespace {

// An rfkill switch has at most a few; more is not a card's folder.
constexpr int maxRfkillEntries = 16;
// Netlink attribute header: 16-bit length (header included), 16-bit type.
constexpr int attributeHeaderBytes = 4;
constexpr quint16 attributeTypeMask = 0x3fff; // without the nested and byte order flags

struct Answer {
    bool received = false;
    bool apMode = false;
};

int onWiphy(nl_msg *message, void *argument)
{
    auto *answer = static_cast<Answer *>(argument);
    nlattr *attributes[NL80211_ATTR_MAX + 1] = {};
    if (genlmsg_parse(nlmsg_hdr(message), 0, attributes, NL80211_ATTR_MAX, nullptr) < 0)
        return NL_SKIP;
    answer->received = true;
    if (nlattr *types = attributes[NL80211_ATTR_SUPPORTED_IFTYPES]) {
        const QByteArray payload(static_cast<const char *>(nla_data(types)), nla_len(types));
        answer->apMode = answer->apMode || apModeInInterfaceTypes(payload);
    }
    return NL_SKIP;
}

} // namespace

bool plausibleInterfaceName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty() || bytes.size() >= IFNAMSIZ || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const char c : bytes) {
        if (c == '/' || c == ':' || static_cast<unsigned char>(c) <= ' ')
            return false;
    }
    return true;
}

QString interfaceFolder(const QString &name)
{
    if (!plausibleInterfaceName(name))
        return QString();
    return netClassFolder + QLatin1Char('/') + name;
}

bool interfaceExists(const QString &name)
{
    const QString folder = interfaceFolder(name);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool isWireless(const QString &name)
{
    const QString folder = interfaceFolder(name);
    if (folder.isEmpty())
        return false;
    return QFileInfo(folder + QStringLiteral("/wireless")).isDir()
        || QFileInfo(folder + QStringLiteral("/phy80211")).isDir();
}

bool apModeInInterfaceTypes(const QByteArray &payload)
{
    qsizetype offset = 0;
    while (offset + attributeHeaderBytes <= payload.size()) {
        quint16 length = 0;
        quint16 type = 0;
        std::memcpy(&length, payload.constData() + offset, sizeof length);
        std::memcpy(&type, payload.constData() + offset + 2, sizeof type);
        if (length < attributeHeaderBytes || offset + length > payload.size())
            return false;
        if ((type & attributeTypeMask) == NL80211_IFTYPE_AP)
            return true;
        offset += (length + 3) & ~3;
    }
    return false;
}

ApMode queryApMode(const QString &name)
{
    if (!plausibleInterfaceName(name))
        return ApMode::Unknown;
    const unsigned int index = if_nametoindex(name.toUtf8().constData());
    if (index == 0)
        return ApMode::Unknown;

    nl_sock *socket = nl_socket_alloc();
    if (!socket)
        return ApMode::Unknown;
    ApMode result = ApMode::Unknown;
    nl_msg *message = nullptr;
    do {
        if (genl_connect(socket) < 0)
            break;
        // A kernel that does not answer must not hold up activation.
        timeval timeout{1, 0};
        setsockopt(nl_socket_get_fd(socket), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        const int family = genl_ctrl_resolve(socket, "nl80211");
        if (family < 0)
            break;
        message = nlmsg_alloc();
        if (!message)
            break;
        if (!genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, family, 0, 0, NL80211_CMD_GET_WIPHY, 0)
            || nla_put_u32(message, NL80211_ATTR_IFINDEX, index) < 0)
            break;
        Answer answer;
        if (nl_socket_modify_cb(socket, NL_CB_VALID, NL_CB_CUSTOM, onWiphy, &answer) < 0)
            break;
        if (nl_send_auto(socket, message) < 0)
            break;
        // The answer, then the acknowledgement; an error (no such device, not
        // a wireless one) comes instead of both.
        if (nl_recvmsgs_default(socket) < 0 || !answer.received)
            break;
        nl_wait_for_ack(socket);
        result = answer.apMode ? ApMode::Supported : ApMode::Unsupported;
    } while (false);
    nlmsg_free(message);
    nl_socket_free(socket);
    return result;
}

bool rfkillFlagSet(const QByteArray &content)
{
    return content.trimmed() == "1";
}

RadioBlock radioBlock(const QString &phyFolder)
{
    RadioBlock block;
    const QStringList entries =
        QDir(phyFolder).entryList({QStringLiteral("rfkill*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    int seen = 0;
    for (const QString &entry : entries) {
        if (++seen > maxRfkillEntries)
            break;
        const QString folder = phyFolder + QLatin1Char('/') + entry;
        QByteArray soft;
        QByteArray hard;
        if (StateFile::read(folder + QStringLiteral("/soft"), StateFile::smallFileBytes, &soft))
            block.soft = block.soft || rfkillFlagSet(soft);
        if (StateFile::read(folder + QStringLiteral("/hard"), StateFile::smallFileBytes, &hard))
            block.hard = block.hard || rfkillFlagSet(hard);
    }
    return block;
}

bool interfaceUp(const QString &name)
{
    const QByteArray native = name.toLocal8Bit();
    if (native.isEmpty() || native.size() >= IFNAMSIZ || native.contains('\0'))
        return false;
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    struct ifreq request = {};
    std::memcpy(request.ifr_name, native.constData(), size_t(native.size()));
    const bool up = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) != 0;
    ::close(sock);
    return up;
}

} // namespace Wireless
