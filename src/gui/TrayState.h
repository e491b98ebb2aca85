#pragma once

#include "settings/Settings.h"

#include <QString>

// What the tray icon says and offers, and what closing the window does while
// a tray is there: decided here from plain facts, so that the window only
// applies the answers.
namespace TrayState {

// The tray icon's tooltip: "Aeriso: access point up, 2 clients" or
// "Aeriso: access point down" (the client count is left out while it is
// down). A negative count counts as none.
QString toolTip(bool accessPointUp, int clients);

// Which entries of the tray icon's menu can be chosen.
struct Menu {
    bool activate = false;
    bool disactive = false;
    bool share = false;
    bool showWindow = false;
    bool exit = false;

    bool operator==(const Menu &other) const
    {
        return activate == other.activate && disactive == other.disactive && share == other.share
            && showWindow == other.showWindow && exit == other.exit;
    }
};

// Activate and Disactive follow the window's buttons. While a dialog of the
// program is open (a sequence's progress dialog among them) only Show window
// can be chosen: it brings the window, and the dialog over it, to the front;
// everything else waits for that dialog to be answered.
Menu menu(bool activateButtonEnabled, bool disactiveButtonEnabled, bool dialogOpen);

// The stored answer to "keep running in the tray?" (Programm/CloseToTray).
using CloseChoice = Settings::CloseChoice;
using Settings::closeChoice;

// What a request to close the window leads to.
enum class CloseAction {
    Close,      // the window closes and the program ends, as without a tray
    HideToTray, // the window hides; the access point and the program run on
    Ask,        // the user is asked first
};

// `ending`: the program is being ended (the tray's Exit, a signal), which
// always closes. Only an access point that is up is kept running in a tray.
CloseAction closeAction(bool trayShown, bool accessPointUp, bool ending, CloseChoice choice);

} // namespace TrayState
