#pragma once

// A desktop user's session bus with a notification service that records what
// it gets, for sandboxed tests of the desktop notices: a real dbus-daemon
// running as the user `uid`, its socket at /run/user/UID/bus as a login
// session has it, and the test service (notifyservice/main.cpp) on it, also
// as that user. Only ever used inside the host sandbox.

#include "support/HostFixture.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace NoticeBus {

// The desktop's user. dbus-daemon wants the user in the user database: the
// fixture adds it to the sandbox's own /etc/passwd and /etc/group.
inline constexpr uint uid = 4242;
inline const QString runtimeDir = QStringLiteral("/run/user/4242");
inline const QString busPath = QStringLiteral("/run/user/4242/bus");
inline const QString work = QStringLiteral("/tmp/aeriso-notices");
inline const QString record = QStringLiteral("/tmp/aeriso-notices/record");

// Whether the sandbox has users other than root (it has none when an
// ordinary user started it: then only root is mapped).
inline bool otherUsersExist()
{
    QFile map(QStringLiteral("/proc/self/uid_map"));
    if (!map.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = map.readAll().simplified().split(' ');
    return fields.size() >= 3 && fields[0] == "0" && fields[1] == "0" && fields[2].toULongLong() > uid;
}

class Bus
{
public:
    ~Bus() { stop(); }

    // Starts the bus and the service; true once the service owns its name.
    bool start()
    {
        if (!HostFixture::sh(
                QStringLiteral("set -e; grep -q '^aerisodesk:' /etc/passwd || {\n"
                               "  echo 'aerisodesk:x:%3:%3:Desktop user:%2:/usr/sbin/nologin' >> /etc/passwd\n"
                               "  echo 'aerisodesk:x:%3:' >> /etc/group; }\n"
                               "rm -rf %1 %2; mkdir -p %1 %2; chown %3:%3 %1 %2; chmod 700 %1")
                    .arg(runtimeDir, work)
                    .arg(uid)))
            return false;
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::ForwardedChannels);
        m_daemon->start(QStringLiteral("setpriv"),
                        asUser({QStringLiteral("dbus-daemon"), QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--address=unix:path=") + busPath}));
        if (!HostFixture::waitFor([] { return QFile::exists(busPath); }))
            return false;
        m_service = std::make_unique<QProcess>();
        m_service->setProcessChannelMode(QProcess::ForwardedChannels);
        m_service->start(QStringLiteral("setpriv"),
                         asUser({QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + busPath,
                                 QStringLiteral(AERISO_NOTIFY_SERVICE), record}));
        return HostFixture::waitFor([] { return QFile::exists(record + QStringLiteral(".ready")); });
    }

    void stop()
    {
        for (auto *process : {m_service.get(), m_daemon.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_service.reset();
        m_daemon.reset();
    }

    // The notices recorded so far, one line each (see notifyservice).
    static QStringList notices()
    {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // setpriv's arguments that run `command` as the user, with an environment
    // of nothing but what `command` starts with ("NAME=value" words).
    static QStringList asUser(const QStringList &command)
    {
        return QStringList{QStringLiteral("--reuid=%1").arg(uid),
                           QStringLiteral("--regid=%1").arg(uid),
                           QStringLiteral("--clear-groups"),
                           QStringLiteral("--"),
                           QStringLiteral("env"),
                           QStringLiteral("-i")}
             + command;
    }

    std::unique_ptr<QProcess> m_daemon;
    std::unique_ptr<QProcess> m_service;
};

} // namespace NoticeBus
