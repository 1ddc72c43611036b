/*
 * Checks stretching of ranges, stretched pasting, periodic cutting and drum loops on generated
 * sines and noise. Each test builds a sample, runs one tool on an inclusive frame range, then
 * compares length, tempo, regions and the outcome's Start and End with numbers worked out by hand.
 * Sines serve where pitch is measured, and noise where exact content matters. Engines other than
 * resampling work to approximate lengths, so their checks allow a few hundred frames. The period
 * cutter is also compared with CutOneByOne, a slow reference built here.
 */
#include "../analysis/Measures.h"
#include "support/Samples.h"
#include "tools/audio/DrumTool.h"
#include "tools/audio/PeriodCutter.h"
#include "tools/audio/StretchTool.h"

#include <cmath>

namespace kestrin {
namespace {

constexpr int Rate = 44100;

// Drops an eighth at each end, so that the edges of a stretched sine don't disturb the measured
// frequency. Of 44100 frames, 5512 go on either side and 33076 remain.
TSignal Middle(const TSignal& signal) {
    return {signal.begin() + signal.size() / 8, signal.end() - signal.size() / 8};
}

TEST(StretchRange, EveryMethodGivesTheLengthAskedInTune) {
    const int frames = Rate;
    // Walks the methods by number, so the enumerators must stay consecutive from smResample up to
    // the count.
    for (int method = smResample; method < StretchMethodCount; ++method) {
        TTestSample sample(Sine(frames, 440));
        sample.SetTempo(120);
        const TStretchOutcome done =
            StretchRange(sample, 0, frames - 1, {.Method = TStretchMethod(method), .Time = 1.5, .Pitch = 1});
        ASSERT_EQ(done.Result, TStretchResult::Done) << method;
        // 44100 * 1.5 = 66150 frames. Resampling must hit this within one frame; the other engines
        // get 256.
        EXPECT_NEAR(sample.Length(), frames * 1.5, method == smResample ? 1 : 256) << method;
        EXPECT_EQ(done.End, sample.Length() - 1);
        // Uses the ratio the tool reports instead of the 1.5 requested, as the tempo has to match
        // the length actually made. At exactly 1.5 it is 80.
        EXPECT_NEAR(sample.Tempo(), 120 / done.Time, 1e-9);
        // Resampling makes it longer by playing it slower.
        const double hz = method == smResample ? 440 / 1.5 : 440;
        // Resampling lowers 440 Hz to about 293.3 Hz, while the other methods keep it. The
        // difference may be 3 cents.
        EXPECT_NEAR(CentsBetween(FrequencyOf(Middle(ValuesOf(sample)), Rate), hz), 0, 3) << method;
    }
}

TEST(StretchRange, PlacesTheBlockAndScalesItsRegions) {
    TTestSample sample(Sine(3 * Rate, 440));
    sample.AddRegion("hit", Rate + 100);
    sample.AddRegion("after", 2 * Rate + 10);
    // Regions have to be free to move, or the positions expected below would not follow the
    // stretch.
    sample.SetRegionsFixed(false);
    const TStretchOutcome done = StretchRange(sample, Rate, 2 * Rate - 1, {.Method = smResample, .Time = 2});
    ASSERT_EQ(done.Result, TStretchResult::Done);
    EXPECT_EQ(done.Start, Rate);
    EXPECT_EQ(done.End, 3 * Rate - 1);
    EXPECT_EQ(sample.Length(), 4 * Rate);
    ASSERT_EQ(sample.RegionCount(), 2);
    // The region was 100 frames into the block, and twice the length makes that 200. The one
    // behind the block only shifts, by the 44100 frames added.
    EXPECT_NEAR(sample.Regions()[0].Start, Rate + 200, 1);
    EXPECT_EQ(sample.Regions()[1].Start, 3 * Rate + 10);
}

TEST(StretchRange, RefusesWhatItCannotDoAndLeavesTheSampleAsItWas) {
    struct TCase {
        int Frames, Start, End;
        TStretchRequest Request;
        TStretchResult Result;
    };
    // The longest mono float sample. A hundredth of it plus 1000 frames, stretched a hundredfold,
    // exceeds it by nearly 100000 frames even after the division rounds down.
    const int longest = MaxSampleLength(1, TSampleFormat::Float32);
    const TCase cases[] = {
        // One frame a tenth as long is no frame.
        {100, 50, 50, {.Method = smResample, .Time = 0.1}, TStretchResult::TooShort},
        // A hundred times the range does not fit into a sample.
        {longest / 100 + 1000, 0, longest / 100 + 999, {.Method = smResample, .Time = 100}, TStretchResult::TooLong},
        {1000, 0, 999, {.Method = TStretchMethod(StretchMethodCount), .Time = 2}, TStretchResult::NoEngine},
    };
    for (const TCase& c : cases) {
        // Starts as 16-bit, so a conversion made before the refusal would show in the format check
        // below.
        TTestSample sample(Noise(c.Frames), 1, TSampleFormat::Int16);
        const TWAVSample before(sample, true);
        EXPECT_EQ(StretchRange(sample, c.Start, c.End, c.Request).Result, c.Result);
        EXPECT_FALSE(StretchResultText(c.Result).empty());
        ASSERT_EQ(sample.Length(), before.Length());
        EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
        EXPECT_TRUE(std::ranges::equal(sample.Values<int16_t>(), before.Values<int16_t>()));
    }
}

TEST(PasteStretch, FitsTheClipboardIntoTheSelection) {
    const TTestSample clip(Sine(Rate / 2, 440));
    TStretchSettings settings;
    for (const bool insert : {true, false}) {
        settings.InsBox = insert;
        // Silence, so the peak measured at the end can come only from the pasted clip.
        TTestSample sample(TSignal(3 * Rate));
        // The clip has 22050 frames and the target 88200, so the request asks for four times the
        // length.
        const TStretchRequest request = settings.Request(Rate, clip.Length(), 2 * Rate, false);
        const TStretchOutcome done = PasteStretched(sample, Rate, 3 * Rate - 1, clip, request);
        ASSERT_EQ(done.Result, TStretchResult::Done);
        EXPECT_EQ(done.Start, Rate);
        EXPECT_NEAR(done.End - done.Start + 1, 2 * Rate, 256);
        // Inserting adds the pasted frames to the three seconds. Replacing keeps the total at
        // exactly three seconds, even though the pasted length itself may vary a little.
        EXPECT_EQ(sample.Length(), insert ? 3 * Rate + done.End - done.Start + 1 : 3 * Rate);
        EXPECT_GT(sample.GetPeak(done.Start, done.End), 0.25f);
    }

    // Audio at a lower rate first rises to the sample's.
    TTestSample low(Sine(Rate / 4, 440, Rate / 2), 1, TSampleFormat::Int16);
    low.SetSampleRate(Rate / 2);
    PrepareReplacement(low, Rate);
    EXPECT_EQ(low.SampleRate(), Rate);
    EXPECT_EQ(low.Format(), TSampleFormat::Float32);
    // 11025 frames at 22050 Hz last half a second, which is 22050 frames at the new rate.
    EXPECT_NEAR(low.Length(), Rate / 2, 1);

    // A clipboard without audio is refused before anything changes.
    TTestSample sample(Noise(1000));
    const TSignal before = ValuesOf(sample);
    EXPECT_EQ(PasteStretched(sample, 0, 999, TWAVSample(), {}).Result, TStretchResult::EmptySource);
    EXPECT_EQ(ValuesOf(sample), before);
}

TEST(StretchSettings, MakeTheRatiosOfTheirWheelsAndLength) {
    // The wheel counts 10000 per octave: 2^(10000 / 10000) = 2 and 2^(-20000 / 10000) = 0.25.
    EXPECT_DOUBLE_EQ(MultiplicatorOf(10000), 2);
    EXPECT_DOUBLE_EQ(MultiplicatorOf(-20000), 0.25);
    EXPECT_NEAR(PitchRatioOf(12, 0, 0), 2, 1e-12);
    // 100 cents are one semitone, a factor of 2^(1/12), and the wheel doubles that.
    EXPECT_NEAR(PitchRatioOf(0, 100, 10000), 2 * std::exp2(1.0 / 12), 1e-12);

    TStretchSettings settings{.TimeMulWheel = 10000, .StretchModeSelect = 3, .TimeEdit = u"1000"};
    const TStretchRequest request = settings.Request(Rate, Rate / 2, 0, true);
    EXPECT_EQ(request.Method, smGeneric);
    EXPECT_DOUBLE_EQ(request.Time, 4); // One second from half of one, doubled.
    settings.TimeEdit = u"-5";
    // A negative time doesn't count, so the target length decides: three seconds from one is 3,
    // and the wheel doubles it to 6.
    EXPECT_DOUBLE_EQ(settings.Request(Rate, Rate, 3 * Rate, false).Time, 6);
}

/// The cuts as the tool's description makes them, one deletion at a time.
void CutOneByOne(TWAVSample& sample, int start, int end, const TPeriodCutterSettings& settings) {
    // The period in beats is divided into equal blocks of t beats, one of which is cut per period.
    // With the default settings that is the last quarter of a beat.
    const double period = TPeriodCutterSettings::UnitBeats[settings.UnitSelect];
    const auto [blocks, following] = TPeriodCutterSettings::Trashes[settings.TrashSelect];
    const double t = period / blocks;
    const auto frames = [&](double beats) { return sample.BeatsToFrames(beats, 120); };
    // l is the end of the block to cut, in beats. It starts so many blocks before zero as follow
    // the cut one in its period.
    double l = -following * t;
    // Brings l into the range above -period up to 0, so the first pass handles a block that may
    // reach into the start. For example, -1.25 with a period of 1 becomes -0.25.
    l -= std::ceil(float(l / period)) * period;
    // Snapping reaches half a block either way, and -1 turns it off. x is the crossfade length of
    // 15 ms in frames.
    const int radius = settings.SnapBox ? Round(frames(t / 2)) : -1, x = Round(sample.MsToFrames(15));
    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32);
    TWAVSample removed(sample.Channels(), TSampleFormat::Float32, x);
    for (bool last = false; !last; l += period) {
        int u = Round(frames(l - t)), d = Round(frames(l));
        // Finds the region start nearest to the block's end. The comparison is strict, so a region
        // exactly at the radius is ignored and the first of two equally near ones wins.
        if (radius > 0) {
            int best = d, distance = radius;
            for (const TWAVRegion& region : sample.Regions())
                if (std::abs(region.Start - d) < distance) best = region.Start, distance = std::abs(region.Start - d);
            // Moves both ends by the same distance, keeping the block's length. u has to change
            // first, as it needs the old d.
            u += best - d, d = best;
        }
        u = std::max(u, start), d = std::min(d - 1, end);
        // Worked out before an empty block is skipped, since the loop would otherwise miss its
        // end. d is inclusive from here on.
        last = d >= end;
        if (d < u) continue;
        int first = 0, through = x - 1;
        // Keeps the x frames that end at d before they are deleted, because the crossfade needs
        // them afterwards.
        removed.PasteSampleAt(sample, d - x + 1, first, through, TPasteMode::Replace, false);
        sample.DeleteRange(u, d);
        end -= d - u + 1;
        // What follows has moved forward by the deleted frames, so the position in beats moves
        // back by the same amount before the next period is added.
        l -= sample.FramesToBeats(d - u + 1, 120);
        // Blends the frames before the join into the saved end of the cut block, which originally
        // led up to the frame that now follows. The fade never reaches before start.
        sample.CrossFade(&removed, 0, std::max(u - x, start), std::max(u - 1, start), 1, 0, TFadeKind::RaisedCosine);
    }
}

TEST(PeriodCutter, CutsTheLastQuarterOfEveryBeat) {
    TTestSample sample(Noise(88200));
    sample.SetTempo(120);
    // The first block runs from 16537.5, rounded to 16538, up to but not including 22050: 5512
    // frames. Four of them leave 66152.
    const TPeriodCut cut = CutPeriods(sample, 0, 88199, {}, {}, false);
    // A quarter beat is 5512.5 frames; each block starts on a whole frame, rounded to even, so 5512 go.
    EXPECT_EQ(sample.Length(), 88200 - 4 * 5512);
    EXPECT_EQ(cut.End, sample.Length() - 1);
    // Three quarters of the length remain, so the tempo is 120 / 0.75 = 160.
    EXPECT_DOUBLE_EQ(sample.Tempo(), 160);

    // Compensation stretches it back, and the tempo returns.
    TTestSample again(Sine(88200, 440));
    again.SetTempo(120);
    const TPeriodCut back = CutPeriods(again, 0, 88199, {.TimeMulWheel = 1000, .StretchModeSelect = 0}, {}, false);
    EXPECT_EQ(back.Compensation, TStretchResult::Done);
    // 66152 * 4 / 3 is about 88202.7, slightly more than the original because each cut was half a
    // frame short.
    EXPECT_NEAR(again.Length(), (88200 - 4 * 5512) * 4 / 3.0, 1);
    EXPECT_NEAR(again.Tempo(), 120, 0.01);
}

TEST(PeriodCutter, ATempoBeyondMusicCutsNothingAndEnds) {
    // At 1e12 BPM a block is a millionth of a frame; at 960 one of 16 beats is still cut.
    for (const double tempo : {1e12, 1e300}) {
        TTestSample sample(Noise(44100));
        sample.SetTempo(tempo);
        const TPeriodCut cut = CutPeriods(sample, 0, 44099, {.UnitSelect = 0}, {}, false);
        EXPECT_EQ(std::pair(sample.Length(), cut.End), std::pair(44100, 44099)) << tempo;
    }
    TTestSample fast(Noise(44100));
    // At 960 BPM a beat has 2756.25 frames, so the sample holds 16 beats. Three quarters of it are
    // 33075 frames, give or take the rounding of many small cuts.
    fast.SetTempo(960);
    CutPeriods(fast, 0, 44099, {.UnitSelect = 0}, {}, false);
    EXPECT_NEAR(fast.Length(), 44100 * 3 / 4.0, 200);
}

TEST(PeriodCutter, BuildsInOnePassWhatCutsOneByOneWouldGive) {
    struct TCase {
        TPeriodCutterSettings Settings;
        int Start, End;
    };
    const TCase cases[] = {{{}, 0, 88199},
                           {{.UnitSelect = 0, .TrashSelect = 0}, 1000, 70000},
                           {{.UnitSelect = 3, .TrashSelect = 7}, 0, 88199},
                           {{.TrashSelect = 5, .SnapBox = false}, 5000, 88199}};
    for (const TCase& c : cases) {
        // The same seed gives both samples the same noise, so differences can come only from the
        // way they are cut.
        TTestSample a(Noise(88200, 4)), b(Noise(88200, 4));
        for (TWAVSample* sample : {static_cast<TWAVSample*>(&a), static_cast<TWAVSample*>(&b)}) {
            sample->SetTempo(120);
            sample->SetRegionsFixed(false);
            // 300 frames behind the end of the first beat, within the default snapping radius of
            // about 2756 frames, so this region pulls a cut towards it.
            sample->AddRegion("near", 22050 + 300);
            sample->AddRegion("far", 60000);
        }
        CutPeriods(a, c.Start, c.End, c.Settings, {}, false);
        CutOneByOne(b, c.Start, c.End, c.Settings);
        ASSERT_EQ(a.Length(), b.Length());
        EXPECT_EQ(ValuesOf(a), ValuesOf(b));
        EXPECT_EQ(ExtentsOf(a), ExtentsOf(b));
    }
}

TEST(DrumStretcher, StretchesAWholeLoopToATargetTempo) {
    TTestSample loop(Noise(4 * Rate, 11));
    loop.SetTempo(120);
    // One region per beat: at 120 BPM a beat is half a second, or 22050 frames.
    for (int beat = 0; beat < 8; ++beat) loop.AddRegion("", beat * Rate / 2);
    // From 120 to 100 BPM the length grows by 120 / 100 = 1.2, and four seconds become 4.8.
    const TStretchOutcome done =
        StretchDrums(loop, 0, loop.Length() - 1, {.TempoEdit = u"100"}, nullptr, {.Whole = true, .HasSelection = true});
    ASSERT_EQ(done.Result, TStretchResult::Done);
    EXPECT_DOUBLE_EQ(done.Time, 1.2);
    EXPECT_NEAR(loop.Length(), 4.8 * Rate, 64);
    EXPECT_NEAR(loop.Tempo(), 100, 0.01);

    // An absolute length wins, and a tempo is only for a whole sample.
    TTestSample part(Noise(2 * Rate, 12));
    part.SetTempo(120);
    // 1500 ms for a range of one second is 1.5. Had the tempo of 60 decided, the ratio would be 2.
    const TStretchOutcome absolute =
        StretchDrums(part, 0, Rate - 1, {.TimeEdit = u"1500", .TempoEdit = u"60"}, nullptr, {.HasSelection = true});
    EXPECT_DOUBLE_EQ(absolute.Time, 1.5);
}

TEST(DrumStretcher, PutsAReplacementInPlaceAndStretchesItToTheSelection) {
    TSignal loop = Noise(Rate);
    TTestSample sample(loop);
    TTestSample hit(Noise(Rate / 5, 9));
    // Made ten times quieter, so that the peak check after the replacement shows whether its level
    // was raised.
    hit.Amplify(0, hit.Length() - 1, 0.1f);
    const int start = Rate / 4, end = start + Rate / 2 - 1;
    // The hit has 8820 frames and the reference 22050, hence the ratio of 2.5. The replaced range
    // is equally long, so the sample keeps about its length.
    const TStretchOutcome done =
        StretchDrums(sample, start, end, {.BlurBox = false}, &hit, {.HasSelection = true, .ReferenceFrames = Rate / 2});
    ASSERT_EQ(done.Result, TStretchResult::Done);
    EXPECT_DOUBLE_EQ(done.Time, 2.5);
    EXPECT_EQ(done.Start, start);
    EXPECT_NEAR(done.End - done.Start + 1, Rate / 2, 64);
    EXPECT_NEAR(sample.Length(), Rate, 64);
    // Matched to the level of what it replaced.
    EXPECT_GT(sample.GetPeak(start, start + 2000), 0.3f);

    // An empty sample takes the replacement whole.
    TWAVSample empty;
    // With no frames there is no last index, so the empty range is given as 0 to -1.
    const TStretchOutcome filled = StretchDrums(empty, 0, -1, {}, &hit, {});
    ASSERT_EQ(filled.Result, TStretchResult::Done);
    EXPECT_EQ(filled.Start, 0);
    EXPECT_NEAR(empty.Length(), hit.Length(), 64);

    // An empty replacement is refused before the sample changes.
    TTestSample other(loop);
    // The temporary sample lives until the end of this full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(StretchDrums(other, start, end, {}, std::make_unique<TWAVSample>().get(), {}).Result,
              TStretchResult::EmptySource);
    EXPECT_EQ(ValuesOf(other), loop);
}

} // namespace
} // namespace kestrin
