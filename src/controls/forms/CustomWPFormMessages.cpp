// How a framed form answers the system.
#include "base/windows/SystemFunctions.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintEngine.h"
#include "controls/core/QuickWinControl.h"
#include "controls/forms/Borders.h"
#include "controls/forms/FormSnapping.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "graphics/touch/windows/TouchEngine.h"

namespace kestrin {
namespace {

/// Posted while sizing, to arrive once the new size is in place.
constexpr UINT UnlockParentMessage = WM_USER + 0x16C;

/// How far a corner reaches along the edges that meet in it.
constexpr int CornerReach = 13;

/// By row (top, middle, bottom) and column (left, middle, right).
constexpr LRESULT HitCodes[3][3] = {
    {HTTOPLEFT, HTTOP, HTTOPRIGHT}, {HTLEFT, HTCLIENT, HTRIGHT}, {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}};
// The row and column numbers of `HitCodes` double as zones: 0 is before the middle, 1 the middle
// and 2 after it.
constexpr int Middle = 1;

// The middle includes its start but not its end. The start is tested first, so where the two cross
// there is no middle and the answer is 0 or 2.
int ZoneOf(int position, int middleStart, int middleEnd) {
    return position < middleStart ? 0 : position < middleEnd ? Middle : 2;
}

} // namespace

// The result of `Perform` goes back into the same message, which is how the caller learns whether
// a control took the wheel.
void ShareOutWheel(TWinControl& root, TMessage& message) {
    TControl* target = FindDragTarget(message.Pos());
    message.Result = (target ? *target : root).Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
}

// A case that returns has dealt with the message for good. One that breaks does its part first and
// then lets `TForm` handle the message too.
void TCustomWPForm::Dispatch(TMessage& message) {
    const TWeak<TCustomWPForm> alive(this);
    switch (message.Msg) {
    // A result of 1 tells the system that the background is done, so it does not fill it before
    // `WM_PAINT` draws the window.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintQuickWindow(*this, message);
    case WM_NCHITTEST: message.Result = HitTestBorder(message.Pos()); return;
    case WM_NCCALCSIZE:
        // LParam points to a RECT or to a structure that begins with one, so this reads both forms
        // of the message. Without an active border the rectangle stays as it is, and the client
        // area fills the whole window.
        if (RECT& rect = *message.LParamAs<RECT>(); FBorderActive) rect = ToRECT(InsideBorder(ToRect(rect), FNCBorder));
        return;
    case WM_WINDOWPOSCHANGING: return HandlePosChanging(message);
    case WM_GETMINMAXINFO: return HandleMinMaxInfo(message);
    case WM_SIZING: return HandleSizing(message);
    case WM_TOUCHHITTESTING: return HandleTouchHitTest(message);
    case CM_SHOWINGCHANGED: return HandleShowing(message);
    case UnlockParentMessage:
        // Ends the lock that `HandleSizing` took on the parent, then has the parent paint what was
        // held back.
        LockWindowUpdate(nullptr);
        if (Parent()) Parent()->Update();
        return;
    case WM_SETCURSOR:
        if (HandleBlockedCursor(message)) return;
        break;
    case WM_GESTURENOTIFY:
        if (BlockGesturesIfNeeded(*this)) return;
        break;
    case WM_WINDOWPOSCHANGED:
        // Comes first, so that the steps after it work with the bounds the window has just taken.
        UpdateBounds();
        StoreNormalSize();
        InvalidateParentPaintList(*this);
        break;
    case WM_TOUCH: TouchEngine().DispatchTouch(*this, message); break;
    case CM_CONTROLCHANGE: ChildListChanged(*this, message); break;
    }
    // Touch and child handlers can run code that destroys the form, so the weak reference is asked
    // before the object is used again.
    if (alive) TForm::Dispatch(message);
}

// Works from the window's corner rather than the client area's. With borders of 4 and a size of
// 300 by 200, the point (10, 2) is in the top row and within the reach of 13, giving HTTOPLEFT;
// (150, 2) gives HTTOP. The point (2, 10) is on the left edge and also gives HTTOPLEFT, so a
// corner can be held along both of its edges.
LRESULT TCustomWPForm::HitTestBorder(TPoint screenPos) const {
    if (!FBorderActive || Align() != alNone) return HTCLIENT;
    const TRect& border = FNCBorder;
    const TPoint p = ScreenToClient(screenPos) + border.TopLeft();
    // A fixed height leaves only the middle row, so the top and bottom edges offer no sizing. A
    // fixed width does the same for the columns in the next line.
    int row = IsHeightFixed() ? Middle : ZoneOf(p.Y, border.Top, Height() - border.Bottom);
    if (IsWidthFixed()) return HitCodes[row][Middle];

    if (row != Middle) {
        // A third of the width at most, so that a narrow form keeps a stretch between its corners:
        // a width of 30 gives corners of 10.
        const int reach = std::min(Width() / 3, CornerReach);
        return HitCodes[row][ZoneOf(p.X, reach, Width() + border.Left - border.Right - reach)];
    }
    const int column = ZoneOf(p.X, border.Left, Width() - border.Right);
    if (column != Middle && !IsHeightFixed()) {
        const int reach = std::min(Height() / 3, CornerReach);
        row = ZoneOf(p.Y, reach, Height() + border.Top - border.Bottom - reach);
    }
    return HitCodes[row][column];
}

// Settles the final bounds before the system applies them. A maximized form fills its area, a
// minimized one is left as proposed, and otherwise only the position may be corrected, not the
// size.
void TCustomWPForm::HandlePosChanging(TMessage& message) {
    WINDOWPOS& pos = *message.LParamAs<WINDOWPOS>();
    const bool minimized = IsIconic(WindowHandle());
    const bool maximized = IsZoomed(WindowHandle());
    // The system leaves these fields without meaning when the flag is set, so the present position
    // or size stands in for them.
    const TPoint position = pos.flags & SWP_NOMOVE ? BoundsRect().TopLeft() : TPoint{pos.x, pos.y};
    const TPoint size = pos.flags & SWP_NOSIZE ? TPoint{Width(), Height()} : TPoint{pos.cx, pos.cy};

    TRect r = TRect::Bounds(position.X, position.Y, size.X, size.Y);
    if (maximized && !ParentWindow()) {
        r = Parent() ? Parent()->ClientRect() : Screen().MonitorFromRect(r).WorkareaRect;
    } else if (!minimized) {
        TPoint held = position;
        AdjustSnapPosition(held.X, held.Y, size.X, size.Y);
        r = r.Moved(held - position);
    }
    // The border goes when the form is minimized or maximized and comes back afterwards. The
    // client area shifts with it, so the old pixels must not be copied to the new place.
    if (const bool active = !minimized && !maximized; active != FBorderActive) {
        SetBorderActive(active);
        pos.flags |= SWP_NOCOPYBITS;
    }
    // With its flag still set, the system would ignore a position or size that was changed above.
    if (r.TopLeft() != position) pos.flags &= ~SWP_NOMOVE;
    if (TPoint{r.Width(), r.Height()} != size) pos.flags &= ~SWP_NOSIZE;
    pos = {pos.hwnd, pos.hwndInsertAfter, r.Left, r.Top, r.Width(), r.Height(), pos.flags};

    // Past the plain form, which would do a snapping of its own.
    TWinControl::Dispatch(message);
}

// The base class fills the structure first, so that the form's own limits win. They are client
// sizes while the system wants window sizes, hence the added border. The least size is
// `CaptionSize`, not that of `FMinMax`, which leaves room to shrink to the caption bar.
void TCustomWPForm::HandleMinMaxInfo(TMessage& message) {
    TForm::Dispatch(message);
    MINMAXINFO& info = *message.LParamAs<MINMAXINFO>();
    info.ptMinTrackSize = ToPOINT(BorderSize(FNCBorder) + CaptionSize);
    info.ptMaxTrackSize = ToPOINT(BorderSize(FNCBorder) + FMinMax.BottomRight());
}

void TCustomWPForm::HandleSizing(TMessage& message) {
    // The system speaks of the screen, also for a child.
    const TPoint origin = Parent() ? Parent()->ClientOrigin() : TPoint{};
    RECT& proposed = *message.LParamAs<RECT>();
    // Into the coordinates of the parent's client area, in which the bounds of the form and its
    // neighbours are kept.
    TRect r = ToRect(proposed).Moved(-origin);
    SnapSizingRect(*this, EdgesOfSizingCode(static_cast<int>(message.WParam)), r);
    proposed = ToRECT(r.Moved(origin));
    message.Result = TRUE;

    const bool resized = r.Width() != Width() || r.Height() != Height();
    // The lock is tried last, because only one window can be locked at a time: the unlocking
    // message is posted only if this call obtained the lock.
    if (resized && Options.Has(wpNoFlickerSizing) && Parent() && LockWindowUpdate(Parent()->Handle()))
        PostMessageW(Handle(), UnlockParentMessage, 0, 0);
}

void TCustomWPForm::HandleShowing(TMessage& message) {
    // Only a top-level form that is being shown with a border in force needs its frame painted
    // afterwards.
    if (message.WParam && FBorderActive && FWindowBorder != TRect{} && IsTopLevel()) FFrameDirty = true;
    // The system would animate a caption bar that the form does not have.
    const bool animated =
        Application().MainForm() == this && BorderStyle() != TFormBorderStyle::bsNone && GetMinimizeAnimation();
    if (animated) SetMinimizeAnimation(false);
    // Runs on every way out, also by an exception, and turns the animation back on only if it was
    // found on.
    const TFinally restore([animated] {
        if (animated) SetMinimizeAnimation(true);
    });
    InvalidateParentPaintList(*this);
    TForm::Dispatch(message);
}

bool TCustomWPForm::HandleBlockedCursor(TMessage& message) {
    // HTERROR is -2, but `LOWORD` yields it as 65534; the cast to a signed short makes the two
    // comparable.
    if (static_cast<short>(LOWORD(message.LParam)) != HTERROR) return false;
    if (message.WParamAs<HWND__>() != WindowHandle() && Application().ModalLevel() == 0) return false;
    // Before the cursor and the result are set, so that the default handling cannot replace either
    // of them.
    DefaultHandler(message);
    ::SetCursor(Screen().Cursors(crDefault));
    message.Result = 1;
    return true;
}

// In screen coordinates. A solid touch target counts as a whole, a form that cannot be sized has
// no areas, and others offer the border strips of the directions in which they can be sized.
std::vector<TRect> TCustomWPForm::OwnTouchAreas() const {
    RECT onScreen{};
    GetWindowRect(WindowHandle(), &onScreen);
    const TRect whole = ToRect(onScreen);
    if (FQuickFlags.HasAll({qfSolid, qfTouchTarget})) return {whole};
    if (!IsResizable() || FNCBorder == TRect{}) return {};

    const TRect inner = InsideBorder(whole, FNCBorder);
    std::vector<TRect> strips;
    // For a window from (0, 0) to (300, 200) with borders of 4, the upper strip is 0 to 4 and the
    // lower 196 to 200. The side strips run the full height, so they overlap these in the corners.
    if (!IsHeightFixed())
        strips = {{whole.Left, whole.Top, whole.Right, inner.Top},
                  {whole.Left, inner.Bottom, whole.Right, whole.Bottom}};
    if (!IsWidthFixed())
        strips.insert(strips.end(), {{whole.Left, whole.Top, inner.Left, whole.Bottom},
                                     {inner.Right, whole.Top, whole.Right, whole.Bottom}});
    return strips;
}

void TCustomWPForm::HandleTouchHitTest(TMessage& message) {
    TouchHitTest(*this, OwnTouchAreas(), message);
}

void TCustomWPForm::MouseWheelHandler(TMessage& message) {
    // A result other than 0 means that the wheel has already been dealt with.
    if (message.Result != 0) return;
    // While the mouse is captured the message is marked as handled without being offered to a
    // control, unless the option allows it.
    if (GetCapture() && !Options.Has(wpWheelOnCapture))
        message.Result = 1;
    else
        ShareOutWheel(*this, message);
}

// Answers from the form's own `Touch` settings alone, without asking the base class.
void TCustomWPForm::DoGetGestureOptions(TInteractiveGestures& gestures, TInteractiveGestureOptions& options) {
    gestures = Touch().InteractiveGestures;
    options = Touch().InteractiveGestureOptions;
}

} // namespace kestrin
