#include "apcontrol/ClientControl.h"

#include "config/HostapdFile.h"
#include "config/Masks.h"
#include "host/StateFile.h"
#include "monitor/Stations.h"

#include <QCoreApplication>
#include <QFileInfo>

ClientControl::ClientControl(EventLog::Callback log, QString storePath, QString hostapdFile)
    : m_log(std::move(log))
    , m_storePath(std::move(storePath))
    , m_hostapdFile(hostapdFile.isEmpty() ? Masks::targetFile(Masks::Hostapd) : std::move(hostapdFile))
{
}

void ClientControl::write(EventLog::Type type, const QString &message) const
{
    if (m_log)
        m_log(type, message);
}

QString ClientControl::controlSocket() const
{
    QByteArray config;
    if (StateFile::readFile(m_hostapdFile, Masks::maxMaskChars * 3, &config, StateFile::Links::Refuse)
        != StateFile::Status::Ok)
        return QString();
    return Stations::controlSocket(config);
}

QStringList ClientControl::blocked() const
{
    return Masks::readClientRules(SettingsStore(m_storePath)).blocked;
}

bool ClientControl::isBlocked(const QString &mac) const
{
    const QString checked = HostapdFile::macAddress(mac);
    return !checked.isEmpty() && blocked().contains(checked);
}

bool ClientControl::disconnect(const QString &mac)
{
    const QString checked = HostapdFile::macAddress(mac);
    if (checked.isEmpty()) {
        write(EventLog::Type::Error,
              QCoreApplication::translate("ClientControl", "\"%1\" is no MAC address: no client was disconnected.")
                  .arg(mac.left(64)));
        return false;
    }
    const QString socket = controlSocket();
    const Stations::Outcome outcome =
        socket.isEmpty()
            ? Stations::Outcome{false, QCoreApplication::translate(
                                           "ClientControl", "the hostapd file in use names no control interface")}
            : Stations::deauthenticate(socket, checked);
    if (outcome.ok)
        write(EventLog::Type::Success,
              QCoreApplication::translate("ClientControl", "%1 was disconnected.").arg(checked));
    else
        write(EventLog::Type::Error, QCoreApplication::translate("ClientControl", "%1 could not be disconnected: %2")
                                         .arg(checked, outcome.reason));
    return outcome.ok;
}

bool ClientControl::block(const QString &mac)
{
    return changeList(mac, true);
}

bool ClientControl::letBack(const QString &mac)
{
    return changeList(mac, false);
}

bool ClientControl::changeList(const QString &mac, bool add)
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
    {
        SettingsStore store(m_storePath);
        if (list.isEmpty())
            store.remove(Settings::Key::Blocked);
        else
            store.setValue(Settings::Key::Blocked, list);
    }

    QStringList problems;
    QString error;
    if (!Masks::writeDenyFile(list, &error))
        problems.append(error);
    // A running hostapd hears it at once; one that is not running reads the
    // deny file when it starts.
    const QString socket = controlSocket();
    if (!socket.isEmpty() && QFileInfo::exists(socket)) {
        const Stations::Outcome outcome = add ? Stations::deny(socket, checked) : Stations::allow(socket, checked);
        if (!outcome.ok)
            problems.append(outcome.reason);
    }
    if (problems.isEmpty()) {
        write(EventLog::Type::Success,
              add ? QCoreApplication::translate("ClientControl",
                                                "%1 is blocked: the access point refuses it until it is let back in.")
                        .arg(checked)
                  : QCoreApplication::translate("ClientControl",
                                                "%1 is let back in: it may join the access point again.")
                        .arg(checked));
        return true;
    }
    write(EventLog::Type::Error,
          add ? QCoreApplication::translate("ClientControl", "%1 is on the blocked list, but: %2")
                    .arg(checked, problems.join(u"; "))
              : QCoreApplication::translate("ClientControl", "%1 is off the blocked list, but: %2")
                    .arg(checked, problems.join(u"; ")));
    return false;
}
