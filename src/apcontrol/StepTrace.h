#pragma once

#include <QDebug>

// The diagnostic trace of the access point's sequences: one line per step on
// the toolkit's debug output, its label, "..." and the outcome. Nobody reads
// it; it helps when a run is followed from a terminal.
namespace StepTrace {

inline void step(const char *label, bool ok)
{
    qDebug() << label << "..." << (ok ? "OK" : "FAIL");
}

} // namespace StepTrace
