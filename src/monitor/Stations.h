#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The stations associated with the access point right now, as hostapd tells
// them through its control interface: a UNIX datagram socket named after the
// interface, in the folder its file names with `ctrl_interface`. The program
// asks "STA-FIRST" and then "STA-NEXT <MAC>" until the answer names no more
// stations; the first line of each answer is the station's MAC address.
namespace Stations {

// The control socket the hostapd file `config` asks for: the folder of its
// `ctrl_interface` line (a plain folder, or the form "DIR=<folder> GROUP=...")
// joined by "/" with the name of its `interface`. Read as hostapd reads its
// file: "key=value" lines, "#" lines skipped, the last assignment of the main
// interface's block (before any "bss=" line) counting. Empty when either line
// is missing or empty.
QString controlSocket(const QByteArray &config);

// The station an answer to "STA-FIRST" or "STA-NEXT" names: its first line
// when that is a MAC address (six pairs of hexadecimal digits joined by ":"),
// in lower case. Empty for any other answer: an empty one (no more stations),
// "FAIL", "UNKNOWN COMMAND" or anything else.
QString stationOf(QByteArrayView answer);

// The most stations asked for in one listing; hostapd itself serves fewer.
inline constexpr int maxStations = 4096;

// Asks the control socket at `path` for every associated station, in the
// order hostapd lists them. The whole exchange takes at most `timeoutMs`
// milliseconds. Nothing (std::nullopt) when the socket cannot be reached, an
// answer does not come in time, or the path does not fit a socket address;
// `error` then says why. A listing ends at the first answer that names no
// station, or one that names a station listed before.
std::optional<QStringList> associated(const QString &path, int timeoutMs, QString *error = nullptr);

// The part of hostapd's file read to find its control socket, as the options
// read the file.
inline constexpr qint64 configReadBytes = 10240;

// hostapd's file at `path`, as far into it as the readers of its control
// socket look (configReadBytes); empty when it cannot be read.
QByteArray readConfig(const QString &path);

// The stations associated with the running access point: the control socket
// its file (Daemons::Hostapd::configFile) names, asked as associated() asks,
// in lower case. Nothing when the file cannot be read, names no control
// interface, or the daemon does not answer there in time.
std::optional<QSet<QString>> associatedNow(int timeoutMs);

// The outcome of a command to hostapd about one station.
struct Outcome {
    bool ok = false;
    // Why not, when not: an invalid address, the socket or time failed, or
    // hostapd's own answer ("FAIL", "UNKNOWN COMMAND", ...).
    QString reason;
};

// Sends `command` followed by a blank and `mac` to the control socket at
// `path` and waits at most `timeoutMs` for the answer; ok when hostapd
// answers "OK". `mac` must be a MAC address (six pairs of hexadecimal digits
// joined by ":"): anything else is refused before the socket is opened.
Outcome command(const QString &path, const QByteArray &command, const QString &mac, int timeoutMs);

// The time the commands below give hostapd to answer.
inline constexpr int commandTimeoutMs = 1000;

// Ends the station's association ("DEAUTHENTICATE <mac>"). It may join again.
Outcome deauthenticate(const QString &path, const QString &mac, int timeoutMs = commandTimeoutMs);
// Puts the address on the running daemon's deny list ("DENY_ACL ADD_MAC
// <mac>"); hostapd disconnects such a station at once and refuses it from
// then on, until it is started again without it in its deny file.
Outcome deny(const QString &path, const QString &mac, int timeoutMs = commandTimeoutMs);
// Takes it off again ("DENY_ACL DEL_MAC <mac>").
Outcome allow(const QString &path, const QString &mac, int timeoutMs = commandTimeoutMs);

} // namespace Stations
