// A windowed control's window: its making, showing, placing and painting.
#include "forms/controls/WinControl.h"
#include "forms/controls/WindowProcedure.h"

#include <algorithm>

namespace kestrin {
namespace {

// Makes a control's window on demand and keeps it in step with the control's stored state. A
// parent's window is made before those of its children, since a child window needs one to live in.
// Showing runs through UpdateShowing and ApplyShowing to CM_SHOWINGCHANGED, where DispatchWindow
// changes the window itself. With a live window the bounds are set on the window and read back
// from its messages; without one, or while it is minimised, they are stored directly. Handlers run
// in the midst of most of this, so weak references guard what follows them.
constexpr UINT OnlyRestack = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

} // namespace

// Making and destroying

HWND TWinControl::Handle() {
    // A control in destruction gets no new window, so callers must be ready for null.
    if (FHandle || IsDestroying()) return FHandle;
    if (FParent) FParent->HandleNeeded();
    if (FHandle) return FHandle; // The parent's making has led to ours.
    CreateWnd();
    // A new window starts at the top of its siblings, so it has to be moved to the place that the
    // control has among the parent's children.
    if (FParent) RestackWindow();
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // Containers do not paint over the windows of their children.
    if (FControlStyle.Has(csAcceptsControls)) params.Style |= WS_CLIPCHILDREN;
    if (!Enabled()) params.Style |= WS_DISABLED;
    params.Bounds = BoundsRect();
    params.WndParent = FParent ? FParent->FHandle : FParentWindow;
    params.ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    params.ClassCursor = LoadCursorW(nullptr, IDC_ARROW);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // A child window cannot be created without a valid parent. Under HWND_MESSAGE it exists and
    // gets messages but is not shown.
    if ((params.Style & WS_CHILD) && !IsWindow(params.WndParent)) params.WndParent = HWND_MESSAGE;
    CreateWindowHandle(params);
    // The window may have come out different from what was asked for, so the stored bounds follow
    // it.
    UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
    TWindowProcedure::Create(*this, params);
    // The registration belongs to the window and not to the control, so it is repeated whenever a
    // window is made.
    if (FHandle && FControlStyle.Has(csTouch)) RegisterTouchWindow(FHandle, TWF_WANTPALM);
}

void TWinControl::DestroyHandle() {
    // Any other fate means that the destruction is already under way, and a nested call must not
    // begin it again.
    if (!FHandle || FWindowFate != TWindowFate::Stays) return;
    const TWeak<TWinControl> alive(this);
    FWindowFate = TWindowFate::WeDestroyIt;
    // The children's windows go first, through their own DestroyHandle; otherwise DestroyWindow
    // would take them along with ours. The weak list allows for children that disappear on the
    // way.
    for (const TWeak<TControl>& child : WatchChildren())
        if (child && child->AsWinControl()) child->AsWinControl()->DestroyHandle();
    if (alive) DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // When the parent takes the window along, the system destroys it, and a call of our own would
    // be one too many.
    if (FHandle && FWindowFate != TWindowFate::ParentDestroysIt) DestroyWindow(FHandle);
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    // The focused control must be looked up before the window goes, because its handle is gone
    // afterwards. It may be this control or one inside it.
    const TWeak<TWinControl> focused = FindControl(GetFocus());
    FControlState.Include(csRecreating);
    const TFinally done([this] { FControlState.Exclude(csRecreating); });
    DestroyHandle();
    // This makes the window again only if the control is to be shown; otherwise it waits until
    // something asks for the handle.
    UpdateShowing();
    if (ContainsControl(focused) && focused->Showing()) ::SetFocus(focused->FHandle);
}

void TWinControl::SetParentWindow(HWND window) {
    if (FParent || window == FParentWindow) return;
    // An existing window can move straight from one foreign parent to another. Coming from none or
    // going to none, it is destroyed, and UpdateShowing makes a new one if there is somewhere to
    // show it.
    if (FHandle && FParentWindow && window) {
        FParentWindow = window;
        ::SetParent(FHandle, window);
    } else {
        DestroyHandle();
        FParentWindow = window;
    }
    UpdateShowing();
}

void TWinControl::ReparentToWindow(HWND window) {
    if (!window) Hide();
    // SetParentWindow does nothing while there is a parent, so the parent must be given up first.
    SetParent(nullptr);
    SetParentWindow(window);
    if (window) Show();
    UpdateShowing(); // The same window may be given again after it has destroyed ours.
}

void TWinControl::RestackWindow() {
    if (!FHandle) return;
    const auto& siblings = FParent->FWinControls;
    // Looks for the nearest sibling above that has a window; those without one cannot serve as a
    // mark. For A in A B C, with B still without a window, A is put directly behind C. If there is
    // none above, A goes to the top.
    const auto above = std::find_if(std::ranges::find(siblings, this), siblings.end(),
                                    [this](const TWinControl* other) { return other != this && other->FHandle; });
    SetWindowPos(FHandle, above == siblings.end() ? HWND_TOP : (*above)->FHandle, 0, 0, 0, 0, OnlyRestack);
}

// Showing

void TWinControl::UpdateShowing() {
    // Under a hidden parent there is nothing to do until that is shown.
    if (!FParent || FParent->Showing() || !Visible()) ApplyShowing();
}

void TWinControl::ApplyShowing() {
    const bool show = Visible() && !IsLoading() && !IsDestroying() && (FParent || CanShowWithoutParent());
    const TWeak<TWinControl> alive(this);
    if (show) {
        HandleNeeded();
        // The children are made ready before this control's own window is shown, so that it
        // appears complete. Hiding does not visit them, because Showing also asks the parents.
        for (const TWeak<TControl>& child : WatchChildren())
            if (child && child->AsWinControl()) child->AsWinControl()->ApplyShowing();
    }
    // FShowing takes its new value before the message is sent, since the handler reads it. The
    // message goes out only on a real change, and without a window the old value is kept.
    if (alive && FHandle && std::exchange(FShowing, show) != show) Perform(CM_SHOWINGCHANGED, show);
}

void TWinControl::HandleVisibleChanged() {
    const TWeak<TWinControl> alive(this);
    // The focus leaves while the window is still visible; handlers may run then, hence the check
    // afterwards.
    if (!Visible()) RemoveFocus();
    if (alive) UpdateShowing();
}

void TWinControl::HandleEnabledChanged() {
    const TWeak<TWinControl> alive(this);
    if (!Enabled()) RemoveFocus();
    if (!alive || !FHandle) return;
    EnableWindow(FHandle, Enabled());
    Invalidate();
}

// Bounds

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // The limits apply before the comparison, so a request that they reduce to the present size
    // changes nothing.
    ConstrainSize(width, height);
    const TRect bounds = TRect::Bounds(left, top, width, height);
    if (bounds == BoundsRect()) return;

    const TWeak<TWinControl> alive(this);
    // Here the window's own messages store the bounds, realign the children and call Resize. The
    // other branch gets no such messages and does it all itself.
    if (FHandle && !IsIconic(FHandle)) {
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const bool resized = width != Width() || height != Height();
        StoreBounds(left, top, width, height);
        // A minimised window is given its restored position, so it comes back with the new bounds.
        if (WINDOWPLACEMENT placement{sizeof placement}; FHandle && GetWindowPlacement(FHandle, &placement)) {
            placement.rcNormalPosition = ToRECT(bounds);
            SetWindowPlacement(FHandle, &placement);
        }
        if (resized) Realign();
        if (resized && alive && !IsLoading()) Resize();
    }
    if (alive) RequestAlign();
}

void TWinControl::UpdateBounds() {
    RECT r;
    // While minimised, the window's rectangle is that of the icon state, and the stored bounds
    // must not be overwritten with it.
    if (!FHandle || IsIconic(FHandle) || !GetWindowRect(FHandle, &r)) return;
    // GetWindowRect answers in screen coordinates, but a child's bounds count from its parent's
    // client area. With that area at (100, 50), a window at (130, 70) gets Left 30 and Top 20.
    if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetAncestor(FHandle, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

TRect TWinControl::ClientPlace() const {
    // Asked of the control itself, so that a layout made before the window exists is right afterwards.
    constexpr int Roomy = 10000;
    // The frame is measured on a large rectangle, where it cannot use up all the space. A frame of
    // 2 on each side leaves 2 to 9998; for a width of 100 the right edge is then 100 - (10000 -
    // 9998) = 98.
    NCCALCSIZE_PARAMS params{{{0, 0, Roomy, Roomy}}};
    const_cast<TWinControl*>(this)->Perform(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    const RECT& r = params.rgrc[0];
    return {r.left, r.top, Width() - (Roomy - r.right), Height() - (Roomy - r.bottom)};
}

TRect TWinControl::GetClientRect() const {
    RECT client;
    if (FHandle && !IsIconic(FHandle) && ::GetClientRect(FHandle, &client)) return ToRect(client);
    const TRect place = ClientPlace();
    return {0, 0, std::max(place.Width(), 0), std::max(place.Height(), 0)};
}

void TWinControl::SetClientSize(int width, int height) {
    // The client rectangle says nothing of the frame while the control is smaller than that.
    const TRect place = ClientPlace();
    // Adds the frame to the wanted size: at a width of 100 with 96 inside, a client width of 200
    // needs 204.
    SetSize(Width() - place.Width() + width, Height() - place.Height() + height);
}

TPoint TWinControl::ClientOrigin() const {
    POINT origin{};
    if (FHandle && ::ClientToScreen(FHandle, &origin)) return ToPoint(origin);
    return TControl::ClientOrigin() + ClientPlace().TopLeft();
}

void TWinControl::HandlePosChanging(TMessage& message) {
    WINDOWPOS& pos = *message.LParamAs<WINDOWPOS>();
    // This also holds sizes to the limits that do not come through SetBounds, such as dragging the
    // frame. With SWP_NOSIZE the two sizes mean nothing and are left alone.
    if (!(pos.flags & SWP_NOSIZE) && !IsIconic(FHandle)) ConstrainSize(pos.cx, pos.cy);
    DefaultHandler(message);
}

bool TWinControl::DispatchWindow(TMessage& message) {
    const TWeak<TWinControl> alive(this);
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGING: HandlePosChanging(message); break;
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
        UpdateBounds();
        // The system derives WM_SIZE and WM_MOVE from the default handling of WM_WINDOWPOSCHANGED.
        // Without it the children would not be laid out again.
        if (message.LParam || message.Msg == WM_MOVE) DefaultHandler(message);
        break;
    case WM_SIZE:
        UpdateBounds();
        Realign();
        if (alive && !IsLoading()) Resize();
        break;
    case WM_PAINT: HandlePaint(message); break;
    case WM_ERASEBKGND: {
        const RECT client = ToRECT(GetClientRect());
        FillRect(reinterpret_cast<HDC>(message.WParam), &client, Brush().Handle());
        // Tells the system that the background has been erased.
        message.Result = 1;
        break;
    }
    case CM_VISIBLECHANGED: HandleVisibleChanged(); break;
    case CM_ENABLEDCHANGED: HandleEnabledChanged(); break;
    case CM_SHOWINGCHANGED:
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     OnlyRestack | SWP_NOZORDER | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        break;
    case CM_RECREATEWND: RecreateWnd(); break;
    default: return false;
    }
    return true;
}

// Painting

TBrush& TWinControl::Brush() {
    // The colour is set at each request, so the brush follows a change of Color without being
    // told.
    FBrush.SetColor(Color());
    return FBrush;
}

void TWinControl::HandlePaint(TMessage& message) {
    // Kept in a local because a paint handler may destroy the control, while EndPaint still needs
    // the window.
    const HWND window = FHandle;
    PAINTSTRUCT paint;
    // A context in WParam belongs to the sender, so it is painted into without BeginPaint and
    // EndPaint.
    const bool ownContext = message.WParam == 0;
    const HDC dc = ownContext ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(message.WParam);
    if (!dc) return;
    const TFinally endPaint([&] {
        if (ownContext) EndPaint(window, &paint);
    });
    {
        // The areas that opaque children will cover are cut out of the clipping only for the
        // control's own surface. The saved state ends with this block, before the children paint
        // there.
        const TSavedDC saved(dc);
        for (const TControl* child : FGraphicControls) {
            const TRect covered = child->GetRect_Opacity().Moved(child->Left(), child->Top());
            if (child->Visible()) ExcludeClipRect(dc, covered.Left, covered.Top, covered.Right, covered.Bottom);
        }
        PaintWindow(dc);
    }
    PaintControls(dc);
}

void TWinControl::PaintWindow(HDC dc) {
    if (!FCanvas) return;
    const TCanvasBinding binding(*FCanvas, dc);
    Paint();
}

void TWinControl::PaintControls(HDC dc) {
    for (const TWeak<TControl>& child : WatchChildren()) {
        // Windowed children get their own WM_PAINT from the system and are passed over here, as
        // are hidden and fully transparent ones.
        if (!child || child->AsWinControl() || !child->Visible() || child->PaintAlpha() <= 0) continue;
        const TSavedDC saved(dc);
        // For a child at (30, 20) the origin moves by (-30, -20), so that what it draws at (0, 0)
        // lands at (30, 20). The clipping then keeps it inside its bounds, and a child with
        // nothing left to paint is skipped.
        OffsetWindowOrgEx(dc, -child->Left(), -child->Top(), nullptr);
        if (IntersectClipRect(dc, 0, 0, child->Width(), child->Height()) != NULLREGION)
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
}

void TWinControl::Invalidate() {
    // An opaque control covers its whole surface itself, so erasing the background first would
    // only flicker.
    if (FHandle) ::InvalidateRect(FHandle, nullptr, !FControlStyle.Has(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

HDC TWinControl::GetDeviceContext(HWND& window) {
    // The window is handed out too because ReleaseDC needs it along with the context.
    window = FHandle;
    return FHandle ? GetDC(FHandle) : nullptr;
}

} // namespace kestrin
