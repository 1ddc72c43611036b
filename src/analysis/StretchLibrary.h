#pragma once

// The stretch library, handed over by the services library when the stretch code first needs it. Each routine answers
// null when the library or its entry is missing, and the caller then skips the work. Any thread may call them.

#include "halvern/Halvern.h"

#include <memory>

namespace kestrin {

class TElastiqueResampleSourceInputProvider;
class TResampleSource;

/// Binds the library's entries, once. False when it cannot be had.
bool LoadStretchLibrary();
/// Forgets the entries and lets the module go. Call it once no engine is alive.
void FreeStretchLibrary();

halvern::IElProEngine* CreateElProEngine(unsigned maxFrames, unsigned channels, float rate, int mode);
halvern::IElProV3Engine* CreateElProV3Engine(unsigned maxFrames, unsigned channels, float rate, int mode,
                                             float minimumFactor = 0.1f);
/// Reads `provider` at `sourceRate` and plays it at `outputRate`. The caller releases it.
TResampleSource* CreateResampleSource(TElastiqueResampleSourceInputProvider& provider, int channels, float sourceRate,
                                      float outputRate);
/// Resets the floating-point state afterwards, as foreign code may have changed it.
halvern::IBeatTracker* CreateBeatTracker(unsigned rate, unsigned channels);
halvern::IPitchMarks* CreatePitchMarks();
halvern::IPitchAnalyser* CreatePitchAnalyser(halvern::IPitchMarks& marks, float rate, unsigned channels);

/// Releases an object of the library through its slot 0.
struct TReleaseSlot {
    template <class T>
    void operator()(T* object) const {
        object->Release();
    }
};

template <class T>
using TLibraryObject = std::unique_ptr<T, TReleaseSlot>;

} // namespace kestrin
