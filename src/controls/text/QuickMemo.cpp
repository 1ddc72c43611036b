/*
 * Ties the text model and the layout to a scrolling control. A change of text or settings leads to
 * UpdateLayout, which has FLayout place the characters, passes the content size on as the scroll
 * range and then updates the caret. Painting, mouse hits and zoom read those places, which do not
 * depend on scrolling, and convert with HPos and VPos. UpdateMetrics has to run before the layout
 * whenever font, margins or client size change, because the row height is part of the frame.
 */
#include "controls/text/QuickMemo.h"

#include "base/Animation.h"
#include "base/Numbers.h"
#include "controls/core/ControlRoutines.h"
#include "forms/Messages.h"

#include <cmath>

namespace kestrin {

namespace {

/// A row of the margins that `qmVFadeOut` covers with the background, the outermost most.
int FadeOpacity(int row, int margin) {
    // Dividing by one more than the margin keeps both ends from the extremes: for a margin of 3
    // the step is 64, and the rows get FullOpacity less 64, 128 and 192.
    const double step = 256.0 / (margin + 1);
    return FullOpacity - Round((row + 1) * step);
}

} // namespace

char16_t PasswordChar() {
    // Decided once, by the file that the font name resolves to: a star for Segoe UI, otherwise an
    // asterisk.
    static const char16_t mask = [] {
        TQuickFont font;
        font.SetName(u"P_Normal");
        return font.FileName().find(u"segoeui") != TString::npos ? u'\u2605' : u'*';
    }();
    return mask;
}

TQuickCustomMemo::TQuickCustomMemo(TComponent* owner) : TVectorPanel(owner) {
    NeedQuickFont();
    SetNoFlicker(true);
    SetQuickFlag(qfTouchTarget, true);
    SetScrollOptions(sbPan);
    SetCursor(crIBeam);
    // The model has its own copy of this option, which SetText and SetOptions bring up to date
    // again.
    FModel.SingleLine = Has(qmSingleLine);
    Touch().InteractiveGestures = {igZoom, igPan};
    Touch().InteractiveGestureOptions = {};
}

void TQuickCustomMemo::BeforeDestruction() {
    // Animations act on this object, so they end before the base class starts to take it down.
    StopAnimationsOf(this);
    if (TComponent* menu = FContextMenu.Get()) menu->Free();
    TVectorPanel::BeforeDestruction();
}

void TQuickCustomMemo::Loaded() {
    TVectorPanel::Loaded();
    UpdateFontOffset();
}

// Settings

void TQuickCustomMemo::SetText(TStringView text) {
    BeginChange();
    // Must come before the text, since the model turns line breaks into spaces by this flag.
    FModel.SingleLine = Has(qmSingleLine);
    FModel.SetText(text);
    EndChange();
}

void TQuickCustomMemo::SetOptions(TQuickMemoOptions options) {
    if (options == FOptions) return;
    FOptions = options;
    if (FModel.SingleLine != Has(qmSingleLine)) {
        FModel.SingleLine = Has(qmSingleLine);
        // Feeding the model its own text turns the breaks into spaces. That also drops selection
        // and undo, so it is done only if there is a break. The model builds the new text before
        // it assigns it, so the view stays valid long enough.
        if (FModel.SingleLine && FModel.Text().find(u'\r') != TString::npos) FModel.SetText(FModel.Text());
    }
    UpdateFontOffset();
    SettingsChanged();
}

void TQuickCustomMemo::SetAccessMode(TQuickMemoAccessMode mode) {
    if (mode == FAccessMode) return;
    FAccessMode = mode;
    SetCurrentAccess(mode);
}

void TQuickCustomMemo::SetCurrentAccess(TQuickMemoAccessMode mode) {
    if (mode == FCurrentAccess) return;
    FCurrentAccess = mode;
    if (Focused()) Unfocus(*this);
    if (mode == qmViewOnly) SetTabStop(false);
    if (mode != qmFull) {
        // Invalidated while the caret's place is still known; the reset below then keeps Paint
        // from drawing it.
        InvalidateCaret();
        FCaretPos.reset();
    }
    SetCursor(mode == qmViewOnly ? crDefault : crIBeam);
    Touch().InteractiveGestures = {igZoom, igPan};
    Touch().InteractiveGestureOptions =
        mode == qmViewOnly ? TInteractiveGestureOptions{igoPanSingleFingerVertical} : TInteractiveGestureOptions{};
    Touch().SetTabletOptions(toPressAndHold);
    SettingsChanged();
}

void TQuickCustomMemo::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    SettingsChanged();
}

void TQuickCustomMemo::SetSelColor(TARGB color) {
    FSelColor = color;
    // Mixed with the background colour of this moment. Colours move no characters, so repainting
    // is enough.
    FFocusColor = BlendColors(ToColor(color), Color(), 160);
    InvalidateContent();
}

void TQuickCustomMemo::SetTextMargins(TPoint margins) {
    if (margins == FMargin) return;
    FMargin = margins;
    UpdateMetrics();
    Relayout();
}

TTextFlags TQuickCustomMemo::TextFlags() const {
    // The layout and the painting both use these flags, so the places match what is drawn. A
    // single line takes precedence over wrapping, and word breaks over character breaks.
    TTextFlags flags = tfLiteral;
    if (FAlignment == taRightJustify) flags |= tfRight;
    if (FAlignment == taCenter) flags |= tfCenter;
    if (Has(qmSingleLine)) {
        flags |= tfVCenter;
    } else if (Has(qmWordBreak) || Has(qmCharBreak)) {
        flags |= Has(qmWordBreak) ? tfWordWrap : tfCharWrap;
        // Justified only when the text cannot be edited.
        if (Has(qmFillWidth) && !IsEditable()) flags |= tfFillWidth | tfJustify;
    }
    if (IsEditable()) flags |= tfKeepBlanks;
    return flags;
}

void TQuickCustomMemo::SettingsChanged() {
    UpdateMetrics();
    Relayout();
    ScrollCaretIntoView();
}

void TQuickCustomMemo::UpdateMetrics() {
    const TQuickFont& font = *QuickFont();
    FRowHeight = std::max(1, font.GetLineSpacing());
    // Worked out before a single line replaces the row height below, so the caret's width follows
    // the font and not the control: a spacing of 40 gives 2 pixels.
    FCaretWidth = std::max(static_cast<float>(FRowHeight) / 20, Metrics().LineWidthF());
    // A single line's row fills the client between the margins: 22 for a height of 24 and margins
    // of 1.
    if (Has(qmSingleLine) && HandleAllocated()) FRowHeight = std::max(1, ClientHeight() - 2 * FMargin.Y);
}

void TQuickCustomMemo::UpdateFontOffset() {
    TQuickFont& font = NeedQuickFont();
    const double lineHeight = font.GetLineHeight();
    double offset = 0;
    bool changed = false;
    if (font.YSpacing != 1.0) {
        // Half the extra spacing goes above the text: a line height of 20 spaced to 30 moves it
        // down by 5.
        offset = (font.GetLineSpacing() - lineHeight) * 0.5;
        changed = true;
    }
    if (Has(qmAutoYOffset) && !Has(qmSingleLine)) {
        offset -= (font.GetCenterHeight() - lineHeight) * 0.5;
        changed = true;
    }
    // Without either adjustment the font keeps the offset it has. The subtraction rounds down, so
    // 5.7 becomes 5.
    if (changed) font.YOffset = Round(offset - 0.49999999999999994);
}

// The layout

TString TQuickCustomMemo::DisplayText(bool forPaint) const {
    TString text = Text();
    // Masked one for one, with blanks and line breaks kept, so that places in the layout are
    // places in the model.
    if (Has(qmPassword)) {
        for (char16_t& c : text)
            if (c > u' ') c = PasswordChar();
    } else if (forPaint && Has(qmSingleLine) && Has(qmNumerical)) {
        // Dims the decimals of a number; the code takes no room, so the layout of the plain text still holds.
        const std::optional<double> number = TryStrToFloat(text);
        const size_t point = text.find(u'.');
        if (number && *number != MaxInt && point != TString::npos) text.insert(point, 1, DimTextCode);
    }
    // The layout is made without this event's changes. If they alter the length, GetVisibleText
    // gives the text back whole.
    if (forPaint && OnGetDisplayText) OnGetDisplayText(const_cast<TQuickCustomMemo*>(this), text);
    // Added even after a final line break, which gives the empty last line a place for the caret.
    return text + u'\r';
}

void TQuickCustomMemo::Relayout() {
    InvalidateContent();
    UpdateLayout();
}

void TQuickCustomMemo::UpdateLayout() {
    if (!HandleAllocated() || FLayingOut || !QuickFont()) return;
    // Keeps a call that arrives while the scroll range is being set from starting a second layout
    // inside this one.
    FLayingOut = true;
    const TMemoFrame frame{.Client = ClientRect(),
                           .Margin = FMargin,
                           .RowHeight = FRowHeight,
                           .ScrollerWidth = VScrollerSize(),
                           .Flags = TextFlags(),
                           .RoomForCaret = IsEditable()};
    FLayout.Update(*QuickFont(), DisplayText(false), frame);
    const TSize content = FLayout.ContentSize();
    if (HMax() != content.Width) SetHMax(content.Width);
    if (VMax() != content.Height) SetVMax(content.Height);
    FLayingOut = false;
    // Needs the new places, and so comes last.
    UpdateCaretPos();
}

int TQuickCustomMemo::CharIndexAt(int x, int y) const {
    // A single line is hit at any height, so the mouse may leave the row while it selects.
    if (Has(qmSingleLine)) y = FRowHeight / 2 + FMargin.Y;
    return FLayout.CharIndexAt(static_cast<float>(x + HPos()), static_cast<float>(y + VPos()));
}

void TQuickCustomMemo::Realign() {
    TVectorPanel::Realign();
    if (TNumBar* scroller = Scroller(trVertical)) {
        scroller->SetLineSize(FRowHeight);
        scroller->SetPageSize(8.0 * FRowHeight);
    }
    // A single line's row height depends on the client height, which may have just changed.
    UpdateMetrics();
    Relayout();
}

void TQuickCustomMemo::ChangeScale(int m, int d) {
    TVectorPanel::ChangeScale(m, d);
    if (m == d || d == 0) return;
    // From 96 to 144 a margin of 4 becomes 6. This only changes the numbers and does not lay out.
    FMargin = {static_cast<int>(MulDiv64(FMargin.X, m, d)), static_cast<int>(MulDiv64(FMargin.Y, m, d))};
}

bool TQuickCustomMemo::CanMovePixels() const {
    // The faded rows stay at the edges of the control; moving painted pixels would carry them
    // along into the text.
    return !Has(qmVFadeOut) && TVectorPanel::CanMovePixels();
}

void TQuickCustomMemo::ScrollerMoved(TNumBar& scroller) {
    TVectorPanel::ScrollerMoved(scroller);
    if (Focused() && FCaretPos) {
        // The system caret stands in client coordinates, so scrolling moves it. Clearing the flag
        // first marks it as not yet placed there.
        FSystemCaretShown = false;
        PlaceSystemCaret();
    }
}

// Painting

TTextSlice TQuickCustomMemo::VisibleText(int top, int bottom) {
    // Without anything that changes the painted text, the layout's own is it, and need not be copied.
    const bool plain = !OnGetDisplayText && !(Has(qmSingleLine) && Has(qmNumerical));
    // The layout's text already has its password characters, so masking alone needs no copy.
    if (plain) return FLayout.GetVisibleText(FLayout.Text(), top, bottom);
    return FLayout.GetVisibleText(DisplayText(true), top, bottom);
}

void TQuickCustomMemo::Paint() {
    TVectorPanel::Paint();
    TDIB* bitmap = DIB();
    if (!bitmap || !QuickFont()) return;
    const TRect content = GetContentRect();
    const TRect savedClip = bitmap->GetClipRect();
    if (bitmap->IntersectClip(content)) {
        if (Style() == psPaintBg) bitmap->FillRect(content, ToARGB(Color()));
        // Painted before the text, which then stays readable on top of it; the caret follows last.
        PaintSelection(*bitmap);
        // Read after the intersection, so only lines inside both the content and the area being
        // painted are fetched.
        const TRect clip = bitmap->GetClipRect();
        const TTextSlice slice = VisibleText(clip.Top + VPos(), clip.Bottom + VPos());
        TRect rect = FLayout.Rect().Moved(-HPos(), -VPos());
        // The slice begins further down than the whole text, so its rectangle starts at its first
        // line.
        rect.Top += slice.Top;
        const TQuickFont& font = *QuickFont();
        bitmap->DrawText(font, slice.Text, rect, TextFlags(), font.GetColorARGB(), 272);
        if (FCaretAlpha > 0 && FCaretPos)
            bitmap->FillRectFrac(CaretRect().Moved(static_cast<float>(-HPos()), static_cast<float>(-VPos())),
                                 font.GetColorARGB(), FCaretAlpha, 2);
    }
    bitmap->SetClipRect(savedClip);
    // Comes after the text because it covers what lies in the margins, and outside the content's
    // clip.
    PaintFadeOut(*bitmap);
}

void TQuickCustomMemo::PaintSelection(TDIB& bitmap) const {
    const TTextRange range = GetSelRange();
    if (range.IsEmpty() || FCurrentAccess == qmViewOnly) return;
    // Brings alpha to a scale up to 256. An alpha of 127 gives 128 when focused, 42 without focus
    // and 85 when the text cannot be edited.
    int opacity = FSelColor.A() + 1;
    if (!IsEditable()) {
        opacity = opacity * 2 / 3;
    } else if (!Focused()) {
        opacity /= 3;
    }
    const TRect clip = bitmap.GetClipRect();
    const TPointF scroll{static_cast<float>(-HPos()), static_cast<float>(-VPos())};
    for (const TRectF& box : FLayout.RangeBoxes(range, clip.Top + VPos(), clip.Bottom + VPos()))
        bitmap.FillRectFrac(box.Moved(scroll), FSelColor.WithAlpha(255), opacity, 2);
}

void TQuickCustomMemo::PaintFadeOut(TDIB& bitmap) const {
    if (!Has(qmVFadeOut) || FMargin.Y <= 0) return;
    const TRect content = GetContentRect();
    const TARGB back = ToARGB(GetBackColor());
    // Each turn covers one row at the top and its mirror at the bottom, from the outside in.
    for (int i = 0; i < FMargin.Y; ++i) {
        const int opacity = FadeOpacity(i, FMargin.Y);
        bitmap.FillRect({content.Left, content.Top + i, content.Right, content.Top + i + 1}, back, opacity);
        bitmap.FillRect({content.Left, content.Bottom - i - 1, content.Right, content.Bottom - i}, back, opacity);
    }
}

// Zoom and gestures

void TQuickCustomMemo::Zoom(int step, TPoint anchor) {
    if (Has(qmSingleLine) || Has(qmNoZoom)) return;
    // A step from 10000 up carries an absolute height, so 10024 means 24. Smaller ones are added
    // to the present height.
    const int height = step >= 10000 ? step - 10000 : Round(QuickFont()->Height()) + step;
    ZoomTo(height, anchor);
}

void TQuickCustomMemo::ZoomTo(int height, TPoint anchor) {
    // Taken before the font changes, while the layout still matches what the user points at.
    const int place = CharIndexAt(anchor.X, anchor.Y);
    TQuickFont& font = NeedQuickFont();
    height = std::clamp(height, 8, std::max(8, Metrics().Scale(32)));
    if (Round(font.Height()) != height) font.SetHeight(static_cast<float>(height));
    UpdateFontOffset();
    UpdateMetrics();
    UpdateLayout();
    // Stopped before and after the scroll, so that the view jumps with the new size instead of
    // gliding there.
    StopScrollerSmoothing();
    // Puts the line of that character at the anchor's height: a top of 500 and an anchor at 120
    // scroll to 380. VMax is -1 when nothing scrolls, hence the lower bound of 0.
    const int top = Round(FLayout.GetCharPos(place).Top) - anchor.Y;
    ScrollTo(trVertical, std::clamp(top, 0, std::max(VMax(), 0)), {});
    StopScrollerSmoothing();
    InvalidateContent();
}

void TQuickCustomMemo::ZoomAtCaret(int step) {
    const TPointF caret = FCaretPos.value_or(TPointF{0, 0});
    // The caret is kept in content coordinates, while Zoom expects a point in the client.
    Zoom(step, {Round(std::max(caret.X, 0.0f)) - HPos(), Round(caret.Y) - VPos()});
}

bool TQuickCustomMemo::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    if (!shift.Has(ssCtrl)) return TVectorPanel::DoMouseWheel(shift, delta, screenPos);
    const TPoint at = ScreenToClient(screenPos);
    // Only the sign of the delta counts, so a fast turn of the wheel zooms no further per message.
    Zoom((delta > 0 ? 1 : delta < 0 ? -1 : 0) * Metrics().LineWidth(), {at.X, at.Y + FRowHeight / 2});
    Update();
    return true;
}

void TQuickCustomMemo::DoGesture(const TGestureEventInfo& info, bool& handled) {
    if (info.GestureID == igiZoom) {
        if (info.Flags.Has(gfBegin)) {
            // Finger distance per pixel of font height. Starting 200 apart at height 20 gives 10,
            // so 300 apart asks for height 30. The minimums avoid a division by zero.
            FZoomRef = static_cast<float>(std::max(info.Distance, 1)) / std::max(QuickFont()->Height(), 1.0f);
        } else {
            Zoom(10000 + Round(std::fabs(info.Distance / FZoomRef)), info.Location);
        }
        handled = true;
    } else if (info.GestureID == igiPan) {
        if (info.Flags.Has(gfBegin)) {
            // The content height under the finger. From position 100 with the finger at 50 it is
            // 150; moving the finger to 30 scrolls to 120, which keeps the same line under it.
            FPanStartY = VPos() + info.Location.Y;
        } else if (info.Flags.Has(gfEnd)) {
            if (TNumBar* scroller = Scroller(trVertical)) scroller->EndMove();
        } else {
            ScrollTo(trVertical, FPanStartY - info.Location.Y, {sfSmooth, sfTrack});
        }
        handled = true;
    } else {
        TVectorPanel::DoGesture(info, handled);
    }
}

} // namespace kestrin
