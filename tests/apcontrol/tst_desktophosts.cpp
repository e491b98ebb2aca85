// The access point on the hosts people have, with the sandbox's real parts:
// a desktop firewall that drops what clients send to the access point itself
// (ufw enabled with its defaults, or an INPUT chain whose policy drops), and
// an activation that fails half-way. A real DHCP client in the client
// namespace takes its lease, and a DNS question it asks the access point is
// answered from the host's upstream resolver in the uplink namespace; after
// deactivation, or after the failed activation, the firewall, the forwarding
// switch and wlan0 are as they were before. Sandboxed: it changes /etc,
// /run, the firewall, the forwarding switch and the interfaces.

#include "support/HostFixture.h"
#include "support/PortHolder.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/SequenceRun.h"
#include "support/TestLog.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "config/Masks.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace SequenceFixture;
using SequenceExpect::logOnly;

namespace {

const QString activate = QStringLiteral("Activate system");
const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString uplinkNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_UPLINK_NS"));
const QString work = QStringLiteral("/tmp/aeriso-desktophosts");
const QString project = QStringLiteral(AERISO_SOURCE_DIR);

// The name the upstream resolver answers, and its address.
const QString upstreamName = QStringLiteral("portal.example.test");
const QString upstreamAnswer = QStringLiteral("198.18.0.77");

// The dnsmasq file the access point runs on: DHCP and DNS on wlan0 only.
const QByteArray dnsmasqFile = "interface=wlan0\n"
                               "bind-dynamic\n"
                               "no-ping\n"
                               "dhcp-range=192.168.112.2,192.168.112.225,1h\n";

const QString activationFailedBack =
    logOnly(activate, 0, QStringLiteral("The activation failed: what it had changed on the host has been put back."));
const QString activationClosed = logOnly(activate, 0, QStringLiteral("Activation sequence is completed"));
const QString inputOpened = logOnly(
    activate, 0,
    QStringLiteral("The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS (UDP and "
                   "TCP 53) have been opened on wlan0; deactivation closes them again."));

// The filter INPUT rules as iptables lists them.
QStringList inputRules()
{
    return HostFixture::output(QStringLiteral("iptables -S INPUT")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A DNS server in the uplink namespace that knows one name, and the host's
// resolver pointed at it, as an Internet provider's would be.
bool startUpstream()
{
    return HostFixture::sh(
        QStringLiteral("set -e\n"
                       "rm -f /etc/resolv.conf && echo 'nameserver 198.18.0.2' > /etc/resolv.conf\n"
                       "ip netns exec %1 dnsmasq -C /dev/null --no-resolv --no-hosts --bind-interfaces "
                       "--listen-address=198.18.0.2 --address=/%2/%3 --pid-file=%4/upstream.pid\n")
            .arg(uplinkNs, upstreamName, upstreamAnswer, work));
}

void stopUpstream()
{
    HostFixture::sh(
        QStringLiteral("[ -s %1/upstream.pid ] && kill $(cat %1/upstream.pid); rm -f %1/upstream.pid").arg(work));
}

// Runs udhcpc in the client namespace until it has a lease (at most about
// ten seconds) and gives wlan0c the address. Returns the address, or an
// empty string when no lease came.
QString takeLease()
{
    const QString ipFile = work + QStringLiteral("/client.ip");
    QFile::remove(ipFile);
    HostFixture::sh(QStringLiteral("ip netns exec %1 busybox udhcpc -i wlan0c -n -q -t 10 -T 1 -s %2/lease.sh "
                                   ">%2/udhcpc.log 2>&1")
                        .arg(clientNs, work));
    return HostFixture::output(QStringLiteral("cat %1 2>/dev/null").arg(ipFile));
}

// Asks the access point for the upstream's name from the client namespace
// (busybox nslookup, over UDP), and over TCP with a small DNS query of our
// own; returns both answers' addresses.
QString askOverUdp()
{
    return HostFixture::output(QStringLiteral("ip netns exec %1 busybox nslookup %2 192.168.112.1 2>&1 | "
                                              "grep -o '%3' | head -n1")
                                   .arg(clientNs, upstreamName, upstreamAnswer));
}

QString askOverTcp()
{
    return HostFixture::output(
        QStringLiteral("ip netns exec %1 python3 - %2 <<'EOF'\n"
                       "import socket, struct, sys\n"
                       "name = sys.argv[1]\n"
                       "q = struct.pack('>HHHHHH', 0x1234, 0x0100, 1, 0, 0, 0)\n"
                       "for label in name.split('.'):\n"
                       "    q += bytes([len(label)]) + label.encode()\n"
                       "q += b'\\0' + struct.pack('>HH', 1, 1)\n"
                       "s = socket.create_connection(('192.168.112.1', 53), timeout=5)\n"
                       "s.sendall(struct.pack('>H', len(q)) + q)\n"
                       "data = b''\n"
                       "while len(data) < 2 or len(data) < 2 + struct.unpack('>H', data[:2])[0]:\n"
                       "    chunk = s.recv(4096)\n"
                       "    if not chunk: break\n"
                       "    data += chunk\n"
                       "print(socket.inet_ntoa(data[-4:]))\n"
                       "EOF")
            .arg(clientNs, upstreamName));
}

// Starts or stops one of the sandbox's real desktop parts
// (tools/sandbox/networkmanager.sh, firewalld.sh).
bool component(const QString &script, const QString &verb)
{
    return HostFixture::sh(QStringLiteral("%1/tools/sandbox/%2 %3").arg(project, script, verb));
}

// NetworkManager's word on a device: "10 (unmanaged)", "30 (disconnected)"...
QString deviceState(const QString &device)
{
    return HostFixture::output(QStringLiteral("nmcli -g GENERAL.STATE device show %1").arg(device));
}

QString networkManagerPid()
{
    return HostFixture::output(QStringLiteral("cat /run/aeriso-sandbox/components/NetworkManager.pid"));
}

// eth0's IPv4 address as NetworkManager's lease gave it, and its connection.
QString uplinkState()
{
    return HostFixture::output(QStringLiteral("ip -4 -o addr show dev eth0 | awk '{print $2, $4}'; "
                                              "nmcli -g GENERAL.STATE,GENERAL.CONNECTION device show eth0"));
}

// The firewall's rules without their packet counters.
QString firewallWithoutCounters()
{
    return HostFixture::output(QStringLiteral("iptables-save | grep -v '^#' | sed -e 's/\\[[0-9]*:[0-9]*\\]$//'"));
}

// Puts the wireless pair back as the sandbox made it, when a test took it
// away (wlan0 in this namespace, wlan0c in the client's).
bool restoreWirelessPair()
{
    if (HostFixture::sh(QStringLiteral("ip link show wlan0 >/dev/null 2>&1")))
        return true;
    return HostFixture::sh(
               QStringLiteral("ip link add wlan0 type veth peer name wlan0c netns %1 && ip link set wlan0 down")
                   .arg(clientNs))
        && prepareWirelessPair();
}

QString zoneOfWlan0(bool permanent = false)
{
    return HostFixture::output(QStringLiteral("firewall-cmd %1--get-zone-of-interface=wlan0 2>&1")
                                   .arg(permanent ? QStringLiteral("--permanent ") : QString()));
}

} // namespace

class TestDesktopHosts : public QObject
{
    Q_OBJECT

    QByteArray m_path = qgetenv("PATH");

    static void setSetting(const QString &key, const QString &value) { SettingsStore().setValue(key, value); }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty() && !uplinkNs.isEmpty());
        QVERIFY(saveRealScripts());
        QVERIFY(prepareWirelessPair());
    }
    void init()
    {
        qputenv("PATH", m_path);
        QVERIFY(reset());
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1 && iptables -F INPUT && iptables -P INPUT "
                                               "ACCEPT && ip -n %2 addr flush dev wlan0c")
                                    .arg(work, clientNs)));
        // The client's lease script: the address on wlan0c, and written down.
        QVERIFY(HostFixture::writeFile(work + QStringLiteral("/lease.sh"),
                                       QStringLiteral("#!/bin/sh\n"
                                                      "case \"$1\" in bound|renew)\n"
                                                      "  ip addr flush dev \"$interface\"\n"
                                                      "  ip addr add \"$ip/${mask:-24}\" dev \"$interface\"\n"
                                                      "  echo \"$ip\" > %1/client.ip ;;\n"
                                                      "esac\n")
                                           .arg(work)
                                           .toUtf8()));
        QVERIFY(QFile::setPermissions(work + QStringLiteral("/lease.sh"), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/dnsmasq.conf"), dnsmasqFile));
        QVERIFY(startUpstream());
        QDir(Settings::programFolder).removeRecursively();
        // No radio on the veth: hostapd drives it as a wired port.
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        SandboxRecord::reset();
    }
    void cleanup()
    {
        QVERIFY(restoreWirelessPair());
        HostFixture::sh(
            QStringLiteral("ufw --force disable >/dev/null 2>&1; ip -n %1 addr flush dev wlan0c").arg(clientNs));
        component(QStringLiteral("firewalld.sh"), QStringLiteral("stop"));
        component(QStringLiteral("networkmanager.sh"), QStringLiteral("stop"));
        stopUpstream();
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        reset();
    }

    // Ubuntu's resolver: a process holds 127.0.0.53:53 over UDP and TCP, as
    // systemd-resolved's stub does. With the file generated from the
    // default mask, activation succeeds, a real client gets its lease, and
    // its DNS question to the access point is answered from the upstream
    // resolver; the stub keeps its port all along.
    void resolverStubBesideTheAccessPoint()
    {
        QVERIFY(Masks::writeConfig(Masks::Dnsmasq, Masks::targetFile(Masks::Dnsmasq), CreateConfig(Masks::Dnsmasq)));
        PortHolder stub;
        QVERIFY(stub.startResolverStub());
        const auto stubHolds = [] {
            // 0x3500007F:0035 is 127.0.0.53:53 as the kernel lists it.
            return HostFixture::sh(QStringLiteral("grep -q ' 3500007F:0035 ' /proc/net/udp && "
                                                  "grep -q ' 3500007F:0035 ' /proc/net/tcp"));
        };
        QVERIFY(stubHolds());

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY(takeLease().startsWith(QStringLiteral("192.168.112.")));
        QCOMPARE(askOverUdp(), upstreamAnswer);
        QCOMPARE(askOverTcp(), upstreamAnswer);
        QVERIFY(stubHolds());

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QVERIFY(stub.stop());
    }

    // A firewall that drops what clients send to the access point itself:
    // activation opens DHCP and DNS on wlan0 at the top of INPUT, a real
    // client gets its lease and its DNS answers over UDP and TCP, and
    // deactivation leaves the firewall, forwarding and wlan0 as before.
    void clientsGetThroughTheFirewall_data()
    {
        QTest::addColumn<QString>("firewall");
        QTest::newRow("ufw enabled with its defaults") << QStringLiteral("ufw --force enable >/dev/null");
        QTest::newRow("INPUT policy DROP, loopback and answers accepted")
            << QStringLiteral("iptables -A INPUT -i lo -j ACCEPT && "
                              "iptables -A INPUT -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT && "
                              "iptables -P INPUT DROP");
    }
    void clientsGetThroughTheFirewall()
    {
        QFETCH(QString, firewall);
        QVERIFY(HostFixture::sh(firewall));
        const QString before = hostStateWithoutCounters();
        const QStringList inputBefore = inputRules();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY2(up.events.contains(inputOpened), qPrintable(up.events.join('\n')));
        // The look before activation said so.
        QVERIFY(up.events.contains(logOnly(
            activate, 0,
            QStringLiteral("The firewall drops what clients send to the access point itself (its INPUT chain drops, "
                           "as ufw leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on wlan0, and "
                           "deactivation closes them again."))));
        // The three openings stand first in INPUT, in their order; the
        // chain's own rules follow as they were.
        const QStringList inputUp = inputRules();
        QCOMPARE(inputUp.mid(0, 1), inputBefore.mid(0, 1)); // the policy line
        QCOMPARE(inputUp.mid(1, 3),
                 (QStringList{"-A INPUT -i wlan0 -p udp -m udp --dport 67 -m comment --comment aeriso -j ACCEPT",
                              "-A INPUT -i wlan0 -p udp -m udp --dport 53 -m comment --comment aeriso -j ACCEPT",
                              "-A INPUT -i wlan0 -p tcp -m tcp --dport 53 -m comment --comment aeriso -j ACCEPT"}));
        QCOMPARE(inputUp.mid(4), inputBefore.mid(1));

        const QString address = takeLease();
        QVERIFY2(address.startsWith(QStringLiteral("192.168.112.")),
                 qPrintable(HostFixture::output(QStringLiteral("cat %1/udhcpc.log").arg(work))));
        QCOMPARE(askOverUdp(), upstreamAnswer);
        QCOMPARE(askOverTcp(), upstreamAnswer);

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QCOMPARE(hostStateWithoutCounters(), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The same firewall without the openings: what the test above shows
    // depends on them (no lease comes through a closed INPUT chain).
    void closedFirewallKeepsClientsOut()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("ufw --force enable >/dev/null")));
        QVERIFY(HostFixture::bringUpWireless());
        QVERIFY(HostFixture::sh(QStringLiteral("/etc/init.d/dnsmasq start >/dev/null")));
        QVERIFY(HostFixture::waitFor([] { return daemonRuns(QStringLiteral("dnsmasq")); }));
        // The client's discovery comes to ufw's rule for DHCP requests, which
        // hands it to the policy that drops it; the client is still waiting,
        // without a lease.
        const QString dhcpToPolicy =
            QStringLiteral("iptables -L ufw-after-input -v -x -n | awk '/ dpt:67$/ {print $1}'");
        const qint64 before = HostFixture::output(dhcpToPolicy).toLongLong();
        QCOMPARE(HostFixture::output(QStringLiteral("iptables -S ufw-skip-to-policy-input")),
                 QStringLiteral("-N ufw-skip-to-policy-input\n-A ufw-skip-to-policy-input -j DROP"));
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral("ip"),
                     {QStringLiteral("netns"), QStringLiteral("exec"), clientNs, QStringLiteral("busybox"),
                      QStringLiteral("udhcpc"), QStringLiteral("-i"), QStringLiteral("wlan0c"), QStringLiteral("-n"),
                      QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-T"),
                      QStringLiteral("1"), QStringLiteral("-s"), work + QStringLiteral("/lease.sh")});
        QVERIFY(client.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(HostFixture::output(dhcpToPolicy).toLongLong() > before, 10000);
        QCOMPARE(client.state(), QProcess::Running);
        QVERIFY(!QFile::exists(work + QStringLiteral("/client.ip")));
        client.kill();
        QVERIFY(client.waitForFinished(5000));
        QVERIFY(HostFixture::stopDnsmasq());
    }

    // NetworkManager keeps running and keeps the uplink: activation takes
    // only wlan0 from it (unmanaged for the run, on the undo record first),
    // a real client gets its lease, and deactivation gives wlan0 back.
    // NetworkManager is never stopped, and no service call names it. With
    // firewalld beside it (as on Fedora-like desktops) the same holds.
    void networkManagerKeepsRunning_data()
    {
        QTest::addColumn<bool>("withFirewalld");
        QTest::newRow("NetworkManager") << false;
        QTest::newRow("NetworkManager and firewalld") << true;
    }
    void networkManagerKeepsRunning()
    {
        QFETCH(bool, withFirewalld);
        QVERIFY(component(QStringLiteral("networkmanager.sh"), QStringLiteral("start")));
        if (withFirewalld)
            QVERIFY(component(QStringLiteral("firewalld.sh"), QStringLiteral("start")));
        const QString pid = networkManagerPid();
        QVERIFY(!pid.isEmpty());
        const QString uplink = uplinkState();
        QCOMPARE(uplink, QStringLiteral("eth0 198.18.0.1/24\n100 (connected)\nUplink"));
        QCOMPARE(deviceState(QStringLiteral("wlan0")), QStringLiteral("30 (disconnected)"));
        SandboxRecord::reset();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY(up.events.contains(logOnly(activate, 0,
                                           QStringLiteral("NetworkManager goes on running and leaves wlan0 to the "
                                                          "access point until it is deactivated."))));
        QCOMPARE(undoRecord().section(QLatin1Char('\n'), 0, 0), QStringLiteral("nm-unmanaged wlan0 up"));
        QCOMPARE(deviceState(QStringLiteral("wlan0")), QStringLiteral("10 (unmanaged)"));
        QCOMPARE(uplinkState(), uplink);
        QVERIFY(takeLease().startsWith(QStringLiteral("192.168.112.")));
        QCOMPARE(askOverUdp(), upstreamAnswer);
        // NetworkManager has not touched the access point's address.
        QCOMPARE(HostFixture::output(QStringLiteral("ip -4 -o addr show dev wlan0 | awk '{print $4}'")),
                 QStringLiteral("192.168.112.1/24"));

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QVERIFY(down.events.contains(
            logOnly(QStringLiteral("Disactivate system"), 0, QStringLiteral("NetworkManager manages wlan0 again."))));
        // Deactivation took wlan0 down; NetworkManager brings it up again.
        QTRY_COMPARE_WITH_TIMEOUT(deviceState(QStringLiteral("wlan0")), QStringLiteral("30 (disconnected)"), 10000);
        QCOMPARE(uplinkState(), uplink);
        QCOMPARE(networkManagerPid(), pid);
        QVERIFY(HostFixture::sh(QStringLiteral("kill -0 %1").arg(pid)));
        QCOMPARE(SandboxRecord::lines().filter(QStringLiteral("NetworkManager")), QStringList());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The Wi-Fi dongle is pulled out while the access point runs (wlan0 and
    // its peer vanish): NetworkManager's "no such device" when wlan0 is
    // given back ends the record's entry. Deactivation reports no trouble
    // with NetworkManager, puts the NAT rule and forwarding back and leaves
    // no record, and a second deactivation has nothing left to complain of.
    void networkManagerAfterTheDongleIsPulled()
    {
        QVERIFY(component(QStringLiteral("networkmanager.sh"), QStringLiteral("start")));
        QCOMPARE(deviceState(QStringLiteral("wlan0")), QStringLiteral("30 (disconnected)"));
        const QStringList natBefore = natRules();
        const QString forwardingBefore = forwarding();
        const QString firewallBefore = firewallWithoutCounters();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QCOMPARE(undoRecord().section(QLatin1Char('\n'), 0, 0), QStringLiteral("nm-unmanaged wlan0 up"));
        QCOMPARE(deviceState(QStringLiteral("wlan0")), QStringLiteral("10 (unmanaged)"));
        QVERIFY(natRules() != natBefore);
        QCOMPARE(forwarding(), QStringLiteral("1"));

        // The dongle goes (wlan0c with it); NetworkManager forgets the device
        // (nmcli's status 10: no such device).
        QVERIFY(HostFixture::sh(QStringLiteral("ip link del wlan0")));
        QTRY_VERIFY_WITH_TIMEOUT(
            HostFixture::sh(QStringLiteral("nmcli device show wlan0 >/dev/null 2>&1; [ $? -eq 10 ]")), 10000);

        const SequenceRun down = deactivateOnce();
        QVERIFY2(down.events.contains(QStringLiteral("end")), qPrintable(down.events.join('\n')));
        const QString errorEnd = QStringLiteral("|%1").arg(int(EventLog::Type::Error));
        const auto networkManagerErrors = [&errorEnd](const SequenceRun &run) {
            QStringList errors;
            for (const QString &event : run.events)
                if (event.startsWith(QStringLiteral("log ")) && event.endsWith(errorEnd)
                    && event.contains(QStringLiteral("NetworkManager")))
                    errors.append(event);
            return errors;
        };
        QVERIFY2(networkManagerErrors(down).isEmpty(), qPrintable(networkManagerErrors(down).join('\n')));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(natRules(), natBefore);
        QCOMPARE(forwarding(), forwardingBefore);
        QCOMPARE(firewallWithoutCounters(), firewallBefore);

        const SequenceRun again = deactivateOnce();
        QVERIFY2(again.events.contains(QStringLiteral("end")), qPrintable(again.events.join('\n')));
        QVERIFY2(networkManagerErrors(again).isEmpty(), qPrintable(networkManagerErrors(again).join('\n')));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // NetworkManager runs but cannot be asked (its client answers that it
    // does not run, as when the system bus does not answer): it is stopped
    // for the run instead, written down first, and started again by
    // deactivation.
    void networkManagerThatCannotBeAskedIsStoppedForTheRun()
    {
        QVERIFY(component(QStringLiteral("networkmanager.sh"), QStringLiteral("start")));
        QVERIFY(QDir().mkpath(work + QStringLiteral("/bin")));
        QVERIFY(HostFixture::writeFile(work + QStringLiteral("/bin/nmcli"),
                                       "#!/bin/sh\necho 'Error: NetworkManager is not running.' >&2\nexit 8\n"));
        QVERIFY(QFile::setPermissions(work + QStringLiteral("/bin/nmcli"), QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", (work + QStringLiteral("/bin:")).toUtf8() + m_path);
        SandboxRecord::reset();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY2(up.events.contains(logOnly(
                     activate, 0,
                     QStringLiteral("NetworkManager runs but could not be asked to leave wlan0 to the access point "
                                    "(Error: NetworkManager is not running.); it is stopped while the access point "
                                    "runs and started again afterwards."))),
                 qPrintable(up.events.join('\n')));
        QCOMPARE(undoRecord().section(QLatin1Char('\n'), 0, 0), QStringLiteral("nm-stopped NetworkManager.service"));
        QCOMPARE(SandboxRecord::lines().filter(QStringLiteral("NetworkManager")),
                 QStringList{"systemctl stop NetworkManager.service"});

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QCOMPARE(SandboxRecord::lines().filter(QStringLiteral("NetworkManager")),
                 (QStringList{"systemctl stop NetworkManager.service", "systemctl start NetworkManager"}));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        qputenv("PATH", m_path);
    }

    // firewalld drops what clients send unless their interface is in a zone
    // that takes it: activation puts wlan0 into "trusted" for the runtime
    // only (never permanently), a real client gets its lease and DNS
    // answer, and deactivation puts wlan0 back where it was.
    void firewalldTrustsTheInterfaceForTheRun_data()
    {
        QTest::addColumn<QString>("zoneBefore");
        QTest::newRow("in no zone") << QString();
        QTest::newRow("in the zone home") << QStringLiteral("home");
    }
    void firewalldTrustsTheInterfaceForTheRun()
    {
        QFETCH(QString, zoneBefore);
        QVERIFY(component(QStringLiteral("firewalld.sh"), QStringLiteral("start")));
        if (!zoneBefore.isEmpty())
            QVERIFY(
                HostFixture::sh(QStringLiteral("firewall-cmd -q --zone=%1 --change-interface=wlan0").arg(zoneBefore)));
        QCOMPARE(zoneOfWlan0(), zoneBefore.isEmpty() ? QStringLiteral("no zone") : zoneBefore);
        const QString before = hostStateWithoutCounters();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY(up.events.contains(logOnly(activate, 0,
                                           QStringLiteral("firewalld runs. Activation puts wlan0 into its zone "
                                                          "\"trusted\" until deactivation (not permanently), so that "
                                                          "clients get addresses and names."))));
        QCOMPARE(zoneOfWlan0(), QStringLiteral("trusted"));
        QCOMPARE(zoneOfWlan0(true), QStringLiteral("no zone"));
        QVERIFY(undoRecord().contains(QStringLiteral("zone wlan0 ")
                                      + (zoneBefore.isEmpty() ? QStringLiteral("%") : zoneBefore)));
        QVERIFY(takeLease().startsWith(QStringLiteral("192.168.112.")));
        QCOMPARE(askOverUdp(), upstreamAnswer);
        QCOMPARE(askOverTcp(), upstreamAnswer);

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QCOMPARE(zoneOfWlan0(), zoneBefore.isEmpty() ? QStringLiteral("no zone") : zoneBefore);
        QCOMPARE(hostStateWithoutCounters(), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // An activation that fails at any step after it changed the host puts
    // back what it changed before its closing line: the openings and the
    // FORWARD and NAT rules, wlan0's address, forwarding; a dnsmasq it
    // started is stopped again.
    void failedActivationLeavesNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("dnsmasqConfig");
        QTest::addColumn<QByteArray>("hostapdConfig");
        QTest::addColumn<QString>("failure");
        QTest::newRow("dnsmasq refuses its file")
            << QByteArray("interface=wlan0\nbind-dynamic\nno-such-option=1\n")
            << QByteArray("interface=wlan0\ndriver=wired\n") << QStringLiteral("Failed to start DNSMASQ!");
        QTest::newRow("hostapd refuses its file")
            << dnsmasqFile << QByteArray("interface=wlan0\ndriver=wired\nno_such_option=1\n")
            << QStringLiteral("Failed to start Hostapd!");
    }
    void failedActivationLeavesNothingBehind()
    {
        QFETCH(QByteArray, dnsmasqConfig);
        QFETCH(QByteArray, hostapdConfig);
        QFETCH(QString, failure);
        // A host whose firewall needs every kind of change activation makes.
        QVERIFY(HostFixture::sh(QStringLiteral("iptables -P INPUT DROP && iptables -P FORWARD DROP")));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/dnsmasq.conf"), dnsmasqConfig));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), hostapdConfig));
        const QString before = hostStateWithoutCounters();

        const SequenceRun run = activateOnce();
        QVERIFY2(run.events.contains(QStringLiteral("step ") + failure), qPrintable(run.events.join('\n')));
        QVERIFY(!run.events.contains(QStringLiteral("step AP successfully activated")));
        // Put back before the closing line, which stays the last.
        const qsizetype back = run.events.indexOf(activationFailedBack);
        QVERIFY2(back >= 0, qPrintable(run.events.join('\n')));
        QCOMPARE(run.events.constLast(), activationClosed);
        QVERIFY(back < run.events.indexOf(activationClosed));

        QCOMPARE(hostStateWithoutCounters(), before);
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        HostFixture::sh(QStringLiteral("iptables -P INPUT ACCEPT && iptables -P FORWARD ACCEPT"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopHosts)
#include "tst_desktophosts.moc"
