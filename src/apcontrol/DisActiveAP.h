#pragma once

#include "log/LogWriter.h"

#include <QString>
#include <QThread>

#include <functional>

class SettingsStore;

// Takes the access point down on a thread of its own: interface down, dnsmasq
// stopped, hostapd stopped (each with a bounded number of stop commands) and
// IPv4 forwarding off. A daemon that will not stop ends the useful part of the
// run. A daemon unit that activation unmasked is masked again once its daemon
// has stopped. The masquerading rule is left in place. Reports like ActivateAP: a log
// line, a step text and (on success) a percentage per step, and always the end.
//
// The object lives in its own thread, so it runs its sequence once and is
// released through QThread::finished -> deleteLater by whoever started it.
class DisActiveAP final : public QThread
{
    Q_OBJECT

public:
    // The thread never has a parent, whatever is passed: it moves itself into
    // its own thread.
    explicit DisActiveAP(QObject *parent = nullptr);

signals:
    // The sequence is over, whatever its outcome.
    void reset_status_disactive();
    // Progress, 0 to 100.
    void setPercent(int);
    // The translated text of the step just finished.
    void send_step(QString);
    // One complete log line.
    void toLog(QString);

protected:
    void run() override;

private:
    void takeDeviceDown(const SettingsStore &settings);
    bool stopDnsmasq();
    bool stopHostapd();
    bool disableForwarding();
    // Masks `unit` again when activation unmasked it (its daemon is stopped).
    void restoreMask(const QString &unit);
    void finish(bool allWell);

    // Log line, step text and, when `percent` is not noPercent, the percentage.
    void report(EventLog::Type type, const QString &message, int percent);
    void log(EventLog::Type type, const QString &message);
    // log() as a callable, for the helpers that report through it.
    std::function<void(EventLog::Type, const QString &)> logger();

    static constexpr int noPercent = -1;

    QString m_hostapdStop;
    QString m_dnsmasqStop;
    QString m_sender;
};
