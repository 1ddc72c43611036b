/*
 * Drives the export option dialogs with keys and control values, and compares what
 * AskExportOptions returns with what was set. Ask queues the steps first and then makes the call,
 * which comes back once the dialog has closed, with an empty result after a cancel. Accepted
 * values are stored per format and show up again at the next opening, so the order of the calls
 * within a test matters.
 */
#include "ToolDialogs.h"
#include "controls/combo/QuickCombo.h"
#include "controls/core/PaintEngine.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Pictures.h"
#include "tools/windows/MEOggOptionsForm.h"

namespace kestrin {
namespace {

using ExportDialogs = ToolDialog;

/// Asks the options of a save, running the steps on the dialog once it shows. The last step must close it.
template <class TForm>
std::optional<TExportChoice> Ask(ToolDialog& test, TSaveKind kind, std::function<void(TForm&)> step) {
    // The script has to be filled before AskExportOptions, because that call returns only after
    // the dialog has closed.
    TScript script;
    script.Until([] { return OpenTool<TForm>() != nullptr; }).Then([&] { test.Clock.Settle(); }).Then([step] {
        // The form is looked up again when the step runs; if it has gone, the step is skipped
        // instead of using a null pointer.
        if (TForm* form = OpenTool<TForm>()) step(*form);
    });
    const std::optional<TExportChoice> choice = AskExportOptions(test.Core, kind);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(OpenTool<TForm>(), nullptr);
    return choice;
}

// Returns a step that sets both controls and presses Enter. It captures its numbers by value, so
// it can outlive this call. The second number is an index into the bit depth list: for FLAC, item
// 0 gives 16 bits and item 1 gives 24.
std::function<void(TMEOggOptionsForm&)> SetAndAccept(int value, int bitDepthItem = 0) {
    return [=](TMEOggOptionsForm& form) {
        form.BitrateWheel->SetValueEx(value, true);
        form.BitDepthBox->SetValueEx(form.BitDepthBox->ValueOfIndex(bitDepthItem), true);
        TypeKey(VK_RETURN);
    };
}

TEST_F(ExportDialogs, EachFormatHandsOverWhatItsSliderSays) {
    // Each row pairs a slider value with the label shown and the quality handed over. WavPack
    // turns 24 into -24 and its top value, 25, into 0 for lossless. Ogg turns 5000 into -0.5,
    // shown as 0.50. FLAC divides by 8, so 4 becomes 0.5.
    const struct {
        TSaveKind Kind;
        int Value, BitDepthItem;
        TStringView Text;
        TExportChoice Expected;
    } cases[] = {
        {TSaveKind::WavPack, 25, 0, u"lossless", {.Quality = 0}},
        {TSaveKind::WavPack, 24, 0, u"24bits", {.Quality = -24}},
        {TSaveKind::WavPack, 1, 0, u"1bit", {.Quality = -1}},
        {TSaveKind::Ogg, 5000, 0, u"0.50", {.Quality = -0.5f}},
        {TSaveKind::FLAC, 8, 1, u"8", {.Quality = 1, .BitDepth = 24}},
        {TSaveKind::FLAC, 4, 0, u"4", {.Quality = 0.5f, .BitDepth = 16}},
    };
    // The rows share stored settings, but each one sets both controls itself, so a value
    // remembered from an earlier row can't affect the result.
    for (const auto& test : cases) {
        TString shown;
        const std::optional<TExportChoice> choice = Ask<TMEOggOptionsForm>(*this, test.Kind, [&](auto& form) {
            form.BitrateWheel->SetValueEx(test.Value, true);
            form.BitDepthBox->SetValueEx(form.BitDepthBox->ValueOfIndex(test.BitDepthItem), true);
            // The label is copied while the form exists; it is gone by the time the result is
            // compared.
            shown = form.BitrateLabel->Caption();
            // The bit depth is set for each kind, but only FLAC shows the box to the user.
            EXPECT_EQ(form.BitDepthBox->Visible(), test.Kind == TSaveKind::FLAC);
            TypeKey(VK_RETURN);
        });
        ASSERT_TRUE(choice);
        EXPECT_EQ(shown, test.Text);
        EXPECT_FLOAT_EQ(choice->Quality, test.Expected.Quality) << ToUTF8(test.Text);
        EXPECT_EQ(choice->BitDepth, test.Expected.BitDepth) << ToUTF8(test.Text);
    }
    // MP3 has a form of its own, and its slider value is handed over unchanged as the bit rate:
    // 192 stays 192, with no quality worked out from it.
    const std::optional<TExportChoice> mp3 = Ask<TMEMP3OptionsForm>(*this, TSaveKind::MP3, [](auto& form) {
        EXPECT_EQ(form.BitrateLabel->Caption(), u"160kbps");
        form.BitrateWheel->SetValueEx(192, true);
        TypeKey(VK_RETURN);
    });
    ASSERT_TRUE(mp3);
    EXPECT_EQ(mp3->Bitrate, 192);
    // The plain kinds ask nothing.
    EXPECT_TRUE(AskExportOptions(Core, TSaveKind::WAV));
}

// The WavPack value goes from 3 (cancelled) to 12 (accepted), with a FLAC export in between that
// must not disturb it.
TEST_F(ExportDialogs, CancelCancelsAndEachFormatRemembersItsOwnValue) {
    // An empty result is how a cancelled dialog is told from an accepted one.
    EXPECT_FALSE(Ask<TMEOggOptionsForm>(*this, TSaveKind::WavPack, [](auto& form) {
        form.BitrateWheel->SetValueEx(3, true);
        TypeKey(VK_ESCAPE);
    }));
    Ask<TMEOggOptionsForm>(*this, TSaveKind::WavPack, [](auto& form) {
        EXPECT_EQ(form.BitrateWheel->Value(), 25); // Cancelled: not kept.
        form.BitrateWheel->SetValueEx(12, true);
        TypeKey(VK_RETURN);
    });
    Ask<TMEOggOptionsForm>(*this, TSaveKind::FLAC, [](auto& form) {
        EXPECT_EQ(form.BitrateWheel->Value(), 5); // Another format, its own default.
        SetAndAccept(7, 1)(form);
    });
    Ask<TMEOggOptionsForm>(*this, TSaveKind::WavPack, [](auto& form) {
        EXPECT_EQ(form.BitrateWheel->Value(), 12);
        EXPECT_EQ(form.Caption(), u"WavPack export");
        TypeKey(VK_ESCAPE);
    });
    // Enter is pressed with nothing touched, so the 24 bits and 7 / 8 = 0.875 below can come only
    // from the stored FLAC values.
    const std::optional<TExportChoice> flac =
        Ask<TMEOggOptionsForm>(*this, TSaveKind::FLAC, [](auto&) { TypeKey(VK_RETURN); });
    ASSERT_TRUE(flac);
    EXPECT_EQ(flac->BitDepth, 24);
    EXPECT_FLOAT_EQ(flac->Quality, 7.0f / 8);
    // A stored WavPack value of 0 comes back at the slider's lowest, 1.
    TQuickRegIniFile(ToolTestKey).WriteInteger(u"Tools\\MEWVOptionsForm", u"BitrateWheel", 0);
    Ask<TMEOggOptionsForm>(*this, TSaveKind::WavPack, [](auto& form) {
        EXPECT_EQ(form.BitrateWheel->Value(), 1);
        EXPECT_EQ(form.BitrateLabel->Caption(), u"1bit");
        TypeKey(VK_ESCAPE);
    });
}

// Saves a picture of one dialog at each scale and checks its layout there. Escape ends each round,
// so no changed settings pass from one picture to the next.
template <class TForm>
void Pictures(ToolDialog& test, TSaveKind kind, TStringView name) {
    for (const int ppi : {96, 192}) {
        ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        Ask<TForm>(test, kind, [&](TForm& form) {
            TDIB picture(form.Width(), form.Height());
            PaintWindowToDIB(form, picture, 0, 0);
            SavePicture(picture, TString(name) + (ppi == 96 ? u"" : u"200"));
            // At both scales the OK button has to lie wholly inside the window and below the
            // options box, which catches positions that were scaled unevenly.
            EXPECT_TRUE(form.ClientRect().Encloses(form.OkBtn->BoundsRect()));
            EXPECT_GT(form.OkBtn->Top(), form.OptionsBox->BoundsRect().Bottom);
            TypeKey(VK_ESCAPE);
        });
    }
}

TEST_F(ExportDialogs, EachDialogAtBothScales) {
    Pictures<TMEOggOptionsForm>(*this, TSaveKind::Ogg, u"ExportOgg");
    Pictures<TMEOggOptionsForm>(*this, TSaveKind::WavPack, u"ExportWavPack");
    Pictures<TMEOggOptionsForm>(*this, TSaveKind::FLAC, u"ExportFlac");
    Pictures<TMEMP3OptionsForm>(*this, TSaveKind::MP3, u"ExportMP3");
}

} // namespace
} // namespace kestrin
