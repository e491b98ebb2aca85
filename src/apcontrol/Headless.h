#pragma once

#include "apcontrol/SequenceTiming.h"

#include <QString>

#include <functional>

// Activation and deactivation without a window, for the command line and the
// boot unit: the same sequences, pre-flight check, undo record and daily log
// as the window's buttons, every step's text handed to the caller as it comes.
namespace Headless {

enum class Sequence { Activate, Deactivate };

struct Outcome {
    bool succeeded = false;
    // The last error the run reported; empty after a success.
    QString failure;
    // Given up because another instance's sequence did not end in time.
    bool busy = false;
};

using StepPrinter = std::function<void(const QString &text)>;

// What the window's start does before a sequence can run and a start without
// a window must do as well: the daemons' files generated from the stored
// settings on the very first run, and units an earlier boot left unmasked
// masked again. Its events go to the daily log, as the window's do; a file
// that cannot be written is also handed to `step`. Returns false when the
// files of a first run could not be written.
bool prepare(const StepPrinter &step);

// Runs `which` to its end on its worker thread, waiting in an event loop of
// the calling thread (which needs a QCoreApplication). After a deactivation
// the host is put back as the window's close puts it back: the daemons'
// services stopped, units masked again, rules, addresses, NetworkManager's
// interface and forwarding.
Outcome run(Sequence which, const StepPrinter &step, const SequenceTiming &timing = SequenceTiming());

} // namespace Headless
