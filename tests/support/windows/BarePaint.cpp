/*
 * Shows a bare popup window that copies the invalid part of its bitmap to the screen. `Paint`
 * draws into the bitmap first and then forces a paint, which comes back through `Receive`; the
 * window's user data leads from there to the object.
 */
#include "support/windows/BarePaint.h"

#include "support/windows/Desktop.h"

namespace kestrin {

namespace {

constexpr wchar_t BareClassName[] = L"KestrinBarePaint";

} // namespace

TBarePaintWindow::TBarePaintWindow(const TRect& bounds) : FBitmap(bounds.Width(), bounds.Height(), 32, false) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Receive;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = BareClassName;
    RegisterClassW(&windowClass);
    FHandle = CreateWindowExW(0, BareClassName, L"Bare", WS_POPUP, bounds.Left, bounds.Top, bounds.Width(),
                              bounds.Height(), nullptr, nullptr, ThisModule(), nullptr);
    // Messages sent during creation arrive before this pointer is set, so `Receive` has to cope
    // with null.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(FHandle, SW_SHOWNOACTIVATE);
    PumpMessages();
}

TBarePaintWindow::~TBarePaintWindow() {
    DestroyWindow(FHandle);
    PumpMessages();
}

void TBarePaintWindow::Paint(const TRect& area, TARGB color) {
    FBitmap.FillRect(area, color);
    const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    InvalidateRect(FHandle, &rect, false);
    // Sends WM_PAINT straight to the window procedure instead of leaving it to the queue.
    UpdateWindow(FHandle);
}

LRESULT CALLBACK TBarePaintWindow::Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TBarePaintWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Claims the erasing as done, so no background is filled before the blit.
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT || !self) return DefWindowProcW(window, msg, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, self->FBitmap.GetDC(), area.left,
           area.top, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

} // namespace kestrin
