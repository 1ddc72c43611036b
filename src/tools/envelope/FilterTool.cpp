/*
 * Convolves an envelope with an impulse shape and keeps the one impulse that all openings of the
 * tool share. `FilterImpulse` makes it on first use, and the reference it returns holds until
 * `FreeFilterImpulse`. `FilterEnvelope` does not reach for that shared object: it samples the
 * impulse it is given into a row of taps, which the envelope then smooths itself with.
 */
#include "tools/envelope/FilterTool.h"

#include "audio/WAVSample.h"
#include "editor/core/Settings.h"
#include "tools/envelope/LevelTools.h"

namespace kestrin {

namespace {

/// Not a static object: it must go with the layers' shutdown, not with the library's unloading.
TMMap* SharedImpulse = nullptr;

} // namespace

double TEnvFilterSettings::Width() const {
    // The square gives finer steps at narrow widths: wheel 100 is 10 ms, and up to wheel 54 the
    // floor of 3 applies.
    return std::max(Sqr(WidthWheel * 0.001) * 1000, 3.0);
}

void FilterEnvelope(TCustomMEnvelope& envelope, const TCustomMEnvelope& impulse, const TEnvFilterSettings& settings) {
    const double width = settings.Width();
    // Setting the lowest bit makes the count odd, so that there is a middle tap: width 250 gives
    // 251.
    const int frames = CeilToInt(width) | 1;
    TWAVSample taps(1, TSampleFormat::Float32, frames);
    impulse.RenderFrom(taps.Values<float>(), (frames - width + 1) / 2, width);
    taps.DataChanged();
    envelope.SmoothFrom(TEnvelopeSmoothing::Convolution, 0, 0, 0, 0, settings.OfsWheel / 2000.0 * frames, &taps,
                        DecimationThreshold(TravelOf(settings, TEnvFilterSettings::Controls[2])));
}

TString DefaultFilterImpulseFile() {
    return EnvEditorDataPath() + u"Maps\\" + TString(DefaultFilterImpulseName);
}

void PrepareFilterImpulse(TMMap& impulse) {
    TEnvelopeCaps caps = impulse.Caps();
    for (const TEnvelopeCap cap : {ecTempo, ecGlobal, ecLoop, ecDecay, ecArpBreaks}) caps.Exclude(cap);
    impulse.SetCaps(caps);
    impulse.Changed();
}

bool LoadDefaultFilterImpulse(TCustomMEnvelope& impulse) {
    return !EnvEditorDataPath().empty() && impulse.SaveLoadFile(DefaultFilterImpulseFile(), false);
}

TMMap& FilterImpulse() {
    if (!SharedImpulse) {
        TOwned<TMMap> impulse = Make<TMMap>();
        PrepareFilterImpulse(*impulse);
        LoadDefaultFilterImpulse(*impulse);
        // Repeated after the load, so that the limits hold whatever the file brought along.
        PrepareFilterImpulse(*impulse);
        SharedImpulse = impulse.release();
    }
    return *SharedImpulse;
}

void FreeFilterImpulse() {
    // Cleared as it is freed, so that a later `FilterImpulse` makes a new one.
    if (SharedImpulse) std::exchange(SharedImpulse, nullptr)->Free();
}

} // namespace kestrin
