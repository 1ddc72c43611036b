/*
 * Checks rate conversion, the resampler and memory-mapped samples, mostly by comparing the result
 * with a signal made another way: a sine at the new rate, a loop written out in full, or the same
 * sample held in memory. Rendered takes a new resampler through its setup and joins the blocks it
 * gives, and LargestError then holds the outcome against a tolerance. The stretch test replaces
 * the global AudioHooks.CreateResampleSource and has to put it back. The mapped tests also ask
 * whether the streaming thread runs, which depends on the samples that still use it.
 */
#include "audio/Hooks.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/mapping/WAVStreaming.h"
#include "audio/resampling/Resampler.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include <atomic>
#include <thread>

namespace kestrin {

using enum TSampleFormat;

static TSignal Rendered(const TWAVSample& sample, int kernel, double rate, int frames, bool loop = false) {
    TResampler resampler;
    resampler.SetKernelSize(kernel);
    resampler.SetSample(sample, loop);
    resampler.SetRate(rate);
    TSignal result;
    // Blocks hold up to 500 frames and the last one asks for the remainder: 1300 frames are
    // fetched as 500, 500 and 300. The count that Render returns decides how much of the block is
    // kept.
    for (TSignal block(500 * sample.Channels()); frames > 0; frames -= 500) {
        const int count = resampler.Render(block.data(), std::min(frames, 500));
        result.insert(result.end(), block.begin(), block.begin() + count * sample.Channels());
    }
    return result;
}

TEST(Resample, KeepsASinePureAndMovesTheMarkers) {
    TTestSample sample(Sine(44100, 1000));
    sample.AddRegion("", 22050);
    sample.SetLoop(441, 881);
    sample.SetSampleRate(48000, 9);
    EXPECT_LT(LargestError(ValuesOf(sample), Sine(48000, 1000, 48000), 300), 0.5e-5) << "-100 dB";
    EXPECT_EQ(ExtentsOf(sample), (TExtents{{24000, MarkerEnd}}));
    // Positions scale by 48000 / 44100. The loop's end is inclusive, so the 441 frames from 441 to
    // 881 become the 480 frames from 480 to 959.
    EXPECT_EQ(std::pair(sample.Loop().Start, sample.Loop().End), std::pair(480, 959));
}

TEST(Resample, LeavesNoAliasesGoingDown) {
    for (const int quality : {9, PrefilteredQuality}) {
        // The new rate carries frequencies up to 11025 Hz. The 15 kHz tone would fold back to 7050
        // Hz if it were not filtered out, so silence is expected of it, while the 1 kHz tone has
        // to pass.
        TTestSample high(Sine(20000, 15000)), low(Sine(20000, 1000));
        high.SetSampleRate(22050, quality);
        low.SetSampleRate(22050, quality);
        EXPECT_LT(LargestError(ValuesOf(high), TSignal(10000), 2000), 0.5e-4) << "-80 dB at quality " << quality;
        EXPECT_LT(LargestError(ValuesOf(low), Sine(10000, 1000, 22050), 2000), 0.5e-4);
    }
}

TEST(Resampler, EveryKernelFollowsBothChannelsInBothFormats) {
    const auto stereo = [](int frames, double rate) {
        const TSignal left = Sine(frames, 500, rate), right = Sine(frames, 300, rate);
        TSignal values;
        for (int i = 0; i < frames; ++i) values.insert(values.end(), {left[i], right[i]});
        return values;
    };
    for (const TSampleFormat format : {Int16, Float32}) {
        for (const int kernel : {0, 3, 7, 12, 1000}) {
            // At a rate of 0.75 the 3000 frames last for 4000, which equals sines taken at 44100 /
            // 0.75 = 58800 Hz.
            const TSignal ours = Rendered(TTestSample(stereo(3000, 44100), 2, format), kernel, 0.75, 5000);
            EXPECT_LT(LargestError(ours, stereo(4000, 58800), 1500), kernel <= 12 ? 4e-4 : 5e-5) << kernel;
        }
    }
}

// Once a setup has served as many points as its sinc's table has rows, the weights come from the table. Sines up to
// 20 kHz come out as with the weights worked out for each point, within -114 dB of full scale: at 1 kHz, where the
// table itself misses by nothing, the two ways still differ by -124 dB through the rounding of floats.
TEST(Resampler, TheSincsTableAgreesWithTheWeightsOfEachPoint) {
    constexpr size_t Points = 3000, Fresh = 100;
    std::vector<double> positions(Points);
    // The positions run from 600 to about 4709 of 5000 frames, which leaves more than 256 on
    // either side for the kernel. The added sine makes the steps uneven.
    for (size_t i = 0; i < Points; ++i) positions[i] = 600 + double(i) * 1.37 + 0.2 * std::sin(double(i));
    for (const double hz : {1000.0, 15000.0, 20000.0}) {
        const TTestSample sample(Sine(5000, hz, 44100, 1));
        TResampler tabled;
        tabled.SetKernelSize(256);
        tabled.SetSample(sample, false);
        TSignal fromTable(Points), perPoint(Points);
        tabled.RenderAtPositions(fromTable.data(), positions);
        for (size_t i = 0; i < Points; i += Fresh) {
            // A new resampler for each 100 points keeps the count of points served low, so the
            // weights are still worked out one by one.
            TResampler fresh;
            fresh.SetKernelSize(256);
            fresh.SetSample(sample, false);
            fresh.RenderAtPositions(perPoint.data() + i, std::span(positions).subspan(i, Fresh));
        }
        EXPECT_LT(LargestError(fromTable, perPoint), 2e-6) << hz;
    }
}

TEST(Resampler, ALoopSoundsLikeItsUnrolledSelf) {
    for (const int loopLength : {1, 5, 100}) {
        // The noise stops at the loop's last frame, and the unrolled copy goes on by repeating the
        // value one loop length back. Its 3000 frames cover the 2000 * 1.37 = 2740 that are
        // played.
        TSignal values = Noise(50 + loopLength), unrolled = values;
        while (unrolled.size() < 3000) unrolled.push_back(unrolled[unrolled.size() - loopLength]);
        values.resize(300, 9); // Never heard.
        TTestSample looped(values);
        looped.SetLoop(50, 49 + loopLength);
        const TSignal ours = Rendered(looped, 12, 1.37, 2000, true),
                      plain = Rendered(TTestSample(unrolled), 12, 1.37, 2000);
        EXPECT_LT(LargestError(ours, plain, 60), 1e-5) << loopLength;
    }
}

TEST(Resampler, CopiesAtItsOwnRateAndSurvivesAnyOther) {
    TTestSample sample(Noise(2000));
    const TSignal copy = Rendered(sample, 12, 1, 3000);
    EXPECT_LT(LargestError(copy, Noise(2000)), 1e-6);
    EXPECT_EQ(copy[700], Noise(2000)[700]);

    // The loop's start lies behind its end here, and the rates include zero, a negative one and no
    // number at all. Rendering still has to deliver the full 20 frames.
    sample.SetLoop(900, 100);
    for (const double rate : {0.0, -3.0, 40.0, 1e300, double(NAN)})
        EXPECT_EQ(Rendered(sample, 12, rate, 20, true).size(), 20u);

    TResampler resampler;
    resampler.SetKernelSize(1);
    resampler.SetSample(sample, false);
    TSignal frames(4);
    // Positions outside the sample take the nearest frame, the last for 1e12 and the first for
    // -7.5. Each mono value is written twice, so two positions fill four floats.
    resampler.RenderAtPositions(frames.data(), std::array{1e12, -7.5}, true);
    EXPECT_EQ(frames, (TSignal{Noise(2000)[1999], Noise(2000)[1999], Noise(1)[0], Noise(1)[0]}));
}

TEST(Resampler, FeedsTheStretchLibraryThroughTheLoop) {
    struct TPassThrough final : TResampleSource {
        TElastiqueResampleSourceInputProvider* Input = nullptr;
        double Position = 0;

        void Release() override { Input = nullptr; }
        void SetReadPosition(double frames) override { Position = frames; }
        double Render(float* const* channels, int count) override {
            Input->FillNextInputBlock(int64_t(Position), count, channels);
            return Position += count;
        }
    } source;
    AudioHooks.CreateResampleSource = [&source](auto& input, int, float, float) {
        // The comma operator stores the input provider first and then returns the source.
        return source.Input = &input, &source;
    };
    // The hook holds a reference to the local source, so it has to be gone before the source is.
    const TFinally unhook = [] { AudioHooks.CreateResampleSource = nullptr; };

    const TTestSample sample({1, -1, 2, -2, 3, -3, 4, -4}, 2);
    TSignal frames(12);
    {
        // The inner scope destroys the resampler before the checks, since its end has to release
        // the source and so clear Input.
        TResampler resampler;
        resampler.SetStretchMode(1, nullptr);
        resampler.SetSample(sample, true, -1, -1, 1, 2);
        resampler.Advance(-1);
        resampler.Render(frames.data(), 6);
    }
    // Advancing by -1 starts one frame before the sample, hence the silent first frame. Then come
    // frames 0, 1 and 2, and the loop from 1 to 2 repeats, so the 4 is not reached.
    EXPECT_EQ(frames, (TSignal{0, 0, 1, -1, 2, -2, 3, -3, 2, -2, 3, -3}));
    EXPECT_EQ(source.Input, nullptr);
}

TEST(MappedSample, BehavesLikeALoadedOneAndTakesItsThreadWithIt) {
    const TString fileName = FreshFolder() + u"long.wav";
    TTestSample loaded(Noise(300000), 2, Int16);
    loaded.SetLoop(1000, 140000);
    loaded.SaveToFile(fileName);

    TWAVSample mapped;
    mapped.SetMapFile(true);
    ASSERT_EQ(LoadWAVFile(mapped, fileName), FileOK);
    ASSERT_FALSE(mapped.IsInMemory());
    while (mapped.Streaming()->TouchedOffset() < 500000) std::this_thread::yield();

    // 20000 * 19.3 = 386000 frames are passed over, which takes playback round the loop more than
    // once.
    EXPECT_EQ(Rendered(mapped, 12, 19.3, 20000, true), Rendered(loaded, 12, 19.3, 20000, true));
    EXPECT_EQ(mapped.GetMipMap(1000, 1).Maxs, loaded.GetMipMap(1000, 1).Maxs);
    EXPECT_EQ(mapped.SnapToZeroCrossing(70000), loaded.SnapToZeroCrossing(70000));

    TWAVSample shared(mapped, true);
    mapped.Reset();
    EXPECT_TRUE(TWAVStreaming::IsThreadRunning());
    // Changing the sample ends its use of the mapped file. As mapped was reset before, no user is
    // left and the thread has to stop.
    shared.Silence(0, 0);
    loaded.Silence(0, 0);
    EXPECT_EQ(ValuesOf(shared), ValuesOf(loaded));
    EXPECT_FALSE(TWAVStreaming::IsThreadRunning());
}

TEST(MappedSample, IsFreedWithoutWaitingOnItsThread) {
    const TString fileName = FreshFolder() + u"a.wav";
    // Long enough that the thread is still reading ahead when the sample goes.
    TTestSample(Noise(2 * 441000), 2, Int16).SaveToFile(fileName);

    // Run on a thread of its own, so that a free that never returns fails the test instead of hanging it.
    const auto freed = std::make_shared<std::atomic<int>>(0);
    const auto finished = std::make_shared<std::atomic<bool>>(false);
    // The thread is detached and may outlive the test's locals, so it takes the file name and both
    // shared pointers by value.
    std::thread([fileName, freed, finished] {
        for (int i = 0; i < 100; ++i) {
            TWAVSample mapped;
            mapped.SetMapFile(true);
            // A failed load leaves the loop early; the count then stays below 100 and fails the
            // check at the end.
            if (LoadWAVFile(mapped, fileName) != FileOK || mapped.IsInMemory()) break;
            mapped.GetPeak(0, MaxInt);
            mapped.FreeData();
            ++*freed;
        }
        *finished = true;
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!*finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!*finished) {
        ADD_FAILURE() << "a free never returned, after " << *freed << " of 100";
        std::_Exit(EXIT_FAILURE); // The thread that hangs cannot be ended.
    }
    EXPECT_EQ(*freed, 100);
    EXPECT_FALSE(TWAVStreaming::IsThreadRunning());
}

} // namespace kestrin
