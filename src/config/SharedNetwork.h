#pragma once

#include "config/WifiQr.h"

#include <QString>

// The network the access point's hostapd file describes, ready to be shared:
// read from the file hostapd reads, within a bound, and made into the Wi-Fi
// text and its QR code. The Share dialog and the command line show it.
struct SharedNetwork {
    WifiQr::Network network;
    QString payload;
    WifiQr::Matrix matrix;
    // Why there is nothing to share, in the user's language; empty when there is.
    QString problem;

    bool ok() const { return problem.isEmpty(); }

    // At most this many bytes of hostapd's file are read: 10240 characters
    // of up to four bytes each, the most a configuration file is read to.
    static constexpr qint64 maxConfigBytes = 4 * 10240;

    // Reads Daemons::Hostapd::configFile.
    static SharedNetwork load();
};
