#include "editor/display/WAVScope.h"
#include "dsp/fourier/FreqScale.h"
#include "dsp/fourier/WindowFunctions.h"
#include "support/Pictures.h"

#include "support/Samples.h"
#include <complex>

namespace kestrin {

// 1000 frames across 100 columns, so that frame f lies in column f / 10; 64 rows make triangles of 4.
TEST(WAVScope, MarksRegionEdgesAndTheLoopAcrossTheWholeSample) {
    constexpr TARGB Grey{0xFF404040};
    const TARGB region = RegionKindColors[int(TRegionKind::Beat)], regionEnd = ColorAddValue(region, -40);
    TTestSample sample(TSignal(1000));
    sample.AddRegion("Closed", 100, 299);
    sample.AddRegion("Open", 500);
    const TOwned<THQWAVScope> scope = Make<THQWAVScope>(nullptr);
    scope->FSample = &sample;

    for (const int loopEnd : {799, MarkerEnd}) {
        SCOPED_TRACE(loopEnd);
        sample.SetLoop(600, loopEnd);
        TDIB dest(100, 64);
        dest.FillRect(dest.GetBoundsRect(), Grey);
        scope->PaintRegions(dest, {0, 0, 100, 64});

        // A start triangle points right from its column, an end triangle left from the last column, darker.
        const struct {
            int X, Y;
            TARGB Color;
        } pixels[] = {{10, 0, region},
                      {13, 0, region},
                      {14, 0, Grey},
                      {10, 3, region},
                      {12, 3, Grey},
                      {29, 0, regionEnd},
                      {26, 0, regionEnd},
                      {25, 0, Grey},
                      {29, 3, regionEnd},
                      // The open region has no end triangle.
                      {50, 0, region},
                      {53, 0, region},
                      {54, 0, Grey},
                      {99, 0, Grey}};
        for (const auto& p : pixels) EXPECT_EQ(dest.GetPixel(p.X, p.Y), p.Color) << p.X << ", " << p.Y;

        const TARGB start = dest.GetPixel(60, 40);
        EXPECT_GT(start.R(), 0xC0);
        EXPECT_EQ(dest.GetPixel(60, 0), start);
        EXPECT_EQ(dest.GetPixel(60, 63), start);
        if (loopEnd == MarkerEnd) {
            EXPECT_EQ(dest.GetPixel(79, 40), Grey);
            EXPECT_EQ(dest.GetPixel(70, 40), Grey);
        } else {
            EXPECT_EQ(dest.GetPixel(79, 40), start);
            // The inside is lightened towards red, not darkened.
            const TARGB inside = dest.GetPixel(70, 40);
            EXPECT_GT(inside.R(), Grey.R());
            EXPECT_EQ(inside.G(), Grey.G());
            EXPECT_EQ(dest.GetPixel(80, 40), Grey);
        }
    }

    // A region of the loop's kind is marked as the loop is: lines over the whole height, not triangles.
    TTestSample looped(TSignal(1000));
    looped.AddRegion("Like a loop", 200, 399);
    looped.Regions()[0].Kind = TRegionKind::Loop;
    scope->FSample = &looped;
    TDIB marks(100, 64);
    marks.FillRect(marks.GetBoundsRect(), Grey);
    scope->PaintRegions(marks, {0, 0, 100, 64});
    EXPECT_GT(marks.GetPixel(20, 40).R(), 0xC0);
    EXPECT_EQ(marks.GetPixel(20, 40), marks.GetPixel(39, 40));
    EXPECT_EQ(marks.GetPixel(21, 0), marks.GetPixel(21, 40)); // The inside's tint, where a triangle would be.

    const TTestSample empty(TSignal{});
    scope->FSample = &empty;
    TDIB dest(100, 64);
    dest.FillRect(dest.GetBoundsRect(), Grey);
    scope->PaintRegions(dest, {0, 0, 100, 64});
    for (const int x : {0, 10, 60}) EXPECT_EQ(dest.GetPixel(x, 0), Grey);
}

// Columns of a long sample read the overview levels, coarse in the middle and finer towards their ends: the picture
// is the one that reading every frame gives, at any length of column and any offset.
TEST(WAVScope, OverviewLevelsDrawWhatTheFramesDo) {
    constexpr int Length = 1 << 21, Width = 160, Height = 64;
    TSignal values(2 * Length);
    // Quiet noise with lone peaks, so that each column's extremes lie at a different place within its blocks.
    uint32_t seed = 1;
    for (size_t i = 0; i < values.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        values[i] = float(int32_t(seed) >> 8) * 0x1p-26f;
        if (seed % 4099 == 0) values[i] = float(int32_t(seed) >> 8) * 0x1p-23f;
    }
    const TTestSample sample(values, 2, TSampleFormat::Int16);
    const auto draw = [&](int mipBlock, double framesPerPixel, int64_t x, int channel) {
        const TOwned<THQWAVScope> scope = Make<THQWAVScope>(nullptr);
        scope->FSample = &sample;
        scope->FMipBlock = mipBlock;
        auto dest = std::make_unique<TDIB>(Width, Height);
        dest->FillRect(dest->GetBoundsRect(), TARGB(0xFF000000));
        scope->DrawWaveMinMax(*dest, x, framesPerPixel, Height / 2.0, Height / 2.0, TARGB(0xFFFFFFFF), FullOpacity,
                              channel);
        return dest;
    };
    for (const auto& [framesPerPixel, x] : {std::pair{8000.0, int64_t{0}}, {12345.678, -37}, {Length / 100.0, 3}}) {
        for (const int channel : {0, 1}) {
            SCOPED_TRACE(testing::Message() << framesPerPixel << " " << channel);
            const auto expected = draw(0, framesPerPixel, x, channel), drawn = draw(96, framesPerPixel, x, channel);
            int differing = 0;
            for (int py = 0; py < Height; ++py)
                for (int px = 0; px < Width; ++px) differing += drawn->GetPixel(px, py) != expected->GetPixel(px, py);
            EXPECT_EQ(differing, 0);
            if (x == 3 && channel == 0) SavePicture(*drawn, u"overview-levels", 2);
        }
    }
}

// The reassigned spectrum moves each bin's power to the frequency that sounds in it: a tone between two bins lights
// the row of its own frequency most, wherever on the scale it lies, and a stretch of NaN frames lights nothing.
TEST(WAVScope, AReassignedToneLightsItsOwnRow) {
    constexpr int Rows = 120, Columns = 40, Frames = 44100;
    constexpr double FramesPerPixel = double(Frames) / Columns;
    for (const double hz : {517.3, 3333.3, 12345.6, 21000.0}) {
        SCOPED_TRACE(hz);
        TSignal values = Sine(Frames, hz);
        std::fill(values.begin() + 30000, values.begin() + 34000, NAN);
        TTestSample sample(values);
        const TOwned<THQWAVScope> scope = Make<THQWAVScope>(nullptr);
        scope->FSample = &sample;
        scope->FReassigned = true;
        scope->FRangeDB = 120;
        scope->SetFFTSize(256, 0);
        std::vector<TARGB> greys(256);
        for (int i = 0; i < 256; ++i) greys[i] = TARGB(0xFF000000 | 0x010101 * i);
        scope->SetGradient(greys);
        scope->SetBandMap(Rows, {});
        TDIB picture(Columns, Rows);
        scope->PaintSpectrum(picture, 0, FramesPerPixel, 0, Rows);

        // Rows run evenly from half the rate at the top to 0 Hz at the bottom.
        const double expected = (Rows - 1) * (1 - hz / 22050);
        const auto brightest = [&](int x) {
            int row = 0;
            for (int y = 1; y < Rows; ++y)
                if (picture.GetPixel(x, y).R() > picture.GetPixel(x, row).R()) row = y;
            return row;
        };
        for (const int x : {5, 20, 38}) EXPECT_NEAR(brightest(x), expected, 1.5) << x;
        for (int y = 0; y < Rows; ++y) EXPECT_EQ(picture.GetPixel(29, y).R(), 0) << y;
        if (hz == 3333.3) SavePicture(picture, u"reassigned-tone", 3);
    }
}

// The reassigned picture, on a linear and on a logarithmic scale, against the same picture worked out plainly in
// double: a transform by the definition for each window and for the window one frame later, each bin's frequency
// from the angle between them, laid on its row and the rows on either side one bin at a time. A falling chirp over
// noise 14 dB below it, so that no bin is so weak that the rounding of single precision turns its angle; two windows a
// column, the first and last reaching past the ends of the sample. Where the logarithmic scale has several rows a bin,
// a row far between two bins gets only the eighth power of a distance near 1, which a hair of frequency moves by more
// than a level: a handful of such pixels may differ by more.
TEST(WAVScope, AReassignedPictureIsWithinOneLevelOfAPlainComputation) {
    constexpr int Rate = 44100, Frames = Rate / 2, Rows = 90, Columns = 60, Size = 256, Half = Size / 2;
    constexpr double FramesPerPixel = double(Frames) / Columns;
    TSignal values = Noise(Frames, 9);
    for (int i = 0; i < Frames; ++i) {
        const double t = double(i) / Rate;
        values[i] = float(values[i] * 0.1 + 0.5 * std::sin(2 * Pi * (15000 * t - 14000 * t * t)));
    }
    TTestSample sample(values);
    std::vector<TARGB> greys(256);
    for (int i = 0; i < 256; ++i) greys[i] = TARGB(0xFF000000 | 0x010101 * i);
    std::vector<float> window(Size);
    const double sum = FillWindow(window, TWindowFunction::BlackmanHarris);
    // The transform of `Size` frames from `start`, windowed; frames outside the sample are 0.
    const auto transform = [&](int64_t start) {
        std::vector<std::complex<double>> bins(Half + 1);
        for (int k = 0; k <= Half; ++k)
            for (int n = 0; n < Size; ++n) {
                const int64_t at = start + n;
                const double frame = at >= 0 && at < Frames ? values[size_t(at)] : 0;
                bins[k] += frame * double(window[n]) * std::polar(1.0, -2 * Pi * k * n / Size);
            }
        return bins;
    };

    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic);
        TFreqScale scale;
        SetupFreqScale(scale, 440 * std::pow(2.0, -33.0 / 12), Rate / 2, logarithmic ? 1 : 0);
        const TOwned<THQWAVScope> scope = Make<THQWAVScope>(nullptr);
        scope->FSample = &sample;
        scope->FReassigned = true;
        scope->FRangeDB = 120;
        scope->FMaxSpan = 2 * Size;
        scope->SetFFTSize(Half, 0);
        scope->SetGradient(greys);
        scope->SetFreqScale(Rows, &scale);
        TDIB picture(Columns, Rows);
        scope->PaintSpectrum(picture, 0, FramesPerPixel, 0, Rows);
        ASSERT_EQ(scope->FFTSize(), Size);
        ASSERT_EQ(scope->LastWindows(), 2);

        int offByMore = 0, offByOne = 0;
        for (int x = 0; x < Columns; ++x) {
            std::vector<double> rows(Rows + 8, 0.0);
            const double centre = std::nearbyint((x + 0.5) * FramesPerPixel);
            for (int i = 1; i <= 2; ++i) {
                const double offset = std::nearbyint(float(i) * float(FramesPerPixel / 3) - float(FramesPerPixel / 2));
                const int64_t start = int64_t(centre + offset) - Size / 2;
                const auto now = transform(start), later = transform(start + 1);
                for (int k = 1; k <= Half; ++k) {
                    const double power = std::norm(now[k]) * Size / (sum * sum);
                    double cycles = std::arg(later[k] * std::conj(now[k])) / (2 * Pi) - double(k) / Size;
                    cycles -= std::round(cycles);
                    const double hz = k == Half ? Rate / 2.0 : (k + cycles * Size) * Rate / Size;
                    const double position = scale.FromHz(hz) * (Rows - 1);
                    const double fromTop = std::clamp(Rows + 2 - position, 0.0, Rows + 4.0);
                    const int row = int(fromTop);
                    const double fraction = fromTop - row;
                    rows[row] = std::max(rows[row], power * std::pow(1 - fraction, 8));
                    rows[row + 1] = std::max(rows[row + 1], power);
                    rows[row + 2] = std::max(rows[row + 2], power * std::pow(fraction, 8));
                }
            }
            for (int y = 0; y < Rows; ++y) {
                const double level =
                    std::log10(std::max(rows[y + 4] * 172.265625 / (2 * Rate), 1e-14)) * 255 / 12 + 255;
                const int expected = std::clamp(int(std::nearbyint(level)), 0, 255);
                const int drawn = picture.GetPixel(x, y).R();
                offByMore += std::abs(drawn - expected) > 1;
                offByOne += std::abs(drawn - expected) == 1;
            }
        }
        EXPECT_LE(offByMore, logarithmic ? 5 : 0);
        EXPECT_LT(offByOne, Rows * Columns / 100);
        SavePicture(picture, logarithmic ? u"reassigned-chirp-log" : u"reassigned-chirp-linear", 3);
    }
}

} // namespace kestrin
