#include "config/SharedNetwork.h"

#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QCoreApplication>

SharedNetwork SharedNetwork::load()
{
    // The Share dialog's words, wherever the network is shown.
    SharedNetwork shared;
    const QString path = Daemons::Hostapd::configFile;
    // One byte past the bound tells a file too long to be read whole; the
    // daemon would read its later lines, and a later line overrides an
    // earlier one, so a code from the first part could be wrong.
    QByteArray content;
    if (StateFile::readFile(path, maxConfigBytes + 1, &content) != StateFile::Status::Ok) {
        shared.problem =
            QCoreApplication::translate("ShareDialog",
                                        "The access point's file %1 cannot be read, so there is no network to share.")
                .arg(path);
        return shared;
    }
    if (content.size() > maxConfigBytes) {
        shared.problem = QCoreApplication::translate(
                             "ShareDialog",
                             "The access point's file %1 is too long to be read whole, so its network cannot be shown "
                             "for sure.")
                             .arg(path);
        return shared;
    }
    if (!WifiQr::fromHostapdConfig(content, &shared.network)) {
        shared.problem =
            QCoreApplication::translate("ShareDialog",
                                        "The access point's file %1 names no network, so there is nothing to share.")
                .arg(path);
        return shared;
    }
    shared.payload = WifiQr::payload(shared.network);
    shared.matrix = WifiQr::encode(shared.payload);
    if (shared.matrix.isNull()) {
        shared.payload.clear();
        shared.problem =
            QCoreApplication::translate("ShareDialog", "The network's name and passphrase are too long for a QR code.");
    }
    return shared;
}
