#pragma once

#include "apcontrol/Polling.h"
#include "host/Daemons.h"

#include <chrono>

// How long the sequences wait for the host: for the interface to come up, for
// a daemon to come up and keep running, for a daemon to go after a stop
// command. The program runs with these values; tests may shorten them and
// keep every count and order.
struct SequenceTiming {
    Polling::Ms pollInterval{Daemons::ApControl::pollIntervalMs};
    Polling::Ms interfaceLimit{std::chrono::seconds(Daemons::ApControl::interfaceSettleSeconds)};
    Polling::Ms interfaceHold{Daemons::ApControl::interfaceHoldMs};
    Polling::Ms dnsmasqStartLimit{std::chrono::seconds(Daemons::Dnsmasq::startSettleSeconds)};
    Polling::Ms dnsmasqStartHold{Daemons::Dnsmasq::startHoldMs};
    Polling::Ms hostapdStartLimit{std::chrono::seconds(Daemons::Hostapd::startSettleSeconds)};
    Polling::Ms hostapdStartHold{Daemons::Hostapd::startHoldMs};
    Polling::Ms dnsmasqStopPause{std::chrono::seconds(Daemons::ApControl::dnsmasqStopPauseSeconds)};
    Polling::Ms hostapdStopPause{std::chrono::seconds(Daemons::ApControl::hostapdStopPauseSeconds)};
    // How long a sequence waits for the one another instance runs.
    Polling::Ms otherSequenceLimit{std::chrono::seconds(Daemons::Undo::sequenceWaitSeconds)};
};
