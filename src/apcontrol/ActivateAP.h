#pragma once

#include "log/LogWriter.h"

#include <functional>

#include <QString>
#include <QThread>

class SettingsStore;

// Brings the access point up on a thread of its own: interface down, address
// and netmask, interface up and checked, IPv4 forwarding on and checked, the
// masquerading rule towards the Internet interface, dnsmasq started and
// checked, hostapd started and checked. A failed check skips the steps after
// it. A daemon that already runs is restarted so that it reads the new file,
// and where systemd runs a masked daemon unit is unmasked first (see
// ServiceUnits). Every step reports a log line, a step text and (on success) a
// percentage through signals; the end of the run is always reported.
//
// The object lives in its own thread, so it runs its sequence once and is
// released through QThread::finished -> deleteLater by whoever started it.
class ActivateAP final : public QThread
{
    Q_OBJECT

public:
    // The thread never has a parent, whatever is passed: it moves itself into
    // its own thread.
    explicit ActivateAP(QObject *parent = nullptr);

signals:
    // The sequence is over, whatever its outcome.
    void reset_status_active();
    // Progress, 0 to 100.
    void setPercent(int);
    // The translated text of the step just finished.
    void send_step(QString);
    // One complete log line.
    void toLog(QString);

protected:
    void run() override;

private:
    void prepareDevice(const SettingsStore &settings);
    void setAddress(const SettingsStore &settings);
    bool checkDevice(const SettingsStore &settings);
    bool enableForwarding();
    bool addMasquerading(const SettingsStore &settings);
    // Before a daemon's start: its unit unmasked where systemd would refuse
    // it, then the start command, or the restart command (with an information
    // line) when the daemon already runs. Returns what the command wrote, its
    // standard output and error together (bounded).
    QByteArray launch(const QString &daemon, const QString &unit, const QString &startLine,
                      const QString &restartLine, const QString &restartMessage);
    // Waits until the daemon `daemon` runs and has gone on running for
    // `holdMs`, for at most `limitSeconds`. Returns whether it runs.
    static bool comesUp(const QString &daemon, int limitSeconds, int holdMs);
    bool startDnsmasq(const SettingsStore &settings);
    bool startHostapd(const SettingsStore &settings);
    // After a failed start: the last lines the daemon or its service script
    // wrote (`commandOutput`, and where systemd runs, the unit's journal since
    // `sinceSeconds`) as error lines, the passphrase masked; then, when there
    // were any, `pointer` as the step text.
    void reportDaemonWords(const SettingsStore &settings, const QString &unit, const QByteArray &commandOutput,
                           qint64 sinceSeconds, const QString &pointer);
    void finish(bool running);

    // Log line, step text and, when `percent` is not noPercent, the percentage.
    void report(EventLog::Type type, const QString &message, int percent);
    void log(EventLog::Type type, const QString &message);
    // log() as a callable, for the helpers that report through it.
    std::function<void(EventLog::Type, const QString &)> logger();

    static constexpr int noPercent = -1;

    QString m_hostapdStart;
    QString m_dnsmasqStart;
    QString m_sender;
};
