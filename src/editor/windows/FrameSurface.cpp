/*
 * Turns the requests of the editor's portable pieces into calls on the frame's real controls.
 * Positions come in the display's own pixels and are converted to screen coordinates before a menu
 * or the cursor gets them. The menus are looked up at each call, and a request for one that is not
 * there does nothing. A hidden drag is begun, asked for its way and ended here, while its state
 * lives in the toolkit's free functions.
 */
#include "editor/windows/FrameSurface.h"

#include "base/windows/SystemFunctions.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/PaintRoots.h"
#include "controls/menus/QuickPopupMenu.h"
#include "forms/application/Application.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"
#include "forms/menus/Menu.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

/// Only what differs is set, because each setter ends a smooth move.
void TFrameSurface::TAxisScroller::SetLimits(TSpan limits, TSpan moveRange, double shortestLength) {
    // The limits and the shortest length go in by one setter, so a change in one of the three
    // sends them all. The comparison is exact: even a tiny rounding difference counts as a change.
    if (FBar->Min() != limits.Start || FBar->Max() != limits.End() || FBar->SelMin() != shortestLength)
        FBar->SetLimits(limits.Start, limits.End(), shortestLength);
    if (FBar->MoveMin() != moveRange.Start || FBar->MoveMax() != moveRange.End())
        FBar->SetMoveRange(moveRange.Start, moveRange.End());
}

void TFrameSurface::TAxisScroller::SetZoomSmoothing(bool on) {
    FZoomSmoothing = on;
    ApplyZoomSmoothing();
}

/// The scroller's smoothing time says by its sign whether the length glides too. Changing it ends a glide, with a
/// notice that would move the view in the middle of a paint, so the change waits for a still moment: the next request
/// or the next move.
void TFrameSurface::TAxisScroller::ApplyZoomSmoothing() {
    // While either glide runs, the request stays stored and a later call tries again.
    if (!FZoomSmoothing || FBar->IsSmoothing() || FBar->IsSmoothingLength()) return;
    const int time = std::abs(FBar->SmoothingTime());
    // The request is emptied as it is read, so it is applied once. With a time of 150, on gives
    // -150 and off gives 150; taking the absolute value first keeps a repeated request from
    // flipping the sign.
    FBar->SetSmoothingTime(*std::exchange(FZoomSmoothing, std::nullopt) ? -time : time);
}

void TFrameSurface::TAxisScroller::SetSteps(double line, double page) {
    FBar->SetLineSize(line);
    FBar->SetPageSize(page);
}

void TFrameSurface::InvalidateDisplay(const TRect& area) {
    if (const TRect visible = area.Clipped(GetLocalRect(Display())); !visible.IsEmpty())
        Display().InvalidateRect(visible);
}

void TFrameSurface::ScrollDisplay(int dx) {
    // What shows through a transparent display stays where it is.
    if (Display().Transparent()) return Display().Invalidate();
    // The bounds are in the parent's coordinates, so the scroll is asked of the parent and not of
    // the display.
    ScrollQuickRect(*Display().Parent(), Display().BoundsRect(), dx, 0, soMovePending);
}

void TFrameSurface::CaptureMouse(bool capture) {
    capture ? SetQuickCapture(Display()) : ReleaseQuickCapture(Display());
}

TPoint TFrameSurface::PointerPosition() const {
    return Display().ScreenToClient(MouseCursorPos());
}

TPoint TFrameSurface::ToPhysical(TPoint position) const {
    TPoint point = Display().ClientToScreen(position);
    ControlLogicalToPhysical(&Display(), point);
    return point;
}

void TFrameSurface::MovePointerTo(TPoint position) {
    SetPhysicalCursorPosSafe(ToPhysical(position));
}

// A control that holds the capture counts as the hovered one, wherever the pointer is. Nothing
// happens while that is another control than the display.
void TFrameSurface::RefreshMouseHover() {
    const TControl* holder = GetCaptureControl();
    if ((holder ? holder : HoveredControl()) == &Display()) ResetCursorPos();
}

bool TFrameSurface::IsRightAltDown() const {
    return IsKeyDown(VK_RMENU);
}

bool TFrameSurface::IsTouchScreen() const {
    return InputMode() == imTouchFriendly;
}

void TFrameSurface::BeginHiddenDrag(TPoint position, TShiftState shift) {
    // The namespace is needed, as the plain name would find this method and not the toolkit's
    // function.
    kestrin::BeginHiddenDrag(&Display(), Display().ClientToScreen(position), shift);
}

THiddenMove TFrameSurface::HiddenDragDelta(TPoint) {
    const TPoint way = kestrin::HiddenDragDelta();
    // The horizontal way changes its sign, the vertical one does not. For touch or pen a way of 30
    // across becomes -20. Multiplying before dividing loses less to whole numbers: 5 * 2 / 3 is 3,
    // where 5 / 3 * 2 would be 2.
    if (!HiddenDragShift().HasAny({ssTouch, ssPen})) return {-way.X, way.Y};
    // The toolkit triples the way of a finger, which suits knobs; a curve wants it doubled.
    return {-way.X * 2 / 3, way.Y * 2 / 3, true};
}

void TFrameSurface::EndHiddenDrag(std::optional<TPoint> position) {
    // A new start can only be given while the drag still runs, so this comes before the end.
    // Without a position the old start stands.
    if (position && IsHiddenDragRunning()) SetHiddenDragStart(ToPhysical(*position));
    EndHiddenDragOf(Display());
}

void TFrameSurface::StartScrollerPan(TPoint position) {
    FControls.TimeScroller->StartPanFrom(Display(), position.X, position.Y);
}

void TFrameSurface::HandToTimeScroller(TMouseButton button, TShiftState shift) {
    // The caller gives no position, so the button is handed over where the pointer is now.
    const TPoint position = PointerPosition();
    HandOverMouseButton(Display(), *FControls.TimeScroller, button, shift, position.X, position.Y);
}

void TFrameSurface::OpenPointMenu(TPoint position) {
    TPopupMenu* menu = FControls.PointMenu;
    if (!menu) return;
    const TPoint point = Display().ClientToScreen(position);
    menu->SetPopupComponent(&Display());
    menu->Popup(point.X, point.Y);
}

void TFrameSurface::OpenSampleMenu(TPoint position, TSampleMenu which) {
    TPopupMenu* menu = which == smRegionMenu ? FControls.RegionMenu : FControls.WAVOptionsMenu;
    if (!menu) return;
    const TPoint point = Display().ClientToScreen(position);
    // Set before the menu opens, because the frame's `OnOpenWindow` handler compares this
    // component with the display to choose the text colour.
    menu->SetPopupComponent(&Display());
    menu->Popup(point.X, point.Y);
}

void TFrameSurface::OpenRegionMenuAt(TPoint position, TStringView submenu) {
    auto* menu = dynamic_cast<TQuickPopupMenu*>(FControls.RegionMenu);
    if (!menu) return;
    TMenuItem* open = nullptr;
    // Only the top level is searched. A name that matches nothing leaves null, and the menu is
    // then asked to open without a chosen submenu.
    for (TMenuItem* item : menu->Items().Items())
        if (item->Name() == submenu) open = item;
    const TPoint point = Display().ClientToScreen(position);
    PopupQuickMenu(*menu, point.X, point.Y, &Display(), open);
    // The item chosen is posted; it runs before the next region's turn.
    Application().ProcessMessages();
}

void TFrameSurface::OpenLoadSampleDialog() {
    if (!FControls.WAVOptionsMenu) return;
    // The lambda takes itself as an argument so that it can recurse. It goes depth first, testing
    // an item before the items under it, and stops at the first match.
    const auto find = [](auto& self, TMenuItem& parent) -> TMenuItem* {
        for (TMenuItem* item : parent.Items())
            if (TMenuItem* found = item->Name() == u"LoadSampleMenu" ? item : self(self, *item)) return found;
        return nullptr;
    };
    if (TMenuItem* item = find(find, FControls.WAVOptionsMenu->Items())) item->Click();
}

bool TFrameSurface::IsRightShiftDown() const {
    // The high bit, which makes the value negative, means down; the low toggle bit does not matter
    // here.
    return GetKeyState(VK_RSHIFT) < 0;
}

} // namespace kestrin
