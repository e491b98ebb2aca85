#pragma once

// Ends the test with a message when a step that must answer at once (reading
// a FIFO, say) is still running after a few seconds, instead of letting the
// whole test hang until CTest's time-out.

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class Watchdog final
{
public:
    Watchdog(const char *what, std::chrono::seconds limit = std::chrono::seconds(10))
        : m_what(what)
        , m_thread([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "FAIL: still blocked after %lld s: %s\n", static_cast<long long>(limit.count()),
                             m_what.constData());
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};
