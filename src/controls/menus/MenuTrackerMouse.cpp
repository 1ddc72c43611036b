// The mouse in an open menu.
#include "base/windows/SystemFunctions.h"
#include "controls/menus/MenuTracker.h"
#include "controls/scrollers/QuickScroller.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

// In pixels, whatever the scale.
constexpr int SwallowDistance = 16;
constexpr int DragDistance = 8;
constexpr int PointerInset = 4;

bool IsFurtherThan(int distance, TPoint a, TPoint b) {
    return std::abs(a.X - b.X) > distance || std::abs(a.Y - b.Y) > distance;
}

bool IsRightButton(UINT msg) {
    return msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK;
}

WPARAM KeysOfOrigin(TShiftState origin) {
    if (origin.Has(ssTouch)) return MouseKeyTouch;
    if (origin.Has(ssPen)) return origin.Has(ssCommand) ? MouseKeyPenCommand : MouseKeyPen;
    return 0;
}

TMenuItem* ItemUnder(const TQuickPopupMenuWindow& window, TPoint screenPos) {
    return window.ItemAt(window.ScreenToClient(screenPos));
}

/// Takes the pointer along to the highlighted row.
void PutPointerOnHotItem(const TQuickPopupMenuWindow& window) {
    if (!window.HotItem()) return;
    const TRect row = window.ItemRect(*window.HotItem()).Moved(window.ClientOrigin());
    TPoint point{MouseCursorPos().X, row.Top + row.Height() / 2};
    if (!row.Inflated(-PointerInset, 0).Contains(point)) point.X = row.Left + row.Width() * 3 / 4;
    LogicalToPhysicalPointSafe(window.WindowHandle(), point);
    SetPhysicalCursorPosSafe(point);
}

} // namespace

void TMenuTracker::HandleMouse(const MSG& message) {
    TShiftState origin = MouseOriginToShiftState();
    origin.Set(ssCommand, origin.Has(ssPen) && IsRightButton(message.message));
    const auto inScrollBar = [&](const TQuickPopupMenuWindow* window) {
        return IsChild(window->WindowHandle(), message.hwnd);
    };
    if (std::ranges::any_of(FMenu->Windows(), inScrollBar)) {
        DispatchMessageW(&message);
        return;
    }
    switch (message.message) {
    case WM_MOUSEMOVE: return HandleMove(message);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: return HandlePress(message, origin);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        ReleaseCapture();
        if (FMenu && !std::exchange(FSwallowNextUp, false)) HandleRelease(message, origin);
        return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return HandleRelease(message, origin.With(ssDouble));
    case WM_MOUSEWHEEL: return HandleWheel(message);
    }
}

void TMenuTracker::HandleMove(const MSG& message) {
    const TPoint pos = ToPoint(message.pt);
    const bool moved = std::exchange(FLastMousePos, pos) != pos;
    if (IsFurtherThan(SwallowDistance, pos, FOpenCursorPos)) FSwallowNextUp = false;

    if (TQuickPopupMenuWindow* window = FMenu->WindowAt(pos); window && moved)
        MenuClickPoint().X == MaxInt ? Hover(*window, pos) : DragOut(*window, pos);
    else if (ActiveMenuBar() && message.hwnd == ActiveMenuBar()->WindowHandle())
        DispatchMessageW(&message);
}

void TMenuTracker::Hover(TQuickPopupMenuWindow& window, TPoint screenPos) {
    const TWeak<TQuickPopupMenuWindow> level(&window);
    const TWeak<TMenuItem> item = ItemUnder(window, screenPos);
    SetHotWindow(window);
    if (!level || !level->Menu() || item == level->HotItem()) return;
    level->SetHotItem(item, false, true);
    if (!level || !level->Menu()) return;

    const bool opens = item && item->Count() > 0 && item->Enabled();
    const bool closes = level->OpenItem() && level->OpenItem() != item;
    if (!opens && !closes && !FPendingItem) return;
    // Going from one plain item to the next does not put the closing off.
    if (opens || !FPendingItem || FPendingItem->Count() > 0) StopSubmenuTimer();
    StartSubmenuTimer(item);
}

void TMenuTracker::DragOut(TQuickPopupMenuWindow& window, TPoint screenPos) {
    if (!IsFurtherThan(DragDistance, screenPos, MenuClickPoint())) return;
    SetMenuClickPoint(MaxInt, MaxInt);
    TMenuItem* item = window.HotItem();
    if (!item || !IsSelectable(*item) || !FlagsOf(*item).Has(qmfDraggable)) return;
    FMenu->FDragImage = window.PictureOf(*item);
    FMenu->FDragOffset = window.ScreenToClient(screenPos) - window.ItemRect(*item).TopLeft() + TPoint{1, 1};
    FMenu->FClickedByDrag = true;
    Activate(*item, {});
}

void TMenuTracker::HandlePress(const MSG& message, TShiftState origin) {
    const TPoint pos = ToPoint(message.pt);
    const TQuickPopupMenuWindow* window = FMenu->WindowAt(pos);
    if (!window) return CloseAndPassOn(message, origin);
    if (message.message != WM_LBUTTONDOWN && message.message != WM_RBUTTONDOWN) return;

    FPressedInside = true;
    const TMenuItem* item = ItemUnder(*window, pos);
    if (message.message == WM_LBUTTONDOWN && item && FlagsOf(*item).Has(qmfDraggable)) SetMenuClickPoint(pos.X, pos.Y);
    window->ScrollBar().StopInertia();
}

void TMenuTracker::HandleRelease(const MSG& message, TShiftState origin) {
    SetMenuClickPoint(MaxInt, MaxInt);
    const TPoint pos = ToPoint(message.pt);
    if (const TQuickPopupMenuWindow* window = FMenu->WindowAt(pos)) {
        if (TMenuItem* item = ItemUnder(*window, pos); item && !FlagsOf(*item).Has(qmfNoClick))
            Activate(*item, origin.With(IsRightButton(message.message) ? ssRight : ssLeft));
    } else if (FPressedInside || origin.Has(ssDouble)) {
        Close();
    }
}

void TMenuTracker::HandleWheel(const MSG& message) {
    const TWeak<TQuickPopupMenuWindow> window = DeepestWindow();
    const int delta = GET_WHEEL_DELTA_WPARAM(message.wParam);
    if (!window || delta == 0 || !FMenu->Options().Has(poScrollOnMouseWheel)) return;
    if (window->ScrollBar().Visible()) {
        window->ScrollBar().DoMouseWheel({}, delta, ToPoint(message.pt));
        return;
    }
    HandleKey(WM_KEYDOWN, delta > 0 ? VK_UP : VK_DOWN);
    if (window && window->Menu()) PutPointerOnHotItem(*window);
}

void TMenuTracker::CloseAndPassOn(const MSG& message, TShiftState origin) {
    const TQuickPopupOptions options = FMenu->Options();
    // Or a click on a menu's own button would open it again at once.
    const bool onOpener =
        FMenu->PopupComponent() && FMenu->PopupComponent() == FindDragTarget(ToPoint(message.pt), true);
    Close();
    if (options.Has(poEatClicks) || (onOpener && !options.Has(poClickAnyOutside))) return;
    for (const UINT msg : {UINT{WM_MOUSEMOVE}, message.message})
        PostMessageW(message.hwnd, msg, message.wParam | KeysOfOrigin(origin), message.lParam);
}

} // namespace kestrin
