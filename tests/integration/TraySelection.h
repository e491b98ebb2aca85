#pragma once

#include <QString>

// Whether a system tray runs on the X display `name` (":43"): the owner of
// the display's tray selection _NET_SYSTEM_TRAY_S<screen>, which is what the
// toolkit looks for before it embeds a tray icon.
bool traySelectionOwned(const QString &name);
