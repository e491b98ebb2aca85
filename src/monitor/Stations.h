#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

} // namespace Stations
