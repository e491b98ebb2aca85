// A stand-in for the desktop's notification service, for tests: owns
// org.freedesktop.Notifications on the session bus of DBUS_SESSION_BUS_ADDRESS
// and appends each notice it gets to RECORD as one line
//   <caller's uid>|<app name>|<icon>|<summary>|<body>|<timeout>
// with line feeds in the texts written as "\n", and appends the caller's open
// descriptors, read from /proc while it waits for the answer, to RECORD.fds:
// a line "<descriptor> <what it refers to>" each, then an empty line. Once
// the name is owned it creates RECORD.ready. Runs until killed.
//
//   notifyservice RECORD

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

#include <dirent.h>
#include <unistd.h>

class Notifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit Notifications(const QString &record)
        : m_record(record)
    {
    }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        const uint uid = connection().interface()->serviceUid(message().service()).value();
        const auto flat = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\\n")); };
        const QString line = QStringList{QString::number(uid), flat(appName), flat(appIcon),
                                         flat(summary),        flat(body),    QString::number(expireTimeout)}
                                 .join(QLatin1Char('|'))
                           + QLatin1Char('\n');
        QFile file(m_record);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line.toUtf8());
        QFile fds(m_record + QStringLiteral(".fds"));
        if (fds.open(QIODevice::WriteOnly | QIODevice::Append))
            fds.write(openDescriptors(connection().interface()->servicePid(message().service()).value()) + '\n');
        return ++m_lastId;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

    void CloseNotification(uint id) { Q_UNUSED(id) }

    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Aeriso tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notifyservice");
    }

private:
    // "<descriptor> <link target>" lines for each descriptor process `pid`
    // has open.
    static QByteArray openDescriptors(uint pid)
    {
        QByteArray lines;
        const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            return "unreadable " + folder + '\n';
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            char target[4096];
            const ssize_t size = ::readlink((folder + '/' + entry->d_name).constData(), target, sizeof target);
            lines += QByteArray(entry->d_name) + ' ' + (size >= 0 ? QByteArray(target, size) : QByteArray("?")) + '\n';
        }
        ::closedir(dir);
        return lines;
    }

    QString m_record;
    uint m_lastId = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: notifyservice RECORD\n", stderr);
        return 2;
    }
    const QString record = app.arguments().at(1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications service(record);
    if (!bus.isConnected()
        || !bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                               QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notifyservice: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile ready(record + QStringLiteral(".ready"));
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    return app.exec();
}

#include "main.moc"
