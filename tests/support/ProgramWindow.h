#pragma once

// The main window as start-up builds it: the access point prepared first and
// the window a view of it; when the window goes, the close steps run after
// it, as start-up runs them.

#include "apcontrol/AccessPoint.h"
#include "gui/MainWindow.h"

#include "WindowReadings.h"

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

// Built first, destroyed last: the access point outlives its view. Built, it
// has shown its first state and what that asked for (the clients), as a
// window does a moment after start-up; a test that looks at the moment
// between asks for FirstState::NotWaited.
class ProgramWindow final : private PreparedAccessPoint, public MainWindow
{
public:
    enum class FirstState { Shown, NotWaited };

    explicit ProgramWindow(const SequenceTiming &timing = SequenceTiming(), FirstState first = FirstState::Shown)
        : PreparedAccessPoint(timing)
        , MainWindow(accessPoint)
    {
        if (first == FirstState::Shown)
            WindowReadings::settle(*this);
    }

    AccessPoint &owner() { return accessPoint; }
};
