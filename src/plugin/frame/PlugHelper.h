#pragma once

#include "base/Delegate.h"
#include "base/Threads.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace kestrin {

class THostInterface;
class TVeldZestraPlug;

/// What the instances of the plug-in in one process have in common. Instances may come and go on any thread; editors
/// are shown on the main thread.
class TPlugHelper {
public:
    /// The host's main window, as the newest instance was told it.
    intptr_t MainWindow = 0;
    /// Runs on every animation tick while any editor is shown.
    TDelegate<void()> OnTrackHint;

    void AddPlug(TVeldZestraPlug& plug);
    void RemovePlug(TVeldZestraPlug& plug);
    /// The oldest live instance, or null.
    TVeldZestraPlug* FirstPlug() const;

    void SetEditorShown(TVeldZestraPlug& plug, bool shown);
    /// In the order in which they were shown.
    const std::vector<TVeldZestraPlug*>& ShownEditors() const { return FShownEditors; }

    /// Sends a message through the host of `preferred` when that instance is still alive, else through the oldest's.
    /// `preferred` is only compared, so it may dangle.
    void Dispatch(const TVeldZestraPlug* preferred, int32_t id, int64_t value) const;

private:
    void TrackHint() { OnTrackHint(); }

    mutable TMutex FPlugsLock;
    std::vector<TVeldZestraPlug*> FPlugs;
    std::vector<TVeldZestraPlug*> FShownEditors;
};

TPlugHelper& PlugHelper();

/// Gives the host a turn while a message loop of our own is idle.
void PlugHelperHostQuery();

} // namespace kestrin
