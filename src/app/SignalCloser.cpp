#include "app/SignalCloser.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SignalCloser {

namespace {

constexpr int caughtSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalSockets[2] = {-1, -1};
// Lock-free, so setting it from the handler is safe.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onSignal(int)
{
    const int savedErrno = errno;
    requested.store(true);
    const char byte = 1;
    // Nothing else is async-signal-safe enough to do here. The socket does
    // not block: when it is full, enough bytes are waiting already.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

void takeByte()
{
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(signalSockets[1], &byte, 1);
}

QPointer<QWidget> window;
bool watching = false;
bool closing = false;
// A signal was taken while there was no window to close.
bool closeWhenInstalled = false;

void rejectDialogs()
{
    // Each modal dialog's own loop ends when it is rejected.
    QWidget *previous = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            break;
        previous = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

void closeWindowOnce()
{
    if (!window || closing)
        return;
    closing = true;
    // Queued, so that it runs after the loops of the rejected dialogs have
    // returned.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace

void catchSignals()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        // Without the socket the flag still works; the event loop just is
        // not woken. Never leave the write end looking valid.
        signalSockets[0] = signalSockets[1] = -1;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int signal : caughtSignals) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&unblock, signal);
    }
    // A signal sent before this point while the parent had these blocked
    // (they are inherited through exec) is delivered now, to the handler.
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

bool endRequested()
{
    return requested.load();
}

void whenRequested(QObject *context, std::function<void()> react)
{
    if (signalSockets[1] < 0)
        return;
    auto *notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [react = std::move(react)] {
        takeByte();
        react();
    });
}

void watchForEnd()
{
    catchSignals();
    if (watching)
        return;
    watching = true;
    whenRequested(QCoreApplication::instance(), [] {
        rejectDialogs();
        if (window)
            closeWindowOnce();
        else
            closeWhenInstalled = true;
    });
}

void install(QWidget *target)
{
    watchForEnd();
    window = target;
    closing = false;
    if (closeWhenInstalled) {
        closeWhenInstalled = false;
        closeWindowOnce();
    }
}

} // namespace SignalCloser
