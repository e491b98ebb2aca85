#include "apcontrol/ClientControl.h"

#include "config/GeneratedFiles.h"
#include "config/HostapdFile.h"
#include "config/Masks.h"
#include "monitor/ClientWatch.h"
#include "monitor/Stations.h"

#include <QCoreApplication>
#include <QFileInfo>

// An empty `hostapdFile` selects the target file that Masks names for hostapd, so m_hostapdFile is
// settled once, here.
ClientControl::ClientControl(EventLog::Callback log, QString storePath, QString hostapdFile)
    : m_log(std::move(log))
    , m_storePath(std::move(storePath))
    , m_hostapdFile(hostapdFile.isEmpty() ? Masks::targetFile(Masks::Hostapd) : std::move(hostapdFile))
{
}

// Without a callback the line is dropped; the actions still run and still return their result.
void ClientControl::write(EventLog::Type type, const QString &message) const
{
    if (m_log)
        m_log(type, message);
}

// Both values go into one arg() call, so a host name that contains "%2" is not taken for a place
// marker.
QString ClientControl::shownClient(const QString &mac, const QString &name)
{
    return name.isEmpty() ? mac : QStringLiteral("%1 (%2)").arg(ClientWatch::shown(name), mac);
}

QString ClientControl::controlSocket() const
{
    return Stations::controlSocket(Stations::readConfig(m_hostapdFile));
}

bool ClientControl::makeFileReadDenyList(const QByteArray &config, QString *error) const
{
    // hostapd takes the last assignment of a key.
    QByteArray denyFile;
    HostapdFile::forEachSetting(config, [&](QByteArrayView key, const QByteArray &value) {
        if (key == "deny_mac_file")
            denyFile = value;
        return true;
    });
    if (denyFile == Masks::denyFile.toUtf8())
        return true;
    // The lines it lacks go at its end; the rest of the file in use stays.
    return GeneratedFiles::completeInUse(m_hostapdFile, SettingsStore(m_storePath), m_log, error);
}

QStringList ClientControl::blocked() const
{
    return Masks::readClientRules(SettingsStore(m_storePath)).blocked;
}

// The list is compared as exact text, so the address is first brought into its checked form; text
// that is no MAC address counts as not blocked.
bool ClientControl::isBlocked(const QString &mac) const
{
    const QString checked = HostapdFile::macAddress(mac);
    return !checked.isEmpty() && blocked().contains(checked);
}

bool ClientControl::disconnect(const QString &mac, const QString &name)
{
    const QString checked = HostapdFile::macAddress(mac);
    if (checked.isEmpty()) {
        // At most 64 characters of the rejected text reach the log, however long the input was.
        write(EventLog::Type::Error,
              QCoreApplication::translate("ClientControl", "\"%1\" is no MAC address: no client was disconnected.")
                  .arg(mac.left(64)));
        return false;
    }
    // A missing socket is a failure here, unlike in changeList(): with no stored state to change,
    // hostapd is the only way to act. It is turned into an Outcome so that both failures share the
    // log line below.
    const QString socket = controlSocket();
    const Stations::Outcome outcome =
        socket.isEmpty()
            ? Stations::Outcome{false, QCoreApplication::translate(
                                           "ClientControl", "the hostapd file in use names no control interface")}
            : Stations::deauthenticate(socket, checked);
    if (outcome.ok)
        write(EventLog::Type::Success,
              QCoreApplication::translate("ClientControl", "%1 was disconnected.").arg(shownClient(checked, name)));
    else
        write(EventLog::Type::Error, QCoreApplication::translate("ClientControl", "%1 could not be disconnected: %2")
                                         .arg(shownClient(checked, name), outcome.reason));
    return outcome.ok;
}

bool ClientControl::block(const QString &mac, const QString &name)
{
    return changeList(mac, name, true);
}

bool ClientControl::letBack(const QString &mac, const QString &name)
{
    return changeList(mac, name, false);
}

bool ClientControl::changeList(const QString &mac, const QString &name, bool add)
{
    const QString checked = HostapdFile::macAddress(mac);
    if (checked.isEmpty()) {
        write(EventLog::Type::Error,
              add ? QCoreApplication::translate("ClientControl", "\"%1\" is no MAC address: nothing was blocked.")
                        .arg(mac.left(64))
                  : QCoreApplication::translate("ClientControl", "\"%1\" is no MAC address: nothing was let back in.")
                        .arg(mac.left(64)));
        return false;
    }
    QStringList list = blocked();
    if (add && !list.contains(checked))
        list.append(checked);
    else if (!add)
        list.removeAll(checked);
    QStringList problems;
    QString error;
    {
        SettingsStore store(m_storePath);
        if (!GeneratedFiles::storeBlocked(store, list, &error))
            problems.append(error);
    }
    // The control socket of the running hostapd, from the file as it is
    // before it may be generated again: that one is the daemon's.
    const QByteArray config = Stations::readConfig(m_hostapdFile);
    const QString socket = Stations::controlSocket(config);
    if (add && !makeFileReadDenyList(config, &error))
        problems.append(error);
    // A running hostapd hears it at once; one that is not running, or runs
    // without a control interface, reads the deny file when it starts.
    bool toldNow = false;
    if (!socket.isEmpty() && QFileInfo::exists(socket)) {
        const Stations::Outcome outcome = add ? Stations::deny(socket, checked) : Stations::allow(socket, checked);
        if (outcome.ok)
            toldNow = true;
        else
            problems.append(outcome.reason);
    }
    const QString client = shownClient(checked, name);
    if (!problems.isEmpty()) {
        write(EventLog::Type::Error,
              add ? QCoreApplication::translate("ClientControl", "%1 is on the blocked list, but: %2")
                        .arg(client, problems.join(u"; "))
                  : QCoreApplication::translate("ClientControl", "%1 is off the blocked list, but: %2")
                        .arg(client, problems.join(u"; ")));
        return false;
    }
    QString message;
    if (add && toldNow)
        message = QCoreApplication::translate("ClientControl",
                                              "%1 is blocked: the access point refuses it until it is let back in.");
    else if (add)
        message = QCoreApplication::translate("ClientControl", "%1 is blocked: the access point refuses it from its "
                                                               "next start until it is let back in.");
    else
        message =
            QCoreApplication::translate("ClientControl", "%1 is let back in: it may join the access point again.");
    write(EventLog::Type::Success, message.arg(client));
    return true;
}
