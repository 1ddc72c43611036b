#include "base/windows/MessageWindow.h"

#include "base/Errors.h"

namespace kestrin {

TMessageWindow::TMessageWindow(TStringView className, THandler handler, const TWindowKind& kind)
    : FClassName(className), FHandler(handler) {
    // The class names no code of ours, so one that is left over from an earlier load does no harm.
    const WNDCLASSW windowClass{
        .lpfnWndProc = DefWindowProcW, .hInstance = ThisModule(), .lpszClassName = Wide(FClassName)};
    RegisterClassW(&windowClass);
    FHandle = CreateWindowExW(kind.ExStyle, Wide(FClassName), L"", kind.Style, 0, 0, 0, 0, kind.Owner, nullptr,
                              ThisModule(), nullptr);
    if (!FHandle) throw EError(u"A message window could not be created.");
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
}

TMessageWindow::~TMessageWindow() {
    // Only its own thread can destroy a window. Until that gets round to it, the system's procedure stands in.
    const auto systemProcedure = GetProcAddress(GetModuleHandleW(L"user32.dll"), "DefWindowProcW");
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure));
    if (!DestroyWindow(FHandle)) Post(WM_CLOSE);
    UnregisterClassW(Wide(FClassName), ThisModule());
}

LRESULT TMessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const THandler handler = reinterpret_cast<TMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))->FHandler;
    const TMessageAnswer answer = GuardedOr(TMessageAnswer(0), [&] { return handler(message, wParam, lParam); });
    return answer ? *answer : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kestrin
