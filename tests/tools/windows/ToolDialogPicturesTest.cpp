/*
 * Saves pictures of the envelope tool dialogs at 96 and 192 pixels per inch and checks where their
 * action buttons lie. Each picture is taken in a step of RunTool while the dialog is open, and
 * Escape then closes it. The test changes the editor's envelope, the filter impulse and the stored
 * settings between pictures, so the order of its lines decides what each one shows.
 */
#include "ToolDialogs.h"
#include "controls/core/PaintEngine.h"
#include "controls/panels/VectorPanel.h"
#include "envelope/MEnvelope.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Pictures.h"
#include "tools/windows/MEArpToolForm.h"
#include "tools/windows/MEDecimateToolForm.h"
#include "tools/windows/MEEnvFilterToolForm.h"
#include "tools/windows/MEScaleToolForm.h"
#include "tools/windows/MESmoothToolForm.h"

namespace kestrin {
namespace {

using ToolDialogPictures = ToolDialog;

template <class TToolForm>
void Picture(ToolDialog& test, TEnvelopeToolKind tool, TStringView name) {
    for (const int ppi : {96, 192}) {
        // Set before the dialog is opened, so that it is built at this scale; the guard below puts
        // the default scaling back at the end of each pass.
        ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        test.RunTool<TToolForm>(tool, [&](TToolForm& form) {
            TDIB picture(form.Width(), form.Height());
            PaintWindowToDIB(form, picture, 0, 0);
            SavePicture(picture, TString(name) + (ppi == 96 ? u"" : u"200"));
            // Every action button lies inside the form, below the caption, none over another.
            std::vector<TRect> buttons;
            // Action buttons are recognised by their tag alone; other children of the form are
            // passed over.
            for (int i = 0; i < form.ControlCount(); ++i)
                if (TControl* child = form.Controls(i);
                    child->Tag >= TMEBaseModalForm::FirstButtonTag && child->Tag <= TMEBaseModalForm::LastButtonTag)
                    buttons.push_back(child->BoundsRect());
            for (const TRect& button : buttons) {
                EXPECT_TRUE(form.ClientRect().Encloses(button)) << ToUTF8(name) << " at " << ppi;
                EXPECT_GT(button.Top, form.NewCaption->BoundsRect().Bottom);
                // Compared by address, so that a button is not tested for overlap with itself.
                for (const TRect& other : buttons) EXPECT_TRUE(&other == &button || !button.Intersects(other));
            }
            TypeKey(VK_ESCAPE);
        });
    }
}

TEST_F(ToolDialogPictures, EachToolAtBothScales) {
    Picture<TMEScaleToolForm>(*this, etScaleLevels, u"ToolScaleLevels");
    Picture<TMEArpToolForm>(*this, etCreateSequence, u"ToolCreateSequence");
    // An envelope with arpeggiator breaks and a free length shows the increments and the time multiplier.
    const TOwned<TMEnvelope> envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}});
    Core.SetEnvelope(envelope.get());
    Picture<TMEArpToolForm>(*this, etCreateSequence, u"ToolCreateSequenceArp");
    // Back to the map before the local envelope is destroyed, as the editor outlives this test
    // body.
    Core.SetEnvelope(Map.get());
    Picture<TMEDecimateToolForm>(*this, etDecimate, u"ToolDecimate");
    Picture<TMESmoothToolForm>(*this, etSmoothUp, u"ToolSmoothUp");
    // The impulse is shared state outside the dialog: both filter pictures use it, and it is freed
    // at the end.
    SetPoints(FilterImpulse(), {{0, 0}, {0.5, 1, 0.6f, ckSmooth}, {1, 0}});
    Picture<TMEEnvFilterToolForm>(*this, etFilter, u"ToolFilter");
    // Unfolded, with the impulse's editor.
    TQuickRegIniFile(ToolTestKey).WriteInteger(u"Tools\\MEEnvFilterToolForm", u"ImpulseBox", 0);
    Picture<TMEEnvFilterToolForm>(*this, etFilter, u"ToolFilterImpulse");
    FreeFilterImpulse();
}

} // namespace
} // namespace kestrin
