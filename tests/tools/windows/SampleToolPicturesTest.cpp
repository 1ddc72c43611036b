#include "SampleToolDialogs.h"
#include "controls/core/PaintEngine.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "editor/core/Settings.h"
#include "graphics/display/DisplayScaling.h"
#include "support/Pictures.h"
#include "tools/windows/MEAmpToolForm.h"
#include "tools/windows/MEBlurToolForm.h"
#include "tools/windows/MEDrumStretchToolForm.h"
#include "tools/windows/MEEQToolForm.h"
#include "tools/windows/MELoopToolForm.h"
#include "tools/windows/MEPeriodToolForm.h"
#include "tools/windows/MEReverbToolForm.h"
#include "tools/windows/MEStretchToolForm.h"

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
    // The pan knob takes the colour of the side it leans to, the separation knob its own when it merges.
    Picture<TMEAmpToolForm>(*this, stAmp, u"ToolAmpLeaning", [](TMEAmpToolForm& form) {
        form.PanWheel->SetValue(-128);
        form.SSWheel->SetValue(128);
    });
    Picture<TMEBlurToolForm>(*this, stBlur, u"ToolBlur");
    // Unfolded, with the impulse's editor.
    TQuickRegIniFile(ToolTestKey).WriteBool(u"Tools\\MEBlurToolForm", u"EnvPanel", false);
    Picture<TMEBlurToolForm>(*this, stBlur, u"ToolBlurImpulse");
    Picture<TMEStretchToolForm>(*this, stTimeStretch, u"ToolTimeStretch");
    Picture<TMEStretchToolForm>(*this, stPasteStretch, u"ToolPasteStretch");
    Picture<TMEPeriodToolForm>(*this, stPeriodCutter, u"ToolPeriodCutter");
    Picture<TMEReverbToolForm>(*this, stReverb, u"ToolReverb");
    Picture<TMEDrumStretchToolForm>(*this, stDrumStretch, u"ToolDrumStretch");
    Picture<TMELoopToolForm>(*this, stLoopTuner, u"ToolLoopTuner");
    // The spectrum behind the curve in the staged colours.
    SetEnvEditorDataPath(StageFolder() + u"Data");
    const TFinally noData([] { SetEnvEditorDataPath(u""); });
    Picture<TMEEQToolForm>(*this, stEqualizer, u"ToolEqualizer",
                           [](TMEEQToolForm& form) { form.FilterUnharmonics(THarmonicWidth::Wide); });
    Picture<TMEEQToolForm>(*this, stSpectralMask, u"ToolSpectralMask");
    // Sized by the user, the spectrum and its labels fill the wider curve.
    Picture<TMEEQToolForm>(*this, stEqualizer, u"ToolEqualizerSized", [](TMEEQToolForm& form) {
        form.LoadDefaultCurve();
        form.SetBounds(form.Left(), form.Top(), form.Width() * 3 / 2, form.Height() * 5 / 4);
    });
    Picture<TMEDrumStretchToolForm>(*this, stPasteReplaceDrum, u"ToolPasteReplaceDrum");
    TQuickRegIniFile(ToolTestKey).WriteBool(u"Tools\\MEReverbToolForm", u"ImpulsePanel", false);
    Picture<TMEReverbToolForm>(*this, stReverb, u"ToolReverbImpulse", [](TMEReverbToolForm& form) {
        // A decaying burst of noise.
        TSignal impulse = Noise(22050);
        for (size_t i = 0; i < impulse.size(); ++i) impulse[i] *= std::exp(-float(i) / 3000);
        form.SetImpulse(std::make_unique<TTestSample>(impulse));
    });
}

} // namespace
} // namespace kestrin
