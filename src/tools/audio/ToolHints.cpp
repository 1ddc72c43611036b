/*
 * Turns the current value of a tool's control into a short text. Most hint functions pick the
 * setting by the control's tag and return an empty text for a tag they don't know. The helpers at
 * the top, and MixHint at the end, keep the same kind of value reading alike across tools.
 */
#include "tools/audio/ToolHints.h"

#include "dsp/ValueTexts.h"
#include "tools/audio/AmpTool.h"
#include "tools/audio/BlurTool.h"
#include "tools/audio/DrumTool.h"
#include "tools/audio/LoopTuner.h"
#include "tools/audio/PeriodCutter.h"
#include "tools/audio/ReverbTool.h"
#include "tools/audio/StretchTool.h"

namespace kestrin {

namespace {

TString Percent(int64_t value) {
    return IntToStr(value) + u"%";
}

// The two figures are computed separately: the decibels follow the gain from AmpSliderGain, while
// the percentage is the wheel's plain share of 256, 0.5 for a value of 128.
TString VolumeHint(int value) {
    return u"^^" + GainToDbText(AmpSliderGain(value)) + u"^" + PercentText(value / 256.0);
}

// 0 reads as 100.00% and -10000 as 50.00%.
TString MultiplicatorHint(int value) {
    return FloatToFixed(MultiplicatorOf(value) * 100, 2) + u"%";
}

TString PitchHint(int value, bool semitones) {
    return PitchValueToText(float(value), semitones ? TPitchUnit::Semitone : TPitchUnit::Cent, 0);
}

/// How far along its travel a control stands, in whole percent.
template <class TSettings>
TString TravelHint(const TSettings& settings, int TSettings::*field) {
    // The control is found by its member pointer, so the limits come from the tool's own table. In
    // a range of -100..100 a value of 0 gives 50%. Equal limits divide by 1 instead of 0, and a
    // field that the table lacks gives an empty text.
    for (const auto& control : TSettings::Controls)
        if (control.Value == field)
            return Percent(int64_t{settings.*field - control.Min} * 100 / std::max(control.Max - control.Min, 1));
    return {};
}

} // namespace

TString AmpHint(const TAmpSettings& settings, int tag) {
    switch (tag) {
    case 0: return SeparationToText(settings.SSWheel / 256.0);
    case 1: return PanToText(settings.PanWheel / 256.0);
    case 2: return VolumeHint(settings.VolWheel);
    case 3: return VolumeHint(settings.LVolWheel);
    case 4: return VolumeHint(settings.RVolWheel);
    }
    return {};
}

TString BlurHint(const TBlurSettings& settings, int tag) {
    switch (tag) {
    case 0: return FloatToFixed(BlurTimeMs(settings.AmountWheel), 0) + u"ms";
    // Whole-number division drops the remainder, so 999 shows 99%.
    case 1: return Percent(settings.DelayWheel / 10);
    case 2: return MixHint(settings.MixWheel);
    }
    return {};
}

TString LoopTunerHint(const TLoopTunerSettings& settings, int tag) {
    switch (tag) {
    case 0: return Percent(settings.CFWheel / 100);
    // Above 1 the text shows SnapFactor(), not the wheel's own value.
    case 1: return settings.SnapWheel <= 1 ? u"None" : IntToStr(settings.SnapFactor()) + u"x";
    // The wheel stands one above the order shown: 2 reads as 1.
    case 2: return settings.BlurOrderWheel <= 1 ? u"None" : IntToStr(settings.BlurOrderWheel - 1);
    case 3: return Percent(settings.BlurWheel / 10);
    case 4: return Percent(int64_t{settings.AmpWheel} * 100 / 128);
    }
    return {};
}

TString StretchHint(const TStretchSettings& settings, int tag) {
    switch (tag) {
    case 0: return PitchHint(settings.PitchCoarseWheel, true);
    case 1: return PitchHint(settings.PitchFineWheel, false);
    case 2: return MultiplicatorHint(settings.PitchMulWheel);
    case 3: return MultiplicatorHint(settings.TimeMulWheel);
    case 4: return PitchHint(settings.FPCoarseWheel, true);
    case 5: return PitchHint(settings.FPFineWheel, false);
    case 6: return MultiplicatorHint(settings.FPMulWheel);
    // Reckoned at a fixed 44100 Hz, whatever the sample's rate: an order of 128 shows 345Hz. An
    // order below 1 counts as 1, which avoids a division by zero.
    case 7: return IntToStr(Round(44100.0 / std::max(settings.FPOrderWheel, 1))) + u"Hz";
    }
    return {};
}

TString PeriodCutterHint(const TPeriodCutterSettings& settings) {
    return Percent(settings.TimeMulWheel / 10);
}

TString DrumStretchHint(const TDrumStretchSettings& settings, int tag) {
    using S = TDrumStretchSettings;
    switch (tag) {
    case 0: return PitchHint(settings.PitchCoarseWheel, true);
    case 1: return PitchHint(settings.PitchFineWheel, false);
    case 2: return MultiplicatorHint(settings.PitchMulWheel);
    case 3: return MultiplicatorHint(settings.TimeMulWheel);
    case 4: return TravelHint(settings, &S::TransWheel);
    case 5: return TravelHint(settings, &S::TailSlopeWheel);
    case 6: return TravelHint(settings, &S::TailSmoothWheel);
    }
    return {};
}

TString ReverbHint(const TReverbSettings& settings, int tag) {
    switch (tag) {
    case 0: return FloatToFixed(settings.DelayWheel, 0) + u"ms";
    case 1: return MixHint(settings.DryWheel);
    case 2: return MixHint(settings.WetWheel);
    }
    return {};
}

// Rounds down: 64 gives 25%, and 255 gives 99%, so only a full wheel reads 100%.
TString MixHint(int value) {
    return Percent(int64_t{value} * 100 / 256);
}

} // namespace kestrin
