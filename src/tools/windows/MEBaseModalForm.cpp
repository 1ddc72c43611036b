/*
 * Builds the shared frame of the envelope editor's tool dialogs: the caption bar, the action
 * buttons laid out by tag, and ready-styled controls for tools to fill. A tool ties itself to an
 * editor through SetEditor, which also watches the editor's window, so that the tool is cancelled
 * when that window is freed. Changes in the controls reach the envelope through ApplyTool, at once
 * or after a short timer. The answer of ShowModal is kept until DoDestroy, where it decides
 * whether the control values are saved along with the form's place. FEditor is the shared state:
 * once it is null, settings and status hints are skipped.
 */
#include "tools/windows/MEBaseModalForm.h"

#include "base/windows/QuickTimer.h"
#include "controls/buttons/CheckBox.h"
#include "controls/combo/QuickCombo.h"
#include "controls/core/ControlRoutines.h"
#include "controls/knobs/VectorWheel.h"
#include "controls/panels/VectorPanel.h"
#include "controls/simple/QuickLabel.h"
#include "controls/sliders/VectorSlider.h"
#include "controls/text/QuickMemo.h"
#include "dsp/ValueTexts.h"
#include "editor/windows/SettingsSaver.h"
#include "forms/application/Screen.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {
namespace {

constexpr TColor FormColor{0x5C564D};
constexpr TColor CaptionColor{0x3B3731};
constexpr TColor CaptionTextColor{0xD3CFC9};
constexpr TColor InactiveCaptionTextColor{0x938F89};
constexpr TColor CloseColor{0x3796FF};
constexpr TColor MaximizeColor{0xFEB438};
constexpr TColor BoxColor{0x4A443C};
constexpr TColor WellColor{0x2E2A25};
constexpr TColor TextColor{0xDDD8CF};
constexpr TColor DimTextColor{0xA8A196};
constexpr TColor ButtonColor{0x6B645A};
constexpr TColor HandleColor{0x8F887E};
constexpr TColor AccentColor{0x5CB8FF};
constexpr int CaptionButtonSize = 21;
// The section for the form's placement, passed alike when saving and loading so that a stored
// place is found again.
constexpr TStringView PlacementSection = u"Tools";

} // namespace

void TMEBaseModalForm::Build() {
    TVectorForm::Build();
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBorderIcons({});
    SetClientSize(310, 253);
    SetColor(FormColor);
    SetPosition(poScreenCenter);
    SetDefaultMonitor(dmDesktop);
    SetScreenSnap(true);
    SetSnapBuffer(8);
    SetGlassFrame({.Enabled = true, .SheetOfGlass = true});
    // There is no top padding, so the caption bar touches the upper edge; boxes and buttons keep 8
    // from the other three sides.
    SetPadding({ToolGrid::Margin, 0, ToolGrid::Margin, ToolGrid::Margin});
    // Custom-aligned controls are laid out in ascending tag order. FormAlignPosition relies on
    // this: tag 101 takes the right edge before 102 is placed, and on the left the lowest tag
    // comes first. Equal tags compare as false both ways, as an ordering requires.
    OnAlignInsertBefore = [](TWinControl*, TControl* first, TControl* second) { return first->Tag < second->Tag; };
    OnAlignPosition = Method<&TMEBaseModalForm::FormAlignPosition>(this);
    OnContextPopup = Method<&TMEBaseModalForm::FormContextPopup>(this);
    BuildCaptionBar();
}

void TMEBaseModalForm::BuildCaptionBar() {
    NewCaption = Add<TNewCaption>(this, u"NewCaption", {0, 0, Width(), ToolGrid::CaptionHeight});
    NewCaption->SetAlign(alTop);
    // The negative side margins cancel the form's padding of 8, so that the bar spans the full
    // width while the boxes below stay inset.
    NewCaption->SetMargins({-ToolGrid::Margin, 0, -ToolGrid::Margin, 0});
    NewCaption->SetAlignWithMargins(true);
    NewCaption->QuickFont()->SetName(u"P_LargeTitleBar");
    NewCaption->QuickFont()->SetColor(CaptionTextColor);
    NewCaption->SetStyle(CS_Sober);
    NewCaption->SetColor(CaptionColor);
    NewCaption->SetTextActiveColor(CaptionTextColor);
    NewCaption->SetTextInactiveColor(InactiveCaptionTextColor);
    NewCaption->SetTextLeft(4);
    NewCaption->TextRightGap = 18;
    NewCaption->SetPadding({1, 1, 1, 2});

    // The close button is made first and so gets the right end; the maximize button lands to its
    // left.
    CloseBtn = AddCaptionButton(u"CloseBtn", GlyphText(gcClose), CloseColor, scClose, u"|^^Escape^Close");
    CloseBtn->SetAccelKey(VK_ESCAPE);
    MaxBtn = AddCaptionButton(u"MaxBtn", GlyphText(gcMaximize), MaximizeColor, scMaximize, u"|Maximize / restore");
    // Hidden by default; a tool that can be resized has to show it itself.
    MaxBtn->SetVisible(false);
}

TSysBtn* TMEBaseModalForm::AddCaptionButton(const TString& name, const TString& glyph, TColor color,
                                            TSysCommand command, const TString& hint) {
    // Counts the buttons already in the bar, so it has to run before Add puts in the new one. In a
    // bar 310 wide the first button starts at 310 - 21 = 289 and the second at 310 - 42 = 268,
    // which keeps later buttons to the left of earlier ones.
    const int left = NewCaption->Width() - (NewCaption->ControlCount() + 1) * CaptionButtonSize;
    auto* button = Add<TSysBtn>(NewCaption, name, {left, 2, CaptionButtonSize, CaptionButtonSize});
    button->SetAlign(alRight);
    button->SetMargins({0, 1, 0, 1});
    button->SetCaption(glyph);
    button->NeedQuickFont().SetName(GlyphFontPreset);
    button->QuickFont()->SetColor(CaptionTextColor);
    button->SetColor(color);
    button->SetStyle(FS_SoberOutlineTransparent);
    button->SetOptions(tbTransparent);
    button->SetAllCorners(BC_Bean);
    button->SetFXType(FX_Blend);
    button->SetFXWhen(FX_OnOver);
    button->SetCursor(crHandPoint);
    button->SetSysCommand(command);
    button->SetHint(hint);
    return button;
}

void TMEBaseModalForm::DoCreate() {
    // Changes the right margin alone and keeps the other three. MaxBtn must exist by now, so Build
    // has to have run.
    MaxBtn->SetMargins({MaxBtn->Margins().Left, MaxBtn->Margins().Top, -2, MaxBtn->Margins().Bottom});
    ApplyFrameMetrics(frWide);
    TVectorForm::DoCreate();
}

void TMEBaseModalForm::DoShow() {
    // Scaling comes before the base class's show step, so that code run from there meets the
    // scaled sizes.
    ApplyPopupMetrics(*this);
    TVectorForm::DoShow();
}

// The order matters: saving reads the tool's controls and needs FEditor, EndTool may then drop the
// tool's working objects, and the base class goes last. If the editor has already been let go,
// nothing is saved.
void TMEBaseModalForm::DoDestroy() {
    LoadSaveSettings(true);
    EndTool();
    TVectorForm::DoDestroy();
}

void TMEBaseModalForm::Resize() {
    TVectorForm::Resize();
    // Build sets the client size before it makes the caption bar, so a resize can arrive while
    // MaxBtn is still null.
    if (MaxBtn) MaxBtn->SetCaption(GlyphText(Maximized() ? gcRestore : gcMaximize));
}

// Neither pointer is owned. When the document's sender is not a component the cast gives null and
// no removal notice is requested; such an editor must be announced through CloseToolsOn before it
// is freed.
void TMEBaseModalForm::SetEditor(TEditorCore& editor) {
    FEditor = &editor;
    FEditorWindow = dynamic_cast<TComponent*>(editor.Document.Sender());
    if (FEditorWindow) FreeNotification(FEditorWindow);
}

void TMEBaseModalForm::Notification(TComponent* component, TOperation operation) {
    TVectorForm::Notification(component, operation);
    if (operation == opRemove && FEditorWindow && component == FEditorWindow) LetGoOfEditor();
}

// Both pointers are cleared before EndTool, so an override finds Editor() null and must not count
// on it. EndTool runs again in DoDestroy, so overrides have to bear a second call. The modal
// result is set just for a form that is running modally.
void TMEBaseModalForm::LetGoOfEditor() {
    FEditorWindow = nullptr;
    FEditor = nullptr;
    EndTool();
    if (IsModal()) SetModalResult(mrCancel);
}

void TMEBaseModalForm::CloseToolsOn(const TEditorCore& editor) {
    // Iterates over a copy, because ending a tool may change the screen's own list of forms.
    const std::vector<TCustomForm*> forms(Screen().Forms().begin(), Screen().Forms().end());
    for (TCustomForm* form : forms)
        if (auto* tool = dynamic_cast<TMEBaseModalForm*>(form); tool && tool->FEditor == &editor) {
            // The envelope is restored first, while the tool still has its editor and its working
            // objects; LetGoOfEditor takes both away.
            tool->ApplyTool(false, false);
            tool->LetGoOfEditor();
        }
}

// The base keeps no pointer to the timer, so the tool must hold the returned one to pass it to
// ScheduleApply.
TQuickTimer* TMEBaseModalForm::AddUpdateTimer() {
    auto* timer = Add<TQuickTimer>(u"UpdateTimer");
    timer->SetInterval(UpdateDelay);
    timer->OnTimer = Method<&TMEBaseModalForm::UpdateTimerTimer>(this);
    return timer;
}

void TMEBaseModalForm::ScheduleApply(TQuickTimer& timer, bool atOnce) {
    // Switching the timer off drops a waiting preview and makes the delay start afresh. With
    // changes at 0, 30 and 60 ms, one preview runs at about 110 ms. An immediate preview is
    // thereby not followed by a stale second one.
    timer.SetEnabled(false);
    if (atOnce)
        ApplyTool(true, false);
    else
        timer.SetEnabled(true);
}

void TMEBaseModalForm::UpdateTimerTimer(TObject* timer) {
    // Stopped before the work starts, so that each scheduling gives one preview rather than one
    // per interval. The cast holds because AddUpdateTimer connects this handler to a TQuickTimer.
    static_cast<TQuickTimer*>(timer)->SetEnabled(false);
    ApplyTool(true, false);
}

void TMEBaseModalForm::SetToolClientSize(int width, int height) {
    SetClientSize(width, height);
    // Minimum and maximum are the same pair, for example 310 by 253 twice. LoadSaveSettings
    // recognises a fixed form by such equal limits and then stores its position without a size.
    SetDirectMinMax({width, height, width, height});
}

void TMEBaseModalForm::LoadSaveToolSettings(bool, TQuickRegIniFile&) {}

TModalResult TMEBaseModalForm::ShowModal() {
    // Cleared before the dialog runs, so that an mrOk from an earlier showing cannot cause values
    // to be saved if the form goes before this run returns.
    FAnswer = mrNone;
    FAnswer = TVectorForm::ShowModal();
    return FAnswer;
}

void TMEBaseModalForm::LoadSaveSettings(bool save) {
    // The empty editor case also covers a tool whose editor went away while it was open: its place
    // is then not stored either.
    if (!FEditor || FEditor->Settings.RegKey.empty()) return;
    // The tool goes on with its form's values when the settings fail.
    Guarded([&] {
        TQuickRegIniFile ini(FEditor->Settings.RegKey);
        if (save) {
            const TRect& limits = MinMax();
            // The limits hold the minimum in Left and Top and the maximum in Right and Bottom; a
            // difference in one direction is enough to count as resizable.
            const bool resizable = limits.Left != limits.Right || limits.Top != limits.Bottom;
            // Leaves the maximized state first, so that the normal size is stored rather than that
            // of the full screen.
            if (resizable) SetMaximized(false);
            // The size loads at 96 PPI, before the form is scaled to its display.
            SaveFormPlacement(*this, ini, PlacementSection,
                              resizable ? TFlags<TPlacementPart>{ppPosition, ppSize} : TFlags{ppPosition},
                              Metrics().ScaleFactor());
        } else {
            LoadFormPlacement(*this, ini, PlacementSection, true);
        }
        // A cancelled tool keeps the values that it had before; its place is always kept.
        if (!save || FAnswer == mrOk) LoadSaveToolSettings(save, ini);
    });
}

void TMEBaseModalForm::FormAlignPosition(TWinControl*, TControl* control, int& left, int& top, int& width, int& height,
                                         TRect& alignRect) {
    // Other controls keep the bounds they came with, as do the buttons while the form has no
    // canvas.
    if (control->Tag < FirstButtonTag || control->Tag > LastButtonTag || !QuickCanvasOf(*this)) return;
    // Top is taken from the space still free, and the steps below change just its left and right
    // sides, so the buttons share one row.
    top = ButtonsAtBottom() ? alignRect.Bottom - height : alignRect.Top - Metrics().LineWidth();
    if (control->Tag > ResetTag) {
        // Each placed button narrows the free space for the next. With free space from 8 to 302,
        // Accept, 76 wide with a left margin of 4, starts at 226 and leaves 222 as the right edge
        // for the next one. On the other side a first button starts at 8 and moves the left edge
        // to 84.
        left = alignRect.Right - width;
        alignRect.Right -= width + control->Margins().Left;
    } else {
        left = alignRect.Left;
        alignRect.Left += width;
    }
}

TSysBtn* TMEBaseModalForm::AddActionButton(const TString& name, const TString& caption, intptr_t tag) {
    auto* button = Add<TSysBtn>(this, name, {0, 0, ToolGrid::ButtonWidth, ToolGrid::ButtonHeight});
    // The tag is set before the custom alignment, so that a layout started by SetAlign already
    // finds the button's place in the order. The position 0, 0 above is provisional; the width and
    // height are what count.
    button->Tag = tag;
    button->SetAlign(alCustom);
    button->SetCaption(caption);
    button->SetSysCommand(scNone);
    button->SetStyle(FS_Sober);
    button->SetAllCorners(BC_Rounded_Light);
    button->SetFXType(FX_Blend);
    button->SetColor(ButtonColor);
    button->NeedQuickFont().SetName(u"P_Large");
    button->QuickFont()->SetColor(TextColor);
    button->SetCursor(crHandPoint);
    if (tag == AcceptTag) {
        button->SetMargins({4, 0, 0, 0});
        button->SetAccelKey(VK_RETURN);
        // Replaces the scNone set above. Other buttons send no system command, so the tool has to
        // attach its own click handler.
        button->SetSysCommand(scModalOk);
        button->SetColor(AccentColor);
        button->QuickFont()->SetColor(WellColor);
    } else if (tag == PreviewTag) {
        button->SetAccelKey(VK_SPACE);
    }
    return button;
}

TVectorPanel* TMEBaseModalForm::AddBox(const TString& name, const TString& caption, TPlacement place) {
    auto* box = Add<TVectorPanel>(this, name, place);
    box->SetAlign(alTop);
    // ToolGrid::BelowFirstBox counts on these margins of 8 above and below. For two rows it gives
    // 26 + 8 + 84 + 8 = 126, so a change here has to be made there too.
    box->SetMargins({0, ToolGrid::Margin, 0, ToolGrid::Margin});
    box->SetAlignWithMargins(true);
    box->SetStyle(psSober);
    box->SetColor(BoxColor);
    box->SetCaption(caption);
    // ToolGrid::RowTop starts the rows 4 below this same caption height, which keeps the first row
    // clear of the caption.
    box->SetCaptionHeight(ToolGrid::BoxCaption);
    box->NeedQuickFont().SetName(u"P_NormalBold");
    box->QuickFont()->SetColor(DimTextColor);
    return box;
}

TQuickLabel* TMEBaseModalForm::AddLabel(TWinControl* parent, const TString& name, const TString& caption,
                                        TPlacement place) {
    auto* label = Add<TQuickLabel>(parent, name, place);
    label->SetOptions({loVCenterUpper, loNoMoveUp, loTransparent, loNoClicks});
    label->NeedQuickFont().SetName(u"P_Large");
    label->QuickFont()->SetColor(TextColor);
    label->SetCaption(caption);
    return label;
}

TVectorSlider* TMEBaseModalForm::AddSlider(TWinControl* parent, const TString& name, TPlacement place, int min, int max,
                                           int defaultValue, const TString& hint) {
    auto* slider = Add<TVectorSlider>(parent, name, place);
    slider->SetOrientation(trHorizontal);
    slider->SetOptions({wwCentered, wwSmoothing});
    slider->SetVectorOptions({vwFillRail, vwSnapRuler, vwSnapHandle, vwAutoRailColor});
    slider->SetStyle({.PauseStepStyle = VSPS_Ruler,
                      .RulerStyle = VSRU_InterFillIn,
                      .RailStyle = VSR_Gauge,
                      .HandleStyle = VSH_ChromeKnob,
                      .PointerStyle = VSP_ColorLine,
                      .HandleColor = HandleColor,
                      .HandleSize = 13,
                      .RailSize = 3,
                      .RailPressedSize = 3,
                      .HandleSizeAspect = 1.4f});
    slider->SetColorByIndex(scFill, AccentColor);
    slider->SetColorByIndex(scFillPressed, ColorAddValue(AccentColor, 32));
    // The range is set before the values, so that they are judged against the new limits. The
    // starting value is in place before the caller gets the slider, so a change handler attached
    // afterwards does not run for it.
    slider->SetMin(min);
    slider->SetMax(max);
    slider->SetDefaultValue(defaultValue);
    slider->SetValue(defaultValue);
    slider->SetHint(hint);
    return slider;
}

TVectorSlider* TMEBaseModalForm::AddSliderRow(TWinControl* box, int row, const TString& stem, const TString& caption,
                                              int min, int max, int defaultValue, const TString& hint, int width) {
    // For row 1 the top is 20 + 4 + 28 = 52; the label stands at 8 and is 76 wide, and the slider
    // starts at 92. The label is not returned, so a tool that needs it later has to find it by
    // name or build the row itself.
    AddLabel(box, stem + u"Label", caption, ToolGrid::LabelPlace(row));
    return AddSlider(box, stem + u"Wheel", ToolGrid::RowPlace(row, ToolGrid::SliderLeft, width), min, max, defaultValue,
                     hint);
}

TQuickBtn* TMEBaseModalForm::AddToggle(TWinControl* parent, const TString& name, const TString& caption,
                                       TPlacement place, const TString& hint) {
    auto* button = Add<TQuickBtn>(parent, name, place);
    button->SetStyle(FS_Pad);
    button->SetOptions({tbTransparent, tbTextCenterUpper});
    button->SetStayDown(true);
    button->SetAllCorners(BC_Rounded_Light);
    button->SetFXType(FX_Blend);
    // A pad shows its colour when lit, and its extra colour when not.
    button->SetColor(AccentColor);
    button->SetExtraColor(ColorAddValue(BoxColor, 16));
    LabelButton(*button, caption, hint);
    return button;
}

void TMEBaseModalForm::LabelButton(TCustomQuickBtn& button, const TString& caption, const TString& hint) {
    button.NeedQuickFont().SetName(u"P_Normal");
    button.QuickFont()->SetColor(TextColor);
    button.SetCaption(caption);
    button.SetCursor(crHandPoint);
    button.SetHint(hint);
}

TVectorWheel* TMEBaseModalForm::AddKnob(TWinControl* parent, const TString& name, TPlacement place, int min, int max,
                                        int defaultValue, const TString& hint) {
    auto* knob = Add<TVectorWheel>(parent, name, place);
    knob->SetOptions({wwCentered, wwSmoothing});
    knob->SetMin(min);
    knob->SetMax(max);
    // Takes the same order as AddSlider: limits, then default, then value. A knob gets no label
    // here; the caller adds one.
    knob->SetDefaultValue(defaultValue);
    knob->SetValue(defaultValue);
    knob->SetColor(HandleColor);
    knob->SetRailColor(AccentColor);
    knob->SetHint(hint);
    return knob;
}

TQuickCombo* TMEBaseModalForm::AddCombo(TWinControl* parent, const TString& name, TPlacement place,
                                        std::vector<TString> items, const TString& hint) {
    auto* combo = Add<TQuickCombo>(parent, name, place);
    combo->SetStyle(FS_SoberCombo);
    // Adds to the options that the combo starts with, where the other controls here replace
    // theirs.
    combo->SetOptions(combo->Options() | TTransBtnOptions{tbOnOver, tbBorder, tbTransparent, tbOwnPopupProp,
                                                          tbFlatCornersOnPopup, tbDownArrow, tbSplitList});
    combo->SetPopupAlign(Popup_Normal);
    combo->SetColor(WellColor);
    combo->NeedQuickFont().SetName(u"P_Normal");
    combo->QuickFont()->SetColor(TextColor);
    combo->SetCursor(crHandPoint);
    // The list goes in before the default, so that index 0 refers to an existing item. The current
    // value is not set here.
    combo->SetItems(std::move(items));
    combo->SetDefaultValue(0);
    combo->SetHint(hint);
    return combo;
}

TVectorCheckBox* TMEBaseModalForm::AddCheckBox(TWinControl* parent, const TString& name, const TString& caption,
                                               TPlacement place) {
    auto* box = Add<TVectorCheckBox>(parent, name, place);
    UseLargeCheckLook(*box, WellColor, TextColor);
    box->SetCaption(caption);
    box->SetCursor(crHandPoint);
    return box;
}

TQuickEdit* TMEBaseModalForm::AddEdit(TWinControl* parent, const TString& name, TPlacement place, const TString& hint) {
    auto* edit = Add<TQuickEdit>(parent, name, place);
    // Neither a range nor a starting text is set, so both are left to the caller.
    edit->SetOptions({qmSingleLine, qmAutoYOffset, qmNoUnfocus, qmNumerical});
    edit->SetColor(WellColor);
    edit->NeedQuickFont().SetName(u"P_Normal");
    edit->QuickFont()->SetColor(TextColor);
    edit->SetHint(hint);
    return edit;
}

void TMEBaseModalForm::ShowPercent(int value, double unit) const {
    // The hint is skipped without an editor, since a control may still report a change after
    // LetGoOfEditor. The unit is a double, so the division keeps its fraction: 64 of 128 gives
    // 0.5. It must not be zero.
    if (FEditor) FEditor->Document.ShowHint(PercentText(value / unit));
}

} // namespace kestrin
