/*
 * Builds and runs the dialog that edits the step pattern and the settings of the sequence tool.
 * Mouse handlers and buttons edit the one pattern that SequencePattern() gives access to, and
 * PatternChanged() then repaints the views and regenerates; a change of a wheel or the mode only
 * regenerates. The paint handlers read that same pattern, so the views keep no copy of it. A drag
 * object exists from a mouse press to its release and turns positions into edits. InitForEditor()
 * needs the built controls, and ApplyTool() does nothing until it has created the tool.
 */
#include "tools/windows/MEArpToolForm.h"

#include "controls/combo/QuickCombo.h"
#include "controls/core/ControlRoutines.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/simple/QuickPaintBox.h"
#include "controls/tabs/QuickTabSelector.h"
#include "forms/controls/Mouse.h"
#include "graphics/text/Glyphs.h"

#include <chrono>

namespace kestrin {
namespace {

using namespace ToolGrid;

constexpr int StepSize = 16;
constexpr int PatternWidth = SequenceStepCount * StepSize;
constexpr int BoxWidth = PatternWidth + 2 * Margin;
/// The form's border is its padding, so the box spans the client.
constexpr int FormWidth = BoxWidth;
constexpr int StepTop = RowTop(0);
constexpr int StepHeight = StepSize + 2;
constexpr int TabsTop = StepTop + StepHeight + 6;
constexpr int TabsHeight = 22;
constexpr int BreakTop = TabsTop + TabsHeight + 6;
constexpr int BreakHeight = 6 * StepSize + 2;
constexpr int LevelTop = BreakTop + BreakHeight + 4;
constexpr int LevelHeight = 81; ///< Odd, so that the middle line is one row.
constexpr int WheelsTop = LevelTop + LevelHeight + 8;
constexpr int KnobSize = 32;
constexpr int WheelColumn = 60;
constexpr int WheelsHeight = KnobSize + 20;
constexpr int PatternBoxHeight = WheelsTop + WheelsHeight + Margin;
constexpr int RowButtonWidth = 72;
constexpr int RowButtonGap = 4;
constexpr TColor TabTextColor{0x2E2A25};
constexpr int ModeWidth = 110;
constexpr TColor SelectedTabColor{0x26221C};

constexpr TARGB Background{0xFF1C2226};
constexpr TARGB CellColor{0xFF2D3337};
constexpr TARGB ActiveCell{0xFF5F686D};
constexpr TARGB BarColor{0xFFD9DFE3};
constexpr int BorderBrighten = 272;
/// How far an off step's bar goes from the cell's colour towards the row's, in 256ths.
constexpr int OffStepTint = 64;

// In the order of the tabs in TargetSelect, because TargetSelectChange() uses the tab's index
// here. A tab added or moved there needs the same change here.
const std::array<TSequenceRow, 4> LevelRows{srAttackLevel, srDecaySlope, srSustainLevel, srReleaseSlope};

// The margin comes off each side, so neighbouring cells lie two margins apart. With a step width
// of 16 and a margin of 1, step 1 spans 17..31 and step 2 starts at 33.
TRect CellRect(int step, int top, int height, int margin, int stepWidth) {
    return {step * stepWidth + margin, top + margin, (step + 1) * stepWidth - margin, top + height - margin};
}

// The background fills the whole bitmap first and shows through the gaps between the cells. The
// paint handlers call this before they draw any step.
void PaintCells(TDIB& dib, int margin, int stepWidth) {
    dib.FillRect(dib.GetClipRect(), Background);
    const TARGB border = ColorScaleRGB(CellColor, BorderBrighten);
    for (int step = 0; step < SequenceStepCount; ++step)
        dib.FrameAndFill(CellRect(step, 0, dib.Height(), margin, stepWidth), border, CellColor, FullOpacity, 1);
}

} // namespace

void TMEArpToolForm::Build() {
    TMEBaseModalForm::Build();
    SetName(u"MEArpToolForm");
    SetCaption(u"Create sequence");
    SetToolClientSize(FormWidth, CaptionHeight + Margin + PatternBoxHeight + Margin + ButtonHeight + Margin);
    OnMouseWheel = Method<&TMEArpToolForm::FormMouseWheel>(this);
    // The box must exist before the two builders below, which place their controls in it.
    PatternBox = AddBox(u"PatternBox", u"Pattern", {Margin, CaptionHeight, BoxWidth, PatternBoxHeight});
    BuildPattern();
    BuildWheels();

    FullResetBtn = AddActionButton(u"FullResetBtn", u"Reset", 99);
    FullResetBtn->OnClick = Method<&TMEArpToolForm::FullResetBtnClick>(this);
    FullRandBtn = AddActionButton(u"FullRandBtn", u"Randomize", 100);
    FullRandBtn->OnClick = Method<&TMEArpToolForm::FullRandBtnClick>(this);
    OkBtn = AddActionButton(u"OkBtn", u"Accept", AcceptTag);
}

void TMEArpToolForm::BuildPattern() {
    // The tag carries the sequence row that a view edits; BreakVisualMouseDown() and
    // BreakVisualMouseMove() read it back from their sender.
    const auto addView = [this](const TString& name, int top, int height, intptr_t row) {
        auto* view = Add<TQuickPaintBox>(PatternBox, name, {Margin, top, PatternWidth, height});
        view->Tag = row;
        view->SetCursor(crHandPoint);
        return view;
    };
    StepVisual = addView(u"StepVisual", StepTop, StepHeight, srState);
    StepVisual->OnPaint = Method<&TMEArpToolForm::StepVisualPaint>(this);
    StepVisual->OnMouseDown = Method<&TMEArpToolForm::StepVisualMouseDown>(this);
    StepVisual->OnMouseMove = Method<&TMEArpToolForm::StepVisualMouseMove>(this);
    StepVisual->OnMouseUp = Method<&TMEArpToolForm::StepVisualMouseUp>(this);

    BreakVisual = addView(u"BreakVisual", BreakTop, BreakHeight, srIncrement);
    BreakVisual->NeedQuickFont().SetName(GlyphFontPreset);
    BreakVisual->OnPaint = Method<&TMEArpToolForm::BreakVisualPaint>(this);
    LevelVisual = addView(u"LevelVisual", LevelTop, LevelHeight, srAttackLevel);
    LevelVisual->OnPaint = Method<&TMEArpToolForm::LevelVisualPaint>(this);
    // Both views share the press and move handlers, which tell them apart by sender and tag. The
    // release handler serves the step view as well, since it only ends the drag and frees the
    // sender's capture.
    for (TQuickPaintBox* view : {BreakVisual, LevelVisual}) {
        view->OnMouseDown = Method<&TMEArpToolForm::BreakVisualMouseDown>(this);
        view->OnMouseMove = Method<&TMEArpToolForm::BreakVisualMouseMove>(this);
        view->OnMouseUp = Method<&TMEArpToolForm::StepVisualMouseUp>(this);
    }

    // Three columns of 72 end flush with the pattern's right edge. Each button leaves the first 4
    // of its column empty, which makes it 68 wide; the tabs get what remains on the left, less a
    // gap of 8.
    const int buttonsLeft = Margin + PatternWidth - 3 * RowButtonWidth;
    TargetSelect =
        Add<TQuickTabSelector>(PatternBox, u"TargetSelect", {Margin, TabsTop, buttonsLeft - Margin - 8, TabsHeight});
    TargetSelect->SetTabs({u"Attack level", u"Decay slope", u"Sustain level", u"Release slope"});
    TargetSelect->NeedQuickFont().SetName(u"P_Normal");
    TargetSelect->QuickFont()->SetColor(TabTextColor);
    TargetSelect->OnChange = Method<&TMEArpToolForm::TargetSelectChange>(this);
    const auto addRowButton = [&](const TString& name, const TString& caption, int index, TNotifyEvent onClick) {
        auto* button = AddActionButton(name, caption, 0);
        // An action button is moved from its usual place into the box, and its alignment is
        // switched off before the bounds are set, so that the explicit position holds.
        button->SetParent(PatternBox);
        button->SetAlign(alNone);
        button->SetBounds(buttonsLeft + index * RowButtonWidth + RowButtonGap, TabsTop, RowButtonWidth - RowButtonGap,
                          TabsHeight);
        button->QuickFont()->SetName(u"P_Normal");
        button->OnClick = onClick;
        return button;
    };
    ResetBtn = addRowButton(u"ResetBtn", u"Reset", 0, Method<&TMEArpToolForm::ResetBtnClick>(this));
    RandBtn = addRowButton(u"RandBtn", u"Randomize", 1, Method<&TMEArpToolForm::RandBtnClick>(this));
    HumanizeBtn = addRowButton(u"HumanizeBtn", u"Humanize", 2, Method<&TMEArpToolForm::HumanizeBtnClick>(this));
}

void TMEArpToolForm::BuildWheels() {
    ModeSel = AddCombo(PatternBox, u"ModeSel", {Margin, WheelsTop + 6, ModeWidth, TabsHeight},
                       {u"Normal", u"Ping-pong"}, u"|Play mode");
    ModeSel->OnChange = Method<&TMEArpToolForm::SettingChange>(this);

    struct TWheelRow {
        TVectorWheel* TMEArpToolForm::*Wheel;
        TQuickLabel* TMEArpToolForm::*Label;
        TStringView Name, LabelName, Caption, Hint;
    };
    // Each Name must match an entry of TSequenceSettings::Controls exactly, since the loop below
    // takes the wheel's range and default from there.
    static constexpr TWheelRow Wheels[] = {
        {&TMEArpToolForm::TimeMulWheel, &TMEArpToolForm::TimeMulLabel, u"TimeMulWheel", u"TimeMulLabel", u"Time mul",
         u"|Time multiplicator"},
        {&TMEArpToolForm::SwingWheel, &TMEArpToolForm::SwingLabel, u"SwingWheel", u"SwingLabel", u"Swing", u"|Swing"},
        {&TMEArpToolForm::AttWheel, &TMEArpToolForm::AttLabel, u"AttWheel", u"AttLabel", u"Attack", u"|Attack time"},
        {&TMEArpToolForm::DecWheel, &TMEArpToolForm::DecLabel, u"DecWheel", u"DecLabel", u"Decay", u"|Decay time"},
        {&TMEArpToolForm::SusWheel, &TMEArpToolForm::SusLabel, u"SusWheel", u"SusLabel", u"Sustain", u"|Sustain level"},
        {&TMEArpToolForm::GateWheel, &TMEArpToolForm::GateLabel, u"GateWheel", u"GateLabel", u"Gate", u"|Gate time"},
    };
    // Aligns the wheels to the right edge of the pattern: six columns of 60 start 360 before it.
    int left = Margin + PatternWidth - int(std::size(Wheels)) * WheelColumn;
    for (const TWheelRow& row : Wheels) {
        const TToolControl<TSequenceSettings>* control = nullptr;
        for (const auto& candidate : TSequenceSettings::Controls)
            if (candidate.Name == row.Name) control = &candidate;
        this->*row.Wheel =
            AddKnob(PatternBox, TString(row.Name), {left + (WheelColumn - KnobSize) / 2, WheelsTop, KnobSize, KnobSize},
                    control->Min, control->Max, control->Default, TString(row.Hint));
        (this->*row.Wheel)->OnChange = Method<&TMEArpToolForm::SettingChange>(this);
        this->*row.Label = AddLabel(PatternBox, TString(row.LabelName), TString(row.Caption),
                                    {left, WheelsTop + KnobSize, WheelColumn, 20});
        (this->*row.Label)->SetAlignment(taCenter);
        (this->*row.Label)->QuickFont()->SetName(u"P_Normal");
        left += WheelColumn;
    }
}

void TMEArpToolForm::DoCreate() {
    // The clock gives each opening of the dialog its own random sequence; only the low 32 bits of
    // the count are kept.
    FRandom.Seed(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    LevelVisual->SetNoFlicker(true);
    // Called directly, with a sender it ignores, so that the level view has its row and the tabs
    // their colours before anything is shown.
    TargetSelectChange(nullptr);
    TMEBaseModalForm::DoCreate();
}

void TMEArpToolForm::DoShow() {
    TMEBaseModalForm::DoShow();
    // Odd at every scale, so that the middle line of the level view is one row.
    if (LevelVisual->Height() % 2 == 0) LevelVisual->SetHeight(LevelVisual->Height() - 1);
}

// The order must be that of entries 1 to 6 in TSequenceSettings::Controls, because ReadSettings()
// and ShowSettings() pair wheels and fields by index alone. A swap here would store one wheel's
// value under another's name.
std::array<TCustomSelector*, 6> TMEArpToolForm::SettingControls() const {
    return {TimeMulWheel, SwingWheel, AttWheel, DecWheel, SusWheel, GateWheel};
}

// The mode comes first in the settings' table, the six wheels after it.
TSequenceSettings TMEArpToolForm::ReadSettings() const {
    TSequenceSettings settings;
    settings.ModeSel = ModeSel->GetItemIndex();
    const std::array<TCustomSelector*, 6> controls = SettingControls();
    // Wheel i belongs to table entry i + 1, as entry 0 is the mode, which was read above.
    for (size_t i = 0; i < controls.size(); ++i)
        settings.*TSequenceSettings::Controls[i + 1].Value = controls[i]->Value();
    return settings;
}

// Only puts values into the controls. InitForEditor() and FullResetBtnClick() regenerate once
// afterwards, when all of them are in place.
void TMEArpToolForm::ShowSettings(const TSequenceSettings& settings) {
    // Quietly, as the wheels are set.
    ModeSel->SetValueEx(settings.ModeSel, false);
    const std::array<TCustomSelector*, 6> controls = SettingControls();
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->SetValue(settings.*TSequenceSettings::Controls[i + 1].Value);
}

void TMEArpToolForm::InitForEditor(TEditorCore& editor) {
    SetEditor(editor);
    FTool = std::make_unique<TCreateSequenceTool>(editor);
    // Without arp breaks the level view takes over the space of the hidden view: its top moves up
    // and its bottom stays. The "| 1" keeps the height odd for the middle line, so 182 becomes 183
    // and 183 stays.
    if (!FTool->HasArpBreaks()) {
        BreakVisual->SetVisible(false);
        const int bottom = LevelVisual->Top() + LevelVisual->Height();
        LevelVisual->SetBounds(LevelVisual->Left(), BreakVisual->Top(), LevelVisual->Width(),
                               (bottom - BreakVisual->Top()) | 1);
    }
    TimeMulWheel->SetVisible(FTool->ShowsTimeMultiplier());
    TimeMulLabel->SetVisible(FTool->ShowsTimeMultiplier());
    // The stored settings must reach the controls before the first result is made, because
    // ApplyTool() reads them from the controls.
    LoadSaveSettings(false);
    Regenerate();
}

void TMEArpToolForm::ApplyTool(bool process, bool saveUndo) {
    // There is no tool before InitForEditor(), and a control may already report a change by then.
    if (!FTool) return;
    FTool->Settings = ReadSettings();
    FTool->Apply(process, saveUndo);
}

void TMEArpToolForm::LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) {
    // Starts from what the controls show, so that on loading a value missing from the store keeps
    // its present one. The merged settings then go back to the controls.
    TSequenceSettings settings = ReadSettings();
    SaveLoadToolControls(settings, TSequenceSettings::Controls, ini, Name(), save);
    if (!save) ShowSettings(settings);
}

// Painting and mouse handling both take the margin from here, which keeps the drawn cells and the
// positions hit in line.
int TMEArpToolForm::CellMargin() const {
    return Metrics().LineWidth();
}

// The height left between the top and bottom margins: a view of 81 with a margin of 1 has 79.
int TMEArpToolForm::RowHeight(const TQuickPaintBox& view) const {
    return view.Height() - 2 * CellMargin();
}

void TMEArpToolForm::PatternChanged() {
    // All three views are repainted even for an edit of one row, because a step's state also
    // decides whether its marks in the other two are dimmed.
    for (TQuickPaintBox* view : {StepVisual, BreakVisual, LevelVisual}) view->Invalidate();
    Regenerate();
}

void TMEArpToolForm::ShowStepHint(int x, TSequenceRow row) const {
    // The step view's width serves for positions in the other views too, as all three are created
    // with the same left edge and width.
    if (TEditorCore* editor = Editor())
        editor->Document.ShowHint(StepHint(StepAt(x, StepVisual->Width() / SequenceStepCount), row));
}

void TMEArpToolForm::SettingChange(TObject*) {
    Regenerate();
}

void TMEArpToolForm::TargetSelectChange(TObject*) {
    // The mouse handlers take the row to edit from this tag. The clamp keeps an index such as -1,
    // for no selected tab, inside the table.
    LevelVisual->Tag = LevelRows[size_t(Clamp(TargetSelect->TabIndex(), 0, 3))];
    // The other tabs take the row's colour, and the selected one, dark as the views below it, its caption.
    const TColor color = ToColor(ColorScaleRGB(SequenceRows[LevelRow()].Color, 300));
    TargetSelect->SetColor(color);
    TargetSelect->SetBtnPressedColor(SelectedTabColor);
    TargetSelect->SetTextPressedColor(color);
    TargetSelect->Arrange();
    LevelVisual->Invalidate();
}

void TMEArpToolForm::StepVisualMouseDown(TObject*, TMouseButton button, TShiftState, int x, int) {
    // Replaces a drag that is still open, as when a second button goes down during the first one's
    // drag.
    FDrag.emplace(SequencePattern(), StepVisual->Width() / SequenceStepCount);
    // Buttons other than the left one are captured explicitly, so that their drag goes on when the
    // pointer leaves the view.
    if (button != mbLeft) SetQuickCapture(*StepVisual);
    // The drag reports whether the pattern changed, so a press without effect costs no repaint and
    // no regeneration.
    if (FDrag->PressState(x, button == mbLeft)) PatternChanged();
    ShowStepHint(x, srState);
}

void TMEArpToolForm::StepVisualMouseMove(TObject*, TShiftState, int x, int) {
    if (FDrag && FDrag->MoveState(x)) PatternChanged();
    ShowStepHint(x, srState);
}

void TMEArpToolForm::StepVisualMouseUp(TObject* sender, TMouseButton, TShiftState, int, int) {
    FDrag.reset();
    ReleaseQuickCapture(*static_cast<TControl*>(sender));
}

void TMEArpToolForm::BreakVisualMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    auto& view = *static_cast<TQuickPaintBox*>(sender);
    FDrag.emplace(SequencePattern(), view.Width() / SequenceStepCount);
    if (button != mbLeft) SetQuickCapture(view);
    // Adds the button just pressed to the held ones, so that PressLevel() sees it whether or not
    // the shift state has it already. Anything but left or right counts as the middle button.
    const TShiftState held = shift.With(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
    if (FDrag->PressLevel(TSequenceRow(view.Tag), {x, y}, CellMargin(), RowHeight(view), held)) PatternChanged();
    ShowStepHint(x, TSequenceRow(view.Tag));
}

void TMEArpToolForm::BreakVisualMouseMove(TObject* sender, TShiftState shift, int x, int y) {
    auto& view = *static_cast<TQuickPaintBox*>(sender);
    if (FDrag && FDrag->MoveLevel(TSequenceRow(view.Tag), {x, y}, CellMargin(), RowHeight(view), shift))
        PatternChanged();
    ShowStepHint(x, TSequenceRow(view.Tag));
}

void TMEArpToolForm::StepVisualPaint(TObject*) {
    TDIB* dib = StepVisual->DIB();
    if (!dib) return;
    const int margin = CellMargin();
    const int width = StepVisual->Width() / SequenceStepCount;
    PaintCells(*dib, margin, width);
    const TSequencePattern& pattern = SequencePattern();
    const int radius = Metrics().Scale(3);
    const int inset = 2 * margin + Metrics().Scale(1);
    for (int step = 0; step < SequenceStepCount; ++step) {
        const int32_t state = pattern[size_t(step)].State;
        // An off step keeps the plain cell that PaintCells() drew.
        if (state == ssOff) continue;
        const TRect cell = CellRect(step, 0, dib->Height(), margin, width);
        dib->FillRect(cell, ActiveCell);
        const bool afterStick = step > 0 && pattern[size_t(step - 1)].State == ssStick;
        TRect bar = cell.Inflated(-inset);
        // After a stick the bar starts at the cell's edge instead of the inset, where the previous
        // bar arrives.
        if (afterStick) bar.Left = cell.Left;
        // A plain step is half a cell long and at least one pixel: in a cell 14 wide the bar takes
        // 7.
        if (state == ssOn) bar.Right = bar.Left + std::max(cell.Width() / 2, 1);
        // Relies on the order of the state values: from ssHold upwards the bar reaches the cell's
        // right edge.
        if (state >= ssHold) bar.Right = cell.Right;
        // Crosses the gap of two margins and ends exactly where the next cell begins. The last
        // step has no neighbour to join.
        if (state == ssStick && step + 1 < SequenceStepCount) bar.Right = cell.Right + 2 * margin;
        dib->FillRoundRect(bar, radius, BarColor, FullOpacity);
    }
}

void TMEArpToolForm::BreakVisualPaint(TObject*) {
    TDIB* dib = BreakVisual->DIB();
    if (!dib) return;
    const int margin = CellMargin();
    const int width = BreakVisual->Width() / SequenceStepCount;
    PaintCells(*dib, margin, width);
    const TSequencePattern& pattern = SequencePattern();
    const TARGB color = SequenceRows[srIncrement].Color;
    // Increments count from 0, so there is one row more than the largest of them.
    const int rows = SequenceRows[srIncrement].Max + 1;
    const int height = RowHeight(*BreakVisual);
    for (int step = 0; step < SequenceStepCount; ++step) {
        const TRect cell = CellRect(step, 0, dib->Height(), margin, width);
        for (int increment = 0; increment < rows; ++increment) {
            // Two forward at the top, none at the bottom.
            const int top = margin + (rows - 1 - increment) * height / rows;
            // The bottom uses the same formula as the top of the row beneath, so rounding leaves
            // neither gap nor overlap. A height of 100 in three rows splits at 33 and 66.
            const TRect slot{cell.Left, top, cell.Right, margin + (rows - increment) * height / rows};
            // An off step still shows its increment, only fainter, so that its setting can be seen
            // before the step is switched on.
            const bool active = pattern[size_t(step)].State != ssOff;
            if (pattern[size_t(step)].Increment == increment)
                dib->FillRect(slot.Inflated(-margin), color, active ? FullOpacity : 110);
            // A zero glyph means that this increment has no symbol, and its slot stays without
            // text.
            if (const char16_t glyph = IncrementGlyph(increment))
                dib->DrawText(*BreakVisual->QuickFont(), TString(1, glyph), slot, tfCenter | tfVCenterCapitals,
                              ColorScaleRGB(CellColor, 200), 256);
        }
    }
}

void TMEArpToolForm::LevelVisualPaint(TObject*) {
    TDIB* dib = LevelVisual->DIB();
    if (!dib) return;
    const int margin = CellMargin();
    const int width = LevelVisual->Width() / SequenceStepCount;
    PaintCells(*dib, margin, width);
    const TSequenceRow row = LevelRow();
    const TSequenceRowInfo& info = SequenceRows[row];
    const int height = RowHeight(*LevelVisual);
    const int middle = margin + height / 2;
    const int bottom = margin + height;
    const TSequencePattern& pattern = SequencePattern();
    for (int step = 0; step < SequenceStepCount; ++step) {
        const TSequenceStep& s = pattern[size_t(step)];
        const TRect cell = CellRect(step, 0, dib->Height(), margin, width);
        // The row's maximum lies at the top and 0 at the bottom. With a margin of 1 and a height
        // of 79, a quarter of the maximum gives 1 + Round(59.25) = 60.
        const int y = margin + Round((1 - double(s.Row(row)) / info.Max) * height);
        // Attack bars rise from the bottom; the other rows grow up or down from the middle. In the
        // example above an attack bar spans 60..80, and one of the others 40..60, below the
        // middle.
        const int from = row == srAttackLevel ? bottom : middle;
        // A quarter of the cell stays free on each side. The minimum and maximum keep the top
        // above the bottom, whichever side of the baseline the value is on.
        TRect bar{cell.Left + cell.Width() / 4, std::min(y, from), cell.Right - cell.Width() / 4, std::max(y, from)};
        // A value on the baseline would give an empty bar, so it gets one pixel row.
        if (bar.Bottom == bar.Top) bar.Bottom = bar.Top + 1;
        // An off step's bar is there, but dim.
        const TARGB color = s.State != ssOff ? info.Color : BlendColors(info.Color, CellColor, OffStepTint);
        dib->FillRect(bar, color);
    }
}

void TMEArpToolForm::FormMouseWheel(TObject*, TShiftState, int delta, TPoint, bool& handled) {
    handled = true;
    // While a control holds the mouse, the wheel is swallowed without effect, so the row cannot
    // change in the middle of a drag.
    if (GetCaptureControl()) return;
    const int count = int(LevelRows.size());
    // Wraps round at both ends. From tab 0 a delta of 120 gives -1, whose remainder is still -1 in
    // C++; adding the count of 4 makes it tab 3. A delta smaller than 120 divides to 0 and keeps
    // the tab.
    TargetSelect->SetTabIndex(((TargetSelect->TabIndex() - delta / 120) % count + count) % count);
}

void TMEArpToolForm::FullResetBtnClick(TObject*) {
    ResetSequencePattern(SequencePattern());
    // Default settings go into the controls before PatternChanged(), so one regeneration covers
    // both the pattern and the wheels.
    ShowSettings({});
    PatternChanged();
}

void TMEArpToolForm::FullRandBtnClick(TObject*) {
    // Touches the pattern only; the wheels and the play mode keep their values.
    RandomizeRows(SequencePattern(), AllSequenceRows, FRandom);
    PatternChanged();
}

void TMEArpToolForm::ResetBtnClick(TObject*) {
    ResetRow(SequencePattern(), LevelRow());
    PatternChanged();
}

void TMEArpToolForm::RandBtnClick(TObject*) {
    // The rows are passed as a set of bits, here with just the row of the selected tab.
    RandomizeRows(SequencePattern(), RowBit(LevelRow()), FRandom);
    PatternChanged();
}

void TMEArpToolForm::HumanizeBtnClick(TObject*) {
    HumanizeRow(SequencePattern(), LevelRow(), FRandom);
    PatternChanged();
}

} // namespace kestrin
