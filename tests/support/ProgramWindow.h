#pragma once

// The main window as start-up builds it: the access point prepared first and
// the window a view of it; when the window goes, the close steps run after
// it, as start-up runs them.

#include "apcontrol/AccessPoint.h"
#include "gui/MainWindow.h"

struct PreparedAccessPoint {
    explicit PreparedAccessPoint(const SequenceTiming &timing = SequenceTiming())
        : accessPoint(timing)
    {
        accessPoint.prepare();
    }
    ~PreparedAccessPoint() { accessPoint.shutDown(); }
    PreparedAccessPoint(const PreparedAccessPoint &) = delete;
    PreparedAccessPoint &operator=(const PreparedAccessPoint &) = delete;

    AccessPoint accessPoint;
};

// Built first, destroyed last: the access point outlives its view.
class ProgramWindow final : private PreparedAccessPoint, public MainWindow
{
public:
    explicit ProgramWindow(const SequenceTiming &timing = SequenceTiming())
        : PreparedAccessPoint(timing)
        , MainWindow(accessPoint)
    {
    }

    AccessPoint &owner() { return accessPoint; }
};
