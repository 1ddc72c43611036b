/*
 * Lays out the dialog that edits a TAmpSettings, with three sliders and a combo on the left of one
 * box and two knobs on the right. Build() creates the controls and binds each of them to its
 * settings field. The work itself lies elsewhere: Process() passes the range to ApplyAmp() and
 * HintOf() passes the tag to AmpHint().
 */
#include "tools/windows/MEAmpToolForm.h"

#include "controls/combo/QuickCombo.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "tools/audio/ToolHints.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int SliderWidth = ShortSliderWidth;
constexpr int KnobSize = 44;
constexpr int KnobColumn = 64;
constexpr int KnobsLeft = SliderLeft + SliderWidth + 8;
constexpr int BoxWidth = KnobsLeft + 2 * KnobColumn + Margin;
constexpr int FormWidth = BoxWidth + 2 * Margin;
constexpr int Rows = 4;

// The sliders' fills, which the pan knob takes on by the side it leans to.
constexpr TColor VolColor{0xCBC7C1};
constexpr TColor LeftColor{0x40BCFF};
constexpr TColor RightColor{0x315AFF};
/// The separation knob when it merges.
constexpr TARGB MergeColor{0xFFFF5587};

/// -1, 0 or 1: where a centred knob stands.
int SideOf(const TVectorWheel& knob) {
    // Twice the value is compared with Min + Max, so the middle needs no division and no rounding.
    // For a knob of -256..256 the sum is 0: a value of 1 gives 2 > 0 and the result 1, a value of
    // -1 gives -1.
    const int middle = knob.Min() + knob.Max();
    return (2 * knob.Value() > middle) - (2 * knob.Value() < middle);
}

} // namespace

void TMEAmpToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(TString(TAmpSettings::FormName));
    SetCaption(u"Amp");
    SetToolClientSize(FormWidth, BelowFirstBox(Rows) + ButtonHeight + Margin);

    PatternBox = AddBox(u"PatternBox", u"Level and stereo", {Margin, CaptionHeight, BoxWidth, BoxHeight(Rows)});
    AddLabel(PatternBox, u"VolLabel", u"Left / Right", LabelPlace(0));
    AddLabel(PatternBox, u"LVolLabel", u"Left", LabelPlace(1));
    AddLabel(PatternBox, u"RVolLabel", u"Right", LabelPlace(2));
    AddLabel(PatternBox, u"LawLabel", u"Pan law", LabelPlace(3));
    VolWheel = AddSlider(PatternBox, u"VolWheel", RowPlace(0, SliderLeft, SliderWidth), -512, 512, 256, u"|Volume");
    LVolWheel = AddSlider(PatternBox, u"LVolWheel", RowPlace(1, SliderLeft, SliderWidth), -512, 512, 256,
                          u"|Left channel volume");
    RVolWheel = AddSlider(PatternBox, u"RVolWheel", RowPlace(2, SliderLeft, SliderWidth), -512, 512, 256,
                          u"|Right channel volume");
    CircPanBox = AddCombo(PatternBox, u"CircPanBox", ComboPlace(3, SliderLeft, SliderWidth),
                          {u"Circular", u"Triangular"}, u"|Panning law");
    VolWheel->SetColorByIndex(scFill, VolColor);
    LVolWheel->SetColorByIndex(scFill, LeftColor);
    RVolWheel->SetColorByIndex(scFill, RightColor);

    // Centres the knobs over the height of rows 1 and 2, since their captions take row 0.
    const int knobTop = RowTop(1) + (2 * RowHeight - KnobSize) / 2;
    for (int i = 0; i < 2; ++i) {
        const int left = KnobsLeft + i * KnobColumn;
        TQuickLabel* label = AddLabel(PatternBox, i ? u"SSLabel" : u"PanLabel", i ? u"Stereo sep" : u"Panning",
                                      {left, RowTop(0), KnobColumn, RowHeight});
        label->SetAlignment(taCenter);
        TVectorWheel* knob = AddKnob(PatternBox, i ? u"SSWheel" : u"PanWheel",
                                     {left + (KnobColumn - KnobSize) / 2, knobTop, KnobSize, KnobSize}, -256, 256, 0,
                                     i ? u"|Stereo separation" : u"|Panning");
        (i ? SSWheel : PanWheel) = knob;
    }

    PanWheel->OnAdjustParams = [this](TObject*, TParams_VectorWheel& params) {
        const int side = SideOf(*PanWheel);
        params.Color = side < 0 ? LeftColor : side > 0 ? RightColor : VolColor;
    };
    SSWheel->OnAdjustParams = [this](TObject*, TParams_VectorWheel& params) {
        const int side = SideOf(*SSWheel);
        // Left of the middle neither line assigns, so the colour that the parameters came with
        // stays.
        if (side == 0) params.Color = VolColor;
        if (side > 0) params.Color = ToColor(MergeColor);
    };
    // The numbers do not follow the layout: the separation knob, created last, is 0. A new control
    // needs its own number and its own settings field.
    Bind(&TAmpSettings::SSWheel, SSWheel, 0);
    Bind(&TAmpSettings::PanWheel, PanWheel, 1);
    Bind(&TAmpSettings::VolWheel, VolWheel, 2);
    Bind(&TAmpSettings::LVolWheel, LVolWheel, 3);
    Bind(&TAmpSettings::RVolWheel, RVolWheel, 4);
    Bind(&TAmpSettings::CircPanBox, CircPanBox, 5);
    AddToolButtons();
}

void TMEAmpToolForm::DoCreate() {
    // One list of pauses serves all three sliders, and they have it before the base class's
    // creation step runs.
    const std::vector<int> pauses(std::begin(TAmpSettings::VolumePauses), std::end(TAmpSettings::VolumePauses));
    for (TVectorSlider* slider : {VolWheel, LVolWheel, RVolWheel}) slider->SetPauses(pauses);
    TMEBaseModalForm::DoCreate();
}

// The unnamed flag makes no difference here: the same settings over the same range take the same
// path.
void TMEAmpToolForm::Process(TWAVSample& sample, int start, int end, const TAmpSettings& settings, bool) {
    ApplyAmp(sample, start, end, settings);
}

TString TMEAmpToolForm::HintOf(const TAmpSettings& settings, int tag) const {
    return AmpHint(settings, tag);
}

} // namespace kestrin
