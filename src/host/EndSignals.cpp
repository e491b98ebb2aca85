#include "host/EndSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace EndSignals {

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

} // namespace EndSignals
