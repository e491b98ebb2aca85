#include "gui/TrayState.h"

#include <QCoreApplication>

namespace TrayState {

QString toolTip(bool accessPointUp, int clients)
{
    if (!accessPointUp)
        return QCoreApplication::translate("TrayState", "Aeriso: access point down");
    if (clients == 1)
        return QCoreApplication::translate("TrayState", "Aeriso: access point up, 1 client");
    return QCoreApplication::translate("TrayState", "Aeriso: access point up, %1 clients").arg(qMax(clients, 0));
}

Menu menu(bool activateButtonEnabled, bool disactiveButtonEnabled, bool dialogOpen)
{
    Menu menu;
    menu.showWindow = true;
    if (dialogOpen)
        return menu;
    menu.activate = activateButtonEnabled;
    menu.disactive = disactiveButtonEnabled;
    menu.share = true;
    menu.exit = true;
    return menu;
}

CloseAction closeAction(bool trayShown, bool accessPointUp, bool ending, CloseChoice choice)
{
    if (ending || !trayShown || !accessPointUp)
        return CloseAction::Close;
    switch (choice) {
    case CloseChoice::KeepInTray:
        return CloseAction::HideToTray;
    case CloseChoice::Exit:
        return CloseAction::Close;
    case CloseChoice::Ask:
        break;
    }
    return CloseAction::Ask;
}

} // namespace TrayState
