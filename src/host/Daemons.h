#pragma once

#include <QString>

// Where the program meets the host's services: the access point's two daemons
// (hostapd and dnsmasq) and NetworkManager, which competes with them for the
// wireless interface. Every path and command line that names them lives here.
namespace Daemons {

// Services stopped at start-up (the first one with two blanks, as it has
// always been written; the words are split at runs of blanks).
inline const QString StopNetworkManagerAtStart = QStringLiteral("systemctl  stop NetworkManager.service");
inline const QString SystemctlStopHostapd = QStringLiteral("systemctl stop hostapd.service");
inline const QString SystemctlStopDnsmasq = QStringLiteral("systemctl stop dnsmasq.service");
inline const QString StartNetworkManager = QStringLiteral("systemctl start NetworkManager");

} // namespace Daemons
