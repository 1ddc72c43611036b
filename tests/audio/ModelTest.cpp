/*
 * Checks the sample model without its editing tools: number formats, reading outside the data,
 * copying of chosen parts, regions and the overview of extremes. Conversions and overviews are
 * compared with slow, direct calculations over many combinations, while the other tests use small
 * cases with known answers. Random input comes from fixed seeds, so a failure can be repeated.
 */
#include "support/Samples.h"

#include <cmath>
#include <random>

namespace kestrin {

using enum TSampleFormat;

TEST(Sample, ScalesSixteenBitsOneWayWhenSettingAndAnotherWhenConverting) {
    const TTestSample set({1, -1, 0.5f}, 1, Int16);
    // Setting scales by 32768 and clips at 32767, so 1 falls just short of full scale while -1 is
    // exact.
    EXPECT_EQ(ValuesOf(set), (TSignal{32767 / 32768.f, -1, 0.5f}));

    const auto converted = [](const TSignal& values, int channels, bool normalize) {
        TTestSample sample(values, channels);
        sample.ConvertFormat(1, Int16, false, normalize);
        return std::vector(sample.Values<int16_t>().begin(), sample.Values<int16_t>().end());
    };
    // Converting scales by 32767 instead: -1 gives -32767, and 0.5 gives 16383.5, rounded to the
    // even 16384. An overload is clipped.
    EXPECT_EQ(converted({1.5f, -1, 0.5f}, 1, false), (std::vector<int16_t>{32767, -32767, 16384}));
    // Normalizing divides by the peak of 2 first, so -1 becomes -0.5 and 2 just reaches full
    // scale.
    EXPECT_EQ(converted({2, -1}, 1, true), (std::vector<int16_t>{32767, -16384}));
    EXPECT_EQ(converted({0.25f, 0.75f}, 2, false), (std::vector<int16_t>{16384}));
}

/// Plain conversion of one frame, value by value, for comparison with the blocked and vectorised one.
static std::array<float, 2> ReferenceFrame(const std::vector<double>& values, size_t frame, int channels,
                                           int targetChannels, TSampleFormat format) {
    // 16-bit input is divided by 32768, though output is multiplied by 32767, so passing through
    // float does not return the same integers.
    const auto load = [&](size_t i) { return format == Int16 ? float(int16_t(values[i])) / 32768 : float(values[i]); };
    if (channels == targetChannels) return {load(frame * channels), channels == 2 ? load(frame * 2 + 1) : 0};
    if (channels == 2) return {(load(frame * 2) + load(frame * 2 + 1)) / 2, 0};
    return {load(frame), load(frame)};
}

TEST(SampleFormat, ConvertsEveryFormatAndChannelCountAsThePlainDefinition) {
    // The extremes of each format, both zeros, an overload, a NaN and noise, over more than one block, with a tail
    // that is not a whole run.
    for (const TSampleFormat from : {Int16, Float32, Float64})
        for (const TSampleFormat to : {Int16, Float32, Float64})
            for (const int channels : {1, 2})
                for (const int targetChannels : {1, 2})
                    for (const int frames : {9, 2085}) {
                        // Doubles hold the values of all three formats exactly. Even the smallest
                        // case has 9 values, enough for the seven specials copied in below.
                        std::vector<double> values(size_t(frames) * channels);
                        std::mt19937 random(frames * channels);
                        for (double& value : values)
                            value = from == Int16 ? double(int16_t(random())) : double(random()) / 0x1p32 * 2 - 1;
                        const double specials[] = {32767, -32768, 0, -0.0, 1.5, from == Int16 ? 1 : NAN, 1e-40};
                        std::ranges::copy(specials, values.begin());
                        if (from == Int16) values[4] = -1; // -0 and an overload have no 16-bit form.
                        if (from != Int16) values[0] = 1, values[1] = -1;

                        std::vector<uint8_t> source(values.size() * BytesPerValue(from));
                        VisitValues(from, source.data(), [&]<class T>(T* stored) {
                            for (size_t i = 0; i < values.size(); ++i) stored[i] = T(values[i]);
                        });
                        std::vector<uint8_t> target(size_t(frames) * targetChannels * BytesPerValue(to));
                        ConvertSampleData(source.data(), target.data(), frames, channels, targetChannels, from, to);
                        // Without a change of format or channels the bytes must be copied as they
                        // are. The reference cannot serve here: it goes through float, which would
                        // round doubles and turn a 16-bit 32767 into 32766.
                        if (from == to && channels == targetChannels) {
                            EXPECT_EQ(target, source);
                            continue;
                        }

                        for (int frame = 0; frame < frames; ++frame) {
                            const auto expected = ReferenceFrame(values, frame, channels, targetChannels, from);
                            for (int c = 0; c < targetChannels; ++c) {
                                float value = expected[c];
                                std::vector<uint8_t> bytes(BytesPerValue(to));
                                VisitValues(to, bytes.data(), [&]<class T>(T* stored) {
                                    if constexpr (std::is_integral_v<T>) {
                                        // A NaN fails the comparison too, so it becomes full scale
                                        // with the sign it carries, as an overload does.
                                        const float limited = std::abs(value) <= 1 ? value : std::copysign(1.f, value);
                                        *stored = T(std::nearbyint(limited * 32767));
                                    } else {
                                        *stored = T(value);
                                    }
                                });
                                const size_t at = (size_t(frame) * targetChannels + c) * bytes.size();
                                // Comparing bytes rather than numbers lets a NaN match itself and
                                // tells -0 from 0.
                                ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), target.begin() + at))
                                    << int(from) << " to " << int(to) << ", " << channels << " to " << targetChannels
                                    << " channels, frame " << frame << " of " << frames;
                            }
                        }
                    }
}

TEST(Sample, ReadsSilenceAroundItsData) {
    const TTestSample sample({1, 2, 3, 4}, 2);
    // Frames -1 to 2 are four stereo frames, of which only the middle two exist; the others read
    // as zeros.
    const TRangeCopy copy = sample.GetRangeCopy(-1, 2);
    const auto* values = reinterpret_cast<const float*>(copy.Frames);
    EXPECT_EQ(TSignal(values, values + 8), (TSignal{0, 0, 1, 2, 3, 4, 0, 0}));

    // Filled with 9 beforehand, to show that frames past the end are overwritten with silence and
    // not skipped.
    TSignal left(3, 9), right(3, 9);
    sample.ReadChannels(std::array{left.data(), right.data()}, 1, 3);
    EXPECT_EQ(right, (TSignal{4, 0, 0}));
    EXPECT_EQ(sample.GetPeak(-5, MaxInt), 4);
    // The mean square of 1, 2, 3 and 4 is 30 / 4 = 7.5, taken over both channels together.
    EXPECT_DOUBLE_EQ(sample.GetRMS(0, 1), std::sqrt(7.5));
}

TEST(Sample, AssignTakesOnlyTheChosenParts) {
    TTestSample source(Noise(100));
    source.SetTitle(u"drum");
    source.SetLoop(10, 20);
    source.SetReadTransients(true);

    // Passing false leaves the frames behind but brings settings such as the loop.
    const TWAVSample shell(source, false);
    EXPECT_EQ(std::tuple(shell.Length(), shell.Channels(), shell.Loop().End), std::tuple(0, 1, 20));

    TWAVSample target;
    // Moving the data empties the source. The title and loop stay behind because their parts are
    // not listed.
    target.Assign(source, {TSamplePart::MoveData, TSamplePart::LoadOptions});
    EXPECT_EQ(ValuesOf(target), Noise(100));
    EXPECT_TRUE(source.IsEmpty() && target.Title().empty() && !target.HasLoop());

    target.Reset();
    // The reading option, which came over with LoadOptions, outlives Reset; the data does not.
    EXPECT_TRUE(target.IsEmpty() && target.ReadTransients() && target.Format() == Int16);
}

TEST(Sample, DescribesItselfAndResolvesAWaitingBeatCount) {
    TWAVSample sample;
    // There is no length yet to derive a tempo from, so the count has to wait. The 66150 frames
    // are 1.5 seconds at 44100 Hz, and 3 beats in that time make 120 per minute.
    sample.SetBeatCount(3);
    sample.SetLength(66150);
    sample.FixTempo();
    sample.SetFileName(u"C:\\loops\\drum.wav");
    EXPECT_EQ(sample.Tempo(), 120);
    EXPECT_EQ(ToUTF8(sample.GetDescription()), "drum 44100Hz, 16Bit int stereo, 1:500");
}

TEST(Regions, ValidateSortStablyAndName) {
    TTestSample sample(TSignal(1000));
    sample.Regions() = {{250, 5000, "b"}, {100}, {250, 300, "a"}, {7, 7}, {1000}, {-1}, {250, 300, "a"}};
    int tracked = 2;
    sample.SortRegions(tracked);
    // Only the start decides the order and equal starts keep theirs. After -1, 7, 100 and the
    // region named b, the tracked one comes fifth, at index 4.
    EXPECT_EQ(tracked, 4);

    sample.ValidateRegions(false, true);
    // The end 5000 is clipped to the last frame, 999. Starts outside the sample, the empty region
    // at 7 and the exact duplicate are dropped.
    EXPECT_EQ(ExtentsOf(sample), (TExtents{{100, MarkerEnd}, {250, 999}, {250, 300}}));
    EXPECT_EQ(sample.GetRegionName(0), u"Marker #1");
    EXPECT_EQ(sample.FindRegion(100, 249, AllRegionKinds), 0);
    // Regions 1 and 2 both cover frame 260; the later one is answered.
    EXPECT_EQ(sample.RegionIndexAt(260, AllRegionKinds), 2);
    EXPECT_EQ(sample.RegionIndexAt(50, AllRegionKinds), NoRegion);

    sample.SetDownbeat(500);
    sample.SetDownbeat(5);
    // The second call moves the downbeat instead of adding another: three regions and one downbeat
    // make 4, and at frame 5 it sorts first.
    EXPECT_EQ(std::pair(sample.FindDownbeat(), sample.RegionCount()), std::pair(0, 4));

    // The first key drops as regions grow in number: 65 still start at key 60, 66 start at 48, 78
    // at 36 and 200 at 0. Region 1 takes the key after the first.
    for (const auto& [count, key] : {std::pair{65, 60}, {66, 48}, {78, 36}, {200, 0}}) {
        sample.Regions().resize(count);
        EXPECT_EQ(sample.GetRegionKey(1), key + 1);
    }
}

TEST(Regions, ALoopThatWasOnceDeletedOutlivesTheMarkers) {
    TTestSample sample(TSignal(1000));
    sample.DeleteRegion(LoopRegionIndex);
    sample.SetLoop(10, 20);
    sample.AddRegion("", 15);
    sample.ClearAllRegions(AllKindsButLoop);
    // RegionCount() leaves the loop out, so it is 0 although a loop is set.
    EXPECT_TRUE(sample.HasLoop() && sample.RegionCount() == 0);
    sample.ClearAllRegions();
    EXPECT_FALSE(sample.HasLoop());
}

TEST(Overview, EqualsADirectScanAlsoAfterAppending) {
    std::mt19937 random(5);
    for (const TSampleFormat format : {Int16, Float32}) {
        for (const int channels : {1, 2}) {
            TTestSample sample(Noise(1000 * channels), channels, format),
                more(Noise(333 * channels, 2), channels, format);
            sample.SetValue(500, 0, 3);
            // Builds the maps before the paste, so that the comparison below also covers maps that
            // existed when the sample grew from 1000 to 1333 frames.
            for (const int channel : {0, 1, MergedChannels}) sample.GetMipMap(64, channel);
            int start = sample.Length(), end = 0;
            sample.PasteSample(more, start, end, TPasteMode::Replace);

            for (int trial = 0; trial < 300; ++trial) {
                const int channel = std::array{0, 1, MergedChannels}[trial % 3], first = random() % 1333,
                          count = 1 + random() % 700;
                TMinMax expected, found;
                for (int i = first; i < std::min(first + count, 1333); ++i) {
                    for (int c = 0; c < channels; ++c) {
                        const double scaled = sample.GetValue(i, c) * OverviewFullScale;
                        // The direct scan rounds as the overview does: down for 16-bit samples, to
                        // nearest for floats, where the overload of 3 is also held at 32767.
                        const auto value =
                            int16_t(format == Int16 ? FloorToInt(scaled) : std::min(Round(scaled), 32767));
                        // A mono sample answers with its only channel, whichever one is asked for.
                        if (channels == 1 || channel == MergedChannels || channel == c) expected.Merge({value, value});
                    }
                }
                // Every fifth trial passes no map and scans the frames directly. As the channel
                // changes in steps of three, each channel choice meets both ways.
                sample.GetMinMax(first, count, channel, found, trial % 5 ? &sample.GetMipMap(64, channel) : nullptr);
                ASSERT_EQ(found, expected) << first << " " << count << " " << channel;
            }
        }
    }
}

TEST(Overview, WholeBlocksReachBeyondTheRangeAndEditsDropThem) {
    TTestSample sample(TSignal(1000));
    sample.SetValue(3, 0, 1);
    const auto extremes = [&] {
        TMinMax found;
        // With whole blocks allowed, the range from frame 100 takes in all of block 0, frames 0 to
        // 255, and so the value at frame 3. The map is fetched anew on each call, because an edit
        // in between outdates the earlier one.
        sample.GetMinMax(100, 500, 0, found, &sample.GetMipMap(256, 0), true);
        return found;
    };
    EXPECT_EQ(extremes(), (TMinMax{0, 16384}));
    sample.InvertPolarity(0, 10);
    EXPECT_EQ(extremes(), (TMinMax{-16384, 0}));
}

} // namespace kestrin
