// Loaded with LD_PRELOAD into a Qt program measured by startup_bench.
//
// When the application object is built, the probe queues a zero-time call.
// That call is delivered on the first pass of the running event loop, that is
// once main() has built and shown its window and entered exec(). At that
// moment the probe writes one line
//
//     <CLOCK_MONOTONIC in ns> <VmHWM in kB>
//
// to the file named by AERISO_BENCH_PROBE_OUT and ends the process at once
// with _exit(0): no window is closed, no destructor runs.
//
// Without AERISO_BENCH_PROBE_OUT the probe does nothing.

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string &outputPath()
{
    static std::string path;
    return path;
}

// Peak resident set size of this process, in kB, or -1.
long peakResidentKb()
{
    std::FILE *status = std::fopen("/proc/self/status", "re");
    if (!status)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void recordAndQuit()
{
    // A processEvents() call made before exec() (say while a child process is
    // waited for) must not count as the idle loop: wait for exec().
    if (QThread::currentThread()->loopLevel() < 1) {
        QTimer::singleShot(0, recordAndQuit);
        return;
    }

    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const long hwm = peakResidentKb();

    char line[64];
    const int len = std::snprintf(line, sizeof line, "%lld %ld\n", ns, hwm);
    const int fd = ::open(outputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && len > 0) {
        writeAll(fd, line, static_cast<size_t>(len));
        ::close(fd);
    }
    ::_exit(fd >= 0 ? 0 : 3);
}

// Runs from QCoreApplication's constructor.
void armProbe()
{
    if (outputPath().empty())
        return;
    QTimer::singleShot(0, recordAndQuit);
}

// Runs when the library is loaded, before main(). The probe's variables are
// taken out of the environment so that the programs the measured process
// starts (shells, service tools) run as they would without the probe.
void takeSettings()
{
    if (const char *out = std::getenv("AERISO_BENCH_PROBE_OUT"); out && *out)
        outputPath() = out;
    ::unsetenv("AERISO_BENCH_PROBE_OUT");
    ::unsetenv("LD_PRELOAD");
}

struct LoadTime {
    LoadTime() { takeSettings(); }
} loadTime;

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armProbe)
