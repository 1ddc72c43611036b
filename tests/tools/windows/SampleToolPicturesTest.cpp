#include "SampleToolDialogs.h"
#include "controls/core/PaintEngine.h"
#include "controls/panels/VectorPanel.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Pictures.h"
#include "tools/windows/MEAmpToolForm.h"
#include "tools/windows/MEBlurToolForm.h"

namespace kestrin {
namespace {

using SampleToolPictures = SampleToolDialog;

/// Pictures of the dialog at 100% and 200%, after `prepare`; every control lies inside its parent and every action
/// button inside the form, below the caption.
template <class TToolForm>
void Picture(SampleToolDialog& test, TSampleToolKind tool, TStringView name,
             std::function<void(TToolForm&)> prepare = {}) {
    for (const int ppi : {96, 192}) {
        ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        test.RunSampleTool<TToolForm>(tool, {[&](TToolForm& form) {
                                                 if (prepare) prepare(form);
                                             },
                                             [&](TToolForm& form) {
                                                 TDIB picture(form.Width(), form.Height());
                                                 PaintWindowToDIB(form, picture, 0, 0);
                                                 SavePicture(picture, TString(name) + (ppi == 96 ? u"" : u"200"));
                                                 ExpectInside(form, ToUTF8(name) + " at " + std::to_string(ppi));
                                                 TypeKey(VK_ESCAPE);
                                             }});
    }
}

TEST_F(SampleToolPictures, EachToolAtBothScales) {
    Picture<TMEAmpToolForm>(*this, stAmp, u"ToolAmp");
    Picture<TMEBlurToolForm>(*this, stBlur, u"ToolBlur");
    // Unfolded, with the impulse's editor.
    TQuickRegIniFile(ToolTestKey).WriteBool(u"Tools\\MEBlurToolForm", u"EnvPanel", false);
    Picture<TMEBlurToolForm>(*this, stBlur, u"ToolBlurImpulse");
}

} // namespace
} // namespace kestrin
