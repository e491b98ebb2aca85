// clientlist_bench - time and memory of one refresh of the main window's
// client list, filled from a lease file of 1,000, 10,000 and 100,000 leases.
//
//   cmake --build build --target clientlist_bench
//   tools/aeriso-sandbox build/bench/clientlist_bench [RUNS] [LEASES...]
//
// RUNS (default 5) refreshes are measured for each lease count (default
// 1000 10000 100000). The program reads the lease file at its real path,
// /var/lib/misc/dnsmasq.leases, and the window writes its settings and log
// under /root, so this runs only inside the project's sandbox, where those
// paths are private copies.
//
// For each count the benchmark writes a lease file in dnsmasq's format, builds
// a main window, shows it on the client tab (offscreen platform unless
// QT_QPA_PLATFORM says otherwise) and stops its timers. Then, RUNS times, it
// calls the client timer's slot and lets the window repaint, and notes:
//   * refresh: wall time from the slot's call until its reading (done on
//     the window's watch thread: reading, parsing) is in the table;
//   * +paint:  the same plus the repaint of the window that follows;
//   * cpu:     the GUI thread's CPU time for the same, the reading on the
//     watch thread not counted (on a busy machine the wall time also holds
//     the time other processes had the CPU);
//   * peak:    the highest resident memory during that refresh above what
//     the process held just before it (the kernel's high-water mark VmHWM
//     is reset through /proc/self/clear_refs before each refresh);
//   * RSS after: the whole process's resident memory after the refresh.
// Three refreshes are timed in each run: "first" fills an empty table, "again"
// reads the same file once more, "change" reads a file in which every lease's
// time stamp has moved (all time cells change). The goal is 10,000 leases
// under 50 ms.

#include "apcontrol/AccessPoint.h"
#include "gui/MainWindow.h"

#include "host/Daemons.h"
#include "settings/Settings.h"

#include "BenchMeasure.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Until the window has shown every reading it asked its watch for.
void settle(MainWindow &window)
{
    while (window.readingsPending() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

constexpr double goalMs = 50.0;
constexpr int goalLeases = 10000;

bool writeLeases(int count, int shift = 0)
{
    QByteArray content;
    content.reserve(qsizetype(count) * 96);
    const qint64 stamp = 1765800000 + shift;
    for (int i = 0; i < count; ++i) {
        char line[160];
        const int a = (i >> 16) & 0xff, b = (i >> 8) & 0xff, c = i & 0xff;
        const int n = std::snprintf(line, sizeof line,
                                    "%lld 02:00:00:%02x:%02x:%02x 10.%d.%d.%d host-%d 01:02:00:00:%02x:%02x:%02x\n",
                                    static_cast<long long>(stamp + i % 86400), a, b, c, a, b, c, i, a, b, c);
        content.append(line, n);
    }
    QDir().mkpath(QStringLiteral("/var/lib/misc"));
    QFile file(Daemons::Dnsmasq::leaseFile);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

struct Sample {
    double refreshMs = 0;
    double refreshCpuMs = 0;
    double paintedMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    double rssMiB = 0;
};

void printRow(const char *label, int leases, const std::vector<Sample> &samples)
{
    std::vector<double> refresh, refreshCpu, painted, cpu, peak, rss;
    for (const Sample &s : samples) {
        refresh.push_back(s.refreshMs);
        refreshCpu.push_back(s.refreshCpuMs);
        painted.push_back(s.paintedMs);
        cpu.push_back(s.cpuMs);
        peak.push_back(s.peakMiB);
        rss.push_back(s.rssMiB);
    }
    std::printf("%8d  %-6s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", leases, label, Bench::median(refresh),
                *std::max_element(refresh.begin(), refresh.end()), Bench::median(refreshCpu), Bench::median(painted),
                Bench::median(cpu), Bench::median(peak), Bench::median(rss));
}

// The window lists leases only while the access point is up: wlan0 with its
// address, dnsmasq and hostapd (its wired driver: the sandbox has no radio)
// through their service scripts, forwarding on.
bool accessPointUp()
{
    const QString script = QStringLiteral(
        "set -e\n"
        "ip addr flush dev wlan0 && ip addr add 192.168.112.1/24 dev wlan0 && ip link set wlan0 up\n"
        "printf 'interface=wlan0\\nbind-interfaces\\nport=0\\ndhcp-range=192.168.112.2,192.168.112.225,1h\\n' "
        "> /etc/dnsmasq.conf\n"
        "/etc/init.d/dnsmasq start >/dev/null\n"
        "printf 'interface=wlan0\\ndriver=wired\\n' > /etc/hostapd/hostapd.conf\n"
        "sed -i 's|^DAEMON_CONF=.*|DAEMON_CONF=/etc/hostapd/hostapd.conf|' /etc/init.d/hostapd\n"
        "/etc/init.d/hostapd start >/dev/null\n"
        "sysctl -qw net.ipv4.ip_forward=1\n");
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), script}) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("AERISO_SANDBOX")) {
        std::fprintf(stderr, "clientlist_bench writes the lease file and /root: run it inside tools/aeriso-sandbox\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int runs = 5;
    std::vector<int> counts;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        const int value = args.at(i).toInt(&ok);
        if (!ok || value < 1) {
            std::fprintf(stderr, "usage: clientlist_bench [RUNS] [LEASES...]\n");
            return 2;
        }
        if (i == 0)
            runs = value;
        else
            counts.push_back(value);
    }
    if (counts.empty())
        counts = {1000, 10000, 100000};

    // Not the very first start: no configuration files to write.
    SettingsStore().setValue(Settings::Key::FirstLoad, false);
    if (!accessPointUp()) {
        std::fprintf(stderr, "cannot bring the access point's parts up\n");
        return 1;
    }
    const bool peakWorks = Bench::resetPeak();

    std::printf("Client list benchmark: one refresh of the client list from the lease file (%d runs each)\n", runs);
    std::printf("load average before: %s", Bench::loadAverage().constData());
    std::printf("                 ---------- refresh ---------  --- +repaint ----  ----- memory ----\n");
    std::printf("  leases  which   wall ms  max ms   cpu ms    wall ms  cpu ms    peak +MiB RSS MiB\n");
    double goalFigure = -1;
    double goalCpu = -1;
    for (const int count : counts) {
        if (!writeLeases(count)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(Daemons::Dnsmasq::leaseFile));
            return 1;
        }
        AccessPoint accessPoint;
        MainWindow window(accessPoint);
        for (QTimer *timer : window.findChildren<QTimer *>())
            timer->stop();
        window.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        window.show();
        // The state (up) and the first list, as the watch reads them.
        settle(window);
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));

        std::vector<Sample> first, later, changed;
        for (int run = 0; run < runs + 1; ++run) {
            if (run > 0) { // a fresh table for the next "first" refresh
                table->setRowCount(0);
                QCoreApplication::processEvents();
            }
            for (int pass = 0; pass < 3; ++pass) {
                if (pass == 2 && !writeLeases(count, 60 * (run + 1))) // every time cell changes
                    return 1;
                QCoreApplication::processEvents();
                Bench::resetPeak();
                const double before = Bench::statusMiB("VmRSS:");
                Sample sample;
                const double cpu0 = Bench::threadCpuMs();
                QElapsedTimer clock;
                clock.start();
                // The reading runs on the watch's thread; the figures are the
                // whole refresh until its list is in the table, and the CPU
                // time the window's own thread spent on it.
                QMetaObject::invokeMethod(&window, "ClientPriseUpdate", Qt::DirectConnection);
                settle(window);
                sample.refreshMs = double(clock.nsecsElapsed()) / 1e6;
                sample.refreshCpuMs = Bench::threadCpuMs() - cpu0;
                window.repaint();
                QCoreApplication::processEvents();
                sample.paintedMs = double(clock.nsecsElapsed()) / 1e6;
                sample.cpuMs = Bench::threadCpuMs() - cpu0;
                // The kernel notes its high-water mark lazily: a few pages
                // of noise either way, shown as no growth.
                sample.peakMiB = peakWorks ? std::max(0.0, Bench::statusMiB("VmHWM:") - before) : -1;
                sample.rssMiB = Bench::statusMiB("VmRSS:");
                if (table->rowCount() != std::min(count, int(Daemons::Dnsmasq::maxListedLeases))) {
                    std::fprintf(stderr, "the table has %d rows, not %d\n", table->rowCount(), count);
                    return 1;
                }
                if (run > 0) // the first run warms up
                    (pass == 0 ? first : pass == 1 ? later : changed).push_back(sample);
            }
        }
        printRow("first", count, first);
        printRow("again", count, later);
        printRow("change", count, changed);
        if (count == goalLeases) {
            std::vector<double> wall, cpu;
            for (const std::vector<Sample> *samples : {&first, &later, &changed}) {
                for (const Sample &s : *samples) {
                    wall.push_back(s.refreshMs);
                    cpu.push_back(s.refreshCpuMs);
                }
            }
            goalFigure = Bench::median(wall);
            goalCpu = Bench::median(cpu);
        }
    }
    if (!peakWorks)
        std::printf("(peak memory not measured: /proc/self/clear_refs cannot be written here)\n");
    std::printf("process peak RSS (VmHWM since the last reset): %.1f MiB\n", Bench::statusMiB("VmHWM:"));
    if (goalFigure >= 0)
        std::printf("goal: %d leases under %.0f ms per refresh: %.1f ms wall (%s), %.1f ms GUI-thread CPU (%s)\n",
                    goalLeases, goalMs, goalFigure, goalFigure < goalMs ? "met" : "NOT met", goalCpu,
                    goalCpu < goalMs ? "met" : "NOT met");
    std::printf("load average after: %s", Bench::loadAverage().constData());
    return 0;
}
