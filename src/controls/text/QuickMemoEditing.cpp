// The text field's keys, mouse, caret, clipboard and context menu.
#include "controls/core/ControlRoutines.h"
#include "controls/text/QuickMemo.h"

#include "base/Animation.h"
#include "base/Numbers.h"
#include "base/windows/Win32.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/text/CaretBitmap.h"
#include "forms/Messages.h"
#include "forms/application/Clipboard.h"

#include <shellapi.h>

#include <cmath>
#include <numbers>

namespace kestrin {

namespace {

enum TContextItem {
    ciUndo,
    ciCut = 2,
    ciCopy,
    ciPaste,
    ciClear,
    ciSelectAll = 7,
    ciCharacterMap = 9,
    ciEdit = 11,
    ciZoomIn = 13,
    ciZoomOut,
};

enum TAppCommand { acUndo = 34, acRedo = 35, acCopy = 36, acCut = 37, acPaste = 38 };

void StartCharacterMap() {
    // By its full path, so that no program of that name elsewhere is started instead.
    wchar_t folder[MAX_PATH] = {};
    if (GetSystemDirectoryW(folder, MAX_PATH) == 0) return;
    const std::wstring path = std::wstring(folder) + L"\\charmap.exe";
    ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool IsNumericalChar(char16_t c) {
    return IsDigit(c) || c == u'+' || c == u',' || c == u'-' || c == u'.';
}

} // namespace

// Changes

void TQuickCustomMemo::EndChange() {
    if (--FUpdateCount > 0) return;
    FUpdateCount = 0;
    Relayout();
    OnChange(this);
}

template <class TChange>
void TQuickCustomMemo::Edit(TChange change) {
    if (!IsEditable()) return;
    const TWeak<TComponent> alive(this);
    BeginChange();
    change();
    RestartBlink();
    EndChange();
    if (alive) ScrollCaretIntoView();
}

void TQuickCustomMemo::InsertChar(char16_t character) {
    if (IsEditable() && (HasSelection() || FModel.Length() < FModel.MaxLength))
        Edit([this, character] { FModel.InsertChar(character); });
}

void TQuickCustomMemo::InsertText(TStringView text) {
    Edit([this, &text] { FModel.InsertText(text); });
}

void TQuickCustomMemo::DeleteSelected() {
    if (HasSelection()) Edit([this] { FModel.DeleteSelection(); });
}

void TQuickCustomMemo::Undo() {
    if (!IsEditable() || !FModel.CanUndo()) return;
    BeginChange();
    FModel.Undo();
    EndChange();
}

void TQuickCustomMemo::CopyToClipboard() {
    if (HasSelection() && !Has(qmPassword) && FCurrentAccess != qmViewOnly) Clipboard().SetAsText(GetSelText());
}

void TQuickCustomMemo::CutToClipboard() {
    if (Has(qmPassword) || FCurrentAccess == qmViewOnly) return;
    CopyToClipboard();
    DeleteSelected();
}

void TQuickCustomMemo::PasteFromClipboard() {
    if (IsEditable()) InsertText(Clipboard().AsText());
}

void TQuickCustomMemo::SelectAll() {
    if (FCurrentAccess == qmViewOnly) return;
    FModel.SelectAll();
    InvalidateContent();
    ScrollCaretIntoView();
}

// The caret

TRectF TQuickCustomMemo::CaretRect() const {
    const TPointF p = FCaretPos.value_or(TPointF{});
    return {p.X, p.Y, p.X + FCaretWidth, p.Y + static_cast<float>(FRowHeight)};
}

void TQuickCustomMemo::InvalidateCaret() {
    if (!FCaretPos) return;
    const TPointF p = *FCaretPos;
    const TRect rect{Round(p.X - 0.4999999701976776), Round(p.Y), Round(p.X + FCaretWidth + 0.4999999701976776),
                     Round(p.Y) + FRowHeight};
    InvalidateRect(rect.Moved(-HPos(), -VPos()));
}

void TQuickCustomMemo::UpdateCaretPos() {
    if (!IsEditable()) return;
    const TMemoCharPos p = FLayout.GetCharPos(Caret());
    const TPointF place{static_cast<float>(Round(p.Left)), p.Top};
    if (FCaretPos && *FCaretPos == place) return;
    InvalidateCaret();
    FCaretPos = place;
    FLastCaretX = place.X;
    if (Focused()) {
        FSystemCaretShown = false;
        PlaceSystemCaret();
    }
    InvalidateCaret();
}

void TQuickCustomMemo::PlaceSystemCaret() {
    if (!FCaretPos || !HandleAllocated() || FSystemCaretShown) return;
    SetCaretPos(Round(FCaretPos->X) - HPos(), Round(FCaretPos->Y) - VPos());
    ShowCaret(WindowHandle());
    FSystemCaretShown = true;
}

void TQuickCustomMemo::CaretFocusChanged(bool focused) {
    if (focused) {
        RestartBlink();
        InvalidateContent();
        if (FCurrentAccess != qmViewOnly && HandleAllocated()) {
            CreateCaret(WindowHandle(), SharedCaretBitmap(), 1, 1);
            FSystemCaretShown = false;
            PlaceSystemCaret();
        }
        StartAnimation(Method<&TQuickCustomMemo::BlinkTick>(this), true);
    } else {
        StopAnimation(Method<&TQuickCustomMemo::BlinkTick>(this));
        FCaretAlpha = 0;
        InvalidateContent();
        if (FSystemCaretShown && HandleAllocated()) HideCaret(WindowHandle());
        FSystemCaretShown = false;
        DestroyCaret();
    }
}

void TQuickCustomMemo::RestartBlink() {
    FBlinkMs = 0;
    if (Focused() && FCaretAlpha != FullOpacity) {
        FCaretAlpha = FullOpacity;
        InvalidateCaret();
    }
}

void TQuickCustomMemo::BlinkTick() {
    FBlinkMs += static_cast<uint32_t>(std::max(GetAnimTickMs(), 0));
    // An 800 ms cycle that stays near full or near nothing and passes quickly through the middle.
    const float c = std::cos((static_cast<float>(FBlinkMs) - 100) * std::numbers::pi_v<float> / 400);
    const float v = (1 - std::pow(1 - std::fabs(c), 3.0f)) * (c < 0 ? -1.0f : 1.0f) * 0.5f + 0.5f;
    const int alpha = Round(v * 16) * 16;
    if (alpha == FCaretAlpha) return;
    FCaretAlpha = alpha;
    InvalidateCaret();
}

void TQuickCustomMemo::ScrollCaretIntoView() {
    TPointF p;
    if (IsEditable()) {
        UpdateCaretPos();
        if (!FCaretPos) return;
        p = *FCaretPos;
    } else {
        const TMemoCharPos pos = FLayout.GetCharPos(Caret());
        p = {static_cast<float>(Round(pos.Left)), pos.Top};
    }
    const int x = Round(p.X);
    const int y = Round(p.Y);
    ScrollInView({x - FMargin.X, y - FMargin.Y, x + FRowHeight / 2 + FMargin.X, y + FRowHeight + FMargin.Y});
}

// Keys

void TQuickCustomMemo::TypeCharacter(char16_t character) {
    if (character <= u' ' || character == 0x7F) return; // Blanks, Enter and Tab come through KeyDown.
    if (Has(qmNumerical) && !IsNumericalChar(character)) return;
    InsertChar(character);
}

int TQuickCustomMemo::PlaceRowsAway(int rows) const {
    const float top = FCaretPos ? FCaretPos->Y : FLayout.GetCharPos(Caret()).Top;
    const float x = FCaretPos ? FLastCaretX : FLayout.GetCharPos(Caret()).Left;
    return FLayout.CharIndexAt(x, top + static_cast<float>(FRowHeight / 2 + rows * FRowHeight));
}

std::optional<int> TQuickCustomMemo::KeyTarget(TKey key, TShiftState shift) const {
    const TTextUnit unit = shift.Has(ssCtrl) ? tuWord : tuCharacter;
    const int page = std::max(1, GetContentRect().Height() / std::max(FRowHeight, 1));
    switch (key) {
    case VK_LEFT: return FModel.Step(-1, unit);
    case VK_RIGHT: return FModel.Step(1, unit);
    case VK_UP: return PlaceRowsAway(-1);
    case VK_DOWN: return PlaceRowsAway(1);
    case VK_PRIOR: return PlaceRowsAway(-page);
    case VK_NEXT: return PlaceRowsAway(page);
    case VK_HOME: return FModel.ParagraphStart();
    case VK_END: return FModel.ParagraphEnd();
    default: return std::nullopt;
    }
}

void TQuickCustomMemo::SelectionMoved(TTextRange old) {
    if (old != GetSelRange()) InvalidateContent();
    RestartBlink();
    ScrollCaretIntoView();
}

bool TQuickCustomMemo::TypeKey(TKey key, TShiftState shift) {
    if (FCurrentAccess == qmViewOnly) return false;
    const TTextRange old = GetSelRange();
    if (const std::optional<int> target = KeyTarget(key, shift)) {
        FModel.MoveCaret(*target, shift.Has(ssShift));
        SelectionMoved(old);
        return true;
    }
    if (!IsEditable()) return false;
    const TTextUnit unit = shift.Has(ssCtrl) ? tuWord : tuCharacter;
    switch (key) {
    case VK_BACK:
    case VK_DELETE: Edit([this, key, unit] { FModel.Delete(key == VK_DELETE ? 1 : -1, unit); }); return true;
    case VK_TAB:
        if (shift != TShiftState{} && shift != TShiftState{ssCtrl}) return false;
        InsertChar(u'\t');
        return true;
    case VK_RETURN:
        if (Has(qmSingleLine)) return false;
        InsertChar(u'\r');
        return true;
    case VK_SPACE: InsertChar(shift.Has(ssCtrl) ? u'\u2000' : shift.Has(ssShift) ? u'\u2006' : u' '); return true;
    default: return false;
    }
}

void TQuickCustomMemo::KeyDown(TKey& key, TShiftState shift) {
    const TWeak<TComponent> alive(this);
    if (TypeKey(key, shift)) key = 0;
    if (alive) TVectorPanel::KeyDown(key, shift);
}

bool TQuickCustomMemo::HandleDialogKey(TKey key) {
    if (Has(qmNoUnfocus)) return false;
    if (key == VK_ESCAPE) {
        Unfocus(*this);
        return true;
    }
    if (key != VK_RETURN || !Has(qmSingleLine)) return false;
    if (Has(qmNoUnfocusOnAccept)) {
        DoExit();
        return true;
    }
    // Enter moves on as Tab does.
    const TWeak<TComponent> alive(this);
    Perform(CN_KEYDOWN, VK_TAB, 0);
    if (alive && Focused()) Unfocus(*this);
    return true;
}

bool TQuickCustomMemo::HandleCommand(const TMessage& message) {
    UINT command = message.Msg;
    if (command == WM_APPCOMMAND) {
        switch (HIWORD(message.LParam) & 0xFF) {
        case acUndo:
        case acRedo: command = WM_UNDO; break;
        case acCopy: command = WM_COPY; break;
        case acCut: command = WM_CUT; break;
        case acPaste: command = WM_PASTE; break;
        default: return false;
        }
    }
    switch (command) {
    case WM_UNDO: Undo(); return true;
    case WM_CUT: CutToClipboard(); return true;
    case WM_COPY: CopyToClipboard(); return true;
    case WM_PASTE: PasteFromClipboard(); return true;
    case WM_CLEAR: DeleteSelected(); return true;
    default: return false;
    }
}

void TQuickCustomMemo::Dispatch(TMessage& message) {
    const TWeak<TComponent> alive(this);
    switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | (Has(qmUseTab) ? DLGC_WANTTAB : 0); return;
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_APPCOMMAND:
        if (HandleCommand(message)) {
            message.Result = 1;
            return;
        }
        break;
    case WM_CHAR:
        TVectorPanel::Dispatch(message);
        if (alive && message.WParam) TypeCharacter(static_cast<char16_t>(message.WParam));
        return;
    case CM_DIALOGKEY:
        if (Focused() && HandleDialogKey(message.CharCode())) {
            message.Result = 1;
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TVectorPanel::Dispatch(message);
        if (alive) CaretFocusChanged(message.Msg == WM_SETFOCUS);
        return;
    case CM_FONTCHANGED:
        TVectorPanel::Dispatch(message);
        UpdateFontOffset();
        UpdateMetrics();
        Relayout();
        return;
    case CM_COLORCHANGED:
        TVectorPanel::Dispatch(message);
        SetSelColor(FSelColor);
        return;
    default: break;
    }
    TVectorPanel::Dispatch(message);
}

// The mouse

void TQuickCustomMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TComponent> alive(this);
    TVectorPanel::MouseDown(button, shift, x, y);
    if (!alive) return;
    StopScrollerInertia();
    if ((button == mbLeft || button == mbRight) && IsEditable() && !Focused()) {
        SetFocus();
        if (!alive || HasSelection()) return; // The first click into a field keeps its selection.
    }
    if (FCurrentAccess == qmViewOnly || button != mbLeft) return;

    const int place = CharIndexAt(x, y);
    FMouseSelection = TMouseSelection{};
    if (shift.Has(ssShift)) {
        FModel.MoveCaret(place, true);
    } else if (shift.Has(ssCtrl) || shift.Has(ssDouble)) {
        const TTextUnit unit = shift.Has(ssCtrl) ? tuParagraph : tuWord;
        FMouseSelection->Unit = unit;
        FModel.Select(FModel.MoveByWord(place, -1, unit), FModel.MoveByWord(place, 1, unit));
    } else {
        FModel.Select(place, place);
    }
    FMouseSelection->Anchor = GetSelRange();
    if (FMouseSelection->Unit == tuCharacter && !shift.Has(ssShift)) FModel.MoveCaret(place, false);
    InvalidateContent();
    RestartBlink();
    ScrollCaretIntoView();
}

void TQuickCustomMemo::MouseMove(TShiftState shift, int x, int y) {
    TVectorPanel::MouseMove(shift, x, y);
    if (FMouseSelection) MouseSelect(x, y);
}

void TQuickCustomMemo::MouseSelect(int x, int y) {
    int place = CharIndexAt(x, y);
    if (place == Caret()) return;
    const TMouseSelection& selection = *FMouseSelection;
    const bool before = place < selection.Anchor.Start;
    if (selection.Unit != tuCharacter) place = FModel.MoveByWord(place, before ? -1 : 1, selection.Unit);
    // The word or paragraph first pressed stays selected whichever way the pointer goes.
    const int anchor = selection.Unit == tuCharacter ? FModel.SelectionAnchor()
                       : before                      ? selection.Anchor.End
                                                     : selection.Anchor.Start;
    FModel.Select(anchor, place);
    InvalidateContent();
    ScrollCaretIntoView();
}

void TQuickCustomMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TVectorPanel::MouseUp(button, shift, x, y);
    FMouseSelection.reset();
}

// The context menu

TPopupMenu* TQuickCustomMemo::GetPopupMenu() {
    if (TPopupMenu* own = PopupMenu()) return own;
    if (FCurrentAccess == qmViewOnly) return nullptr;
    if (!FContextMenu) BuildContextMenu();
    return static_cast<TPopupMenu*>(FContextMenu.Get());
}

void TQuickCustomMemo::BuildContextMenu() {
    auto* menu = Own<TQuickPopupMenu>(this);
    FContextMenu = menu;
    menu->SetAutoPopup(true);
    menu->OnPopup = Method<&TQuickCustomMemo::UpdateContextMenu>(this);
    TMenuItem& items = menu->Items();
    const auto add = [&items](TStringView caption, TStringView shortCut, TNotifyEvent onClick) {
        TQuickMenuItem* item = AddQuickMenuItem(items, -1, TString(caption), onClick);
        if (!shortCut.empty()) item->SetShortCut(TextToShortCut(shortCut));
        return item;
    };
    add(u"Undo", u"Ctrl+Z", [this](TObject*) { Undo(); });
    add(u"-", {}, {});
    add(u"Cut", u"Ctrl+X", [this](TObject*) { CutToClipboard(); });
    add(u"Copy", u"Ctrl+C", [this](TObject*) { CopyToClipboard(); });
    add(u"Paste", u"Ctrl+V", [this](TObject*) { PasteFromClipboard(); });
    add(u"Clear", u"Ctrl+Del", [this](TObject*) { DeleteSelected(); });
    add(u"-", {}, {});
    add(u"Select all", u"Ctrl+A", [this](TObject*) { SelectAll(); });
    add(u"-", {}, {});
    add(u"Character map", u"Ctrl+M", [](TObject*) { StartCharacterMap(); });
    add(u"-", {}, {});
    add(u"Edit", u"Ctrl+E", [this](TObject*) { ToggleEdit(); })->SetAutoCheck(true);
    add(u"-View", {}, {});
    add(u"Zoom in", u"Ctrl+Up", [this](TObject*) { ZoomAtCaret(1); });
    add(u"Zoom out", u"Ctrl+Down", [this](TObject*) { ZoomAtCaret(-1); });
}

void TQuickCustomMemo::UpdateContextMenu(TObject*) {
    auto* menu = static_cast<TQuickPopupMenu*>(FContextMenu.Get());
    if (!menu) return;
    const bool full = IsEditable();
    const bool selected = HasSelection();
    const bool password = Has(qmPassword);
    const auto item = [menu](TContextItem index) { return menu->Items().Item(index); };
    item(ciUndo)->SetEnabled(full && FModel.CanUndo());
    item(ciCut)->SetEnabled(selected && full && !password);
    item(ciCopy)->SetEnabled(selected && !password);
    item(ciPaste)->SetEnabled(full && Clipboard().HasFormat(CF_TEXT));
    item(ciClear)->SetEnabled(selected && full && !password);
    item(ciCharacterMap)->SetVisible(full);
    item(ciEdit)->SetVisible(FAccessMode == qmFull && !Has(qmSingleLine));
    item(ciEdit)->SetChecked(full);
    const bool zooms = !Has(qmSingleLine) && !Has(qmNoZoom);
    item(ciZoomIn)->SetVisible(zooms);
    item(ciZoomOut)->SetVisible(zooms);
}

void TQuickCustomMemo::ToggleEdit() {
    if (FCurrentAccess == qmFull && FAccessMode != qmViewOnly) {
        SetCurrentAccess(qmReadOnly);
    } else if (FCurrentAccess != qmFull && FAccessMode == qmFull) {
        SetCurrentAccess(qmFull);
        SetFocus();
    }
}

} // namespace kestrin
