/*
 * Shows one threshold slider with a reset and an accept button, and runs the tool again whenever
 * the slider reports a change. The slider itself holds the setting: ReadSettings builds the
 * settings from it, and loading writes the stored value back into it.
 */
#include "tools/windows/MEDecimateToolForm.h"

#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
// The box is two margins narrower than the form; the slider starts at SliderLeft inside it and
// leaves one more margin at its right.
constexpr int SliderWidth = FormWidth - 2 * Margin - SliderLeft - Margin;

} // namespace

void TMEDecimateToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(u"MEDecimateToolForm");
    SetCaption(u"Decimate");
    SetToolClientSize(FormWidth, BelowFirstBox(1) + ButtonHeight + Margin);

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, FormWidth - 2 * Margin, BoxHeight(1)});
    QuickLabel1 = AddLabel(OptionsBox, u"QuickLabel1", u"Threshold", LabelPlace(0));
    // Limits and default come from the table that LoadSaveToolSettings also uses, so slider and
    // stored setting share one definition.
    const TToolControl<TDecimateSettings>& amount = TDecimateSettings::Controls[0];
    AmtWheel = AddSlider(OptionsBox, u"AmtWheel", RowPlace(0, SliderLeft, SliderWidth), amount.Min, amount.Max,
                         amount.Default, u"|Decimation threshold");
    AmtWheel->OnChange = Method<&TMEDecimateToolForm::AmtWheelChange>(this);

    ResetBtn = AddActionButton(u"ResetBtn", u"Reset", ResetTag);
    ResetBtn->OnClick = Method<&TMEDecimateToolForm::ResetBtnClick>(this);
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

TDecimateSettings TMEDecimateToolForm::ReadSettings() const {
    return {AmtWheel->Value()};
}

void TMEDecimateToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    // Filled from the slider in both directions: when saving these are the values to write, when
    // loading they are the starting values.
    TDecimateSettings settings = ReadSettings();
    SaveLoadToolControls(settings, TDecimateSettings::Controls, ini, Name(), save);
    if (!save) AmtWheel->SetValue(settings.AmtWheel);
}

void TMEDecimateToolForm::AmtWheelChange(TObject*) {
    ShowPercent(AmtWheel->Value(), 1000);
    ApplyTool(true, false);
}

void TMEDecimateToolForm::ResetBtnClick(TObject*) {
    AmtWheel->SetValueEx(AmtWheel->DefaultValue(), true);
}

} // namespace kestrin
