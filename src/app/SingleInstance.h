#pragma once

#include "host/Daemons.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One superuser instance at a time. Two would undo each other: the second
// start's host steps stop the first one's hostapd, and its close stops
// dnsmasq and puts back the first one's undo record while the first runs.
//
// A superuser start takes the instance lock (a QLockFile in the record's
// root-only folder under /run) before any host step. The lock file names its
// holder's process; one whose holder has ended (killed, crashed) or that was
// left by an earlier boot is stale and taken over, never one whose holder
// runs, however old. The holder listens on a local socket beside it; a second
// start changes nothing on the host, asks the holder to bring its window to
// the front and ends.
namespace SingleInstance {

inline const QString lockFile = Daemons::Undo::folder + QStringLiteral("/instance.lock");
inline const QString socketFile = Daemons::Undo::folder + QStringLiteral("/instance");
// How long a second start tries to reach the running instance. The running
// instance answers from its event loop, so this also covers a start that is
// still building its window.
inline constexpr int reachMs = 5000;
// What a second start says, and what the running instance answers once its
// window is (or will be, as soon as it is shown) in front.
inline constexpr char raiseRequest[] = "raise\n";
inline constexpr char raisedAnswer[] = "raised\n";
// A lock file whose holder cannot be read from it (empty, or not written by
// the toolkit) is taken over once it is this old; a younger one may be one
// being written right now.
inline constexpr int unreadableLockMs = 2000;

enum class Claim {
    NotTried,
    Taken,
    HeldByAnother, // by a running instance
    Unavailable,   // the folder or the lock file refused: `problem` says why
};

// Takes `lock`, which must be on lockFile. Creates the folder owner-only.
Claim claim(QLockFile &lock, QString *problem);

// The second start's side: asks the instance that holds the lock to bring its
// window to the front. True once it answered that it did, within `timeoutMs`.
bool askToRaise(int timeoutMs = reachMs);

// The sentence a second start shows when the running instance did not answer.
QString alreadyRunningText();

// The running instance's side: answers each request on socketFile. Lives in
// the GUI thread, from the lock's taking to the window's end.
class Listener final : public QObject
{
    Q_OBJECT

public:
    explicit Listener(QObject *parent = nullptr);
    ~Listener() override;

    // Listens; a socket file left by an instance that has ended is replaced
    // (the lock says none runs). False, with `problem` set, when that fails.
    bool listen(QString *problem);

    // The window to bring to the front. A request that came before it was
    // set is carried out now. A hidden window is one that is closing, unless
    // `keptHidden` says it is hidden on purpose (the program runs on in the
    // tray): that one is shown again.
    void setWindow(QWidget *window, std::function<bool()> keptHidden = {});

signals:
    // A second start's request brought the window to the front.
    void raised();

private:
    void serve(QLocalSocket *socket);
    // False when the window is closing; true when it is in front (shown
    // again when it was kept hidden), or will be once it is set.
    bool bringToFront();

    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
    std::function<bool()> m_keptHidden;
    bool m_pending = false;
};

} // namespace SingleInstance
