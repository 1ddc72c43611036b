// The toolkit's text fields.
#pragma once

#include "controls/core/TextAlignment.h"
#include "controls/panels/VectorPanel.h"
#include "controls/text/MemoLayout.h"

namespace kestrin {

enum TQuickMemoAccessMode : uint8_t {
    qmFull,
    qmReadOnly, ///< The text can be selected and copied.
    qmViewOnly,
};

enum TQuickMemoOption {
    qmSingleLine,
    qmWordBreak,
    qmCharBreak,
    qmFillWidth,   ///< Wrapped lines are justified while they cannot be edited.
    qmAutoYOffset, ///< Centres the glyphs in their rows.
    qmPassword,
    qmNumerical, ///< Only digits, signs and separators can be typed, though anything can be pasted.
    qmNoZoom,
    qmUseTab,
    qmNoUnfocus,         ///< Escape and Enter are left to the form.
    qmNoUnfocusOnAccept, ///< Enter fires `OnExit` and keeps the focus.
    qmVFadeOut,          ///< The text fades into the top and bottom margins.
    qmHFadeOut,          ///< Without effect.
};
using TQuickMemoOptions = TFlags<TQuickMemoOption, uint16_t>;

/// May replace characters one for one, or add style codes.
using TOnQuickMemoGetDisplayText = TDelegate<void(TObject* sender, TString& text)>;

/// A text field that draws its own text, selection and caret. `TMemoModel` edits the text and `TMemoLayout` places it;
/// this class brings them the keys and the mouse. Line breaks in `Text` are a lone CR.
///
///     edit->SetStyle(psSoberFocus);
///     edit->NeedQuickFont().SetName(u"P_Normal");
///     edit->SetTabStop(true);
///     edit->SetText(u"44100");
class TQuickCustomMemo : public TVectorPanel {
public:
    /// After every edit, and after `SetText`. It may free the field.
    TNotifyEvent OnChange;
    TOnQuickMemoGetDisplayText OnGetDisplayText;

    explicit TQuickCustomMemo(TComponent* owner);

    const TString& Text() const { return FModel.Text(); }
    void SetText(TStringView text);

    // Settings

    TQuickMemoOptions Options() const { return FOptions; }
    void SetOptions(TQuickMemoOptions options);
    TQuickMemoAccessMode AccessMode() const { return FAccessMode; }
    void SetAccessMode(TQuickMemoAccessMode mode);
    /// Follows `AccessMode`, until the user switches editing off in the menu.
    TQuickMemoAccessMode CurrentAccess() const { return FCurrentAccess; }
    void SetCurrentAccess(TQuickMemoAccessMode mode);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    /// Its alpha is the selection's opacity.
    TARGB SelColor() const { return FSelColor; }
    void SetSelColor(TARGB color);
    TPoint TextMargins() const { return FMargin; }
    void SetTextMargins(TPoint margins);

    // The selection

    int Caret() const { return FModel.Caret(); }
    bool HasSelection() const { return FModel.HasSelection(); }
    TTextRange GetSelRange() const { return FModel.GetSelRange(); }
    TString GetSelText() const { return FModel.GetSelText(); }
    void SelectAll();
    void ScrollCaretIntoView();

    // The user's commands. Each does what the access in force allows.

    void InsertChar(char16_t character);
    void InsertText(TStringView text);
    void DeleteSelected();
    void Undo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    /// Changes the font's height by `step` pixels, keeping the character at a client point at its height.
    void Zoom(int step, TPoint anchor);

    /// Makes several edits one `OnChange`. They nest.
    void BeginChange() { ++FUpdateCount; }
    void EndChange();

    // The layout

    int RowHeight() const { return FRowHeight; }
    /// In the coordinates of the content.
    TMemoCharPos GetCharPos(int index) const { return FLayout.GetCharPos(index); }
    /// The place between characters that is nearest to a client point.
    int CharIndexAt(int x, int y) const;
    virtual void Relayout();

    void Paint() override;
    void Realign() override;
    void ChangeScale(int m, int d) override;
    void KeyDown(TKey& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void DoGesture(const TGestureEventInfo& info, bool& handled) override;
    TPopupMenu* GetPopupMenu() override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    void ScrollerMoved(TNumBar& scroller) override;
    bool CanMovePixels() const override;
    void BeforeDestruction() override;

private:
    /// A selection that the mouse is making.
    struct TMouseSelection {
        TTextUnit Unit = tuCharacter;
        TTextRange Anchor; ///< What was pressed, which stays selected whichever way the pointer goes.
    };

    bool Has(TQuickMemoOption option) const { return FOptions.Has(option); }
    bool IsEditable() const { return FCurrentAccess == qmFull; }
    template <class TChange>
    void Edit(TChange change);

    TTextFlags TextFlags() const;
    void SettingsChanged();
    void UpdateMetrics();
    void UpdateFontOffset();
    void UpdateLayout();
    void ZoomTo(int height, TPoint anchor);

    TTextSlice VisibleText(int top, int bottom);
    void PaintSelection(TDIB& bitmap) const;
    void PaintFadeOut(TDIB& bitmap) const;

    void UpdateCaretPos();
    TRectF CaretRect() const;
    void InvalidateCaret();
    void PlaceSystemCaret();
    void CaretFocusChanged(bool focused);
    void RestartBlink();
    void BlinkTick();

    bool HandleDialogKey(TKey key);
    bool HandleCommand(const TMessage& message);
    void TypeCharacter(char16_t character);
    bool TypeKey(TKey key, TShiftState shift);
    std::optional<int> KeyTarget(TKey key, TShiftState shift) const;
    int PlaceRowsAway(int rows) const;
    void SelectionMoved(TTextRange old);
    TString DisplayText(bool forPaint) const;
    void MouseSelect(int x, int y);

    void BuildContextMenu();
    void UpdateContextMenu(TObject*);
    void ToggleEdit();
    void ZoomAtCaret(int step);

    TMemoModel FModel;
    TMemoLayout FLayout;
    int FUpdateCount = 0;
    bool FLayingOut = false; ///< Setting the scroll ranges realigns, which lays out again.

    TQuickMemoOptions FOptions = qmSingleLine;
    TQuickMemoAccessMode FAccessMode = qmFull;
    TQuickMemoAccessMode FCurrentAccess = qmFull;
    TAlignment FAlignment = taLeftJustify;
    TARGB FSelColor{0xFF0080FF};
    TPoint FMargin{4, 1};
    int FRowHeight = 1;

    std::optional<TPointF> FCaretPos; ///< In the content; none unless the text is editable.
    float FLastCaretX = 0;            ///< Where vertical moves aim.
    float FCaretWidth = 1;
    int FCaretAlpha = 0;
    uint32_t FBlinkMs = 0; ///< Since the caret last began to blink, by the animation clock.
    bool FSystemCaretShown = false;

    std::optional<TMouseSelection> FMouseSelection;
    int FPanStartY = 0;
    float FZoomRef = 1; ///< The pinch's distance for each pixel of the font's height.
    TWeak<TComponent> FContextMenu;
};

/// A field of several lines, wrapped at words.
class TQuickMemo : public TQuickCustomMemo {
public:
    explicit TQuickMemo(TComponent* owner) : TQuickCustomMemo(owner) { SetOptions(qmWordBreak); }
};

/// A field of one line.
class TQuickEdit : public TQuickCustomMemo {
public:
    explicit TQuickEdit(TComponent* owner) : TQuickCustomMemo(owner) { SetScrollerSize(0); }
};

/// What `qmPassword` shows.
char16_t PasswordChar();
/// Frees the shape that all fields give the system's caret, at shutdown.
void FreeCaretBitmap();

} // namespace kestrin
