// The frame that every tool dialog of the envelope editor shares.
#pragma once

#include "base/Settings.h"
#include "controls/buttons/SysBtn.h"
#include "controls/forms/NewCaption.h"
#include "controls/forms/VectorForm.h"
#include "editor/EditorCore.h"

namespace kestrin {

class TQuickBtn;
class TQuickTimer;
class TQuickCombo;
class TQuickLabel;
class TVectorSlider;
class TVectorWheel;
class TVectorPanel;
class TVectorCheckBox;
class TQuickEdit;

/// A borderless modal dialog with a caption bar, a close button and a hidden maximize button, and a row of action
/// buttons along its bottom that lie by their `Tag`: up to 100 from the left, above 100 from the right, 101 rightmost.
/// It keeps its place and the tool's control values under the editor's key, in "Tools\" and the form's name.
///
/// A tool opens with `InitForEditor`, which ends by loading the settings, runs modally, applies its result once and
/// is freed; freeing saves the place always and the control values only after Accept. Main thread only.
class TMEBaseModalForm : public TVectorForm {
public:
    static constexpr intptr_t FirstButtonTag = 90;
    static constexpr intptr_t LastButtonTag = 130;
    static constexpr intptr_t ResetTag = 100;
    static constexpr intptr_t AcceptTag = 101;
    static constexpr intptr_t PreviewTag = 102;

    TNewCaption* NewCaption = nullptr;
    TSysBtn* CloseBtn = nullptr;
    TSysBtn* MaxBtn = nullptr;

    using TVectorForm::TVectorForm;

    /// Loads or saves the place and, when loading or after Accept, the tool's own values. Without an editor or a
    /// key nothing happens, and a failure of the settings is dropped.
    void LoadSaveSettings(bool save);
    /// The tool's control values; nothing in the base.
    virtual void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini);

    /// Remembers the answer, which freeing the form no longer shows, for saving the settings then.
    TModalResult ShowModal() override;

    /// How long a tool whose work is slow waits for a burst of changes to end before it previews, in milliseconds.
    static constexpr int UpdateDelay = 50;

    /// Null until the tool is opened on an editor, and again once that editor has been freed.
    TEditorCore* Editor() const { return FEditor; }
    /// Previews with (true, false), accepts as one undo step with (true, true), and brings the envelope back as it
    /// was with (false, false).
    virtual void ApplyTool(bool /*process*/, bool /*saveUndo*/) {}
    /// Closes, as cancelled, every tool that is open on `editor`: an editor that a tool shows may go before its own
    /// window does. Main thread.
    static void CloseToolsOn(const TEditorCore& editor);

protected:
    /// The form resource: sizes at 96 PPI, which `DoShow` scales to the popups' resolution.
    void Build() override;
    void DoCreate() override;
    void DoShow() override;
    /// Saves the settings, then lets the tool end its work with `EndTool` while its controls still exist.
    void DoDestroy() override;
    void Resize() override;

    /// Stops timers and lets go of what the tool shows, before the form's controls go. It also runs when the editor
    /// is freed while the tool is open, which then closes as cancelled.
    virtual void EndTool() {}

    /// Follows the editor's window, when it has one, so that the tool lets go of it when it is freed.
    void SetEditor(TEditorCore& editor);
    void Notification(TComponent* component, TOperation operation) override;
    /// Forgets the editor, ends the tool and closes it as cancelled.
    void LetGoOfEditor();
    /// For a tool whose work is slow: a timer that previews once a burst of changes is over.
    TQuickTimer* AddUpdateTimer();
    /// Previews at once, or `UpdateDelay` after the last of a burst of changes.
    void ScheduleApply(TQuickTimer& timer, bool atOnce);
    /// Sets the client size, and makes the form fixed at that size.
    void SetToolClientSize(int width, int height);
    /// For a form that the user sizes: its action buttons keep to the bottom edge rather than follow the boxes.
    virtual bool ButtonsAtBottom() const { return false; }

    // The parts of the tools' grid.

    TSysBtn* AddActionButton(const TString& name, const TString& caption, intptr_t tag);
    TVectorPanel* AddBox(const TString& name, const TString& caption, TPlacement place);
    TQuickLabel* AddLabel(TWinControl* parent, const TString& name, const TString& caption, TPlacement place);
    TVectorSlider* AddSlider(TWinControl* parent, const TString& name, TPlacement place, int min, int max,
                             int defaultValue, const TString& hint);
    /// Row `row` of a box: a label with `caption`, and right of it a slider `width` wide; they are named `stem`
    /// followed by "Label" and "Wheel".
    TVectorSlider* AddSliderRow(TWinControl* box, int row, const TString& stem, const TString& caption, int min,
                                int max, int defaultValue, const TString& hint, int width);
    /// Gives a button or check box the tools' normal text, its caption and hint, and the hand pointer over it.
    static void LabelButton(TCustomQuickBtn& button, const TString& caption, const TString& hint);
    /// A button that stays down after a click, and up after the next.
    TQuickBtn* AddToggle(TWinControl* parent, const TString& name, const TString& caption, TPlacement place,
                         const TString& hint);
    TVectorWheel* AddKnob(TWinControl* parent, const TString& name, TPlacement place, int min, int max,
                          int defaultValue, const TString& hint);
    /// A choice of one of `items`, the first by default, which opens them as a menu.
    TQuickCombo* AddCombo(TWinControl* parent, const TString& name, TPlacement place, std::vector<TString> items,
                          const TString& hint);

    TVectorCheckBox* AddCheckBox(TWinControl* parent, const TString& name, const TString& caption, TPlacement place);
    /// A one-line field for a number, typed in the tool's well colour.
    TQuickEdit* AddEdit(TWinControl* parent, const TString& name, TPlacement place, const TString& hint);

    /// Shows a value in the editor's status line, as a percentage of `unit`.
    void ShowPercent(int value, double unit) const;

private:
    void UpdateTimerTimer(TObject* timer);
    void BuildCaptionBar();
    TSysBtn* AddCaptionButton(const TString& name, const TString& glyph, TColor color, TSysCommand command,
                              const TString& hint);
    void FormAlignPosition(TWinControl*, TControl* control, int& left, int& top, int& width, int&, TRect& alignRect);
    void FormContextPopup(TObject*, TPoint, bool& handled) { handled = true; }

    TEditorCore* FEditor = nullptr;
    TComponent* FEditorWindow = nullptr;
    TModalResult FAnswer = mrNone;
};

/// What the rows of the tools' grid measure, at 96 PPI.
namespace ToolGrid {
inline constexpr int Margin = 8;
inline constexpr int CaptionHeight = 26;
inline constexpr int RowHeight = 28;
inline constexpr int LabelWidth = 84;
inline constexpr int ButtonWidth = 76;
inline constexpr int ButtonHeight = 24;
/// The text font's narrow space, which stands between a label's name and its unit.
inline constexpr TStringView NarrowSpace = u"\uE5A0";
inline constexpr int BoxCaption = 20;
/// The top of row `row` inside a box.
constexpr int RowTop(int row) {
    return BoxCaption + 4 + row * RowHeight;
}
/// The width of a tool whose controls stand in one column of rows.
inline constexpr int NarrowFormWidth = 310;
/// Where a row's control begins, right of its label.
inline constexpr int SliderLeft = Margin + LabelWidth;
/// A row's slider in a narrow tool, whose boxes span the form.
inline constexpr int NarrowSliderWidth = NarrowFormWidth - SliderLeft - Margin;
/// A row's slider where a column of knobs stands beside it.
inline constexpr int ShortSliderWidth = 136;
/// A place in row `row` of a box.
constexpr TPlacement RowPlace(int row, int left, int width) {
    return {left, RowTop(row), width, RowHeight};
}
/// A list in row `row`, a little lower than the row's top so that it stands centred.
constexpr TPlacement ComboPlace(int row, int left, int width) {
    return {left, RowTop(row) + 3, width, RowHeight - 6};
}
/// A number field at the right end of row `row` of a box `boxWidth` wide, centred in the row.
constexpr TPlacement FieldPlace(int row, int boxWidth, int width = 72) {
    return {boxWidth - Margin - width, RowTop(row) + 3, width, RowHeight - 6};
}
/// The place of row `row`'s label.
constexpr TPlacement LabelPlace(int row) {
    return RowPlace(row, Margin, LabelWidth - Margin);
}
/// The height of a box of `rows` rows.
constexpr int BoxHeight(int rows) {
    return RowTop(rows) + 4;
}
/// The top of what stands under a tool's first box, of `rows` rows.
constexpr int BelowFirstBox(int rows) {
    return CaptionHeight + Margin + BoxHeight(rows) + Margin;
}
} // namespace ToolGrid

} // namespace kestrin
