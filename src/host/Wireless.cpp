/*
 * Answers questions about a network interface from the folders under netClassFolder, and about a
 * radio's blocks from its rfkill folders. Names pass through plausibleInterfaceName before
 * interfaceFolder makes a path of them; interfaceUp asks the kernel instead and checks the name
 * itself. What cannot be read counts as no.
 */
#include "host/Wireless.h"

#include "host/StateFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Wireless {

namespace {

// An rfkill switch has at most a few; more is not a card's folder.
constexpr int maxRfkillEntries = 16;

} // namespace

bool plausibleInterfaceName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    // IFNAMSIZ counts the closing zero, so 15 bytes is the longest name. Bytes count, not
    // characters: eight "ü" are 16 and too long.
    if (bytes.isEmpty() || bytes.size() >= IFNAMSIZ || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const char c : bytes) {
        // The cast keeps UTF-8 bytes above 0x7f from turning negative and being refused as control
        // characters.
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
    // An empty folder means an implausible name.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool isWireless(const QString &name)
{
    const QString folder = interfaceFolder(name);
    if (folder.isEmpty())
        return false;
    // Either folder is enough.
    return QFileInfo(folder + QStringLiteral("/wireless")).isDir()
        || QFileInfo(folder + QStringLiteral("/phy80211")).isDir();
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
        // One blocked switch is enough, and an unreadable file leaves the block as it was.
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
    // The request is zeroed and the name shorter than the field, so it stays zero-terminated.
    std::memcpy(request.ifr_name, native.constData(), size_t(native.size()));
    // False means down, missing or not answered.
    const bool up = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) != 0;
    ::close(sock);
    return up;
}

} // namespace Wireless
