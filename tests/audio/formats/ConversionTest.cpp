/*
 * Tests the conversion between audio formats in two ways. Small block codecs, which hand their
 * input straight back, show how FeedCodec repeats its calls, collects the output and treats an
 * incomplete last block. ConvertAudioFormat is given integers and floats whose results are known
 * exactly, and CollectLoopPoints is checked on a sample with four regions.
 */
#include "Fixtures.h"
#include "audio/formats/codecs/AudioConversion.h"

namespace kestrin {

using enum TConversionResult;

namespace {

/// Copies whole blocks of 100 bytes, as many at a time as it is allowed.
struct TBlockCodec : TCodecStream {
    size_t MostBlocks;

    explicit TBlockCodec(size_t mostBlocks) : MostBlocks(mostBlocks) {}
    void Announce(const TLoopPoint&) override {}
    // The output is a view of the input itself, so it lasts as long as the input does. With 7
    // blocks at most, 1000 bytes give a step of 700 and the caller has to offer the other 300
    // again.
    std::optional<TStep> Convert(TByteView input, bool, bool) override {
        const size_t used = std::min(input.size() / 100, MostBlocks) * 100;
        return TStep{used, input.first(used)};
    }
};

/// The same as an encoder, which says what makes a block.
struct TBlockEncoder : TBlockCodec {
    using TBlockCodec::TBlockCodec;
    size_t InputBlock() const override { return 100; }
};

} // namespace

TEST(AudioConversion, GoesOnFromWhereTheCodecStoppedAndNeverSpins) {
    const TSignal noise = Noise(50010);
    const TByteView source(reinterpret_cast<const uint8_t*>(noise.data()), 200040);
    // One target serves all runs, so its content also shows that a run replaces what the one
    // before left there. The 200040 bytes make 2000 whole blocks, and the last 40 bytes are
    // dropped.
    TSampleBuffer target;
    for (TBlockCodec codec : {TBlockCodec(1000), TBlockCodec(7)}) {
        EXPECT_EQ(FeedCodec(codec, source, target), OK);
        EXPECT_TRUE(std::ranges::equal(target.Bytes(), source.first(200000)));
    }
    // A codec that takes no input would keep the loop going for ever, so the lack of progress has
    // to count as a failure.
    TBlockCodec stuck(0);
    EXPECT_EQ(FeedCodec(stuck, source, target), Failed);
    EXPECT_EQ(target.Size(), 0u);
}

TEST(AudioConversion, FillsTheLastBlockOfAnEncoderUpWithSilence) {
    const TSignal noise = Noise(50010);
    const TByteView bytes(reinterpret_cast<const uint8_t*>(noise.data()), 200040);
    // The sources are shorter than a block, many blocks long, and 30 bytes longer than one piece,
    // so that the remainder comes after a piece has been fed.
    for (const TByteView source : {bytes.first(40), bytes, bytes.first(TCodecStream::PieceSize + 30)}) {
        TBytes expected(source.begin(), source.end());
        // Rounds up to whole blocks: 40 bytes become 100 and 200040 become 200100.
        expected.resize((source.size() + 99) / 100 * 100);
        for (TBlockEncoder codec : {TBlockEncoder(1000), TBlockEncoder(7)}) {
            TSampleBuffer target;
            EXPECT_EQ(FeedCodec(codec, source, target), OK);
            EXPECT_TRUE(std::ranges::equal(target.Bytes(), expected)) << source.size();
        }
    }
}

TEST(AudioConversion, GuessesWhetherThirtyTwoBitsAreFloats) {
    const auto converted = [](auto value) {
        TSampleBuffer target;
        ConvertAudioFormat({reinterpret_cast<const uint8_t*>(&value), 4}, target,
                           TWaveFormat::Linear(TWaveFormat::PCM, 1, 8000, 32),
                           TWaveFormat::Linear(TWaveFormat::IEEEFloat, 1, 8000, 32));
        return target.As<float>()[0];
    };
    // The format says integers, yet these bits are taken as a float on the 16-bit scale: 16384 /
    // 32768 = 0.5. The next value would be 2^65 as a float, so it is read as an integer:
    // 0x60000000 / 2^31 = 0.75.
    EXPECT_EQ(converted(16384.0f), 0.5f);
    EXPECT_EQ(converted(0x60000000), 0.75f);
    EXPECT_EQ(converted(-256), -0x1p-23f) << "as a float, a small negative integer is no number";
}

// The values are converted in runs and the last few one at a time: every length meets both, and the extremes and the
// smallest steps come through exactly.
TEST(AudioConversion, TwentyFourBitsBecomeExactFloatsAtAnyLength) {
    std::vector<int32_t> values{-0x800000, 0x7FFFFF, -1, 1, 0, 0x123456, -0x654321};
    // Unsigned arithmetic spreads the values over the whole 24-bit range: i = 1 gives 0x3779B1 -
    // 0x800000 = -0x48864F.
    for (int i = 0; values.size() < 37; ++i) values.push_back((i * 2654435761u) % 0x1000000 - 0x800000);
    TBytes bytes;
    for (const int32_t value : values)
        for (int b = 0; b < 3; ++b) bytes.push_back(uint8_t(uint32_t(value) >> (8 * b)));
    for (size_t count = 1; count <= values.size(); ++count) {
        TSampleBuffer target;
        ASSERT_EQ(ConvertAudioFormat(TByteView(bytes).first(3 * count), target,
                                     TWaveFormat::Linear(TWaveFormat::PCM, 1, 8000, 24),
                                     TWaveFormat::Linear(TWaveFormat::IEEEFloat, 1, 8000, 32)),
                  OK);
        ASSERT_EQ(target.As<float>().size(), count);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(target.As<float>()[i], float(values[i]) * 0x1p-23f) << count;
    }
}

TEST(AudioConversion, LoopPointsAreCutAndMerged) {
    TTestSample sample(TSignal(10000));
    sample.Regions() = {{100}, {1000}, {5000, 5100}, {9900}};
    // Each start or end of a region gets 220 frames on both sides: 1000 gives 780 to 1220, a
    // length of 440. The cuts around 5000 and 5100 overlap and merge into 540 frames. At the
    // sample's own start and end the cut is shortened and the margin there is 0.
    EXPECT_EQ(
        CollectLoopPoints(sample),
        (std::vector<TLoopPoint>{{0, 320, 0, 220}, {780, 440, 220, 220}, {4780, 540, 220, 220}, {9680, 320, 220, 0}}));
}

} // namespace kestrin
