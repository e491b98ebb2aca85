/*
 * Opens a short-lived connection to the named display and asks who owns the tray selection of its
 * default screen; an unreachable display counts as unowned.
 */
#include "TraySelection.h"

#include <X11/Xlib.h>

bool traySelectionOwned(const QString &name)
{
    ::Display *display = XOpenDisplay(name.toLocal8Bit().constData());
    if (!display)
        return false;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    const Atom atom = XInternAtom(display, selection.constData(), False);
    const bool owned = XGetSelectionOwner(display, atom) != 0;
    XCloseDisplay(display);
    return owned;
}
