// startup_bench - start-up time and peak memory of Aeriso next to a bare
// Qt Widgets window.
//
//   startup_bench [RUNS]        (RUNS defaults to 15)
//
// Aeriso is measured twice: its first start on a machine (no /root/.Aeriso:
// the folder is removed before every such run, so the start builds the
// options window, generates both configuration files and writes the defaults)
// and a later start (the state a first start leaves behind, as on every start
// after it). Each of the three is started RUNS times, taking turns, after one
// warm-up start each that is not counted. A run lasts from just before fork()
// to the first pass of the program's running event loop, when the preloaded
// idle probe notes the time and the peak resident memory (VmHWM) and ends the
// process. Programs run with the offscreen platform and the C locale. The
// table gives median, min and max of both figures, then Aeriso / reference
// for the medians of each Aeriso start, against the goal of at most 1.3 times
// on both.
//
// Aeriso stops services and writes under /root, so this runs only inside the
// project's sandbox (tools/aeriso-sandbox).

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double goalRatio = 1.3;
constexpr int defaultRuns = 15;
constexpr int maxRuns = 10000;
constexpr int runTimeoutSeconds = 60;

struct Program {
    const char *label;
    std::string path;
    bool clearStore;
};

struct Sample {
    double ms;
    double mib;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string tail(const std::string &path, size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > maxBytes)
        text = "..." + text.substr(text.size() - maxBytes);
    return text;
}

// The child's environment: ours, with the platform, locale, probe and probe
// output set.
std::vector<std::string> childEnvironment(const std::string &probe, const std::string &probeOut)
{
    static const char *const replaced[] = {"QT_QPA_PLATFORM=", "LC_ALL=", "LD_PRELOAD=", "AERISO_BENCH_PROBE_OUT="};
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const bool drop = std::any_of(std::begin(replaced), std::end(replaced),
                                      [e](const char *p) { return std::strncmp(*e, p, std::strlen(p)) == 0; });
        if (!drop)
            env.emplace_back(*e);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("LC_ALL=C");
    env.push_back("LD_PRELOAD=" + probe);
    env.push_back("AERISO_BENCH_PROBE_OUT=" + probeOut);
    return env;
}

// Waits for the child, at most timeoutSeconds; SIGCHLD is blocked by main().
// Returns the wait status, or nullopt after killing a child that overran.
std::optional<int> waitChild(pid_t pid, int timeoutSeconds)
{
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    const long long deadline = monotonicNs() + timeoutSeconds * 1000000000LL;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0 && errno != EINTR)
            return std::nullopt;
        const long long left = deadline - monotonicNs();
        if (left <= 0)
            break;
        timespec wait{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        sigtimedwait(&chld, nullptr, &wait);
    }
    // Overran: end the child's process group (it was made its leader).
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::nullopt;
}

std::optional<Sample> runOnce(const Program &program, const std::string &probe, const std::string &workDir,
                              std::string *error)
{
    const std::string probeOut = workDir + "/probe.out";
    const std::string logPath = workDir + "/output.log";
    std::error_code ec;
    std::filesystem::remove(probeOut, ec);
    if (program.clearStore) {
        std::filesystem::remove_all("/root/.Aeriso", ec);
        if (ec) {
            *error = "cannot remove /root/.Aeriso: " + ec.message();
            return std::nullopt;
        }
    }

    const std::vector<std::string> env = childEnvironment(probe, probeOut);
    std::vector<char *> envp;
    for (const std::string &s : env)
        envp.push_back(const_cast<char *>(s.c_str()));
    envp.push_back(nullptr);
    std::vector<char> path(program.path.begin(), program.path.end());
    path.push_back('\0');
    char *argv[] = {path.data(), nullptr};

    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (logFd < 0 || nullFd < 0) {
        *error = std::string("cannot open a file in ") + workDir + ": " + std::strerror(errno);
        if (logFd >= 0)
            close(logFd);
        if (nullFd >= 0)
            close(nullFd);
        return std::nullopt;
    }

    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(nullFd, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(logFd);
    close(nullFd);
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return std::nullopt;
    }

    const std::optional<int> status = waitChild(pid, runTimeoutSeconds);
    if (!status) {
        *error = "no idle event loop within " + std::to_string(runTimeoutSeconds) + " s (killed)";
        return std::nullopt;
    }

    long long idleNs = 0;
    long hwmKb = -1;
    std::ifstream in(probeOut);
    if (!(in >> idleNs >> hwmKb) || hwmKb < 0) {
        std::ostringstream msg;
        if (WIFEXITED(*status))
            msg << "exited with status " << WEXITSTATUS(*status);
        else if (WIFSIGNALED(*status))
            msg << "killed by signal " << WTERMSIG(*status);
        msg << " before its event loop ran (no probe record)";
        const std::string out = tail(logPath, 2000);
        if (!out.empty())
            msg << "; its last output:\n" << out;
        *error = msg.str();
        return std::nullopt;
    }
    return Sample{static_cast<double>(idleNs - start) / 1e6, static_cast<double>(hwmKb) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Summary {
    double medMs, minMs, maxMs, medMib, minMib, maxMib;
};

Summary summarise(const std::vector<Sample> &samples)
{
    std::vector<double> ms, mib;
    for (const Sample &s : samples) {
        ms.push_back(s.ms);
        mib.push_back(s.mib);
    }
    return {median(ms),  *std::min_element(ms.begin(), ms.end()),   *std::max_element(ms.begin(), ms.end()),
            median(mib), *std::min_element(mib.begin(), mib.end()), *std::max_element(mib.begin(), mib.end())};
}

bool executable(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0;
}

int usage(const char *self)
{
    std::fprintf(stderr, "usage: %s [RUNS]   (RUNS: 1 to %d, default %d)\n", self, maxRuns, defaultRuns);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = defaultRuns;
    if (argc > 2)
        return usage(argv[0]);
    if (argc == 2) {
        if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
            usage(argv[0]);
            return 0;
        }
        char *end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (!*argv[1] || *end || n < 1 || n > maxRuns)
            return usage(argv[0]);
        runs = static_cast<int>(n);
    }

    const char *sandbox = std::getenv("AERISO_SANDBOX");
    if (!sandbox || std::strcmp(sandbox, "1") != 0) {
        std::fprintf(stderr, "startup_bench: refusing to run outside the sandbox: Aeriso stops host services and\n"
                             "writes under /root and /etc. Start it from the source folder with\n"
                             "    tools/aeriso-sandbox build/bench/startup_bench [RUNS]\n");
        return 2;
    }

    const std::string probe = AERISO_BENCH_PROBE;
    // In this order in every round: each later start follows a first start.
    const Program programs[] = {
        {"first", AERISO_BENCH_PROGRAM, true},
        {"later", AERISO_BENCH_PROGRAM, false},
        {"reference", AERISO_BENCH_REFERENCE, false},
    };
    constexpr int programCount = int(std::size(programs));
    constexpr int reference = programCount - 1;
    if (!executable(programs[0].path) || !executable(programs[reference].path) || access(probe.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "startup_bench: missing %s, %s or %s: build the target startup_bench first\n",
                     programs[0].path.c_str(), programs[reference].path.c_str(), probe.c_str());
        return 2;
    }
    if (probe.find_first_of(" :") != std::string::npos) {
        std::fprintf(stderr, "startup_bench: the probe's path %s has a blank or colon, which LD_PRELOAD cannot take\n",
                     probe.c_str());
        return 2;
    }

    char dirTemplate[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("startup_bench: mkdtemp");
        return 2;
    }
    const std::string workDir = dirTemplate;

    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, nullptr);

    std::printf("Start-up benchmark: process start to first idle event loop, and peak RSS (VmHWM)\n");
    std::printf("  %d runs each, taking turns, after 1 warm-up each; QT_QPA_PLATFORM=offscreen LC_ALL=C\n", runs);
    std::printf("  first:     %s, first start (no /root/.Aeriso)\n", programs[0].path.c_str());
    std::printf("  later:     %s, a later start (what the first start left)\n", programs[1].path.c_str());
    std::printf("  reference: %s\n\n", programs[reference].path.c_str());
    std::fflush(stdout);

    std::vector<Sample> samples[programCount];
    int status = 0;
    for (int round = -1; round < runs && status == 0; ++round) {
        for (int p = 0; p < programCount; ++p) {
            std::string error;
            const std::optional<Sample> s = runOnce(programs[p], probe, workDir, &error);
            if (!s) {
                std::fprintf(stderr, "startup_bench: %s %s: %s\n", programs[p].label,
                             round < 0 ? "warm-up" : ("run " + std::to_string(round + 1)).c_str(), error.c_str());
                status = 1;
                break;
            }
            if (round >= 0)
                samples[p].push_back(*s);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
    if (status != 0)
        return status;

    Summary summaries[programCount];
    for (int p = 0; p < programCount; ++p)
        summaries[p] = summarise(samples[p]);
    std::printf("             start to idle (ms)              peak RSS (MiB)\n");
    std::printf("program      median      min      max      median      min      max\n");
    for (int p = 0; p < programCount; ++p) {
        const Summary &s = summaries[p];
        std::printf("%-10s %8.1f %8.1f %8.1f    %8.1f %8.1f %8.1f\n", programs[p].label, s.medMs, s.minMs, s.maxMs,
                    s.medMib, s.minMib, s.maxMib);
    }
    const Summary &r = summaries[reference];
    for (int p = 0; p < reference; ++p) {
        const double timeRatio = summaries[p].medMs / r.medMs;
        const double memRatio = summaries[p].medMib / r.medMib;
        std::printf("\naeriso %s start / reference (medians), goal at most %.1f:\n", programs[p].label, goalRatio);
        std::printf("  start to idle  %5.2f   %s\n", timeRatio, timeRatio <= goalRatio ? "met" : "NOT met");
        std::printf("  peak RSS       %5.2f   %s\n", memRatio, memRatio <= goalRatio ? "met" : "NOT met");
    }
    return 0;
}
