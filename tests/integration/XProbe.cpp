/*
 * Finds windows on an X server and sends them events, over connections separate from those of the
 * program that owns the windows. A Display holds one connection for its lifetime, and its queries
 * and events need that connection to be open. startServer() polls with temporary Displays until
 * the server answers, and programEnvironment() directs a child process to the same display name.
 * windowOfSize() and dialogWindow() connect afresh for each search and return server-wide ids,
 * which another Display can then pass to close() or pressEscape().
 */
#include "XProbe.h"

#include "support/HostFixture.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace XProbe {

namespace {

::Display *dpy(void *display)
{
    return static_cast<::Display *>(display);
}

// Windows come and go while they are looked at; an error about one that has
// just gone is no reason to end the test (Xlib's own handler would exit).
int ignoreErrors(::Display *, XErrorEvent *)
{
    return 0;
}

// Gives the type in short form: _NET_WM_WINDOW_TYPE_DIALOG becomes "dialog", the spelling
// dialogWindow() compares with. A window without the property gives an empty string.
QString windowType(::Display *display, ::Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 16, False, XA_ATOM, &actualType, &actualFormat, &count, &after,
                           &data)
            != Success
        || !data)
        return QString();
    QString type;
    // Xlib hands out format 32 data as an array of longs, whatever their size, so reading it as
    // Atom is right on 64-bit systems too.
    if (actualFormat == 32 && count > 0) {
        // The first entry is the preferred type.
        const Atom first = reinterpret_cast<const Atom *>(data)[0];
        if (char *name = XGetAtomName(display, first)) {
            type = QString::fromLatin1(name).remove(QStringLiteral("_NET_WM_WINDOW_TYPE_")).toLower();
            XFree(name);
        }
    }
    XFree(data);
    return type;
}

} // namespace

Display::Display(const QString &name)
{
    // The handler is process-wide and stays installed after this Display is gone.
    XSetErrorHandler(ignoreErrors);
    m_display = XOpenDisplay(name.toLocal8Bit().constData());
}

Display::~Display()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

QList<Window> Display::viewableTopLevels()
{
    QList<Window> result;
    ::Display *display = dpy(m_display);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    // The children come in stacking order, bottom first, and the result keeps that order.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window destroyed since XQueryTree() makes this call return 0 and is skipped, as are
        // unmapped ones.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Window window;
        window.id = children[i];
        window.type = windowType(display, children[i]);
        window.width = attributes.width;
        window.height = attributes.height;
        result.append(window);
    }
    if (children)
        XFree(children);
    return result;
}

// Asks the window to close through WM_DELETE_WINDOW, leaving the decision to its program. True
// means only that the event was sent, not that the window closed.
bool Display::close(unsigned long id)
{
    ::Display *display = dpy(m_display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display, id, False, NoEventMask, &event) != 0;
    XSync(display, False);
    return sent;
}

bool Display::pressEscape(unsigned long id)
{
    ::Display *display = dpy(m_display);
    XEvent event = {};
    event.xkey.display = display;
    event.xkey.window = id;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = 0;
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.same_screen = True;
    // Keycodes depend on the server's keyboard mapping, so Escape is looked up on this connection.
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    event.xkey.state = 0;
    event.xkey.type = KeyPress;
    bool sent = XSendEvent(display, id, True, KeyPressMask, &event) != 0;
    event.xkey.type = KeyRelease;
    // The call stands before "&& sent" so that the release goes out even when sending the press
    // failed.
    sent = XSendEvent(display, id, True, KeyReleaseMask, &event) != 0 && sent;
    XSync(display, False);
    return sent;
}

// The window belongs to this connection: closing it, as the destructor does, removes the cover, so
// the Display must outlive its use.
unsigned long Display::mapCover(int width, int height)
{
    ::Display *display = dpy(m_display);
    const ::Window root = DefaultRootWindow(display);
    const ::Window window =
        XCreateSimpleWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0,
                            BlackPixel(display, DefaultScreen(display)), WhitePixel(display, DefaultScreen(display)));
    if (!window)
        return 0;
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

bool startServer(QProcess &server, const QString &name)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.setStandardOutputFile(QProcess::nullDevice());
    // Without -noreset the server would reset whenever its last client disconnects, which each
    // successful probe below may cause.
    server.start(QStringLiteral("Xvfb"),
                 {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                  QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    return server.waitForStarted() && HostFixture::waitFor([&name] { return Display(name).isOpen(); }, 20000);
}

QProcessEnvironment programEnvironment(const QString &name)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    // Forces Qt's X11 backend even where the inherited environment selects another.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/run/aeriso-no-session-bus"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // LC_ALL already overrides LANG, but LANGUAGE is a separate list of translation preferences,
    // so both are cleared.
    env.remove(QStringLiteral("LANG"));
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

// Needs an exact match of both sides, borders not counted. Of several matches the lowest in the
// stack wins; 0 means none.
unsigned long windowOfSize(const QString &name, int width, int height)
{
    for (const Window &window : Display(name).viewableTopLevels()) {
        if (window.width == width && window.height == height)
            return window.id;
    }
    return 0;
}

// Returns the lowest viewable window in the stack whose preferred type is dialog, or 0.
unsigned long dialogWindow(const QString &name)
{
    for (const Window &window : Display(name).viewableTopLevels()) {
        if (window.type == QLatin1String("dialog"))
            return window.id;
    }
    return 0;
}

} // namespace XProbe
