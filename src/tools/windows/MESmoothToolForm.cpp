/*
 * Edits the smoothing settings through six controls and a link button, and holds slow work back
 * with a timer. Bindings pairs each control with its settings field, and showing, reading and
 * linking all loop over those pairs. A moved control reaches AttWheelChange or DecimateWheelChange
 * and then ScheduleApply, which applies at once or leaves the work to UpdateTimer. BeforeApply and
 * EndTool stop that timer, so a pending change does not run on after them.
 */
#include "tools/windows/MESmoothToolForm.h"

#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int FormWidth = NarrowFormWidth;
constexpr int SliderWidth = ShortSliderWidth;
constexpr int SideLeft = SliderLeft + SliderWidth + 10;
// What is left of the box beside the sliders: the box is FormWidth - 2 * Margin wide, and one more
// Margin stays free at its right edge.
constexpr int SideWidth = FormWidth - 2 * Margin - SideLeft - Margin;
constexpr int KnobSize = 26;

} // namespace

void TMESmoothToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(u"MESmoothToolForm");
    SetCaption(u"Smooth up");
    SetToolClientSize(FormWidth, BelowFirstBox(4) + ButtonHeight + Margin);

    UpdateTimer = AddUpdateTimer();

    OptionsBox = AddBox(u"OptionsBox", u"Options", {Margin, CaptionHeight, FormWidth - 2 * Margin, BoxHeight(4)});
    DecimateLabel = AddLabel(OptionsBox, u"DecimateLabel", u"Decimation", LabelPlace(0));
    OfsLabel = AddLabel(OptionsBox, u"OfsLabel", u"Offset", LabelPlace(1));
    AttLabel = AddLabel(OptionsBox, u"AttLabel", u"Attack", LabelPlace(2));
    RelLabel = AddLabel(OptionsBox, u"RelLabel", u"Release", LabelPlace(3));
    // One label for both slope knobs, in the row above them.
    AttSlopeLabel = AddLabel(OptionsBox, u"AttSlopeLabel", u"SLOPE", RowPlace(1, SideLeft, SideWidth));
    AttSlopeLabel->SetAlignment(taCenter);

    DecimateWheel = AddSlider(OptionsBox, u"DecimateWheel", RowPlace(0, SliderLeft, SliderWidth), 0, 1000, 500,
                              u"|Decimation threshold");
    OfsWheel =
        AddSlider(OptionsBox, u"OfsWheel", RowPlace(1, SliderLeft, SliderWidth), -1000, 1000, 0, u"|Time offset");
    AttWheel = AddSlider(OptionsBox, u"AttWheel", RowPlace(2, SliderLeft, SliderWidth), 0, 1000, 500, u"|Attack time");
    DecWheel = AddSlider(OptionsBox, u"DecWheel", RowPlace(3, SliderLeft, SliderWidth), 0, 1000, 500, u"|Release time");
    // Each knob sits in the row of the slider that it belongs to: attack in row 2, release in row
    // 3.
    const int knobLeft = SideLeft + (SideWidth - KnobSize) / 2;
    const int knobInset = (RowHeight - KnobSize) / 2;
    AttSlopeWheel = AddKnob(OptionsBox, u"AttSlopeWheel", {knobLeft, RowTop(2) + knobInset, KnobSize, KnobSize}, 0,
                            1000, 500, u"|Attack slope");
    DecSlopeWheel = AddKnob(OptionsBox, u"DecSlopeWheel", {knobLeft, RowTop(3) + knobInset, KnobSize, KnobSize}, 0,
                            1000, 500, u"|Release slope");
    LinkBox = AddToggle(OptionsBox, u"LinkBox", u"Link", {SideLeft, RowTop(0) + 3, SideWidth, RowHeight - 6},
                        u"|Link attack & release controls");
    LinkBox->SetDown(true);

    // Attack, release and their slopes can have a linked partner and share a handler; decimation
    // and offset take the simpler one below. The link button gets no handler: its state is read at
    // the next change.
    for (TCustomSelector* control :
         std::initializer_list<TCustomSelector*>{AttWheel, DecWheel, AttSlopeWheel, DecSlopeWheel})
        control->OnChange = Method<&TMESmoothToolForm::AttWheelChange>(this);
    for (TCustomSelector* control : std::initializer_list<TCustomSelector*>{DecimateWheel, OfsWheel})
        control->OnChange = Method<&TMESmoothToolForm::DecimateWheelChange>(this);

    ResetBtn = AddActionButton(u"ResetBtn", u"Reset", ResetTag);
    ResetBtn->OnClick = Method<&TMESmoothToolForm::FullResetBtnClick>(this);
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

void TMESmoothToolForm::DoShow() {
    TMEBaseModalForm::DoShow();
    int step = 0;
    // Both sliders go through one step variable, so that they travel alike; an eighth of their
    // range of 1000 is 125.
    AttWheel->FitTravelToSteps(1.0 / 8, step, 0);
    DecWheel->FitTravelToSteps(1.0 / 8, step, 0);
}

void TMESmoothToolForm::EndTool() {
    // Stopped before the base ends the tool, so that no tick arrives for a tool that is gone.
    UpdateTimer->SetEnabled(false);
    TEnvelopeToolForm::EndTool();
}

// The pairs hold the control pointers of the moment, so this is of use only after Build. LinkBox
// is a button with a bool field and does not fit in, which is why showing, reading and saving
// treat it separately. A new slider needs a pair here and a larger array size.
std::array<TMESmoothToolForm::TBinding, 6> TMESmoothToolForm::Bindings() const {
    return {{{DecimateWheel, &TSmoothUpSettings::DecimateWheel},
             {OfsWheel, &TSmoothUpSettings::OfsWheel},
             {AttWheel, &TSmoothUpSettings::AttWheel},
             {DecWheel, &TSmoothUpSettings::DecWheel},
             {AttSlopeWheel, &TSmoothUpSettings::AttSlopeWheel},
             {DecSlopeWheel, &TSmoothUpSettings::DecSlopeWheel}}};
}

// Writes quietly, without an apply: loading leaves it at that, while a reset calls ScheduleApply
// itself.
void TMESmoothToolForm::ShowSettings(const TSmoothUpSettings& settings) {
    for (const TBinding& binding : Bindings()) binding.Control->SetValue(settings.*binding.Field);
    LinkBox->SetDown(settings.LinkBox);
}

TSmoothUpSettings TMESmoothToolForm::ReadSettings() const {
    // Starts from the struct's own defaults, which a field without a pair would keep.
    TSmoothUpSettings settings;
    for (const TBinding& binding : Bindings()) settings.*binding.Field = binding.Control->Value();
    settings.LinkBox = LinkBox->Down();
    return settings;
}

void TMESmoothToolForm::BeforeApply() {
    // No values are lost with the pending tick, since they stay in the controls and ReadSettings
    // takes them from there.
    UpdateTimer->SetEnabled(false);
}

void TMESmoothToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    TSmoothUpSettings settings = ReadSettings();
    const TString section = ToolSettingsSection(Name());
    // The link state is stored as 1 or 0. On reading, a positive number means down, and a missing
    // entry keeps the button as it is.
    if (save)
        ini.WriteInteger(section, u"LinkBox", settings.LinkBox ? 1 : 0);
    else
        settings.LinkBox = ini.ReadInteger(section, u"LinkBox", settings.LinkBox ? 1 : 0) > 0;
    SaveLoadToolControls(settings, TSmoothUpSettings::Controls, ini, Name(), save);
    if (!save) ShowSettings(settings);
}

void TMESmoothToolForm::ScheduleApply() {
    // The qualified name is needed, as this method hides the base's. The settings are read afresh
    // here, so a linked partner must already be set when this is called.
    TMEBaseModalForm::ScheduleApply(*UpdateTimer, ReadSettings().AppliesAtOnce());
}

void TMESmoothToolForm::AttWheelChange(TObject* sender) {
    auto* changed = static_cast<TCustomSelector*>(sender);
    ShowPercent(changed->Value(), 1000);
    // The moved control already holds its new value, so Link sees it. Link returns the partner's
    // field, or null when nothing is to follow, and the partner's control then takes its value
    // from these same settings.
    TSmoothUpSettings settings = ReadSettings();
    for (const TBinding& binding : Bindings()) {
        if (binding.Control != changed) continue;
        // The partner follows quietly, so that it does not come back here.
        if (int TSmoothUpSettings::*partner = settings.Link(binding.Field))
            for (const TBinding& other : Bindings())
                if (other.Field == partner) other.Control->SetValue(settings.*partner);
    }
    ScheduleApply();
}

void TMESmoothToolForm::DecimateWheelChange(TObject* sender) {
    ShowPercent(static_cast<TCustomSelector*>(sender)->Value(), 1000);
    ScheduleApply();
}

void TMESmoothToolForm::FullResetBtnClick(TObject*) {
    // These are the defaults of TSmoothUpSettings, not of the controls: changing a slider's
    // default in Build does not change what Reset gives.
    ShowSettings({});
    ScheduleApply();
}

} // namespace kestrin
