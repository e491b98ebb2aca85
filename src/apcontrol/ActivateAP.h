#pragma once

#include "apcontrol/SequenceWorker.h"

#include <functional>

#include <QString>

class SettingsStore;

// Brings the access point up on the sequences' thread: interface down, address
// and netmask, interface up and checked, IPv4 forwarding on and checked, the
// masquerading rule towards the Internet interface, dnsmasq started and
// checked, hostapd started and checked. A failed check skips the steps after
// it. A daemon that already runs is restarted so that it reads the new file,
// and where systemd runs a masked daemon unit is unmasked first (see
// ServiceUnits). Every step reports a log line, a step text and (on success) a
// percentage through signals; the end of the run is always reported.
class ActivateAP final : public SequenceWorker
{
    Q_OBJECT

public:
    // The worker never has a parent, whatever is passed: its owner moves it
    // to the sequences' thread.
    explicit ActivateAP(QObject *parent = nullptr, const SequenceTiming &timing = SequenceTiming());

signals:
    // The sequence is over, whatever its outcome.
    void reset_status_active();

protected:
    QString senderName() const override;
    void runSequence() override;
    void finish(bool running) override;

private:
    void prepareDevice(const SettingsStore &settings);
    void setAddress(const SettingsStore &settings);
    bool checkDevice(const SettingsStore &settings);
    bool enableForwarding();
    bool addMasquerading(const SettingsStore &settings);
    // Where the settings ask for IPv6 (ClientIpv6): the gateway's address,
    // IPv6 forwarding and the ip6tables rules. A failure is reported and the
    // IPv6 side taken back, and the run goes on with IPv4 alone.
    void enableIpv6(const SettingsStore &settings);
    // Before a daemon's start: its unit unmasked where systemd would refuse
    // it, then the start command, or the restart command (with an information
    // line) when the daemon already runs. Returns what the command wrote, its
    // standard output and error together (bounded).
    QByteArray launch(const QString &daemon, const QString &unit, const QString &startLine, const QString &restartLine,
                      const QString &restartMessage);
    // Waits until the daemon `daemon` runs and has gone on running for
    // `hold`, for at most `limit`. Returns whether it runs.
    bool comesUp(const QString &daemon, Polling::Ms limit, Polling::Ms hold) const;
    bool startDnsmasq(const SettingsStore &settings);
    bool startHostapd(const SettingsStore &settings);
    // After a failed start: the last lines the daemon or its service script
    // wrote (`commandOutput`, and where systemd runs, the unit's journal since
    // `sinceSeconds`) as error lines, the passphrase masked; then, when there
    // were any, `pointer` as the step text.
    void reportDaemonWords(const SettingsStore &settings, const QString &unit, const QByteArray &commandOutput,
                           qint64 sinceSeconds, const QString &pointer);

    QString m_hostapdStart;
    QString m_dnsmasqStart;
};
