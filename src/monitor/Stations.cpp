/*
 * Asks hostapd over its control socket which stations are associated, and sends it commands about
 * single stations. associatedNow runs the whole query: it reads the configuration, derives the
 * socket path and walks the station list. The three public actions differ only in the verb they
 * give to `command`. No connection is kept: each walk and each command opens its own socket, and
 * its requests share one deadline.
 */
#include "monitor/Stations.h"

#include "config/HostapdFile.h"
#include "host/ControlSocket.h"
#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QDeadlineTimer>
#include <QList>
#include <QSet>

namespace Stations {

QString controlSocket(const QByteArray &config)
{
    QByteArray folder;
    QByteArray iface;
    HostapdFile::forEachSetting(config, [&](QByteArrayView key, const QByteArray &value) {
        // A "bss=" line starts the settings of a further network.
        if (key == "bss")
            return false;
        if (key == "interface") {
            iface = value;
        } else if (key == "ctrl_interface") {
            folder = value;
            // The long form "DIR=/run/hostapd GROUP=netdev" is reduced to "/run/hostapd"; a plain
            // folder is taken as it stands.
            if (folder.startsWith("DIR=")) {
                folder = folder.mid(4);
                const qsizetype group = folder.indexOf(" GROUP=");
                if (group >= 0)
                    folder.truncate(group);
            }
        }
        return true;
    });
    // The socket is named after the interface inside that folder, as in "/run/hostapd/wlan0", so
    // neither half is of use alone.
    if (folder.isEmpty() || iface.isEmpty())
        return QString();
    return QString::fromUtf8(folder + '/' + iface);
}

QString stationOf(QByteArrayView answer)
{
    const qsizetype end = answer.indexOf('\n');
    // Only the first line holds the address; details of the station may follow it. An empty answer
    // or "FAIL" is not 17 characters long and so yields no station.
    const QByteArrayView first = end < 0 ? answer : answer.first(end);
    if (first.size() != 17)
        return QString();
    for (qsizetype i = 0; i < first.size(); ++i) {
        const char c = first[i];
        // Six pairs of digits and five colons make 17 characters, with the colons at 2, 5, 8, 11
        // and 14.
        if (i % 3 == 2) {
            if (c != ':')
                return QString();
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return QString();
        }
    }
    return QString::fromLatin1(first.data(), first.size()).toLower();
}

std::optional<QStringList> associated(const QString &path, int timeoutMs, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    // Set once for the whole walk: a long station list does not get the timeout anew for each
    // request.
    const QDeadlineTimer deadline(timeoutMs);
    ControlSocket client;
    if (!client.open(path, error))
        return std::nullopt;
    QStringList stations;
    QSet<QString> seen;
    QByteArray command = QByteArrayLiteral("STA-FIRST");
    while (stations.size() < maxStations) {
        // A failure midway discards the stations found so far, so a partial list is never taken
        // for the full one. An empty list, in contrast, means that nobody is associated.
        const std::optional<QByteArray> answer = client.ask(command, deadline, error);
        if (!answer)
            return std::nullopt;
        const QString station = stationOf(*answer);
        // No address marks the end of the list. A repeated one ends the walk too, as following it
        // would go round in circles.
        if (station.isEmpty() || seen.contains(station))
            break;
        seen.insert(station);
        stations.append(station);
        command = QByteArrayLiteral("STA-NEXT ") + station.toLatin1();
    }
    return stations;
}

Outcome command(const QString &path, const QByteArray &command, const QString &mac, int timeoutMs)
{
    // Checked before the socket is opened, and only the checked form enters the command; the raw
    // text appears just in the error, cut to 64 characters.
    const QString checked = HostapdFile::macAddress(mac);
    if (checked.isEmpty())
        return {false, QStringLiteral("\"%1\" is no MAC address").arg(mac.left(64))};
    const QDeadlineTimer deadline(timeoutMs);
    QString error;
    ControlSocket client;
    if (!client.open(path, &error))
        return {false, error};
    const QByteArray line = command + ' ' + checked.toLatin1();
    const std::optional<QByteArray> answer = client.ask(line, deadline, &error);
    if (!answer)
        return {false, error};
    // Trimmed first, because the answer can end in a line feed: "OK\n" counts as success.
    const QByteArray said = answer->trimmed();
    if (said == "OK")
        return {true, QString()};
    // The quoted answer is cut to 200 bytes and its line breaks become blanks, which keeps the
    // message on one line.
    return {false, QStringLiteral("%1: hostapd answered \"%2\"")
                       .arg(QString::fromLatin1(line), QString::fromUtf8(said.left(200)).simplified())};
}

Outcome deauthenticate(const QString &path, const QString &mac, int timeoutMs)
{
    return command(path, QByteArrayLiteral("DEAUTHENTICATE"), mac, timeoutMs);
}

Outcome deny(const QString &path, const QString &mac, int timeoutMs)
{
    // The verb and its subcommand travel as one text, giving "DENY_ACL ADD_MAC aa:bb:cc:dd:ee:ff".
    return command(path, QByteArrayLiteral("DENY_ACL ADD_MAC"), mac, timeoutMs);
}

Outcome allow(const QString &path, const QString &mac, int timeoutMs)
{
    return command(path, QByteArrayLiteral("DENY_ACL DEL_MAC"), mac, timeoutMs);
}

QByteArray readConfig(const QString &path)
{
    // The outcome of the read is not reported; empty content simply leads to an empty socket path.
    QByteArray config;
    StateFile::read(path, configReadBytes, &config);
    return config;
}

std::optional<QSet<QString>> associatedNow(int timeoutMs)
{
    const QString socket = controlSocket(readConfig(Daemons::Hostapd::configFile));
    // No value means "unknown", which a caller must keep apart from an empty set, "no stations".
    if (socket.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> stations = associated(socket, timeoutMs);
    if (!stations)
        return std::nullopt;
    return QSet<QString>(stations->cbegin(), stations->cend());
}

} // namespace Stations
