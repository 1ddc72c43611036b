#include "hosting/bridge/LoaderWindow.h"

#include "base/windows/Win32.h"

namespace kestrin {

namespace {

constexpr wchar_t ClassName[] = L"KestrinDetachedEditor";
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing only hides the window: the host decides when the editor goes.
    if (message == WM_CLOSE) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = ClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

void* CreateDetachedEditorWindow(int32_t left, int32_t top) {
    RegisterOnce();
    return CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, L"Plug-in editor", Style, left, top, 320, 240, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void DestroyDetachedEditorWindow(void* window) {
    if (window) DestroyWindow(static_cast<HWND>(window));
}

void SizeDetachedEditorWindow(void* window, int32_t width, int32_t height) {
    if (!window) return;
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, Style, false, WS_EX_TOOLWINDOW);
    SetWindowPos(static_cast<HWND>(window), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToggleDetachedEditorWindow(void* window) {
    const auto handle = static_cast<HWND>(window);
    if (!handle) return;
    if (IsWindowVisible(handle) && GetForegroundWindow() == handle) {
        ShowWindow(handle, SW_HIDE);
    } else {
        ShowWindow(handle, SW_SHOW);
        SetForegroundWindow(handle);
    }
}

void DetachedEditorWindowPlace(void* window, int32_t& left, int32_t& top) {
    RECT rect;
    if (!window || !GetWindowRect(static_cast<HWND>(window), &rect)) return;
    left = rect.left;
    top = rect.top;
}

} // namespace kestrin
