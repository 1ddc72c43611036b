#include "editor/display/WAVScope.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

constexpr TARGB Black{0xFF000000};

/// Pixels of `area` that a white line has reached.
int LitPixels(const TDIB& bitmap, const TRect& area) {
    int lit = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            const TARGB pixel = bitmap.GetPixel(x, y);
            lit += std::min({pixel.R(), pixel.G(), pixel.B()}) > 0x60;
        }
    return lit;
}

/// Whether the scope's place in `shown` holds exactly the upper half of its buffer.
bool ShowsBuffer(const TDIB& shown, const THQWAVScope& scope) {
    const TRect area = scope.BoundsRect();
    for (int y = 0; y < scope.Height(); ++y)
        for (int x = 0; x < scope.Width(); ++x)
            if (shown.GetPixel(area.Left + x, area.Top + y) != scope.Buffer()->GetPixel(x, y)) return false;
    return true;
}

const TTestSample& Tone() {
    static const TTestSample tone(Sine(4000, 1500));
    return tone;
}

} // namespace

TEST(WAVScopeControl, WithoutABufferRendersOntoTheCanvasAfresh) {
    TSheet sheet(220, 80);
    auto* scope = sheet.Add<THQWAVScope>({10, 10, 200, 60});
    scope->FSample = &Tone();
    sheet.Load();
    const TRect area = scope->BoundsRect();
    const TOwned<TDIB> shown = sheet.Render();
    EXPECT_GT(LitPixels(*shown, area), 1000);
    EXPECT_EQ(shown->GetPixel(area.Left + 100, area.Top + 3), Black);
    const TOwned<TDIB> screen = Screenshot(sheet.Root().Handle());
    EXPECT_EQ(screen->GetPixel(area.Left + 100, area.Top + 3), Black);
    EXPECT_EQ(Difference(*screen, *shown), TRect{});

    // Nothing is painted under an opaque control that alone is invalidated: the old line must not stay.
    scope->ClearSample(true);
    EXPECT_EQ(scope->FSample, nullptr);
    EXPECT_EQ(LitPixels(*Screenshot(sheet.Root().Handle()), area), 0);
    EXPECT_EQ(LitPixels(*sheet.Render(), area), 0);
}

TEST(WAVScopeControl, WithABufferShowsItsUpperHalfAndRendersOverTheBackgroundOnRefresh) {
    constexpr TARGB Background{0xFF203060};
    TSheet sheet(220, 80);
    auto* scope = sheet.Add<THQWAVScope>({10, 10, 200, 60});
    scope->SetBuffer(Make<TDIB>(1, 1));
    scope->FSample = &Tone();
    // Far louder than the scope is high: the line must still not reach the background.
    scope->FGain = 4;
    sheet.Load();
    TDIB& buffer = *scope->Buffer();
    ASSERT_EQ(buffer.Width(), 200);
    ASSERT_EQ(buffer.Height(), 120);
    EXPECT_EQ(buffer.GetPixel(100, 90), Black);

    buffer.FillRect({0, 60, 200, 120}, Background);
    scope->Refresh(true);
    EXPECT_GT(LitPixels(buffer, {0, 0, 200, 60}), 1000);
    EXPECT_EQ(LitPixels(buffer, {0, 60, 200, 120}), 0);
    EXPECT_EQ(buffer.GetPixel(100, 90), Background);
    EXPECT_TRUE(ShowsBuffer(*sheet.Render(), *scope));

    // Painting only shows the buffer: what was rendered into it stays until the next refresh.
    scope->ClearSample(false);
    EXPECT_GT(LitPixels(*sheet.Render(), scope->BoundsRect()), 1000);
    scope->ClearSample(true);
    EXPECT_EQ(LitPixels(*sheet.Render(), scope->BoundsRect()), 0);
    EXPECT_TRUE(ShowsBuffer(*sheet.Render(), *scope));
}

TEST(WAVScopeControl, AnOnPaintHandlerReplacesTheRendering) {
    constexpr TARGB Green{0xFF30A040};
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "on the canvas");
        TSheet sheet(220, 80);
        auto* scope = sheet.Add<THQWAVScope>({10, 10, 200, 60});
        if (buffered) scope->SetBuffer(Make<TDIB>(1, 1));
        scope->FSample = &Tone();
        int calls = 0;
        scope->SetOnPaint([&calls](TObject* sender) {
            ++calls;
            auto& self = static_cast<THQWAVScope&>(*sender);
            TDIB* dest = self.Buffer() ? self.Buffer() : self.DIB();
            dest->FillRect({0, 0, self.Width(), self.Height()}, TARGB{0xFF30A040});
        });
        sheet.Load();
        scope->Refresh(true);
        const TOwned<TDIB> shown = sheet.Render();
        EXPECT_GE(calls, 1);
        EXPECT_EQ(shown->GetPixel(scope->Left() + 100, scope->Top() + 30), Green);
        EXPECT_EQ(LitPixels(*shown, scope->BoundsRect()), 0);
    }
}

TEST(WAVScopeControl, KeepsItsBufferAndItsSpectrumAtItsSize) {
    TSheet sheet(300, 200);
    auto* scope = sheet.Add<THQWAVScope>({0, 0, 100, 50});
    scope->SetBuffer(Make<TDIB>(1, 1));
    // While loading, a move reaches the scope only as a message.
    scope->SetBounds(0, 0, 120, 40);
    EXPECT_EQ(scope->Buffer()->Height(), 80);
    sheet.Load();

    // The spectrum's analysis follows the height in mode 1 only.
    const struct {
        int Mode, Height, FFTSize;
    } cases[] = {{1, 100, 512}, {1, 40, 128}, {1, 1500, 4096}, {2, 100, 0}, {0, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", height " << c.Height);
        scope->SetVisMode(c.Mode);
        scope->SetBounds(0, 0, 120, c.Height);
        EXPECT_EQ(scope->FFTSize(), c.FFTSize);
        EXPECT_EQ(scope->Buffer()->Width(), 120);
        EXPECT_EQ(scope->Buffer()->Height(), 2 * c.Height);
        EXPECT_EQ(scope->BufferRows(), c.Height);
    }

    // The same size again keeps what the buffer holds.
    scope->Buffer()->SetPixel(5, 5, TARGB{0xFFFFFFFF});
    scope->SetBufferSize(120, 100);
    EXPECT_EQ(scope->Buffer()->GetPixel(5, 5), TARGB{0xFFFFFFFF});
    scope->SetBufferSize(120, 101);
    EXPECT_EQ(scope->Buffer()->GetPixel(5, 5), Black);
}

TEST(WAVScopeControl, Pictures) {
    // Two seconds of a plucked chord, the right channel a touch later, with a loop and three regions.
    constexpr int Rate = 22050, Frames = 2 * Rate;
    TSignal values(2 * Frames);
    for (int i = 0; i < Frames; ++i) {
        const double t = double(i) / Rate;
        for (int channel = 0; channel < 2; ++channel) {
            const double at = std::max(0.0, t - 0.15 * channel);
            values[2 * i + channel] = float(0.8 * std::exp(-2.5 * at) *
                                            (std::sin(2 * Pi * 110 * at) + 0.5 * std::sin(2 * Pi * 165 * at)) / 1.5);
        }
    }
    TTestSample sample(values, 2);
    sample.SetSampleRate(Rate);
    sample.SetLoop(Frames / 2, Frames - 1);
    sample.AddRegion("Attack", 0, Rate / 4);
    sample.AddRegion("Body", Rate / 4, Rate);
    sample.AddRegion("Mark", Rate * 3 / 2);

    // A sweep from 200 Hz to 8 kHz for the spectrum, which draws frequencies on a straight scale.
    TSignal sweep(Frames);
    for (int i = 0; i < Frames; ++i) {
        const double t = double(i) / Rate, seconds = double(Frames) / Rate;
        sweep[i] = float(0.5 * std::sin(2 * Pi * (200 * t + (8000 - 200) * t * t / (2 * seconds))));
    }
    TTestSample swept(sweep);
    swept.SetSampleRate(Rate);

    for (const int ppi : {96, 192}) {
        TSheet sheet(420, 370, ppi);
        auto* mixed = sheet.Add<THQWAVScope>({10, 10, 400, 80});
        mixed->FSample = &sample;
        auto* split = sheet.Add<THQWAVScope>({10, 100, 400, 80});
        split->FSample = &sample;
        split->FSplitStereo = true;
        split->SetLineColor(TColor(0x80E0A0));
        auto* buffered = sheet.Add<THQWAVScope>({10, 190, 400, 80});
        buffered->SetBuffer(Make<TDIB>(1, 1));
        buffered->FSample = &sample;
        buffered->SetLineColor(TColor(0x40C0FF));
        auto* spectrum = sheet.Add<THQWAVScope>({10, 280, 400, 80});
        spectrum->FSample = &swept;
        spectrum->SetVisMode(1);
        sheet.Load();
        // Lines at half scale as the background.
        const int rows = buffered->BufferRows();
        for (const int row : {rows + rows / 4, rows + 3 * rows / 4})
            buffered->Buffer()->FillRect({0, row, buffered->Width(), row + 1}, ToARGB(buffered->CenterColor()));
        buffered->Refresh(true);
        sheet.Save(ppi == 96 ? u"Waveform scopes" : u"Waveform scopes at 200%");
    }
}

} // namespace kestrin
