/*
 * Connects toolkit controls that own a window to the system's messages, styles and touch services.
 * A window inside a paint root is drawn by that root, so invalidation and updates are passed up to
 * it instead of going to the window itself. Changes to the flags or the handle lead to
 * RecalcState, which brings the window style in line. Handlers may destroy the control, hence the
 * weak references around calls that run them. The free functions at the end take a plain
 * TWinControl, so they need no toolkit base class.
 */
#include "controls/core/QuickWinControl.h"

#include "base/windows/SystemFunctions.h"
#include "controls/core/ControlRoutines.h"
#include "forms/application/Form.h"
#include "graphics/touch/windows/TouchEngine.h"

namespace kestrin {

constinit TDelegate<bool(TWinControl& window)> GestureBlocker;

void TQuickWinControl::RecalcState() {
    ApplyQuickWindowState(*this, QuickFlags());
}

bool TQuickWinControl::InvalidateOutsideRect(const TRect& rect) {
    if (HandleAllocated()) InvalidateChildRect(*this, *this, rect.Clipped(GetRect_Outside()));
    return HandleAllocated();
}

void TQuickWinControl::InvalidateRect(const TRect& rect) {
    const TRect area = rect.Clipped(GetRect_Outside());
    if (!HandleAllocated() || area.IsEmpty()) return;
    // The root draws this window's pixels, so the area is handed to the parent in the parent's
    // coordinates.
    if (IsPaintedByRoot(*this)) return InvalidateChildRect(*Parent(), *this, area.Moved(Left(), Top()));
    const RECT own = ToRECT(area);
    // Only marks the area; the painting follows with a later WM_PAINT.
    RedrawWindow(WindowHandle(), &own, nullptr, RDW_INVALIDATE);
}

void TQuickWinControl::SetQuickFlags(TQuickFlags flags) {
    TQuickBase::SetQuickFlags(flags);
    if (PaintListOf(*this)) InvalidatePaintList(*this);
    RecalcState();
}

void TQuickWinControl::SetBounds(int left, int top, int width, int height) {
    // Constrains first, so that a request which the limits turn into the present size ends at the
    // comparison below.
    ConstrainSize(width, height);
    if (TRect::Bounds(left, top, width, height) == BoundsRect()) return;
    // Without a window there is nothing to move, and a minimised one is not at its normal
    // position, so the base handles both.
    if (!HandleAllocated() || IsIconic(WindowHandle())) return TQuickBase::SetBounds(left, top, width, height);

    // The pixels of a window inside a root may be mixed with those of anything above or behind it.
    const bool repaintedByParent = Transparent() || IsPaintedByRoot(*this);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (repaintedByParent) flags |= SWP_NOCOPYBITS;
    if (width == Width() && height == Height()) flags |= SWP_NOSIZE;

    const TWeak<TControl> alive(this);
    // Covers the area being left, so it has to come before the move.
    if (Visible()) InvalidateOutside(*this);
    SetWindowPos(WindowHandle(), nullptr, left, top, width, height, flags);
    if (alive) UpdateBounds();
    if (alive) RequestAlign();
    // A window that keeps its pixels and paints nothing beyond its client rectangle needs no extra
    // repaint.
    if (alive && Visible() && (repaintedByParent || GetRect_Outside() != GetClientRect())) InvalidateOutside(*this);
}

void TQuickWinControl::AlignControls(TControl* control, TRect& rect) {
    // Held until the base has placed all the children, each of which may touch the paint list as
    // it moves.
    const TPaintListLock lock(*this);
    TQuickBase::AlignControls(control, rect);
}

TRect TQuickWinControl::GetControlExtents() const {
    return GetChildrenBounds(*this, true);
}

void TQuickWinControl::Update() {
    // The root's window receives the WM_PAINT for this control, so that is the one to update.
    if (const HWND window = FindPaintRoot(*this).WindowHandle()) UpdateWindow(window);
}

void TQuickWinControl::Dispatch(TMessage& message) {
    const TWeak<TControl> alive(this);
    const UINT msg = message.Msg;
    switch (msg) {
    case WM_CAPTURECHANGED:
        // A press whose capture is taken away would never see its button released, so a release is
        // made up at -1, -1, outside the client area. It is skipped when this control still holds
        // the capture or is being destroyed.
        if (CaptureOwner() != this && !IsDestroying()) MouseUp(mbLeft, {}, -1, -1);
        break;
    case WM_GESTURENOTIFY:
        if (BlockGesturesIfNeeded(*this)) return;
        break;
    case WM_TOUCH:
        TouchEngine().DispatchTouch(*this, message);
        if (alive) DefaultHandler(message);
        return;
    case WM_ERASEBKGND:
        if (QuickFlags().Has(qfEraseBackground)) break;
        // Reports the background as erased, so the system does not fill it before the control
        // paints.
        message.Result = 1;
        return;
    case CM_CONTROLCHANGE: ChildListChanged(*this, message); break;
    }
    if (alive) TQuickBase::Dispatch(message);
    if (alive && (msg == CM_VISIBLECHANGED || msg == WM_WINDOWPOSCHANGED)) {
        // Both lists, since the control may be a root within another.
        InvalidateParentPaintList(*this);
        if (PaintListOf(*this)) InvalidatePaintList(*this);
        if (msg == CM_VISIBLECHANGED) InvalidateOutside(*this);
    }
}

void TQuickWinControl::CreateParams(TCreateParams& params) {
    TQuickBase::CreateParams(params);
    // With a class cursor, Windows would restore that cursor each time the mouse moves.
    params.ClassCursor = nullptr;
}

void TQuickWinControl::CreateWindowHandle(const TCreateParams& params) {
    TQuickBase::CreateWindowHandle(params);
    InvalidateParentPaintList(*this);
    RecalcState();
}

void ChildListChanged(TWinControl& window, const TMessage& message) {
    TControl& child = *message.WParamAs<TControl>();
    const bool inserted = message.LParam != 0;
    // A form keeps its own metrics, while any other new child takes over the window's, along with
    // everything inside it.
    if (inserted && !dynamic_cast<TCustomForm*>(&child)) SetMetricsTree(child, GetControlMetrics(window));
    InvalidatePaintList(window);
    if (child.Visible()) InvalidateOutside(child);
}

bool BlockGesturesIfNeeded(TWinControl& window) {
    if (!GestureBlocker(window)) return false;
    GESTURECONFIG none{.dwBlock = GC_ALLGESTURES};
    // Identifier 0 with GC_ALLGESTURES blocks every gesture. The true result makes Dispatch return
    // before the base class sees the message.
    SetGestureConfig(window.WindowHandle(), 0, 1, &none, sizeof none);
    return true;
}

void TouchHitTest(TWinControl& window, TMessage& message) {
    const TRect whole = GetLocalRect(window).Moved(window.ClientOrigin());
    // Passes one area or none. Windowless children are considered either way, so a window that is
    // no target itself can still offer theirs.
    TouchHitTest(window, {&whole, GetQuickFlags(window).HasAll({qfSolid, qfTouchTarget}) ? 1u : 0u}, message);
}

void TouchHitTest(TWinControl& window, std::span<const TRect> ownAreas, TMessage& message) {
    // These functions are looked up at run time and may be absent, in which case the result is
    // left as it was.
    if (!SystemFunctions.EvaluateProximityToRect || !SystemFunctions.PackTouchHitTestingProximityEvaluation) return;
    const auto* finger = message.LParamAs<const TOUCH_HIT_TESTING_INPUT>();
    // Starts at the farthest score with the finger's own point, which is the answer if no
    // candidate is accepted.
    TOUCH_HIT_TESTING_PROXIMITY_EVALUATION best{TOUCH_HIT_TESTING_PROXIMITY_FARTHEST, finger->point};
    const auto consider = [&](const TRect& rect) {
        const RECT onScreen = ToRECT(rect);
        TOUCH_HIT_TESTING_PROXIMITY_EVALUATION nearness{};
        // On equal scores the later candidate wins, so a child is preferred to the window's own
        // area, which is considered first.
        if (SystemFunctions.EvaluateProximityToRect(&onScreen, finger, &nearness) && nearness.score <= best.score)
            best = nearness;
    };
    for (const TRect& area : ownAreas) consider(area);
    for (const TControl* child : window.GraphicControls())
        if (IsTouchTarget(*child)) consider(child->ClientRect().Moved(child->ClientOrigin()));
    message.Result = SystemFunctions.PackTouchHitTestingProximityEvaluation(finger, &best);
}

void ApplyQuickWindowState(TWinControl& window, TQuickFlags flags) {
    const HWND handle = window.WindowHandle();
    if (!handle) return;
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    // WS_CLIPCHILDREN keeps a window from drawing over its child windows, which a root has to do.
    const LONG wanted = flags.Has(qfPaintRoot) ? style & ~WS_CLIPCHILDREN : style | WS_CLIPCHILDREN;
    if (wanted != style) SetWindowLongW(handle, GWL_STYLE, wanted);

    // A container is registered even if it is no target itself, since the controls inside it may
    // be.
    const bool hasTargets = window.ControlStyle().Has(csAcceptsControls) || flags.Has(qfTouchTarget);
    if (hasTargets && SystemFunctions.RegisterTouchHitTestingWindow)
        SystemFunctions.RegisterTouchHitTestingWindow(handle, TOUCH_HIT_TESTING_CLIENT);
}

} // namespace kestrin
