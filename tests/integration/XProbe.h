#pragma once

// A small X11 client for tests: lists the top-level windows a program has
// on screen and closes them or presses keys in them as a user would. The X
// headers stay in XProbe.cpp; their macros (None, Bool, Status...) clash with
// the toolkit's names.

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>

namespace XProbe {

struct Window {
    unsigned long id = 0;
    // The window's _NET_WM_WINDOW_TYPE as the toolkit set it: "dialog" for
    // a dialog or message box, "normal" for a main window.
    QString type;
    int width = 0;
    int height = 0;
};

class Display final
{
public:
    // Connects to the X server `name` (":42"); isOpen() tells whether it worked.
    explicit Display(const QString &name);
    ~Display();
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // The root window's children that are mapped and viewable now, in their
    // stacking order, the lowest first. Without a window manager, these are
    // the programs' top-level windows.
    QList<Window> viewableTopLevels();

    // Asks the window to close, as a window manager's close button does
    // (WM_DELETE_WINDOW).
    bool close(unsigned long id);
    // Presses and releases Escape in the window.
    bool pressEscape(unsigned long id);

    // Maps a plain top-level window of this connection at 0, 0 with the
    // given size, on top of the others, as another program's window; it
    // lives as long as this object. Returns its id, 0 on failure.
    unsigned long mapCover(int width, int height);

private:
    void *m_display = nullptr;
};

// Starts a private X server (Xvfb, 1024x768, no TCP) as `name` in `server`;
// true once it takes connections.
bool startServer(QProcess &server, const QString &name);

// The environment the program runs with on the display `name`: the xcb
// platform, no X authority, no session bus (without an address, D-Bus would
// look for one through the X display, and its library keeps a buffer of that
// search for good, which the leak checker reports) and the C locale.
QProcessEnvironment programEnvironment(const QString &name);

// The first of the display's viewable top-level windows with the size
// `width` x `height`, or of the type "dialog"; 0 while there is none.
unsigned long windowOfSize(const QString &name, int width, int height);
unsigned long dialogWindow(const QString &name);

// The real program (AERISO_BINARY) started with `environment`, its output
// thrown away and its standard error passed on (or kept for the test to read,
// with `readErrors`); killed, after a SIGCONT should a test have stopped it,
// when the object goes before the program has ended.
struct ProgramRun {
    QProcess process;

    explicit ProgramRun(const QProcessEnvironment &environment, bool readErrors = false)
    {
        process.setProcessEnvironment(environment);
        if (!readErrors)
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(AERISO_BINARY), {});
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished(10000);
        }
    }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;
    pid_t pid() const { return pid_t(process.processId()); }
};

} // namespace XProbe
