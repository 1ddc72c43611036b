#include "forms/controls/WindowProcedure.h"

#include "forms/Busy.h"
#include "forms/application/Application.h"

#include <map>

namespace kestrin {
namespace {

std::map<HWND, TWinControl*>& Controls() {
    static std::map<HWND, TWinControl*> controls;
    return controls;
}

std::map<std::pair<UINT, HCURSOR>, TString>& Classes() {
    static std::map<std::pair<UINT, HCURSOR>, TString> classes;
    return classes;
}

TWinControl* BeingCreated = nullptr;
int Depth = 0;

/// The host's loop has translated a key before we see it, so using the key up includes its character.
void DiscardTypedCharacter(HWND window) {
    MSG pending;
    for (const UINT first : {WM_CHAR, WM_SYSCHAR})
        if (PeekMessageW(&pending, window, first, first + 1, PM_REMOVE | PM_NOYIELD) && pending.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(pending.wParam));
}

} // namespace

TWinControl* FindControl(HWND window) {
    const auto found = Controls().find(window);
    return found == Controls().end() ? nullptr : found->second;
}

const TString& TWindowProcedure::ClassFor(const TCreateParams& params) {
    const std::pair key{params.ClassStyle, params.ClassCursor};
    if (const auto found = Classes().find(key); found != Classes().end()) return found->second;

    // Classes belong to a module, so another copy of this library can use the same names.
    const TString name = u"KestrinControl" + IntToStr(static_cast<int64_t>(Classes().size()));
    WNDCLASSW windowClass{};
    windowClass.style = params.ClassStyle;
    windowClass.lpfnWndProc = &Receive;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = params.ClassCursor;
    windowClass.lpszClassName = Wide(name);
    if (!RegisterClassW(&windowClass)) throw EError(u"Cannot register a window class");
    return Classes()[key] = name;
}

void TWindowProcedure::Create(TWinControl& control, const TCreateParams& params) {
    const TString& className = ClassFor(params);
    const TString title = params.Style & WS_CHILD ? TString() : control.Caption();
    BeingCreated = &control;
    const HWND window = CreateWindowExW(params.ExStyle, Wide(className), Wide(title), params.Style, params.Bounds.Left,
                                        params.Bounds.Top, params.Bounds.Width(), params.Bounds.Height(),
                                        params.WndParent, nullptr, ThisModule(), nullptr);
    BeingCreated = nullptr;
    if (!window) throw EError(u"Cannot create a window");
}

void TWindowProcedure::Detach(TWinControl& control) {
    if (!control.FHandle) return;
    TControlCanvas::ReturnBorrowedHandles(control.FHandle);
    Controls().erase(std::exchange(control.FHandle, nullptr));
    control.FShowing = false;
    control.FWindowFate = TWinControl::TWindowFate::Stays;
}

void TWindowProcedure::ShutDown() {
    while (!Controls().empty()) {
        TWinControl& control = *Controls().begin()->second;
        control.DestroyHandle();
        Detach(control);
    }
    for (const auto& [key, name] : Classes()) UnregisterClassW(Wide(name), ThisModule());
    Classes().clear();
}

LRESULT CALLBACK TWindowProcedure::Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    const TBusyScope busy;
    TWeak<TWinControl> control = FindControl(window);
    TMessage message{msg, wParam, lParam};
    ++Depth;
    try {
        if (!control && BeingCreated) {
            control = Controls()[window] = std::exchange(BeingCreated, nullptr);
            control->FHandle = window;
        }
        // A control that is tearing its window down on its way out has already let go of its parts.
        if (!control || (control->IsDestroying() && control->FWindowFate == TWinControl::TWindowFate::WeDestroyIt))
            message.Result = DefWindowProcW(window, msg, wParam, lParam);
        else
            Deliver(*control, message);
    } catch (...) {
        if (msg == WM_PAINT) ValidateRect(window, nullptr); // Or it would fail again at once, for ever.
        Application().HandleException();
    }
    if (msg == WM_NCDESTROY && control && control->FHandle == window) Detach(*control);
    if (--Depth == 0) TControlCanvas::ReturnBorrowedHandles();
    return message.Result;
}

void TWindowProcedure::Deliver(TWinControl& control, TMessage& message) {
    const TWeak<TWinControl> alive(&control);
    const HWND window = control.FHandle;
    const UINT msg = message.Msg;

    // A key that a focused child passes up to its parent has had its preview.
    if (IsKeyMessage(msg) && !IsChild(window, GetFocus())) {
        if (control.Perform(CN_BASE + msg, message.WParam, message.LParam) != 0 || !alive) {
            if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) DiscardTypedCharacter(window);
            return;
        }
    } else if (msg == WM_DESTROY && control.FWindowFate == TWinControl::TWindowFate::Stays) {
        control.FWindowFate = TWinControl::TWindowFate::ParentDestroysIt;
        control.DestroyWnd();
    }
    if (alive) control.WndProc(message);

    // We do our own dialog navigation: a host that runs the system's must not take keys out of it.
    if (msg == WM_GETDLGCODE) message.Result |= DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
}

} // namespace kestrin
