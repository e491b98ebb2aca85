#pragma once

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

// Waiting for the host to get ready without fixed pauses: a check is looked
// at again and again, and the wait ends as soon as it has held long enough.
namespace Polling {

using Ms = std::chrono::milliseconds;

struct Timing {
    // The check must have come to hold by then (from the start of the wait).
    Ms limit;
    // Once it holds, it must go on holding at every look for this long.
    Ms hold;
    // Time between two looks.
    Ms interval;
};

// Looks at `holds` until it has held at every look for `timing.hold`
// (returns true) or does not hold at a look at or after `timing.limit`
// (returns false). The first look is at once; a check that first holds at
// the limit still gets its hold time, so a wait ends by limit + hold +
// interval at the latest. `now` gives the time of a steady clock, `sleep`
// waits; both are parameters so that the rule can be followed with a clock
// of one's own.
template <typename Check, typename Now, typename Sleep>
bool holdsWithin(Check &&holds, const Timing &timing, Now &&now, Sleep &&sleep)
{
    const Ms start = now();
    std::optional<Ms> heldSince;
    for (;;) {
        const Ms at = now() - start;
        Ms next = timing.interval;
        if (holds()) {
            if (!heldSince)
                heldSince = at;
            const Ms held = at - *heldSince;
            if (held >= timing.hold)
                return true;
            next = std::min(next, timing.hold - held);
        } else {
            heldSince.reset();
            if (at >= timing.limit)
                return false;
            next = std::min(next, timing.limit - at);
        }
        sleep(std::max(next, Ms(1)));
    }
}

// The same on the steady clock, the calling thread sleeping between looks.
template <typename Check>
bool holdsWithin(Check &&holds, const Timing &timing)
{
    using Clock = std::chrono::steady_clock;
    return holdsWithin(
        std::forward<Check>(holds), timing,
        [] { return std::chrono::duration_cast<Ms>(Clock::now().time_since_epoch()); },
        [](Ms pause) { std::this_thread::sleep_for(pause); });
}

} // namespace Polling
