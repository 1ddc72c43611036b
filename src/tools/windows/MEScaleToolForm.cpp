/*
 * Builds four controls and turns them into a TScaleLevelsSettings. A moved control raises
 * TensionWheelChange, which shows the value and applies the tool straight away, while ShowSettings
 * and Reset write to the controls without raising it. ToolCreated gives the centre its default
 * from the tool before it shows the tool's settings. ShowSettings and ReadSettings also serve
 * loading and saving.
 */
#include "tools/windows/MEScaleToolForm.h"

#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int SliderWidth = ShortSliderWidth;
constexpr int KnobLeft = SliderLeft + SliderWidth + 12;
constexpr int KnobSize = 44;
// What ShowPercent measures against: the multiplier starts at exactly one unit and runs to two
// units either way.
constexpr int LevelUnit = 8192;

/// The marks that a dragged slider rests on.
std::vector<int> Detents(int first, int last, int step) {
    std::vector<int> values;
    // The last mark is included if the steps land on it: -6144 to 6144 by 2048 gives seven values
    // with 0 in the middle. The step must be positive, or the loop does not end.
    for (int value = first; value <= last; value += step) values.push_back(value);
    return values;
}

} // namespace

void TMEScaleToolForm::Build() {
    TMEBaseModalForm::Build();
    // LoadSaveToolSettings passes this name on as the key of the saved values, so a new name no
    // longer finds the old ones.
    SetName(u"MEScaleToolForm");
    SetCaption(u"Level scaling");
    SetToolClientSize(FormWidth, BelowFirstBox(3) + ButtonHeight + Margin);

    PatternBox = AddBox(u"PatternBox", u"Levels", {Margin, CaptionHeight, FormWidth - 2 * Margin, BoxHeight(3)});
    OctLabel = AddLabel(PatternBox, u"OctLabel", u"Center", LabelPlace(0));
    QuickLabel1 = AddLabel(PatternBox, u"QuickLabel1", u"Multiply", LabelPlace(1));
    QuickLabel2 = AddLabel(PatternBox, u"QuickLabel2", u"Offset", LabelPlace(2));
    // Eight pixels wider than the knob on either side, so the centred text sits over the knob's
    // middle.
    QuickLabel3 = AddLabel(PatternBox, u"QuickLabel3", u"Tension", {KnobLeft - 8, RowTop(0), KnobSize + 16, RowHeight});
    QuickLabel3->SetAlignment(taCenter);

    CenterWheel = AddSlider(PatternBox, u"CenterWheel", RowPlace(0, SliderLeft, SliderWidth), 0,
                            TScaleLevelsSettings::CenterMax, 0, u"|Center");
    MulWheel =
        AddSlider(PatternBox, u"MulWheel", RowPlace(1, SliderLeft, SliderWidth), -16384, 16384, 8192, u"|Multiplier");
    OfsWheel = AddSlider(PatternBox, u"OfsWheel", RowPlace(2, SliderLeft, SliderWidth), -8192, 8192, 0, u"|Offset");
    TensionWheel =
        AddKnob(PatternBox, u"TensionWheel", {KnobLeft, RowTop(1) + (2 * RowHeight - KnobSize) / 2, KnobSize, KnobSize},
                -8192, 8192, 0, u"|Tension");
    for (TCustomSelector* control :
         std::initializer_list<TCustomSelector*>{CenterWheel, TensionWheel, MulWheel, OfsWheel})
        control->OnChange = Method<&TMEScaleToolForm::TensionWheelChange>(this);

    ResetBtn = AddActionButton(u"ResetBtn", u"Reset", ResetTag);
    ResetBtn->OnClick = Method<&TMEScaleToolForm::ResetBtnClick>(this);
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

void TMEScaleToolForm::DoCreate() {
    CenterWheel->SetPauses({2048, 4096, 6144});
    // The marks stop one step short of both ends. These 15 include 0 and one unit either way,
    // -8192 and 8192.
    MulWheel->SetPauses(Detents(-14336, 14336, 2048));
    OfsWheel->SetPauses(Detents(-6144, 6144, 2048));
    TMEBaseModalForm::DoCreate();
}

void TMEScaleToolForm::DoShow() {
    TMEBaseModalForm::DoShow();
    // One step length for all three, so that a share of the range is as long on each.
    int step = 0;
    // A sixteenth of the multiplier's range of 32768 is 2048, the spacing of its pauses; a
    // sixteenth of the offset's 16384 is 1024, half the spacing of its own.
    MulWheel->FitTravelToSteps(1.0 / 16, step, 0);
    OfsWheel->FitTravelToSteps(1.0 / 16, step, 0);
    CenterWheel->FitTravelToSteps(1.0 / 8, step, 0);
}

void TMEScaleToolForm::ToolCreated(TScaleLevelsTool& tool) {
    // Build could only give 0 as the default. Reset goes by DefaultValue, so this is the centre
    // that it returns to.
    CenterWheel->SetDefaultValue(tool.DefaultCenter());
    ShowSettings(tool.Settings);
}

void TMEScaleToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    // The controls are read in both directions: they are what gets saved, and on loading they are
    // the starting values. Loaded values are shown but not applied here.
    TScaleLevelsSettings settings = ReadSettings();
    SaveLoadToolControls(settings, TScaleLevelsSettings::SavedControls, ini, Name(), save);
    if (!save) ShowSettings(settings);
}

void TMEScaleToolForm::ShowSettings(const TScaleLevelsSettings& settings) {
    CenterWheel->SetValue(settings.CenterWheel);
    TensionWheel->SetValue(settings.TensionWheel);
    MulWheel->SetValue(settings.MulWheel);
    OfsWheel->SetValue(settings.OfsWheel);
}

TScaleLevelsSettings TMEScaleToolForm::ReadSettings() const {
    // The values are matched by position, so their order has to follow the fields of
    // TScaleLevelsSettings; a swap of two would still compile.
    return {CenterWheel->Value(), TensionWheel->Value(), MulWheel->Value(), OfsWheel->Value()};
}

void TMEScaleToolForm::TensionWheelChange(TObject* sender) {
    // Shared by all four controls, whose common base is TCustomSelector; a sender of another type
    // would break the cast.
    ShowPercent(static_cast<TCustomSelector*>(sender)->Value(), LevelUnit);
    ApplyTool(true, false);
}

void TMEScaleToolForm::ResetBtnClick(TObject*) {
    for (TCustomSelector* control :
         std::initializer_list<TCustomSelector*>{CenterWheel, TensionWheel, MulWheel, OfsWheel})
        control->SetValue(control->DefaultValue());
    // SetValue does not raise OnChange, so the four writes above need this one apply.
    ApplyTool(true, false);
}

} // namespace kestrin
