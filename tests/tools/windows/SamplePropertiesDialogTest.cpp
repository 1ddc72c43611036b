/*
 * Drives the modal sample properties dialog as a user would and checks its fields, then the sample
 * and the undo history. The fixture attaches a prepared sample to the editor core; Run queues a
 * script, opens the dialog and returns once the step has closed it with Escape or Return. Checks
 * inside the step see the form's controls, checks after Run see the sample. As the dialog blocks,
 * the script has to be queued before it opens, and a step has to end with a closing key.
 */
#include "ToolDialogs.h"
#include "controls/buttons/CheckBox.h"
#include "controls/core/PaintEngine.h"
#include "controls/keyboards/VectorMIDIKb.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/text/QuickMemo.h"
#include "editor/SampleEditor.h"
#include "editor/core/UndoRing.h"
#include "forms/menus/MenuItem.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "tools/windows/MEWAVPropForm.h"

namespace kestrin {
namespace {

/// The dialog over a second of a 440 Hz sine with a fine tune, a tempo and a title.
class SamplePropertiesDialog : public ToolDialog {
protected:
    TTestSample Sample{Sine(44100, 440)};
    TString UndoFolder = FreshFolder();

    // The folder has to exist before the undo ring is pointed at it, and the title, fine tune and
    // tempo are in place before the sample is attached.
    SamplePropertiesDialog() {
        Sample.SetTitle(u"tone");
        Sample.SetFineTune(25);
        Sample.SetTempo(120);
        ForceFolder(UndoFolder);
        Core.Undo.SetTempPath(UndoFolder);
        Core.AttachSample(&Sample);
    }

    /// Opens the dialog and runs the step on it once it shows; the step closes it.
    void Run(std::function<void(TMEWAVPropForm&)> step) {
        TScript script;
        script.Until([] { return OpenTool<TMEWAVPropForm>() != nullptr; })
            .Then([this] { Clock.Settle(); })
            .Then([step] {
                if (TMEWAVPropForm* form = OpenTool<TMEWAVPropForm>()) step(*form);
            });
        RunSampleProperties(Core);
        // Finished shows that the step was reached; without it a dialog that closed by itself
        // would skip the step's checks and pass.
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(OpenTool<TMEWAVPropForm>(), nullptr);
    }
};

TEST_F(SamplePropertiesDialog, ShowsTheSampleAndDetectsA4) {
    const int steps = Core.Undo.UndoCount();
    Run([](TMEWAVPropForm& form) {
        EXPECT_EQ(form.NameEdit->Text(), u"tone");
        EXPECT_EQ(form.SmpRateEdit->Text(), u"44100");
        EXPECT_EQ(form.TempoEdit->Text(), u"120");
        EXPECT_EQ(form.NumBeatsEdit->Text(), u"2"); // A second at 120 BPM.
        EXPECT_EQ(form.BeatLengthLabel->Caption(), u"Length \uE5A0(beats)");
        EXPECT_EQ(form.FineTuneEdit->Text(), u"25");
        EXPECT_EQ(form.MiddleNoteSel->Value(), 60);
        form.PitchDetectBtnClick(nullptr);
        EXPECT_EQ(form.MiddleNoteSel->Caption(), u"A4");
        // Note names count octaves from note 0 as C0, so A4 is 4 * 12 + 9 = 57.
        EXPECT_EQ(form.MIDIKb->MiddleNote(), 57); // The keyboard follows the list.
        const double cents = FieldNumber(form.FineTuneEdit->Text(), -1);
        EXPECT_TRUE(cents <= 1 || cents >= 99) << cents;
        // Escape closes the dialog also from inside a field.
        form.NameEdit->SetFocus();
        TypeKey(VK_ESCAPE);
    });
    // Closed: nothing changed, nothing to undo.
    EXPECT_EQ(Sample.RootNote(), 60);
    // The pitch detection above rewrote the form's field, yet the sample keeps its 25 because
    // Escape drops the form's values.
    EXPECT_EQ(Sample.FineTune(), 25);
    EXPECT_EQ(Core.Undo.UndoCount(), steps);
}

TEST_F(SamplePropertiesDialog, DefaultResetsTheFineTuneToo) {
    const int steps = Core.Undo.UndoCount();
    Run([](TMEWAVPropForm& form) {
        // Moves the root away from 60 first, so that the return to 60 below proves the reset.
        form.MiddleNoteSel->SetValueEx(50, true);
        form.PitchDefBtnClick(nullptr);
        EXPECT_EQ(form.MiddleNoteSel->Value(), 60);
        EXPECT_EQ(form.HighNoteSel->Value(), 127);
        TypeKey(VK_RETURN);
    });
    EXPECT_EQ(Sample.FineTune(), 0);
    EXPECT_EQ(Sample.RootNote(), 60);
    // Root note and fine tune go into a single step; the assertion stops the test before item 0 is
    // read from an empty history.
    ASSERT_EQ(Core.Undo.UndoCount(), steps + 1);
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"edit properties");
}

TEST_F(SamplePropertiesDialog, TheFieldsFollowEachOtherAndRefuseWhatIsNotFinite) {
    Run([](TMEWAVPropForm& form) {
        // Four beats in one second are 240 a minute.
        form.NumBeatsEdit->SetText(u"4");
        EXPECT_EQ(form.TempoEdit->Text(), u"240");
        form.TempoEdit->SetText(u"330");
        // Halving brings 330 into the range: 330 / 2 = 165.
        form.RgnZoomMenuClick(form.TempoLimitMenu->Items().Item(2)); // "100 to 200"
        EXPECT_EQ(form.TempoEdit->Text(), u"165");
        for (const TStringView text : {u"inf", u"nan", u"1e999"}) {
            form.TempoEdit->SetText(text);
            EXPECT_EQ(form.NumBeatsEdit->Text(), u"2") << ToUTF8(text); // At the default tempo of 120.
            form.RgnZoomMenuClick(form.TempoLimitMenu->Items().Item(2));
            EXPECT_EQ(form.TempoEdit->Text(), u"0");
        }
        // Values out of range are accepted and limited: the tempo of 1000 ends as 960 and the rate
        // of 0 as 1.
        form.TempoEdit->SetText(u"1000");
        form.SmpRateEdit->SetText(u"0");
        form.NameEdit->SetText(u"drum");
        TypeKey(VK_RETURN);
    });
    EXPECT_EQ(Sample.Tempo(), 960);
    EXPECT_EQ(Sample.SampleRate(), 1);
    EXPECT_EQ(Sample.Title(), u"drum");
}

TEST_F(SamplePropertiesDialog, PicturesAtBothScales) {
    // Then with the Info panel folded, as an accepted dialog remembers it.
    for (const int ppi : {96, 192, 0}) {
        // Zero marks the folded pass, drawn at 96 PPI; it comes last so that the setting is not
        // yet written when the first two passes open the dialog.
        if (ppi == 0) TQuickRegIniFile(ToolTestKey).WriteInteger(u"Tools\\MEWAVPropForm", u"InfoPanel", 1);
        ApplyDisplayScaling({.MainPPI = ppi ? ppi : 96, .PopupsPPI = ppi ? ppi : 96}, {.DesktopHeight = 2048});
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        Core.View.SetSelection(0.2, 0.6);
        Run([&](TMEWAVPropForm& form) {
            EXPECT_EQ(form.BeatLengthLabel->Caption(), u"Sel (beats)");
            TDIB picture(form.Width(), form.Height());
            PaintWindowToDIB(form, picture, 0, 0);
            SavePicture(picture, ppi == 96 ? u"SampleProperties"
                                 : ppi     ? u"SampleProperties200"
                                           : u"SamplePropertiesFolded");
            EXPECT_TRUE(form.ClientRect().Encloses(form.OkBtn->BoundsRect()));
            for (TVectorPanel* panel : {form.InfoPanel, form.FormatPanel, form.TempoPanel, form.SamplerPanel})
                EXPECT_TRUE(form.ClientRect().Encloses(panel->BoundsRect()));
            TypeKey(VK_ESCAPE);
        });
    }
}

} // namespace
} // namespace kestrin
