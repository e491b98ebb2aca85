// IPv6 benchmark: how soon a client has its first IPv6 address after
// Activate. The real program (--activate, --deactivate) with IPv6 asked for
// in its settings, the real daemons of the sandbox, and the kernel's own
// SLAAC in the client namespace. The client's link is up before the access
// point, as a phone's Wi-Fi is before it joins; it joins the moment the
// activation has ended, and its first address is the one the first
// advertisement it receives makes (still tentative: duplicate address
// detection follows). Two clients are timed:
// - one that sends its router solicitation as it joins, from its link-local
//   address while duplicate address detection still runs (optimistic, RFC
//   4429), as phones' network stacks do: the goal's client;
// - Linux's own, which solicits only once its link-local address has passed
//   duplicate address detection (about 1 s), so that its first address comes
//   from dnsmasq's first unsolicited advertisement: shown for comparison.
// A measurement, not a test: not registered with CTest. It runs inside the
// sandbox:
//
//   tools/aeriso-sandbox build/bench/ipv6_bench [RUNS]

#include "BenchMeasure.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double goalFirstAddressMs = 1000.0;
const QString prefix = QStringLiteral("fd3c:29a0:5d60::/64");
// The beginning of an address in the prefix, as `ip monitor` prints it.
const QByteArray inPrefix = "inet6 fd3c:29a0:5d60:0:";
constexpr int addressWaitMs = 10000;

enum class Client {
    SolicitsOnJoin, // sends a router solicitation as it joins
    LinuxDefault,   // the kernel's own solicitation, after duplicate address detection
};

// A router solicitation (ICMPv6 type 133, no options: the source is still
// optimistic) to all routers, hop limit 255, from wlan0c; the kernel fills
// in the checksum of a raw ICMPv6 socket.
const QString solicitation =
    QStringLiteral("import socket\n"
                   "index = socket.if_nametoindex('wlan0c')\n"
                   "s = socket.socket(socket.AF_INET6, socket.SOCK_RAW, socket.IPPROTO_ICMPV6)\n"
                   "s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_MULTICAST_HOPS, 255)\n"
                   "s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_MULTICAST_IF, index)\n"
                   "s.sendto(bytes([133, 0, 0, 0, 0, 0, 0, 0]), ('ff02::2', 0, 0, index))\n");

QByteArray clientNamespace()
{
    return qgetenv("AERISO_SANDBOX_CLIENT_NS");
}

bool sh(const QString &script)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}) == 0;
}

bool aeriso(const QString &option, QString *output)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(AERISO_BENCH_PROGRAM), {option});
    const bool ended = program.waitForStarted(10000) && program.waitForFinished(120000);
    *output = QString::fromUtf8(program.readAll());
    return ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

bool prepareSettings()
{
    QDir(Settings::programFolder).removeRecursively();
    SettingsStore store;
    store.setValue(Settings::Key::Language, 1);
    store.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
    store.setValue(Settings::Key::Drive, QStringLiteral("wired"));
    store.setValue(Settings::Key::InternetIface, QStringLiteral("eth0"));
    store.setValue(Settings::Key::Ipv6, true);
    store.setValue(Settings::Key::Ipv6Prefix, prefix);
    store.sync();
    return QFile::exists(Settings::programFolder + QStringLiteral("/Aeriso.conf"));
}

struct Run {
    double activationMs = 0; // the start of --activate to its end
    double addressMs = 0;    // the end of --activate to the client's first address
    bool ok = false;
    QString why;
};

Run measure(Client client)
{
    Run run;
    const QString ns = QString::fromLocal8Bit(clientNamespace());
    // No address of an earlier run: the client's link comes up anew.
    if (!sh(QStringLiteral("ip netns exec %1 sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 && "
                           "ip -n %1 link set wlan0c up")
                .arg(ns))) {
        run.why = QStringLiteral("cannot prepare the client");
        return run;
    }
    QProcess monitor;
    monitor.start(QStringLiteral("ip"), {QStringLiteral("-n"), ns, QStringLiteral("-6"), QStringLiteral("monitor"),
                                         QStringLiteral("address")});
    if (!monitor.waitForStarted(5000)) {
        run.why = QStringLiteral("cannot start ip monitor");
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    QString output;
    if (!aeriso(QStringLiteral("--activate"), &output)) {
        run.why = QStringLiteral("the activation failed: ") + output;
        monitor.kill();
        monitor.waitForFinished();
        return run;
    }
    run.activationMs = double(clock.nsecsElapsed()) / 1e6;
    QFile dnsmasqFile(QStringLiteral("/etc/dnsmasq.conf"));
    if (!dnsmasqFile.open(QIODevice::ReadOnly) || !dnsmasqFile.readAll().contains("\nenable-ra\n")) {
        run.why = QStringLiteral("the program serves no IPv6: the generated dnsmasq file has no enable-ra line");
        monitor.kill();
        monitor.waitForFinished();
        return run;
    }
    // The client joins: its link-local address comes, usable at once
    // (optimistic).
    const qint64 joined = clock.nsecsElapsed();
    sh(QStringLiteral("ip netns exec %1 sysctl -qw net.ipv6.conf.wlan0c.accept_ra=1 "
                      "net.ipv6.conf.wlan0c.optimistic_dad=1 net.ipv6.conf.wlan0c.use_optimistic=1 "
                      "net.ipv6.conf.wlan0c.router_solicitation_delay=0 net.ipv6.conf.wlan0c.disable_ipv6=0")
           .arg(ns));
    if (client == Client::SolicitsOnJoin
        && QProcess::execute(QStringLiteral("ip"),
                             {QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("/usr/bin/python3"),
                              QStringLiteral("-c"), solicitation})
               != 0) {
        run.why = QStringLiteral("cannot send the client's router solicitation");
        monitor.kill();
        monitor.waitForFinished();
        return run;
    }
    QByteArray seen;
    while (clock.nsecsElapsed() - joined < qint64(addressWaitMs) * 1000000) {
        if (!monitor.waitForReadyRead(100))
            continue;
        seen += monitor.readAll();
        if (seen.contains(inPrefix)) {
            run.addressMs = double(clock.nsecsElapsed() - joined) / 1e6;
            run.ok = true;
            break;
        }
    }
    monitor.kill();
    monitor.waitForFinished();
    if (!run.ok)
        run.why = QStringLiteral("no address in %1 within %2 s").arg(prefix).arg(addressWaitMs / 1000);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    if (argc > 1) {
        runs = std::atoi(argv[1]);
        if (runs < 1) {
            std::fprintf(stderr, "usage: ipv6_bench [RUNS]\n");
            return 2;
        }
    }
    if (qgetenv("AERISO_SANDBOX") != "1" || clientNamespace().isEmpty()) {
        std::fprintf(stderr, "ipv6_bench: runs only inside tools/aeriso-sandbox\n");
        return 2;
    }
    if (!prepareSettings() || !sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=0"))) {
        std::fprintf(stderr, "ipv6_bench: cannot prepare the settings and wlan0\n");
        return 1;
    }
    std::printf(
        "IPv6 benchmark: Activate -> the client's first IPv6 address (router advertisement received), %d runs\n", runs);
    std::printf("load average before: %s", Bench::loadAverage().constData());
    double goalTotal = 0;
    for (const Client client : {Client::SolicitsOnJoin, Client::LinuxDefault}) {
        std::printf("%s\n", client == Client::SolicitsOnJoin
                                ? "client soliciting as it joins (as phones do):"
                                : "Linux's own client (solicits after duplicate address detection), for comparison:");
        std::printf("  run   activation ms   join -> first address ms   total ms\n");
        std::vector<double> totals;
        std::vector<double> addresses;
        for (int i = 0; i < runs; ++i) {
            const Run run = measure(client);
            QString output;
            const bool down = aeriso(QStringLiteral("--deactivate"), &output);
            if (!run.ok) {
                std::fprintf(stderr, "run %d: %s\n", i + 1, qPrintable(run.why));
                return 1;
            }
            if (!down) {
                std::fprintf(stderr, "run %d: the deactivation failed: %s\n", i + 1, qPrintable(output));
                return 1;
            }
            std::printf("%5d %15.1f %26.1f %10.1f\n", i + 1, run.activationMs, run.addressMs,
                        run.activationMs + run.addressMs);
            totals.push_back(run.activationMs + run.addressMs);
            addresses.push_back(run.addressMs);
        }
        const double total = Bench::median(totals);
        std::printf("median %37.1f %10.1f\n", Bench::median(addresses), total);
        if (client == Client::SolicitsOnJoin)
            goalTotal = total;
    }
    std::printf("goal: Activate -> the first IPv6 address of a client soliciting as it joins under %.0f ms: %.1f ms "
                "(%s)\n",
                goalFirstAddressMs, goalTotal, goalTotal < goalFirstAddressMs ? "met" : "NOT met");
    std::printf("load average after: %s", Bench::loadAverage().constData());
    return 0;
}
