// aeriso-notify SUMMARY BODY [MILLISECONDS]
//
// Shows one desktop notice through the freedesktop notification service on
// the session bus named by DBUS_SESSION_BUS_ADDRESS. Aeriso starts it as the
// user whose desktop it is. Exit status 0 when the service took the notice,
// 1 when there is no bus or the service refused or did not answer, 2 for
// wrong arguments.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3 || arguments.size() > 4) {
        std::fputs("usage: aeriso-notify SUMMARY BODY [MILLISECONDS]\n", stderr);
        return 2;
    }
    int milliseconds = -1; // the service's own choice
    if (arguments.size() == 4) {
        bool ok = false;
        milliseconds = arguments.at(3).toInt(&ok);
        if (!ok || milliseconds < -1) {
            std::fputs("aeriso-notify: MILLISECONDS must be a number of at least -1\n", stderr);
            return 2;
        }
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "aeriso-notify: no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Aeriso") << uint(0) << QStringLiteral("aeriso") << arguments.at(1) << arguments.at(2)
         << QStringList() << QVariantMap() << milliseconds;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "aeriso-notify: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    return 0;
}
