#pragma once

#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QString>
#include <QStringList>

// What the owner does to one client of the access point: send it away,
// block it, let it back in. Each action writes one line through the log
// callback (which address, what was done, why it failed) and returns whether
// it did everything. Blocked addresses are kept in the settings
// (AP/Blocked), written to hostapd's deny file, and told to a running hostapd
// through the control socket its file names, so they take effect at once and
// after any restart. No widget: the main window calls it, and so could any
// other front end.
class ClientControl final
{
public:
    // `log` receives the lines; `storePath` is the settings file; `hostapdFile`
    // the hostapd file in use, whose ctrl_interface names the socket.
    explicit ClientControl(EventLog::Callback log, QString storePath = Settings::mainStorePath,
                           QString hostapdFile = QString());

    // The actions name the client in their line by `name` (its host name as
    // leased, may be empty) and its address.

    // Ends the client's association now; it may join again.
    bool disconnect(const QString &mac, const QString &name = QString());
    // Adds the address to the blocked list, rewrites the deny file and tells
    // a running hostapd, which then drops the client and refuses it. When
    // the hostapd file in use does not read the deny file (it was written
    // before anything was blocked), the lines it lacks are added at its end
    // (GeneratedFiles::completeInUse), so that the next start refuses the
    // client too.
    bool block(const QString &mac, const QString &name = QString());
    // The reverse of block().
    bool letBack(const QString &mac, const QString &name = QString());

    // How a line names a client: "name (address)" with its leased name made
    // safe to show, or the address alone.
    static QString shownClient(const QString &mac, const QString &name);

    bool isBlocked(const QString &mac) const;
    // The stored list, checked and in lower case.
    QStringList blocked() const;
    // The control socket of the hostapd file in use; empty when it names none.
    QString controlSocket() const;

private:
    void write(EventLog::Type type, const QString &message) const;
    bool changeList(const QString &mac, const QString &name, bool add);
    // Adds the lines the hostapd file in use lacks when `config`, that file as
    // read, does not read the deny file; false with a sentence in `error`
    // when that fails.
    bool makeFileReadDenyList(const QByteArray &config, QString *error) const;

    EventLog::Callback m_log;
    QString m_storePath;
    QString m_hostapdFile;
};
