// preflight_bench - time of the whole pre-flight check taken before
// activation, on the sandbox's host.
//
//   cmake --build build --target preflight_bench
//   tools/aeriso-sandbox build/bench/preflight_bench [RUNS]
//
// RUNS (default 50) checks are timed for each of three host states, and the
// median, the fastest and the slowest are printed in milliseconds:
//   * clean:      nothing to report (driver "none", as the sandbox's veth needs);
//   * radio:      driver "nl80211" on the veth: the wireless checks run too;
//   * port held:  a process holds UDP port 67, so the check also looks
//                 through every process's open files to name it.
// The check runs "iptables -S FORWARD" each time; that command is most of
// its cost. Goal: under 50 ms. It reads /proc, /sys, /etc and runs iptables,
// so it runs only inside the project's sandbox.

#include "BenchMeasure.h"

#include "apcontrol/Preflight.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void measure(const char *label, const QString &settingsPath, int runs)
{
    std::vector<double> times;
    int findings = 0;
    for (int i = 0; i < runs; ++i) {
        const SettingsStore settings(settingsPath);
        QElapsedTimer timer;
        timer.start();
        findings = int(Preflight::run(settings).size());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-10s runs %d  findings %d  median %.2f ms  min %.2f ms  max %.2f ms\n", label, runs, findings,
                Bench::median(times), times.front(), times.back());
}

void writeSettings(const QString &path, const QString &driver)
{
    SettingsStore settings(path);
    settings.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
    settings.setValue(Settings::Key::Drive, driver);
    settings.setValue(Settings::Key::InternetIface, QStringLiteral("eth0"));
    settings.sync();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (!qEnvironmentVariableIsSet("AERISO_SANDBOX")) {
        std::fprintf(stderr, "preflight_bench: run it inside tools/aeriso-sandbox\n");
        return 2;
    }
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 50;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString none = folder.filePath(QStringLiteral("none.conf"));
    const QString radio = folder.filePath(QStringLiteral("radio.conf"));
    writeSettings(none, QStringLiteral("none"));
    writeSettings(radio, QStringLiteral("nl80211"));

    std::printf("load: %s\n", Bench::loadAverage().trimmed().constData());
    measure("clean", none, runs);
    measure("radio", radio, runs);

    QProcess holder;
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import socket, time\n"
                                                       "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                                                       "s.bind(('0.0.0.0', 67))\n"
                                                       "print('ready', flush=True)\n"
                                                       "time.sleep(600)\n")});
    if (!holder.waitForReadyRead(10000)) {
        std::fprintf(stderr, "preflight_bench: no process to hold port 67\n");
        return 1;
    }
    measure("port held", none, runs);
    holder.kill();
    holder.waitForFinished(5000);
    return 0;
}
