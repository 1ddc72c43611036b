/*
 * Drives sample edits and level operations with small hand-worked signals and compares the
 * resulting values, positions and regions. The random test applies each edit to a real sample and
 * to a vector of frames, then compares the two through ExpectSame. Ranges include their last
 * frame, and several calls change the positions passed to them, so the tests check those as well.
 */
#include "dsp/Mixing.h"
#include "support/Samples.h"

namespace kestrin {

using enum TSampleFormat;

namespace {

/// A mono sample in plain terms: each frame knows whether it carries a marker.
struct TFrame {
    float Value = 0;
    bool Marked = false;
};

void ExpectSame(const TWAVSample& sample, const std::vector<TFrame>& frames) {
    TSignal values;
    TExtents markers;
    for (const TFrame& frame : frames) {
        if (frame.Marked) markers.emplace_back(int(values.size()), MarkerEnd);
        values.push_back(frame.Value);
    }
    // A failed ASSERT leaves only this function, so the random test asks HasFatalFailure() to stop
    // at the first step that differs.
    ASSERT_EQ(ValuesOf(sample), values);
    ASSERT_EQ(ExtentsOf(sample), markers);
}

} // namespace

TEST(Editing, RandomEditsAgreeWithAPlainVector) {
    std::mt19937 random(11);
    TTestSample sample({});
    sample.SetRegionsFixed(false);
    std::vector<TFrame> model;
    for (int step = 0; step < 4000 && !HasFatalFailure(); ++step) {
        // Keeps the model from being empty below, where the start is drawn modulo its size; a
        // deletion or crop may have left almost nothing.
        if (model.size() < 8) {
            sample.InsertSilence(0, 39);
            model.insert(model.begin(), 40, {});
        }
        const int size = int(model.size()), start = random() % size, end = start + random() % (size - start);
        // The end is inclusive and the iterator is not, hence the + 1: start 30 and end 39 of 40
        // frames give last = model.end().
        const auto first = model.begin() + start, last = model.begin() + end + 1;
        const std::vector<TFrame> before = model;
        int from = start, to = 0;
        // Pasting the sample into itself can double it, so above 500 frames the step is always a
        // deletion.
        switch (size > 500 ? 0 : random() % 8) {
        case 0: sample.DeleteRange(start, end), model.erase(first, last); break;
        case 1: sample.InsertFrames(start, 3), model.insert(first, 3, {}); break;
        case 2: sample.Crop(start, end), model = {first, last}; break;
        case 3: sample.Reverse(start, end), std::reverse(first, last); break;
        case 4: sample.SetValue(start, 0, first->Value = float(step)); break;
        case 5:
            // A frame holds one mark at most, so the region is added only if the exchange answers
            // that there was none.
            if (!std::exchange(first->Marked, true)) sample.AddRegion("", start);
            break;
        case 6:
            sample.PasteSample(sample, from, to, TPasteMode::Insert);
            model.insert(first, before.begin(), before.end());
            break;
        case 7:
            sample.PasteSample(sample, from, to, TPasteMode::Mix);
            // Never shrinks the model, since start is not negative. With size 40 and start 10 it
            // grows to 50: frames 10 to 39 are summed, 40 to 49 hold the pasted part alone.
            // Resizing may invalidate first, so the loop uses indices.
            model.resize(start + size);
            for (int i = 0; i < size; ++i) {
                model[start + i].Value += before[i].Value;
                model[start + i].Marked |= before[i].Marked;
            }
            break;
        }
        ExpectSame(sample, model);
    }
}

TEST(Editing, ADeletionMovesRegionsUnlessTheyAreFixed) {
    for (const bool fixed : {false, true}) {
        TTestSample sample(TSignal(1000));
        sample.SetRegionsFixed(fixed);
        sample.Regions() = {{50, 120}, {150}, {180, 400}, {300}};
        sample.SetLoop(0, 999);
        const TExtents before = ExtentsOf(sample);
        sample.DeleteRange(100, 199);
        // The cut removes 100 frames. Region 50 to 120 ends inside it and is clipped to 100, those
        // starting at 150 and 180 vanish, and the marker at 300 moves to 200. The loop end moves
        // even when regions are fixed.
        EXPECT_EQ(ExtentsOf(sample), fixed ? before : (TExtents{{50, 100}, {200, MarkerEnd}}));
        EXPECT_EQ(sample.Loop().End, 899);
    }
}

TEST(Editing, WhatWouldBeTooLongIsRefusedWithoutLoss) {
    TTestSample sample(Noise(100));
    sample.AddRegion("", 50);
    int start = 0, end = MaxInt;
    EXPECT_THROW(sample.InsertSilence(0, MaxInt), ESampleError);
    // One frame too many: the 100 present and MaxLength() - 99 more make MaxLength() + 1.
    EXPECT_THROW(sample.InsertFrames(0, sample.MaxLength() - 99), ESampleError);
    EXPECT_THROW(sample.PasteSampleAt(sample, 0, start, end, TPasteMode::Replace, true), ESampleError);
    EXPECT_THROW(sample.SetSampleRate(1e12, 9), ESampleError);
    EXPECT_THROW(sample.SetSampleRate(0, 9), ESampleError);
    EXPECT_EQ(ValuesOf(sample), Noise(100));
    EXPECT_EQ(std::pair(sample.SampleRate(), sample.Regions()[0].Start), std::pair(44100.0, 50));
}

TEST(Editing, WildRangesHarmNothing) {
    const int positions[] = {MinInt, -1, 0, 5, 9, 10, MaxInt};
    for (const int length : {0, 10}) {
        for (const int start : positions) {
            for (const int end : positions) {
                // Two values per frame give the stated length. The edits run in sequence on one
                // sample, so later ones meet what earlier ones left; Crop, which may shorten it,
                // comes last.
                TTestSample sample(Noise(2 * length), 2, Int16);
                sample.SetRegionsFixed(false);
                sample.Reverse(start, end);
                sample.ChannelToMono(start, end, 1);
                sample.FindZeroCrossing(start, start, end);
                sample.ApplyGainCurve(start, end, TSignal(4));
                sample.CrossFade(&sample, end, start, end, 0, 1, TFadeKind::Tension);
                sample.Declick(start, end, true);
                sample.Normalize(start, end, 1, false, true);
                sample.GateNoise(start, end, 0.3f, 0, true, false);
                sample.Crop(start, end);
                EXPECT_LE(sample.Length(), length);
            }
        }
    }
}

TEST(Editing, PastingRaisesBothSamplesToTheRicherFormat) {
    TTestSample target(TSignal(441), 1, Int16), source(TSignal(200, 0.5f), 2);
    source.SetSampleRate(48000);
    source.SetLoop(10, 20);
    int start = 441, end = 0;
    target.PasteSample(source, start, end, TPasteMode::Replace);
    // The target's 441 frames at 44100 Hz become 480 at 48000 Hz, and the paste position moves
    // with them. The source's 100 stereo frames then fill 480 to 579, and its loop start 10 lands
    // at 490.
    EXPECT_EQ(std::tuple(start, end, target.Channels(), target.SampleRate()), std::tuple(480, 579, 2, 48000.0));
    EXPECT_EQ(target.GetValue(480, 1), 0.5f);
    EXPECT_EQ(target.Loop().Start, 490);
}

TEST(Editing, RearrangesChannels) {
    TTestSample sample({1, 2, 3, 4, 5, 6}, 2);
    // By frames: reversing gives 5 6, 3 4, 1 2; the swap turns the first into 6 5; channel 1 then
    // fills both sides of the last, giving 2 2.
    sample.Reverse(0, 2);
    sample.SwapChannels(0, 0);
    sample.ChannelToMono(2, 2, 1);
    EXPECT_EQ(ValuesOf(sample), (TSignal{6, 5, 3, 4, 2, 2}));
    // Over the whole length the sample itself becomes mono, unlike the partial range above.
    sample.ChannelToMono(0, 2, 1);
    EXPECT_EQ(ValuesOf(sample), (TSignal{5, 4, 2}));
    // The matrix makes the sample stereo again: frame 0 keeps only its left side, while frames
    // outside the range are copied to both.
    sample.ApplyStereoMatrix(0, 0, {.LeftToLeft = 1});
    EXPECT_EQ(ValuesOf(sample), (TSignal{5, 0, 4, 4, 2, 2}));
}

TEST(Editing, TrimmingAnswersTheOldPositions) {
    TTestSample sample({0, 0.1f, 1, 0, 1, 0});
    int start = 0, end = 5;
    sample.TrimSilence(start, end, 0.1f);
    // A value equal to the threshold counts as silence, so 0.1 goes, while the zero between the
    // two ones stays. The answers 2 and 4 count in the untrimmed sample.
    EXPECT_EQ(std::tuple(start, end, ValuesOf(sample)), std::tuple(2, 4, TSignal{1, 0, 1}));
}

TEST(Levels, NormalizeAndRemoveDC) {
    TTestSample sample({0.5f, 0.25f, 0, 0.25f}, 2, Int16);
    EXPECT_EQ(sample.Normalize(0, 1, 1, true, false), 0.5f);
    // Finding 0.5 again shows that the first call, with true as fourth argument, only measured.
    // This one doubles the values, so both channels average about 0.5, which RemoveDC takes off
    // each.
    EXPECT_EQ(sample.Normalize(0, 1, 1, false, false), 0.5f);
    sample.RemoveDC(0, 1);
    EXPECT_EQ(ValuesOf(sample), (TSignal{0.5f, 0, -0.5f, 0}));
}

TEST(Levels, FadesFollowTheirCurves) {
    using enum TFadeKind;
    // Fading constant ones makes the result the curve itself. The three frames sit at 1/4, 2/4 and
    // 3/4, so neither end value appears.
    const auto faded = [](TFadeShape shape, double tension, float from = 0) {
        TTestSample sample({1, 1, 1});
        sample.Fade(0, 2, from, 1 - from, shape, tension);
        return ValuesOf(sample);
    };
    EXPECT_LT(LargestError(faded(Linear, 0), {0.25f, 0.5f, 0.75f}), 1e-6);
    EXPECT_LT(LargestError(faded({Linear, true}, 0), {0.146447f, 0.5f, 0.853553f}), 1e-6);
    // The curve is (16^t - 1) / 15: at t = 1/4, 1/2 and 3/4 the power is 2, 4 and 8.
    EXPECT_LT(LargestError(faded(Tension, 15), {1 / 15.f, 3 / 15.f, 7 / 15.f}), 1e-6);
    EXPECT_LT(LargestError(faded(Tension, 15, 1), {7 / 15.f, 3 / 15.f, 1 / 15.f}), 1e-6);
    EXPECT_LT(LargestError(faded(OnePole, 0), {0.925f, 0.995f, 0.99975f}), 1e-6);

    TTestSample stereo({1, 0, 1, 0, 1, 0}, 2), mono({9, 2, 2});
    // The mono source is read from its frame 1 and fades out while the stereo fades in: frame 0
    // left is 1 * 0.25 + 2 * 0.75 = 1.75. At frame 2 the source has run out and adds nothing.
    stereo.CrossFade(&mono, 1, 0, 2, 0, 1, Linear);
    EXPECT_EQ(ValuesOf(stereo), (TSignal{1.75f, 1.5f, 1.5f, 1, 0.75f, 0}));
}

TEST(Levels, TheGateSparesShortGapsAndSlicesAtLongOnes) {
    TSignal notes(20000, 0.5f);
    std::fill_n(&notes[1000], 800, 0.05f);
    std::fill_n(&notes[5000], 9000, 0.05f);

    TTestSample gated(notes);
    EXPECT_EQ(gated.GateNoise(0, 19999, 0.1f, -1, false, false), 19999);
    for (const auto& [frame, value] : {std::pair{1400, 0.05}, {5109, 0.025}, {9000, 0.0}, {13999, 0.05}})
        EXPECT_NEAR(gated.GetValue(frame, 0), value, 1e-5) << frame;

    TTestSample sliced(notes);
    sliced.SetRegionsFixed(false);
    const int end = sliced.GateNoise(0, 19999, 0.1f, -1, true, false);
    EXPECT_EQ(end, sliced.Length() - 1);
    // Of the 20000 frames, the 9000 of the long gap go, except a fade of 220 after the first note
    // and 176 frames before the next. The marker sits at the joint, 5000 + 220.
    EXPECT_NEAR(end, 11000 + 220 + 176, 3);
    ASSERT_EQ(sliced.RegionCount(), 1);
    EXPECT_NEAR(sliced.Regions()[0].Start, 5220, 2);
}

TEST(Levels, PhaseRotationWinsHeadroomWithoutLosingEnergy) {
    // Partials that all peak together, under a window so that the edges do not count.
    TSignal pulses(2000);
    for (int i = 0; i < 2000; ++i)
        for (int k = 1; k <= 5; ++k) pulses[i] += float(0.1 * std::cos(2 * Pi * k * i / 50) * std::sin(Pi * i / 2000));
    TTestSample sample(pulses);
    // Squared RMS times length is the total energy, which stays comparable even if the call
    // changes the length.
    const double energy = Sqr(sample.GetRMS(0, MaxInt)) * sample.Length();
    const float peak = sample.LossyNormalize(0, 1999, false);
    EXPECT_LT(peak, 0.42f);
    EXPECT_NEAR(sample.GetPeak(0, MaxInt), peak, 1e-5);
    EXPECT_NEAR(Sqr(sample.GetRMS(0, MaxInt)) * sample.Length(), energy, energy * 0.01);
    EXPECT_EQ(TTestSample(TSignal(100)).LossyNormalize(0, 99, true), 0);
}

} // namespace kestrin
