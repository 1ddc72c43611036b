/*
 * Runs the denoise tool of a sample frame with its engine in a separate loader process, once to a
 * finished result and once with that process killed before the run. Launching the tool returns
 * only after its dialog has closed, so each test prepares a script first, and the script acts on
 * the dialog while the launch is still under way. Both tests force the loader kind and folder for
 * the whole process and put them back, with the noise profile emptied, when they end.
 */
#include "brenvale/Brenvale.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/Settings.h"
#include "forms/application/Screen.h"
#include "hosting/bridge/LoaderQueue.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/FrameHarness.h"
#include "tools/SharedCurves.h"
#include "tools/StartUp.h"
#include "tools/windows/BVPlugin.h"
#include "tools/windows/MEDenoiseToolForm.h"

#include <cmath>

namespace kestrin {
namespace {

// Counts are in frames per channel: 264600 in all, the first 88200 of them noise alone.
constexpr int Rate = 44100, Frames = 6 * Rate, NoiseOnly = 2 * Rate;

TMEDenoiseToolForm* OpenDenoiseTool() {
    for (TCustomForm* form : Screen().Forms())
        if (auto* tool = dynamic_cast<TMEDenoiseToolForm*>(form); tool && tool->Showing()) return tool;
    return nullptr;
}

/// A 1 kHz tone in white noise after two seconds of the noise alone, in both channels, and the tone by itself.
std::pair<TSignal, TSignal> ToneInNoise() {
    const TSignal noise = Noise(Frames, 5);
    TSignal take(2 * static_cast<size_t>(Frames)), tone(static_cast<size_t>(Frames));
    for (int i = 0; i < Frames; ++i) {
        // The product starts with doubles, so i / Rate is never an integer division.
        tone[size_t(i)] = i < NoiseOnly ? 0.0f : float(0.25 * std::sin(2 * Pi * 1000 * i / Rate));
        take[2 * size_t(i)] = take[2 * size_t(i) + 1] = tone[size_t(i)] + 0.1f * noise[size_t(i)];
    }
    return {take, tone};
}

// Mean power in dB of the left channel of interleaved stereo `values` after the mono reference
// `minus` is taken away. A steady difference of 0.1 gives a mean square of 0.01, so -20 dB.
// `shift` moves the reference by frames; the range must not be empty, and with a shift it must
// stay inside the reference.
double PowerDb(const TSignal& values, const TSignal& minus, size_t from, size_t to, int shift = 0) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += std::pow(double(values[2 * i]) - minus[size_t(int(i) + shift)], 2);
    return 10 * std::log10(sum / double(to - from));
}

} // namespace

// The tool as the frame opens it, with its engine in a loader process of its own.
TEST(SampleFrame, TheDenoiseToolCleansUpThroughTheEngineInTheLoader) {
    SetEnvEditorDataPath(StageFolder() + u"Data");
    SetLoaderFolder(StageFolder());
    TBridgedPlugin::ForceLoaderKind(lkLoader64);
    // Without its loader the tool would stop at its message box.
    ASSERT_NE(GetFileAttributesW(Wide(TBridgedPlugin::LoaderPath(lkLoader64))), INVALID_FILE_ATTRIBUTES);
    const TFinally restore([] {
        TBridgedPlugin::ForceLoaderKind(std::nullopt);
        SetLoaderFolder({});
        NoiseProfile().clear();
    });
    const auto [take, tone] = ToneInNoise();
    TTestSample sample(take, 2);
    TFrameHarness frame(sample);
    TEditorCore& core = frame.Editor->Core();
    core.Undo.SetTempPath(FreshFolder());
    TSampleEditor& mode = *core.SampleEditor();

    // Both ends are included, so this selects exactly the lead-in in which the tone is zero.
    mode.SelectFrames(0, NoiseOnly - 1);
    ASSERT_TRUE(LaunchSampleTool(stAcquireNoiseProfile, core));
    ASSERT_EQ(NoiseProfile().size(), size_t(BrenvaleProfileSize));
    EXPECT_EQ(ValuesOf(sample), take) << "an analysis writes no audio";

    mode.SelectFrames(0, Frames - 1);
    TScript script;
    script.Until([] { return OpenDenoiseTool() != nullptr; }).Then([] {
        auto* engine = dynamic_cast<TBridgedDenoiseEngine*>(OpenDenoiseTool()->Engine());
        ASSERT_TRUE(engine);
        EXPECT_NE(engine->Plugin().LoaderProcess(), nullptr);
        EXPECT_EQ(engine->Latency(), BrenvaleLatency);
        TypeKey(VK_RETURN);
    });
    ASSERT_TRUE(LaunchSampleTool(stDenoise, core));
    EXPECT_TRUE(script.Finished());

    const TSignal after = ValuesOf(sample);
    // Seconds three to five lie well inside the tone, a second away from its start and from the
    // end of the take.
    const size_t from = 3 * Rate, to = 5 * Rate;
    const double noiseIn = PowerDb(take, tone, from, to);
    // With the tone subtracted only the error is left, so damage to the tone counts as noise too.
    // A drop of 12 dB leaves about a sixteenth of the power.
    EXPECT_LT(PowerDb(after, tone, from, to) - noiseIn, -12);
    // The result must line up with the tone to the frame. Had the engine's latency been left in,
    // even by one frame, a shifted reference would fit better than the unshifted one.
    for (const int shift : {-1, 1}) EXPECT_LT(PowerDb(after, tone, from, to), PowerDb(after, tone, from, to, shift));
    EXPECT_EQ(core.Undo.GetUndoRedoNames().first, u"Undo clean up (denoise)");
}

} // namespace kestrin

namespace kestrin {

// A loader that dies under the tool fails the run: the sample stays as it was, and the hint line says why.
TEST(SampleFrame, ALoaderThatDiesUnderTheDenoiseToolLeavesTheSampleAlone) {
    SetLoaderFolder(StageFolder());
    TBridgedPlugin::ForceLoaderKind(lkLoader64);
    const TFinally restore([] {
        TBridgedPlugin::ForceLoaderKind(std::nullopt);
        SetLoaderFolder({});
        NoiseProfile().clear();
    });
    ASSERT_NE(GetFileAttributesW(Wide(TBridgedPlugin::LoaderPath(lkLoader64))), INVALID_FILE_ATTRIBUTES);
    TTestSample sample(ToneInNoise().first, 2, TSampleFormat::Int16);
    TFrameHarness frame(sample);
    TEditorCore& core = frame.Editor->Core();
    core.Undo.SetTempPath(FreshFolder());
    TString hint;
    frame.Editor->OnShowHint = [&hint](TObject*, const TString& text) {
        if (!text.empty()) hint = text;
    };
    // Read back from the 16-bit sample, so that the later comparison is with the stored values and
    // not with the floats they came from.
    const TSignal before = ValuesOf(sample);

    TScript script;
    script.Until([] { return OpenDenoiseTool() != nullptr; }).Then([] {
        TMEDenoiseToolForm& form = *OpenDenoiseTool();
        form.UseDenBox->SetChecked(false);
        form.UseClickBox->SetChecked(true);
        form.UpdateControls();
        auto* engine = dynamic_cast<TBridgedDenoiseEngine*>(form.Engine());
        ASSERT_TRUE(engine && engine->Plugin().LoaderProcess());
        // The loader dies after the dialog has opened but before Return starts the run, so that
        // the run itself meets the loss.
        TerminateProcess(engine->Plugin().LoaderProcess(), 1);
        TypeKey(VK_RETURN);
    });
    ASSERT_TRUE(LaunchSampleTool(stDenoise, core));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
    EXPECT_EQ(ValuesOf(sample), before);
    EXPECT_EQ(hint, u"The denoiser stopped answering: the sample is left as it was.");
}

} // namespace kestrin
