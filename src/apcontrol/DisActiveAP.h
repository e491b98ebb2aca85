#pragma once

#include "apcontrol/SequenceWorker.h"

#include <QString>

#include <functional>

class SettingsStore;

// Takes the access point down on the sequences' thread: interface down, dnsmasq
// stopped, hostapd stopped (each with a bounded number of stop commands) and
// IPv4 forwarding off. A daemon that will not stop ends the useful part of the
// run. A daemon unit that activation unmasked is masked again once its daemon
// has stopped. The masquerading rule is left in place. Reports like ActivateAP: a log
// line, a step text and (on success) a percentage per step, and always the end.
class DisActiveAP final : public SequenceWorker
{
    Q_OBJECT

public:
    // The worker never has a parent, whatever is passed: its owner moves it
    // to the sequences' thread.
    explicit DisActiveAP(QObject *parent = nullptr, const SequenceTiming &timing = SequenceTiming());

    // The interface taken down, set before the start: the one the running
    // access point uses. Without it, the stored one.
    void setInterface(const QString &iface) { m_iface = iface; }

signals:
    // The sequence is over, whatever its outcome.
    void reset_status_disactive();

protected:
    QString senderName() const override;
    void runSequence() override;
    void finish(bool allWell) override;

private:
    void takeDeviceDown(const SettingsStore &settings);
    bool stopDnsmasq();
    bool stopHostapd();
    bool disableForwarding();
    // Masks `unit` again when activation unmasked it (its daemon is stopped).
    void restoreMask(const QString &unit);

    QString m_hostapdStop;
    QString m_dnsmasqStop;
    QString m_iface;
};
