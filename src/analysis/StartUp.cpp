/*
 * Lends the audio layer the stretch library's resample source at start-up and takes it back at
 * shut-down.
 */
#include "analysis/StartUp.h"

#include "analysis/StretchLibrary.h"
#include "audio/Hooks.h"

namespace kestrin {

void StartUpAnalysis() {
    AudioHooks.CreateResampleSource = [](TElastiqueResampleSourceInputProvider& provider, int channels,
                                         float sourceRate, float outputRate) {
        return CreateResampleSource(provider, channels, sourceRate, outputRate);
    };
}

void ShutDownAnalysis() {
    // Emptied before the library is freed, so the hook no longer leads into it.
    AudioHooks.CreateResampleSource = {};
    FreeStretchLibrary();
}

} // namespace kestrin
