/*
 * Builds a dialog of three sliders, a check box and a curve editor, and blurs the sample with the
 * drawn curve. The curve does not belong to the form: DoCreate hands the editor the object behind
 * BlurImpulse(), and Process reads that same object, so edits reach the next run without being
 * copied. EndTool detaches the editor from the curve again.
 */
#include "tools/windows/MEBlurToolForm.h"

#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "editor/core/Settings.h"
#include "envelope/MMap.h"
#include "tools/SharedCurves.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int BoxWidth = FormWidth;
constexpr int Rows = 4;
constexpr int ImpulseHeight = 150;

} // namespace

void TMEBlurToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TBlurSettings::FormName));
    SetCaption(u"Blur");

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, BoxWidth, BoxHeight(Rows)});
    AmountWheel = AddSliderRow(OptionsBox, 0, u"Amount", u"Amount", 0, 10000, 5000, u"|Blur amount", NarrowSliderWidth);
    DelayWheel = AddSliderRow(OptionsBox, 1, u"Delay", u"Offset", -2000, 2000, 0, u"|Time offset", NarrowSliderWidth);
    MixWheel = AddSliderRow(OptionsBox, 2, u"Mix", u"Mix", 0, 256, 256, u"|Mix", NarrowSliderWidth);
    AmountWheel->SetOptions({wwSmoothing});
    MixWheel->SetOptions({wwSmoothing});
    UseOutsideBox = AddCheckBox(OptionsBox, u"UseOutsideBox", u"Use data outside selection",
                                RowPlace(3, SliderLeft, NarrowSliderWidth));
    Bind(&TBlurSettings::AmountWheel, AmountWheel, 0);
    Bind(&TBlurSettings::DelayWheel, DelayWheel, 1);
    Bind(&TBlurSettings::MixWheel, MixWheel, 2);
    Bind(&TBlurSettings::UseOutsideBox, UseOutsideBox);

    const int impulseTop = BelowFirstBox(Rows);
    EnvEditor =
        AddEditorBox(EnvPanel, u"EnvPanel", u"Impulse", u"EnvEditor", {Margin, impulseTop, BoxWidth, 0}, ImpulseHeight);
    EnvEditor->SetSlidePoints(false);
    EnvEditor->SetSnapToGrid(true);
    AddToolButtons();
    SetToolClientSize(FormWidth, impulseTop + BoxCaption + Margin + ButtonHeight + Margin);
}

void TMEBlurToolForm::DoCreate() {
    DelayWheel->SetPauses({std::begin(TBlurSettings::DelayPauses), std::end(TBlurSettings::DelayPauses)});
    // Asked before BlurImpulse() is called below, so that the answer tells whether a curve was
    // there before this dialog touched it.
    const bool first = !HasBlurImpulse();
    EnvEditor->SetEnvelope(&BlurImpulse());
    // Has to follow SetEnvelope, because the loader edits the curve that the editor holds at that
    // moment.
    if (first) LoadDefaultImpulse();
    TMEBaseModalForm::DoCreate();
}

void TMEBlurToolForm::ToolCreated() {
    KeyEditorBelow(*EnvEditor);
    UseOutsideBox->SetShowDisabled(WholeSampleSelected());
}

void TMEBlurToolForm::EndTool() {
    TSampleToolForm::EndTool();
    EnvEditor->SetEnvelope(nullptr);
}

void TMEBlurToolForm::LoadDefaultImpulse() {
    if (EnvEditorDataPath().empty()) return;
    const TString file = EnvEditorDataPath() + u"Maps\\" + TString(TBlurSettings::DefaultImpulseFile);
    // The editor's curve is the shared one since DoCreate, so the shape stored as the default is
    // the one just loaded. When loading fails, the earlier default shape stays.
    EnvEditor->Core().EditEnvelope(u"reset", aeReload, [&](TCustomMEnvelope& impulse) {
        if (impulse.SaveLoadFile(file, false)) BlurImpulse().StoreDefaultShape();
    });
}

void TMEBlurToolForm::Process(TWAVSample& sample, int start, int end, const TBlurSettings& settings, bool) {
    // The unnamed flag is ignored: a run on the editor's sample and any other run are computed
    // alike.
    ApplyBlur(sample, start, end, settings, BlurImpulse(), MaxInt);
}

TString TMEBlurToolForm::HintOf(const TBlurSettings& settings, int tag) const {
    return BlurHint(settings, tag);
}

} // namespace kestrin
