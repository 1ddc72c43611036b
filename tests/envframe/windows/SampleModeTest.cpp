#include "editor/SampleEditor.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/FrameHarness.h"

namespace kestrin {
namespace {

/// Two seconds of a stereo chord that swells, with a loop, two regions and a marker.
struct TShowSample : TTestSample {
    TShowSample() : TTestSample(Interleave(), 2) {
        AddRegion("Intro", 4000, 30000);
        Regions()[0].Kind = TRegionKind::Region;
        AddRegion("Hit", 52000);
        AddRegion("Tail", 70000, 84000);
        Regions()[2].Kind = TRegionKind::Track;
        Regions()[2].Key = 60;
        SetLoop(44100, 66150);
    }
    static TSignal Interleave() {
        const TSignal left = Sine(88200, 220), right = Sine(88200, 330, 44100, 0.3);
        TSignal both(2 * left.size());
        for (size_t i = 0; i < left.size(); ++i) {
            const float swell = float(i) / float(left.size());
            both[2 * i] = left[i] * swell + 0.3f * float(std::sin(i * 0.0004));
            both[2 * i + 1] = right[i] * (1 - swell);
        }
        return both;
    }
};

TEST(SampleFrame, EachViewIsDrawnAtBothScales) {
    SetEnvEditorDataPath(StageFolder() + u"Data");
    const TFinally noData([] { SetEnvEditorDataPath(u""); });
    for (const int ppi : {96, 192}) {
        TShowSample sample;
        TFrameHarness frame(sample, ppi);
        const TString scale = ppi == 96 ? u"100" : u"200";
        TEditorCore& core = frame.Editor->Core();
        ASSERT_NE(core.SampleEditor(), nullptr);
        EXPECT_TRUE(frame.Editor->TimeScroller->Visible());
        EXPECT_FALSE(frame.Editor->LevelScroller->Visible());
        frame.Sheet.Save(u"sample-waveform-" + scale);

        core.Settings.ScopeStereo = 0;
        core.Document.Redraw();
        frame.Sheet.Save(u"sample-mono-" + scale);

        core.Settings.VisMode = 1;
        core.Settings.SpecNatView = true;
        core.SampleEditor()->UpdateSpectrumSettings(false);
        core.Document.Redraw();
        frame.Sheet.Save(u"sample-spectrum-" + scale);
    }
}

TEST(SampleFrame, APreviewGoesToTheOwner) {
    TShowSample sample;
    TFrameHarness frame(sample);
    TSampleEditor& mode = *frame.Editor->Core().SampleEditor();
    mode.SelectFrames(1000, 1999);
    mode.PlayPreview(mode.CreatePreviewSample(10));
    ASSERT_TRUE(frame.Played);
    EXPECT_EQ(frame.Played->Length(), 1000);
    EXPECT_EQ(frame.Played->Channels(), 2);
    EXPECT_EQ(frame.Played->GetValue(999, 0), 0); // Its end fades out.
}

} // namespace
} // namespace kestrin
