/*
 * Turns the wheels and the typed length into a stretch request, in which every amount is a ratio.
 */
#include "tools/audio/StretchTool.h"

namespace kestrin {

TStretchMethod TStretchSettings::Method() const {
    // An index outside the table picks its nearest end.
    return StretchMethodOfItem[size_t(Clamp(StretchModeSelect, 0, int(StretchMethodOfItem.size()) - 1))];
}

bool TStretchSettings::PreservesFormants() const {
    return Method() == smV3Generic || Method() == smGeneric;
}

double TStretchSettings::AbsoluteMs() const {
    const double ms = StrToFloatDef(TimeEdit, 0);
    return ms > 0 && std::isfinite(ms) ? ms : 0;
}

TStretchRequest TStretchSettings::Request(double sourceRate, int64_t referenceFrames, int64_t fillFrames,
                                          bool fadeEdges) const {
    TStretchRequest request{.Method = Method(), .FadeEdges = fadeEdges, .Insert = InsBox};
    request.Time = MultiplicatorOf(TimeMulWheel);
    const double reference = double(std::max<int64_t>(referenceFrames, 1));
    // The multiplicator stays in force on top of an absolute length. 500 ms at 48000 Hz are 24000
    // frames, so a reference of 12000 gives 2, or 4 with TimeMulWheel at 10000.
    if (const double ms = AbsoluteMs(); ms > 0)
        request.Time *= ms * sourceRate * 0.001 / reference;
    else if (fillFrames > 0)
        request.Time *= double(fillFrames) / reference;
    request.Pitch = PitchRatioOf(PitchCoarseWheel, PitchFineWheel, PitchMulWheel);
    // For other methods the factor stays 0, and MakeBlock sets no formant ratios.
    if (PreservesFormants()) {
        request.FormantFactor = PitchRatioOf(FPCoarseWheel, FPFineWheel, FPMulWheel);
        request.FormantOrder = FPOrderWheel;
    }
    return request;
}

} // namespace kestrin
