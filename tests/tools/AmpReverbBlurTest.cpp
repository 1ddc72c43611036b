/*
 * Checks the audio tools against values worked out independently. Small samples are built in
 * memory, a tool changes a range of them in place, and the results are compared with a formula, a
 * slow direct sum or a measure of energy. A range is given by its first and last frame, both
 * included, hence the Length() - 1 in the calls. The last test covers the texts that the tools
 * show for their settings.
 */
#include "dsp/ValueTexts.h"
#include "envelope/MMap.h"
#include "support/Samples.h"
#include "tools/audio/AmpTool.h"
#include "tools/audio/BlurTool.h"
#include "tools/audio/DrumTool.h"
#include "tools/audio/LoopTuner.h"
#include "tools/audio/PeriodCutter.h"
#include "tools/audio/ReverbTool.h"
#include "tools/audio/StretchTool.h"
#include "tools/audio/ToolHints.h"

#include <cmath>

namespace kestrin {
namespace {

// The values are interleaved, left before right, and every frame is the same, so any frame can be
// looked at.
TTestSample StereoOf(float left, float right, int frames = 4) {
    TSignal values;
    for (int i = 0; i < frames; ++i) values.insert(values.end(), {left, right});
    return TTestSample(values, 2);
}

double Rms(std::span<const float> values) {
    double sum = 0;
    for (const float v : values) sum += double(v) * v;
    // The divisor is at least 1, so an empty span gives 0 and not a division by zero.
    return std::sqrt(sum / double(std::max<size_t>(values.size(), 1)));
}

// The gains are (3^(v/256) - 1) / 2, mirrored for negative values. At 128 the power is 1.732051,
// which gives 0.366025, and at 512 it is 9, which gives 4.
TEST(Amp, SliderGainsFollowThePowerOfThree) {
    const std::pair<int, double> cases[] = {{512, 4},   {128, 0.366025}, {256, 1},       {0, 0},
                                            {-256, -1}, {-512, -4},      {384, 2.098076}};
    for (const auto& [value, gain] : cases) EXPECT_NEAR(AmpSliderGain(value), gain, 1e-6) << value;
    EXPECT_EQ(AmpSliderGain(256), 1.0); // The detent is exact.
}

TEST(Amp, PanWidthAndChannelVolumesMeetTheirFormulas) {
    // Sides of different size and sign make a swapped or dropped channel show. Their mean is 0.125
    // and half their difference 0.375, so full separation gives 0.125 + 0.75 = 0.875 on the left
    // and -0.625 on the right.
    const float l = 0.5f, r = -0.25f;
    const double root2 = std::sqrt(2.0);
    struct TCase {
        TAmpSettings Settings;
        double Left, Right;
    };
    const TCase cases[] = {
        {{}, l, r},
        {{.VolWheel = 512}, 4 * l, 4 * r},
        // Hard right by the circular law: the left side is folded into the right at half power each.
        {{.PanWheel = 256}, 0, root2 / 2 * (l + r)},
        // Triangular, half right: the left output loses half, and the right takes a quarter of the left input.
        {{.PanWheel = 128, .CircPanBox = 1}, 0.5 * l, 0.25 * l + 0.75 * r},
        // Fully merged is mono; fully separated doubles the side signal.
        {{.SSWheel = 256}, (l + r) / 2, (l + r) / 2},
        {{.SSWheel = -256}, 1.5 * l - 0.5 * r, 1.5 * r - 0.5 * l},
        // The left volume silences also what merging brings over from the right.
        {{.SSWheel = 256, .LVolWheel = 0}, 0, (l + r) / 2},
        {{.RVolWheel = -256}, l, -r},
    };
    for (const TCase& c : cases) {
        // The tool works in place, so each case needs a fresh sample.
        TTestSample sample = StereoOf(l, r);
        ApplyAmp(sample, 0, sample.Length() - 1, c.Settings);
        EXPECT_NEAR(sample.GetValue(2, 0), c.Left, 1e-6);
        EXPECT_NEAR(sample.GetValue(2, 1), c.Right, 1e-6);
    }
}

TEST(Amp, AMonoSampleStaysMonoUntilItsSidesDiffer) {
    TTestSample mono(TSignal(8, 0.25f));
    // Volume alone treats both sides alike, and one channel still holds the result: 0.25 * 4 = 1.
    ApplyAmp(mono, 0, 7, {.VolWheel = 512});
    EXPECT_EQ(mono.Channels(), 1);
    EXPECT_FLOAT_EQ(mono.GetValue(3, 0), 1);
    // Hard left silences the right side only, which one channel can't express, so the sample
    // becomes stereo.
    ApplyAmp(mono, 0, 7, {.PanWheel = -256});
    ASSERT_EQ(mono.Channels(), 2);
    EXPECT_FLOAT_EQ(mono.GetValue(3, 1), 0);
}

TEST(Reverb, EqualsADirectConvolutionWithTheImpulseAtUnitEnergy) {
    const TSignal dry = Noise(3000, 7);
    TSignal impulse = Noise(400, 8);
    // The noise falls by a factor of e every 80 values, like a room dying away, and is below a
    // hundredth at its end.
    for (size_t i = 0; i < impulse.size(); ++i) impulse[i] *= float(std::exp(-double(i) / 80));
    impulse[0] = 0.5f;
    double energy = 0;
    for (const float v : impulse) energy += double(v) * v;

    struct TCase {
        TReverbSettings Settings;
        bool Whole;
    };
    // The last case works on a part of the sample, so it also checks what happens around the
    // range.
    const TCase cases[] = {{{}, true},
                           {{.DryWheel = 0, .WetWheel = 256}, true},
                           {{.AddTailBox = false}, true},
                           {{.DelayWheel = 2}, false}};
    for (const TCase& c : cases) {
        TTestSample sample(dry);
        const TTestSample room(impulse);
        const int first = c.Whole ? 0 : 1000, last = c.Whole ? 2999 : 1999;
        // The call moves the end to take in the tail, so it gets variables of its own and the
        // range stays known for the check.
        int start = first, end = last;
        ApplyReverb(sample, start, end, room, c.Settings, false);

        // The wheel counts milliseconds: 2 of them are 88.2 frames, rounded to 88.
        const int delay = Round(44100 * 0.001 * c.Settings.DelayWheel);
        // An impulse of 400 values rings on for 399 frames after the last input. With the delay of
        // 88 the part from 1000 to 1999 ends at 2486.
        const int tail = c.Settings.AddTailBox ? int(impulse.size()) - 1 + delay : 0;
        EXPECT_EQ(end, last + tail);
        // Dividing by the root of the energy makes the wet level independent of how loud the
        // impulse is.
        const double wet = c.Settings.WetWheel / 256.0 / std::sqrt(energy), dryGain = c.Settings.DryWheel / 256.0;
        double largest = 0;
        for (int n = first; n <= end; ++n) {
            // In the tail the old sound keeps its full level, whatever the dry wheel says; beyond
            // the sample's 3000 frames there is none.
            double expected = n <= last ? dryGain * dry[n] : (n < 3000 ? dry[n] : 0);
            for (size_t k = 0; k < impulse.size(); ++k) {
                const int64_t from = n - delay - int64_t(k);
                // The echoes come from the whole sample, not only from the range. At frame 1000
                // with a delay of 88 the sum reads frames 912 down to 513.
                if (from >= 0 && from < 3000) expected += wet * impulse[k] * dry[from];
            }
            largest = std::max(largest, std::abs(sample.GetValue(n, 0) - expected));
        }
        EXPECT_LT(largest, 1e-4);
    }
}

TEST(Blur, SpreadsTheRangeAtItsOwnLevel) {
    EXPECT_NEAR(BlurTimeMs(0), 50, 1e-3);
    EXPECT_NEAR(BlurTimeMs(10000), 10000, 0.5);
    // The wheel isn't linear: its middle gives about a second, far below the 5025 ms halfway
    // between the ends.
    EXPECT_NEAR(BlurTimeMs(5000), 1000, 40);

    TSignal clicks(44100);
    // Ten clicks in a second, each a single full value, have a high peak and little energy. A
    // smear must lower the peak and keep the energy.
    for (size_t i = 0; i < clicks.size(); i += 4410) clicks[i] = 1;
    const auto curve = Make<TMMap>();
    curve->SetFlat(1);
    curve->Changed();

    TTestSample sample(clicks);
    // An amount of 0 still blurs, over 50 ms.
    ApplyBlur(sample, 0, sample.Length() - 1, {.AmountWheel = 0}, *curve, 1);
    const TSignal blurred = ValuesOf(sample);
    EXPECT_NEAR(Rms(blurred), Rms(clicks), Rms(clicks) * 0.01);
    EXPECT_LT(sample.GetPeak(0, sample.Length() - 1), 0.5f);

    TTestSample dry(clicks);
    ApplyBlur(dry, 0, dry.Length() - 1, {.MixWheel = 0}, *curve, 1);
    // With nothing mixed in, the values must come back exactly, so there is no tolerance.
    EXPECT_EQ(ValuesOf(dry), clicks);
}

TEST(Blur, TheOffsetMovesTheSmearByItsShareOfTheImpulse) {
    // The centre of a click's energy, after blurs that differ only in their offset.
    const auto centre = [](int delay) {
        TSignal click(44100);
        // The click lies in the middle, which leaves room for the smear to move both ways.
        click[22050] = 1;
        TTestSample sample(click);
        const auto curve = Make<TMMap>();
        curve->SetFlat(1);
        curve->Changed();
        ApplyBlur(sample, 0, sample.Length() - 1, {.AmountWheel = 0, .DelayWheel = delay}, *curve, 3);
        double sum = 0, weighted = 0;
        for (int i = 0; i < sample.Length(); ++i) {
            // The square weighs by energy, so negative values in the smear don't cancel positive
            // ones.
            const double energy = Sqr(double(sample.GetValue(i, 0)));
            sum += energy, weighted += energy * i;
        }
        return weighted / sum;
    };
    // 50 ms are 2205 frames.
    const double impulse = Round(44100 * BlurTimeMs(0) / 1000);
    EXPECT_NEAR(centre(0), 22050, impulse * 0.1);
    // An offset of 1000 is the whole length of the impulse, 2205 frames later; -500 is half of it,
    // 1102.5 frames earlier. Comparing with offset 0 takes out the small shift that the smear has
    // by itself.
    EXPECT_NEAR(centre(1000) - centre(0), impulse, impulse * 0.05);
    EXPECT_NEAR(centre(-500) - centre(0), -impulse / 2, impulse * 0.05);
}

TEST(ToolHints, ShowEachControlsValue) {
    // Scales differ between wheels: 64 of 256 reads 25%, an amplitude of 192 reads 150%, and a
    // blur offset counts tenths of a percent. There -1005 reads -100%, without its half percent.
    const std::pair<TString, TString> cases[] = {
        {AmpHint({.SSWheel = 64}, 0), u"25% merged"},
        {AmpHint({.PanWheel = -256}, 1), u"100% left"},
        {AmpHint({.VolWheel = 512}, 2), u"^^" + GainToDbText(4) + u"^200%"},
        {BlurHint({.AmountWheel = 0}, 0), u"50ms"},
        {BlurHint({.DelayWheel = -1005}, 1), u"-100%"},
        {BlurHint({.MixWheel = 128}, 2), u"50%"},
        {LoopTunerHint({.SnapWheel = 1}, 1), u"None"},
        {LoopTunerHint({.SnapWheel = 6}, 1), u"16x"},
        {LoopTunerHint({.BlurOrderWheel = 3}, 2), u"2"},
        {LoopTunerHint({.AmpWheel = 192}, 4), u"150%"},
        {StretchHint({.TimeMulWheel = 10000}, 3), u"200.00%"},
        {StretchHint({.FPOrderWheel = 128}, 7), u"345Hz"},
        {StretchHint({.PitchCoarseWheel = 2}, 0), PitchValueToText(2, TPitchUnit::Semitone, 0)},
        {PeriodCutterHint({.TimeMulWheel = 1000}), u"100%"},
        {DrumStretchHint({.TransWheel = 700}, 4), u"70%"},
        {DrumStretchHint({.TailSmoothWheel = 50}, 6), u"0%"},
        {ReverbHint({.DelayWheel = 500}, 0), u"500ms"},
        {ReverbHint({.WetWheel = 64}, 2), u"25%"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

} // namespace
} // namespace kestrin
