/*
 * Searches the kernel's route text for a default route through one interface; the overload without
 * text reads the file first and passes its content on.
 */
#include "host/Ipv6Routes.h"

#include "host/StateFile.h"

#include <QByteArray>
#include <QList>

namespace Ipv6Routes {

namespace {

// <linux/route.h>
constexpr quint32 routeUp = 0x0001;
constexpr quint32 routeReject = 0x0200;

constexpr qsizetype maxLineBytes = 256;

} // namespace

bool hasDefaultRoute(QByteArrayView text, const QString &iface)
{
    if (iface.isEmpty())
        return false;
    const QByteArray name = iface.toUtf8();
    const QList<QByteArray> lines = StateFile::splitLines(text.toByteArray(), maxLineBytes);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 10 || fields.at(9) != name)
            continue;
        // The length 00 is needed besides the zero destination: zeros with length 80 are ::/128, a
        // single address.
        if (fields.at(0) != QByteArrayLiteral("00000000000000000000000000000000") || fields.at(1) != "00")
            continue;
        bool ok = false;
        const quint32 flags = fields.at(8).toUInt(&ok, 16);
        // Flags 00000003 pass; 00000201 are up but carry the reject bit, so the search goes on
        // with the next line.
        if (ok && fields.at(8).size() == 8 && (flags & routeUp) && !(flags & routeReject))
            return true;
    }
    return false;
}

bool hasDefaultRoute(const QString &iface)
{
    QByteArray content;
    if (!StateFile::read(QString::fromLatin1(routeFile), maxRouteFileBytes, &content))
        return false;
    return hasDefaultRoute(content, iface);
}

} // namespace Ipv6Routes
