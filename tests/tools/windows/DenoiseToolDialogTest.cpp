/*
 * Drives the denoise dialog through scripted steps, with a local engine in place of the plugin.
 * The fixture installs that engine, records hints and builds a take of noise followed by a tone in
 * noise, together with the clean signal to measure against. Tests run the tool modally: the
 * script's steps act on the open form and usually end by pressing a key that closes it. The noise
 * profile is state shared across dialogs, so the fixture clears it before and after each test.
 */
#include "../DenoiseEngines.h"
#include "SampleToolDialogs.h"
#include "controls/core/PaintEngine.h"
#include "controls/sliders/VectorSlider.h"
#include "dsp/ValueTexts.h"
#include "editor/core/Settings.h"
#include "graphics/display/DisplayScaling.h"
#include "graphics/text/QuickFont.h"
#include "hosting/model/AudioPlugin.h"
#include "support/Pictures.h"
#include "tools/SharedCurves.h"
#include "tools/audio/DenoisePicture.h"
#include "tools/audio/EQBackground.h"
#include "tools/audio/EQMap.h"
#include "tools/windows/MEDenoiseToolForm.h"

#include <cmath>

namespace kestrin {
namespace {

constexpr int Rate = 44100;

/// Answers the message box that shows with OK, once there is one, and writes down what it said.
bool AnswerMessageBox(std::vector<std::wstring>& seen) {
    // Reports false while no box is open, so a script can poll this function until one appears.
    const HWND box = ShownSystemDialog();
    if (!box) return false;
    // The enumeration finishes before the call returns, so passing the address of the caller's
    // vector through the message parameter is valid.
    EnumChildWindows(
        box,
        [](HWND child, LPARAM said) {
            wchar_t text[256] = {}, kind[32] = {};
            GetWindowTextW(child, text, 255);
            GetClassNameW(child, kind, 31);
            // The box's icon can be a static control as well, but without text, so empty ones are
            // passed over.
            if (std::wstring_view(kind) == L"Static" && text[0])
                reinterpret_cast<std::vector<std::wstring>*>(said)->push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // Posted rather than sent, so this returns without waiting for the box to close.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
}

// Gives each test an empty noise profile and a working engine, and undoes both at the end, as they
// live outside the fixture.
class DenoiseToolDialog : public SampleToolDialog {
public:
    DenoiseToolDialog() {
        NoiseProfile().clear();
        Editor.OnShowHint = [this](TObject*, const TString& text) { Hint = text; };
        // Also checks what the dialog asks for: the expected plugin file and blocks of at most
        // 16384 frames.
        SetDenoiseEngineOpener([](TMEDenoiseToolForm&, const TAudioPluginInfo& info, const TAudioPluginSetup& setup) {
            EXPECT_EQ(info.Kind, 0);
            EXPECT_EQ(InfoText(info.FileName), u"Brenvale.dll");
            EXPECT_EQ(setup.MaxBlockSize, 16384);
            return std::make_unique<TLocalDenoiseEngine>(setup.SampleRate);
        });
    }
    ~DenoiseToolDialog() override {
        // An empty opener brings back the default way of opening the engine.
        SetDenoiseEngineOpener({});
        NoiseProfile().clear();
    }

    /// Two seconds of white noise alone, then a 1 kHz tone in it.
    void FillWithToneInNoise() {
        const TSignal noise = Noise(Sample.Length(), 3);
        for (int i = 0; i < Sample.Length(); ++i) {
            // The phase counts from frame 0 rather than from the tone's entry, so it matches the
            // sine in Clean and the two can be subtracted.
            const double tone = i < NoiseOnly ? 0 : 0.25 * std::sin(2 * Pi * 1000 * i / Rate);
            for (int c = 0; c < 2; ++c) Sample.SetValue(i, c, float(tone + 0.1 * noise[size_t(i)]));
        }
        // The samples were written directly, so the editor has to be told.
        Core.SampleEditor()->SampleChanged();
        // The same tone without noise, silent for the first two seconds. What differs from it is
        // noise or damage.
        Clean = Sine(Sample.Length(), 1000, Rate, 0.25);
        for (int i = 0; i < NoiseOnly; ++i) Clean[size_t(i)] = 0;
    }

    static constexpr int NoiseOnly = 2 * Rate;
    TSignal Clean;
    TString Hint;
};

// Takes the even values of interleaved stereo, so the sample must have two channels.
TSignal LeftOf(const TWAVSample& sample) {
    const TSignal all = ValuesOf(sample);
    TSignal left(size_t(sample.Length()));
    for (size_t i = 0; i < left.size(); ++i) left[i] = all[2 * i];
    return left;
}

// Mean power of a - b in dB, or of a alone if b is empty. A constant difference of 0.1 gives -20
// dB. The shift moves b against a, so the range must leave room for it at both ends.
double PowerDb(const TSignal& a, const TSignal& b, size_t first, size_t last, int shift = 0) {
    double sum = 0;
    for (size_t i = first; i < last; ++i)
        sum += std::pow(double(a[i]) - (b.empty() ? 0 : b[size_t(int(i) + shift)]), 2);
    return 10 * std::log10(sum / double(last - first));
}

// Level of the 1 kHz part relative to its original amplitude of 0.25, found by correlating with
// sine and cosine so that phase doesn't matter. An unchanged tone gives 0 dB, and half the
// amplitude about -6 dB. The range should hold whole cycles, which any whole number of
// milliseconds does.
double ToneDb(const TSignal& signal, size_t first, size_t last) {
    double re = 0, im = 0;
    for (size_t i = first; i < last; ++i) {
        re += signal[i] * std::sin(2 * Pi * 1000 * double(i) / Rate);
        im += signal[i] * std::cos(2 * Pi * 1000 * double(i) / Rate);
    }
    return 20 * std::log10(2 * std::hypot(re, im) / double(last - first) / 0.25);
}

} // namespace

// A profile learnt from the noise alone, then the whole take cleaned up: the noise drops, the tone stays where it was.
TEST_F(DenoiseToolDialog, CleansATakeWithTheProfileOfItsNoiseAlone) {
    FillWithToneInNoise();
    const TSignal before = LeftOf(Sample);
    SelectFrames(0, NoiseOnly - 1);
    RunSampleTool<TMEDenoiseToolForm>(stDenoise, {[](TMEDenoiseToolForm& form) {
                                          EXPECT_FALSE(form.OkBtn->Enabled()) << "no profile yet";
                                          EXPECT_FALSE(form.PrevBtn->Enabled());
                                          form.FootPrintBtn->Click();
                                      }});
    ASSERT_EQ(NoiseProfile().size(), size_t(BrenvaleProfileSize));
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo acquire noise profile") << "the sample became float";
    EXPECT_EQ(Sample.Format(), TSampleFormat::Float32);
    EXPECT_EQ(LeftOf(Sample), before) << "an analysis writes no audio";

    // Clears the step left by the profile, so the names checked below can come only from the
    // clean-up.
    Core.Undo.ClearUndo();
    SelectFrames(0, Sample.Length() - 1);
    // Taken after the sample became float, as the raw bytes would differ before that.
    const TSampleBytes untouched = BytesOf(Sample);
    // The space key starts the preview in the first step, and the second looks at what was played
    // and then cancels.
    RunSampleTool<TMEDenoiseToolForm>(stDenoise, {[&](TMEDenoiseToolForm& form) {
                                                      EXPECT_TRUE(form.OkBtn->Enabled());
                                                      EXPECT_TRUE(form.PrevBtn->Enabled());
                                                      TypeKey(VK_SPACE);
                                                  },
                                                  [&](TMEDenoiseToolForm&) {
                                                      ASSERT_TRUE(Played);
                                                      // The preview stops at five seconds although the
                                                      // selection is longer.
                                                      EXPECT_EQ(Played->Length(), 5 * Rate);
                                                      EXPECT_EQ(BytesOf(Sample), untouched);
                                                      TypeKey(VK_ESCAPE);
                                                  }});
    EXPECT_EQ(BytesOf(Sample), untouched) << "previewed, then cancelled";
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"");

    RunSampleTool<TMEDenoiseToolForm>(stDenoise, {[](TMEDenoiseToolForm&) { TypeKey(VK_RETURN); }});
    const TSignal after = LeftOf(Sample);
    // Two seconds well inside the tone, away from its entry at 2 s. They hold 2000 whole cycles,
    // as ToneDb needs.
    const size_t from = 4 * Rate, to = 6 * Rate;
    // Before the clean-up the difference from Clean is the noise itself. This level is the
    // reference for both checks below.
    const double noiseIn = PowerDb(before, Clean, from, to);
    // 12 dB less is about a quarter of the amplitude. Any damage to the tone counts as noise here,
    // so the denoiser can't pass by distorting it.
    EXPECT_LT(PowerDb(after, Clean, from, to) - noiseIn, -12) << "noise with the tone";
    EXPECT_LT(PowerDb(after, {}, Rate / 2, 3 * Rate / 2) - noiseIn, -12) << "noise alone";
    EXPECT_NEAR(ToneDb(after, from, to), 0, 0.5);
    // Shifting the clean signal by one frame either way must fit worse, which shows that the
    // engine's delay was made up for exactly.
    for (const int shift : {-1, 1}) EXPECT_LT(PowerDb(after, Clean, from, to), PowerDb(after, Clean, from, to, shift));

    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo clean up (denoise)");
    Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(Sample), untouched) << "one step";
}

TEST_F(DenoiseToolDialog, AcquiringFromTheMenuStoresAStepOnlyWhenTheSampleWidens) {
    FillWithToneInNoise();
    SelectFrames(0, NoiseOnly - 1);
    // The qualified name calls the namespace's function, which takes a tool and the core and needs
    // no script.
    kestrin::RunSampleTool(stAcquireNoiseProfile, Core);
    EXPECT_EQ(NoiseProfile().size(), size_t(BrenvaleProfileSize));
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo acquire noise profile");
    Core.Undo.ClearUndo();
    // The profile is emptied but the sample stays float, so the second run acquires again without
    // having anything to convert.
    NoiseProfile().clear();
    kestrin::RunSampleTool(stAcquireNoiseProfile, Core);
    EXPECT_EQ(NoiseProfile().size(), size_t(BrenvaleProfileSize));
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"") << "already float";
}

// Without an engine nothing can run: the dialog opens all the same, says why, and offers nothing that would need it.
TEST_F(DenoiseToolDialog, WithoutAnEngineSaysWhyAndOffersNothingThatNeedsIt) {
    struct TCase {
        TDenoiseEngineOpener Opener;
        std::wstring Said;
    };
    const TCase cases[] = {
        {[](auto&, auto&, auto&) { return std::unique_ptr<IDenoiseEngine>(); }, L"Failed opening Brenvale plugin."},
        // The bridged engine: no format claims its kind, so no loader starts and it never loads.
        {{}, L"Failed opening Brenvale plugin - not valid."},
    };
    // With a full profile in place, the disabled buttons can be explained only by the missing
    // engine.
    NoiseProfile().assign(BrenvaleProfileSize, -80.0f);
    const TSampleBytes before = BytesOf(Sample);
    for (const TCase& test : cases) {
        SetDenoiseEngineOpener(test.Opener);
        std::vector<std::wstring> said;
        TScript script;
        // The message box comes first and blocks the dialog, so it has to be answered before the
        // form can be waited for.
        script.Until([&] { return AnswerMessageBox(said); })
            .Until([] { return OpenTool<TMEDenoiseToolForm>() != nullptr; })
            .Then([] {
                TMEDenoiseToolForm& form = *OpenTool<TMEDenoiseToolForm>();
                EXPECT_EQ(form.Engine(), nullptr);
                EXPECT_FALSE(form.OkBtn->Enabled());
                EXPECT_FALSE(form.PrevBtn->Enabled());
                EXPECT_FALSE(form.FootPrintBtn->Enabled());
                TDIB picture(form.Width(), form.Height());
                PaintWindowToDIB(form, picture, 0, 0);
                SavePicture(picture, u"ToolDenoiseNoEngine");
                // Called directly because disabled buttons would not get this far. The checks
                // after the run show that nothing was played, written or added to the undo list.
                form.ApplyTool(true, true);
                form.PrevBtnClick(nullptr);
                TypeKey(VK_ESCAPE);
            });
        kestrin::RunSampleTool(stDenoise, Core);
        // Shows that the steps really ran; otherwise their checks would have been skipped in
        // silence.
        EXPECT_TRUE(script.Finished());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], test.Said);
        EXPECT_FALSE(Played);
        EXPECT_EQ(BytesOf(Sample), before);
        EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"");
    }
    EXPECT_EQ(NoiseProfile().size(), size_t(BrenvaleProfileSize)) << "kept for an engine that opens later";
}

TEST_F(DenoiseToolDialog, TurningASectionsControlSwitchesItOnAndResetSwitchesBack) {
    RunSampleTool<TMEDenoiseToolForm>(stDenoise, {[&](TMEDenoiseToolForm& form) {
                                          // The profile is empty here, so OK depends on the
                                          // denoiser being off.
                                          form.UseDenBox->SetChecked(false);
                                          form.UpdateControls();
                                          EXPECT_TRUE(form.OkBtn->Enabled()) << "no profile needed without denoiser";
                                          // Moving the wheel must tick its section's box and show
                                          // the value: position 0 reads as -9 dB.
                                          form.ClipSensWheel->SetValueEx(0, true);
                                          EXPECT_TRUE(form.UseClipBox->Checked());
                                          EXPECT_EQ(Hint, DbToText(-9));
                                          form.ClickSensWheel->SetValueEx(1000, true);
                                          EXPECT_TRUE(form.UseClickBox->Checked());
                                          EXPECT_EQ(Hint, u"10.0");
                                          // Listening to the noise alone needs the denoiser, so it
                                          // is switched on again, and without a profile OK is
                                          // disabled once more.
                                          form.NoiseOnlyBox->Click();
                                          EXPECT_TRUE(form.UseDenBox->Checked());
                                          EXPECT_FALSE(form.OkBtn->Enabled());
                                          form.UseDenBox->SetChecked(false);
                                          // Calls the release handler without changing the value,
                                          // so touching the control is enough to switch the
                                          // section on.
                                          form.DenAmtWheel->OnRelease(form.DenAmtWheel);
                                          EXPECT_TRUE(form.UseDenBox->Checked());

                                          form.ResetBtn->Click();
                                          // Compared as a whole with default settings, so a
                                          // control that the reset forgets is noticed.
                                          EXPECT_EQ(form.ReadSettings(), TDenoiseSettings{});
                                          TypeKey(VK_ESCAPE);
                                      }});
}

// The axis ends at the Nyquist frequency, so the labels beyond it are left out; the curve keeps its frequencies
// whatever the scale.
TEST_F(DenoiseToolDialog, LabelsStopAtTheNyquistFrequencyAndTheCurveKeepsItsFrequencies) {
    RunSampleTool<TMEDenoiseToolForm>(
        stDenoise, {[&](TMEDenoiseToolForm& form) {
            TMEQMap& map = DenoiseProfileMap();
            const TViewport& viewport = form.EnvEditor->Core().Viewport;
            TQuickFont font;
            font.SetName(u"P_DigitWheel");
            const std::vector<TEQLabel> labels = EQFrequencyLabels();
            std::vector<TString> shown;
            // Places the labels with the form's real viewport and measured text widths, so the
            // result is what this dialog has room for.
            for (const TPlacedLabel& label :
                 PlaceEQLabels(labels, map, {viewport.PixelToTime(0), viewport.TimePerPixel()}, viewport.Size.Width, 4,
                               [&](const TString& text) { return font.MeasureText(text).Width; }))
                shown.push_back(label.Label->Text);
            // At 44100 Hz the axis ends at 22050 Hz: 20k still fits, while 30k and 40k lie beyond.
            EXPECT_NE(std::ranges::find(shown, u"20\uE5A0k"), shown.end());
            EXPECT_EQ(std::ranges::find(shown, u"30\uE5A0k"), shown.end());
            EXPECT_EQ(std::ranges::find(shown, u"40\uE5A0k"), shown.end());

            const double before = map.PositionToHz(map.GetPointTime(1));
            form.ScaleWheel->SetValueEx(256, true);
            // The wheel changes how frequencies map to positions, so the point has to move along
            // the axis to stay at the same frequency. The tolerance is relative, a millionth.
            EXPECT_NEAR(map.PositionToHz(map.GetPointTime(1)), before, before * 1e-6);
            TypeKey(VK_ESCAPE);
        }});
}

TEST_F(DenoiseToolDialog, PicturesAtBothScales) {
    FillWithToneInNoise();
    // The pass without a profile has to come first, as the second one acquires a profile that then
    // stays.
    for (const bool profile : {false, true}) {
        if (profile) {
            SelectFrames(0, NoiseOnly - 1);
            kestrin::RunSampleTool(stAcquireNoiseProfile, Core);
        }
        SelectFrames(0, Sample.Length() - 1);
        for (const int ppi : {96, 192}) {
            ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
            // Puts the normal scaling back at the end of each pass, even if the pass is left
            // early.
            const TFinally restore = [] { ApplyDisplayScaling({}); };
            RunSampleTool<TMEDenoiseToolForm>(
                stDenoise, {[](TMEDenoiseToolForm&) {},
                            [&](TMEDenoiseToolForm& form) {
                                TDIB picture(form.Width(), form.Height());
                                PaintWindowToDIB(form, picture, 0, 0);
                                // The names combine both loops: the double-scale picture with a
                                // profile is ToolDenoise200.
                                SavePicture(picture, TString(profile ? u"ToolDenoise" : u"ToolDenoiseNoProfile") +
                                                         (ppi == 96 ? u"" : u"200"));
                                ExpectInside(form, "denoise");
                                TypeKey(VK_ESCAPE);
                            }});
        }
    }
    // On the logarithmic axis the labels and the tone move to their notes.
    RunSampleTool<TMEDenoiseToolForm>(stDenoise,
                                      {[](TMEDenoiseToolForm& form) { form.ScaleWheel->SetValueEx(256, true); },
                                       [](TMEDenoiseToolForm& form) {
                                           // Painted in a step of its own, after the one that
                                           // switched the axis.
                                           TDIB picture(form.Width(), form.Height());
                                           PaintWindowToDIB(form, picture, 0, 0);
                                           SavePicture(picture, u"ToolDenoiseLogarithmic");
                                           TypeKey(VK_ESCAPE);
                                       }});
}

} // namespace kestrin
