// activation_bench - time of a successful activation and deactivation of the
// access point, pressed through the main window, against the bounds of the
// sequences' waits; and how soon a Wi-Fi client gets its first DHCP offer.
//
//   cmake --build build --target activation_bench
//   tools/aeriso-sandbox build/bench/activation_bench [RUNS]
//   tools/aeriso-sandbox --systemd build/bench/activation_bench [RUNS]
//
// The second form measures a host run by systemd as a desktop has it after
// installation: the service scripts go through systemctl, hostapd's unit is
// unmasked by each activation and masked again by each deactivation, and the
// dnsmasq that runs from boot is restarted by the first activation.
//
// It runs the real ifconfig, sysctl, iptables and the host's hostapd and
// dnsmasq service scripts and daemons, and writes /root and /etc: only inside
// the project's sandbox, where all of that is private. Start it in a fresh
// sandbox (it takes over wlan0, the NAT table and the daemons' files).
//
// Set-up: a first start (the access point's preparation writes both daemons' files),
// then the driver "none" saved through the options window, so that the real
// hostapd runs on the generated file without a radio. Each service script is
// wrapped by a one-line shell script that notes its argument and runs the real
// script, so that the stop commands a deactivation sent, and with them the
// retry pauses it took, are known.
//
// Then RUNS times (default 5): press Activate, close the progress dialog once
// its worker is gone, wait for the window's status check; the same with
// Disactive. For each run it notes, from the press to the dialog's report of
// the end (the worker's end signal on the GUI thread):
//   * total:  wall time (goals: under 1 s for an activation, under 0.5 s for
//             a deactivation of daemons that stop at once);
//   * bound:  the longest the sequence's waits may take, which the fixed
//             pauses used to take every time: 1 + 3 + 4 s for an activation,
//             and for a deactivation 1 s per dnsmasq stop command and 2 s per
//             hostapd stop command sent;
//   * stall:  the longest wait between two ticks of a 10 ms timer on the GUI
//             thread over the same span (the nominal 10 ms included).
// Medians are printed, with the worst stall.
//
// Clients: a DHCP client of the bench's own (DhcpProbe.h) on wlan0c, in the
// sandbox's client namespace, sends a DISCOVER every 50 ms and notes on the
// monotonic clock when its first OFFER came, from dnsmasq running on the file
// the program generated (printed after the figures). For each run:
//   * first offer: a client that asks from before the press of Activate, as
//             a phone does while the access point comes up; time from the
//             press to its first OFFER (goal: under 1 s). The client asks
//             every 50 ms, so the figure is the first DISCOVER after dnsmasq
//             is ready to answer: up to 50 ms after that moment;
//   * new client: with the access point up, 10 new clients (MAC addresses
//             not seen before) one after another; time from each one's first
//             DISCOVER to its OFFER: median, max, and how many took 0.1 s or
//             more (goal: every one under 0.1 s).
// Medians over the runs are printed, and for new clients the median and max
// of all of them. A dnsmasq that pings an address before offering it (no
// "no-ping") adds 3 s to the first offer, and to the first new clients' of a
// run: it pings at most 6 addresses in 30 s and offers the next ones at once.

#include "apcontrol/AccessPoint.h"
#include "gui/DialogIndicator.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "host/Daemons.h"
#include "settings/Settings.h"

#include "BenchMeasure.h"
#include "DhcpProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double goalActivationMs = 1000.0;
constexpr double goalDeactivationMs = 500.0;
constexpr double goalFirstOfferMs = 1000.0;
constexpr double goalNewClientOfferMs = 100.0;
constexpr int discoverIntervalMs = 50;
constexpr int newClientsPerRun = 10;
// How long a client asks before the bench gives up on an offer.
constexpr int64_t offerWaitNs = 15'000'000'000;
const QString shimFolder = QStringLiteral("/run/aeriso-bench");

bool sh(const QString &script)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Where the real service scripts go while the wrappers stand in their place:
// still under /etc/init.d and under their own names, so that on a host run
// by systemd they hand start and stop to systemctl as they do in place.
const QString realScripts = QStringLiteral("/etc/init.d/.aeriso-bench");

// Puts a wrapper in place of /etc/init.d/<daemon> that notes each call's
// argument in <shimFolder>/<daemon>.calls and runs the real script.
bool wrapServiceScript(const QString &daemon)
{
    return sh(QStringLiteral("set -e; mkdir -p %1 %3; cp -p /etc/init.d/%2 %3/%2; : > %1/%2.calls\n"
                             "printf '#!/bin/sh\\necho \"$1\" >> %1/%2.calls\\nexec /bin/sh %3/%2 \"$@\"\\n' "
                             "> /etc/init.d/%2; chmod 755 /etc/init.d/%2")
                  .arg(shimFolder, daemon, realScripts));
}

int calls(const QString &daemon, const QString &argument)
{
    QFile file(shimFolder + QLatin1Char('/') + daemon + QStringLiteral(".calls"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().split('\n').count(argument.toUtf8()));
}

struct Run {
    int64_t pressedNs = 0; // monotonic clock, as the DHCP client's times
    double totalMs = -1;
    double stallMs = 0;
    QString step; // the dialog's last step text
};

// Presses `pressed` and answers the progress dialog: closes it once its
// worker is gone. Returns when the press's handler has returned.
Run press(QPushButton *pressed)
{
    Run run;
    QElapsedTimer clock;
    QPointer<DialogIndicator> dialog;
    qint64 lastTick = 0;
    bool ended = false;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = clock.elapsed();
        if (!ended)
            run.stallMs = std::max(run.stallMs, double(now - lastTick));
        lastTick = now;
        if (!dialog) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<DialogIndicator *>(widget); found && found->isVisible()) {
                    dialog = found;
                    QObject::connect(found, &DialogIndicator::to_Mainwindow, &tick, [&] {
                        run.totalMs = double(clock.nsecsElapsed()) / 1e6;
                        ended = true;
                    });
                    break;
                }
            }
            return;
        }
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("ExitDialog"));
        if (close->isEnabled() && !dialog->worker()) {
            run.step = dialog->findChild<QLabel *>(QStringLiteral("Log"))->text();
            close->click();
        }
    });
    tick.start();
    clock.start();
    run.pressedNs = Bench::monotonicNs();
    pressed->click();
    return run;
}

// Lets the window's status check run (a second after the end) until
// `button` is enabled again; false after 15 s.
bool waitUntilEnabled(QPushButton *button)
{
    QElapsedTimer clock;
    clock.start();
    while (!button->isEnabled()) {
        if (clock.elapsed() > 15000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A MAC address no other client of the bench uses: locally administered,
// with the run's number and the client's.
Bench::DhcpProbe::Mac clientMac(int run, int client)
{
    return {0x02, 0xae, 0x15, uint8_t(run >> 8), uint8_t(run), uint8_t(client)};
}

uint32_t transactionId(int run, int client)
{
    return 0xae150000u ^ uint32_t(run) << 8 ^ uint32_t(client);
}

double offerMs(const Bench::DhcpProbe::Result &result, int64_t fromNs)
{
    return result.offerNs < 0 ? -1 : double(result.offerNs - fromNs) / 1e6;
}

// The settings lines of a file, joined with "; ".
QByteArray settingsLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(cannot be read)");
    QList<QByteArray> lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            lines.append(line.trimmed());
    }
    return lines.join("; ");
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("AERISO_SANDBOX")) {
        std::fprintf(stderr,
                     "activation_bench drives the host's network and daemons: run it inside tools/aeriso-sandbox\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sequences' trace and the status check's lines would drown the table.
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);

    int runs = 5;
    if (argc > 1) {
        bool ok = false;
        runs = QString::fromLocal8Bit(argv[1]).toInt(&ok);
        if (!ok || runs < 1) {
            std::fprintf(stderr, "usage: activation_bench [RUNS]\n");
            return 2;
        }
    }

    // A first start with nothing: the access point's preparation writes both
    // daemons' files, then the window shows it.
    QDir(Settings::programFolder).removeRecursively();
    if (!wrapServiceScript(QStringLiteral("dnsmasq")) || !wrapServiceScript(QStringLiteral("hostapd"))) {
        std::fprintf(stderr, "cannot wrap the service scripts\n");
        return 1;
    }
    AccessPoint accessPoint;
    accessPoint.prepare();
    MainWindow window(accessPoint);
    window.show();
    QCoreApplication::processEvents();
    SettingsStore().setValue(Settings::Key::Drive, QStringLiteral("none"));
    if (!OptionsWindow().on_APSave_clicked(true)) {
        std::fprintf(stderr, "cannot write the hostapd file\n");
        return 1;
    }
    auto *activate = window.findChild<QPushButton *>(QStringLiteral("Activate"));
    auto *disactive = window.findChild<QPushButton *>(QStringLiteral("Disactive"));
    const std::string clientNs = qEnvironmentVariable("AERISO_SANDBOX_CLIENT_NS").toStdString();
    Bench::DhcpProbe probe;
    std::string probeError;
    if (!probe.open(clientNs, "wlan0c", &probeError)) {
        std::fprintf(stderr, "%s\n", probeError.c_str());
        return 1;
    }

    std::printf("Activation benchmark: Activate and Disactive pressed in the main window, %d runs\n", runs);
    std::printf("load average before: %s", Bench::loadAverage().constData());
    std::printf("        ----------- activation -----------   ---------- deactivation ----------\n");
    std::printf("  run   total ms   bound ms          stall   total ms   bound ms          stall\n");
    std::vector<double> onTotal, onBound, offTotal, offBound, stalls;
    std::vector<double> firstOffers, newClientOffers;
    struct NewClients {
        double medianMs, maxMs;
        long overGoal;
    };
    std::vector<NewClients> newClientsByRun;
    QByteArray dnsmasqSettings;
    for (int i = 0; i < runs; ++i) {
        // A client that asks from before the press, on a thread of its own:
        // the press runs the sequence's dialog on this one.
        std::atomic<int> asked{0};
        Bench::DhcpProbe::Result first;
        std::thread asking([&] {
            first = probe.discover(clientMac(i + 1, 0), transactionId(i + 1, 0), discoverIntervalMs,
                                   Bench::monotonicNs() + offerWaitNs, &asked);
        });
        while (asked.load() < 2)
            QThread::msleep(1);
        const Run on = press(activate);
        const bool activated = on.step == QLatin1String("AP successfully activated") && waitUntilEnabled(disactive);
        asking.join();
        if (!activated) {
            std::fprintf(stderr, "run %d: the activation did not succeed (last step \"%s\")\n", i + 1,
                         qPrintable(on.step));
            return 1;
        }
        if (first.offerNs < 0) {
            std::fprintf(stderr, "run %d: no DHCP offer within %lld s of the first DISCOVER\n", i + 1,
                         static_cast<long long>(offerWaitNs / 1000000000));
            return 1;
        }
        firstOffers.push_back(offerMs(first, on.pressedNs));
        if (dnsmasqSettings.isEmpty())
            dnsmasqSettings = settingsLines(Daemons::Dnsmasq::configFile);

        // New clients, one after another, while the access point is up.
        std::vector<double> fresh;
        for (int client = 1; client <= newClientsPerRun; ++client) {
            const Bench::DhcpProbe::Result offered =
                probe.discover(clientMac(i + 1, client), transactionId(i + 1, client), discoverIntervalMs,
                               Bench::monotonicNs() + offerWaitNs);
            if (offered.offerNs < 0) {
                std::fprintf(stderr, "run %d: new client %d had no DHCP offer within %lld s\n", i + 1, client,
                             static_cast<long long>(offerWaitNs / 1000000000));
                return 1;
            }
            fresh.push_back(offerMs(offered, offered.firstDiscoverNs));
        }
        newClientsByRun.push_back(
            {Bench::median(fresh), *std::max_element(fresh.begin(), fresh.end()),
             std::count_if(fresh.begin(), fresh.end(), [](double ms) { return ms >= goalNewClientOfferMs; })});
        newClientOffers.insert(newClientOffers.end(), fresh.begin(), fresh.end());

        const int dnsmasqStopsBefore = calls(QStringLiteral("dnsmasq"), QStringLiteral("stop"));
        const int hostapdStopsBefore = calls(QStringLiteral("hostapd"), QStringLiteral("stop"));
        const Run off = press(disactive);
        if (off.step != QLatin1String("AP successfully deactivated") || !waitUntilEnabled(activate)) {
            std::fprintf(stderr, "run %d: the deactivation did not succeed (last step \"%s\")\n", i + 1,
                         qPrintable(off.step));
            return 1;
        }
        const int dnsmasqStops = calls(QStringLiteral("dnsmasq"), QStringLiteral("stop")) - dnsmasqStopsBefore;
        const int hostapdStops = calls(QStringLiteral("hostapd"), QStringLiteral("stop")) - hostapdStopsBefore;
        const double onBounds = 1000.0 + 3000.0 + 4000.0;
        const double offBounds = 1000.0 * dnsmasqStops + 2000.0 * hostapdStops;
        std::printf("%5d %10.1f %10.0f %14.0f %10.1f %10.0f %14.0f   (stops: dnsmasq %d, hostapd %d)\n", i + 1,
                    on.totalMs, onBounds, on.stallMs, off.totalMs, offBounds, off.stallMs, dnsmasqStops, hostapdStops);
        onTotal.push_back(on.totalMs);
        onBound.push_back(onBounds);
        offTotal.push_back(off.totalMs);
        offBound.push_back(offBounds);
        stalls.push_back(on.stallMs);
        stalls.push_back(off.stallMs);
    }
    std::printf("median%10.1f %10.0f                %10.1f %10.0f\n", Bench::median(onTotal), Bench::median(onBound),
                Bench::median(offTotal), Bench::median(offBound));
    std::printf("longest GUI-thread stall (10 ms timer, gap between ticks): median %.0f ms, worst %.0f ms\n",
                Bench::median(stalls), *std::max_element(stalls.begin(), stalls.end()));
    std::printf("DHCP offers to clients on wlan0c in %s (a DISCOVER every %d ms until the OFFER):\n", clientNs.c_str(),
                discoverIntervalMs);
    std::printf("  run   press of Activate -> first offer ms   %d new clients, DISCOVER -> OFFER ms: median     max"
                "   over %.0f ms\n",
                newClientsPerRun, goalNewClientOfferMs);
    for (int i = 0; i < runs; ++i) {
        const NewClients &run = newClientsByRun[size_t(i)];
        std::printf("%5d %37.1f %46.2f %7.2f %8ld of %2d\n", i + 1, firstOffers[size_t(i)], run.medianMs, run.maxMs,
                    run.overGoal, newClientsPerRun);
    }
    const double newClientMax = *std::max_element(newClientOffers.begin(), newClientOffers.end());
    const long newClientsOverGoal = std::count_if(newClientOffers.begin(), newClientOffers.end(),
                                                  [](double ms) { return ms >= goalNewClientOfferMs; });
    std::printf("median%37.1f %46.2f %7.2f %8ld of %2zu   (median and max of all new clients)\n",
                Bench::median(firstOffers), Bench::median(newClientOffers), newClientMax, newClientsOverGoal,
                newClientOffers.size());
    std::printf("dnsmasq ran on %s: %s\n", qPrintable(Daemons::Dnsmasq::configFile), dnsmasqSettings.constData());
    const double onGoal = Bench::median(onTotal);
    const double offGoal = Bench::median(offTotal);
    const double firstOfferGoal = Bench::median(firstOffers);
    std::printf("goal: activation under %.0f ms: %.1f ms (%s); deactivation under %.0f ms: %.1f ms (%s)\n",
                goalActivationMs, onGoal, onGoal < goalActivationMs ? "met" : "NOT met", goalDeactivationMs, offGoal,
                offGoal < goalDeactivationMs ? "met" : "NOT met");
    std::printf("goal: first offer under %.0f ms after Activate: %.1f ms (%s); a new client's offer under %.0f ms: "
                "median %.2f ms, max %.2f ms (%s)\n",
                goalFirstOfferMs, firstOfferGoal, firstOfferGoal < goalFirstOfferMs ? "met" : "NOT met",
                goalNewClientOfferMs, Bench::median(newClientOffers), newClientMax,
                newClientMax < goalNewClientOfferMs ? "met" : "NOT met");
    std::printf("load average after: %s", Bench::loadAverage().constData());
    return 0;
}
