#pragma once

#include "base/Animation.h"
#include "tembrel/TembrelTimer.h"

namespace kestrin {

/// While this lives, animations move only when the test says so.
class TManualClock {
public:
    TManualClock() { FTimer.SetManual(true); }
    ~TManualClock() { FTimer.SetManual(false); }

    void Tick(int count = 1, int milliseconds = 16) {
        while (count-- > 0) FTimer.Advance(milliseconds);
    }

    int HandlerCount() const { return FTimer.HandlerCount(); }

    /// Ticks until no animation is left. False when some never end.
    bool Settle(int mostTicks = 2000) {
        while (HandlerCount() > 0 && mostTicks-- > 0) Tick();
        return HandlerCount() == 0;
    }

private:
    IAnimTimer& FTimer = *AcquireAnimTimer();
};

} // namespace kestrin
