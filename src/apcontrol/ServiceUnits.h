#pragma once

#include "log/LogWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

// The access point's daemons as systemd units. Where systemd runs, the
// daemons' start-up scripts hand start and stop over to systemctl and do
// nothing at all for a masked unit (hostapd's package masks its unit when it
// is installed without a configuration file). So a masked unit is unmasked
// for the access point, written down in the undo record first, and masked
// again once its daemon has been stopped, which leaves the host as it was.
//
// Without systemd (no /run/systemd/system) nothing here asks or changes
// anything. Lines for the event log go to the caller's `Log`, which adds its
// own sender.
class ServiceUnits final
{
    Q_DECLARE_TR_FUNCTIONS(ServiceUnits)

public:
    // Whether systemd is the running service manager: its marker is a folder.
    static bool systemdRuns();

    // The load state systemctl printed ("loaded", "masked", ...): the first
    // line, blanks around it removed.
    static QString loadState(const QByteArray &answer);

    // Where systemd runs and `unit` is masked: adds "unmasked UNIT" to the
    // undo record, then unmasks it and logs that it did. A record that cannot
    // be written leaves the unit masked, with an error line. Returns whether
    // the unit is now not masked (true where nothing had to be done).
    static bool unmaskIfMasked(const QString &unit, const EventLog::Callback &log);

    // Masks `unit` again when the undo record says the program unmasked it,
    // then takes it off the record and logs it. The unit's daemon must have
    // been stopped first: the start-up scripts ignore a masked unit, stop
    // included. Nothing happens when the record does not list it.
    static void restoreMask(const QString &unit, const EventLog::Callback &log);

    // restoreMask for every unit the record lists (for closing the program).
    static void restoreAllMasks(const EventLog::Callback &log);

    // For the start: a unit a run unmasked in an earlier boot (killed, or cut
    // off with the power, before its close) is still unmasked, as the mask
    // lives under /etc, and would start at every boot. Masks each such unit
    // the undo record keeps from an earlier boot again, logs it and takes it
    // off the record; one that cannot be masked stays on it, for the next
    // start. The unit's daemon must have been stopped first.
    static void restoreAfterReboot(const EventLog::Callback &log);
};
