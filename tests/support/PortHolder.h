#pragma once

// A real process of its own (python3) that holds a port the way other
// programs on a desktop do (systemd-resolved's stub, a libvirt dnsmasq, a
// local resolver), until it is stopped or destroyed.

#include <QProcess>
#include <QString>
#include <QStringList>

class PortHolder
{
public:
    // Holds `port` on `address` (IPv4 or IPv6) over the `protocols` ("u" UDP,
    // "t" a TCP listener, "ut" both); `reuse` sets SO_REUSEADDR, as
    // systemd-resolved does on its stub's sockets. True once bound.
    bool start(const QString &address, int port, const QString &protocols = QStringLiteral("u"), bool reuse = false)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), script(), address, QString::number(port), protocols,
                         reuse ? QStringLiteral("reuse") : QString()});
        return m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)
            && m_process.readAllStandardOutput().startsWith("ready");
    }
    // 127.0.0.53:53 over UDP and TCP with SO_REUSEADDR: systemd-resolved's
    // stub listener.
    bool startResolverStub() { return start(QStringLiteral("127.0.0.53"), 53, QStringLiteral("ut"), true); }

    qint64 pid() const { return m_process.processId(); }

    // Ends the holder; true once it has gone (and let go of its port).
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.kill();
        return m_process.waitForFinished(5000);
    }
    ~PortHolder() { stop(); }

private:
    static QString script()
    {
        return QStringLiteral("import signal, socket, sys\n"
                              "family = socket.AF_INET6 if ':' in sys.argv[1] else socket.AF_INET\n"
                              "held = []\n"
                              "for p in sys.argv[3]:\n"
                              "    s = socket.socket(family, socket.SOCK_DGRAM if p == 'u' else socket.SOCK_STREAM)\n"
                              "    if family == socket.AF_INET6:\n"
                              "        s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)\n"
                              "    if sys.argv[4] == 'reuse':\n"
                              "        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                              "    s.bind((sys.argv[1], int(sys.argv[2])))\n"
                              "    if p == 't':\n"
                              "        s.listen(8)\n"
                              "    held.append(s)\n"
                              "print('ready', flush=True)\n"
                              "signal.pause()\n");
    }

    QProcess m_process;
};
