#include "../Fixtures.h"

#include <atomic>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own entries, which its run-time library brings.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                                         void (*freed)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace kestrin {

namespace {

/// The most memory that the heap held at once while it was watched, above what it held when the watch began.
class THeapPeak {
public:
    THeapPeak() {
#if defined(__SANITIZE_ADDRESS__)
        [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed);
#endif
        Current = Peak = 0;
        Watching = true;
    }
    ~THeapPeak() {
        Watching = false;
    }

    static int64_t Bytes() {
        return Peak;
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static void Allocated(const volatile void*, size_t size) {
        if (!Watching) return;
        const int64_t now = Current += int64_t(size);
        for (int64_t peak = Peak; now > peak && !Peak.compare_exchange_weak(peak, now);) {}
    }
    static void Freed(const volatile void* block) {
        if (Watching && block) Current -= int64_t(__sanitizer_get_allocated_size(block));
    }
#endif

    static inline std::atomic<int64_t> Current = 0, Peak = 0;
    static inline std::atomic<bool> Watching = false;
};

} // namespace

TEST(DecodeMemory, AnHourOfSilenceCostsOnlyTheFramesAskedFor) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The heap is watched through the address sanitizer.";
#endif
    constexpr int Frames = 1 << 22; // What the level analysis of a file reads
    for (const TStringView name : {u"Codec/silence.flac", u"WavPack/silence.wv"}) {
        SCOPED_TRACE(ToUTF8(name));
        TWAVSample sample;
        sample.SetLoadLimit(Frames);
        int64_t peak = 0;
        {
            const THeapPeak watch;
            EXPECT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK);
            peak = THeapPeak::Bytes();
        }
        EXPECT_EQ(sample.Length(), Frames);
        // The file's hour would be 115 MB of floats.
        EXPECT_LT(peak, 4 * int64_t{Frames} * int64_t{sizeof(float)});
    }
}

TEST(DecodeMemory, AnHourOfSilenceIsStoredAtOnceWhereTheStreamSaysHowLongItIs) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The heap is watched through the address sanitizer.";
#endif
    // Without a length the storage grows by a quarter at a time, and the sanitizer copies it each time.
    const std::tuple<TStringView, int, double> cases[] = {{u"Codec/silence.flac", 3600 * 8000, 1.2},
                                                          {u"Codec/unsized.flac", 600 * 8000, 2.5}};
    for (const auto& [name, frames, most] : cases) {
        SCOPED_TRACE(ToUTF8(name));
        TWAVSample sample;
        int64_t peak = 0;
        {
            const THeapPeak watch;
            ASSERT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK);
            peak = THeapPeak::Bytes();
        }
        EXPECT_EQ(sample.Length(), frames);
        const int64_t data = sample.DataSize();
        EXPECT_EQ(data, int64_t{frames} * int64_t{sizeof(float)});
        EXPECT_LT(double(peak), double(data) * most);
    }
}

TEST(DecodeMemory, ACodecFileIsDecodedStraightIntoTheSample) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The heap is watched through the address sanitizer.";
#endif
    for (const TStringView name : {u"Codec/noise.flac", u"Codec/noise.ogg"}) {
        SCOPED_TRACE(ToUTF8(name));
        TWAVSample sample;
        int64_t peak = 0;
        {
            const THeapPeak watch;
            ASSERT_EQ(LoadSampleFile(sample, FixtureName(name)), FileOK);
            peak = THeapPeak::Bytes();
        }
        ASSERT_EQ(sample.Channels(), 2);
        EXPECT_NEAR(sample.Length(), 441000, 2048);
        // A copy beside the decoder's own buffers would be twice this; the decoders themselves need a few hundred KB.
        const int64_t data = sample.DataSize();
        EXPECT_LT(peak, data + data / 8 + (1 << 20));
    }
}

} // namespace kestrin
