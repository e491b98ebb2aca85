#pragma once

#include "host/UndoRecord.h"
#include "log/LogWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

// NetworkManager and the access point's interface. NetworkManager keeps
// running while the access point is up, so the user's own connections (the
// uplink's lease, a VPN, the desktop's network menu) go on working: only the
// access point's interface is taken from it for the run, before anything
// touches that interface, and given back when the access point goes down.
// Where NetworkManager runs but cannot be asked (no nmcli, no answer on the
// system bus), it is stopped for the run instead and started again after it.
// Each change is written to the undo record before it is made.
class NetworkManagerRelease final
{
    Q_DECLARE_TR_FUNCTIONS(NetworkManagerRelease)

public:
    enum class DeviceState {
        Unknown,   // not an answer nmcli gives
        Unmanaged, // NetworkManager leaves the device alone
        Managed,   // any other state: NetworkManager looks after it
    };

    // The device state in the answer of `nmcli -g GENERAL.STATE device show
    // IFACE` ("10 (unmanaged)", "100 (connected)").
    static DeviceState deviceState(const QByteArray &answer);

    // The record's entries.
    // The interface, and whether it was up when NetworkManager let go of it.
    static UndoRecord::Change unmanaged(const QString &iface, bool wasUp);
    static UndoRecord::Change stopped(const QString &unit);

    // Before activation touches `iface`: where NetworkManager runs and
    // manages it, it is asked to leave it alone; where it cannot be asked, it
    // is stopped. Nothing happens where NetworkManager does not run, or leaves
    // the interface alone already.
    static void release(const QString &iface, const EventLog::Callback &log);

    // Undoing one entry of the record (nm-unmanaged or nm-stopped). Returns
    // false, with an error line, when it could not be done: the entry then
    // stays on the record for a later try.
    static bool undo(const UndoRecord::Change &change, const EventLog::Callback &log);
};
