// A stand-in for the wait cursor that long operations show through the audio hooks.
#pragma once

#include "audio/Hooks.h"
#include "base/Progress.h"

#include <algorithm>

namespace kestrin {

/// Takes the wait cursor's hooks, and the thread's progress callback, for its life, and counts: how many waits are
/// open, the most that were, and the reports of work in progress that came while none was.
class TWaitCursorCount {
public:
    TWaitCursorCount() {
        AudioHooks.BeginWaitCursor = [this] { MostSeen = std::max(MostSeen, ++Depth); };
        AudioHooks.EndWaitCursor = [this] { --Depth; };
        AudioHooks.WaitCursorDepth = [this] { return Depth; };
        ThreadProgress().Callback = [this](TObject*, int, int total) {
            if (total > 0 && Depth < 1) ++WorkWithoutCursor;
        };
    }
    ~TWaitCursorCount() {
        AudioHooks.BeginWaitCursor = FBegin, AudioHooks.EndWaitCursor = FEnd, AudioHooks.WaitCursorDepth = FDepth;
        ThreadProgress().Callback = FProgress;
    }
    TWaitCursorCount(const TWaitCursorCount&) = delete;
    TWaitCursorCount& operator=(const TWaitCursorCount&) = delete;

    /// Counts afresh from here, keeping the waits that are open.
    void Restart() { MostSeen = Depth, WorkWithoutCursor = 0; }

    int Depth = 0, MostSeen = 0, WorkWithoutCursor = 0;

private:
    const TDelegate<void()> FBegin = AudioHooks.BeginWaitCursor, FEnd = AudioHooks.EndWaitCursor;
    const TDelegate<int()> FDepth = AudioHooks.WaitCursorDepth;
    const TProgressEvent FProgress = ThreadProgress().Callback;
};

} // namespace kestrin
