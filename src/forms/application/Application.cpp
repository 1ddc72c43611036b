#include "forms/application/Application.h"

#include "forms/Busy.h"
#include "forms/application/DisabledWindows.h"
#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// Takes the messages with which work is put off until the running handlers have returned.
class TApplication::TUtilityWindow : public TWinControl {
public:
    using TWinControl::TWinControl;

    void Dispatch(TMessage& message) override {
        if (message.Msg == CM_RELEASE) return Application().FreeReleased();
        if (message.Msg != WM_COMMAND) return TWinControl::Dispatch(message);
        if (TMenuItem* item = TMenuItem::FromCommand(LOWORD(message.WParam))) item->Click();
    }
};

// Windows

TCustomForm* TApplication::MainForm() const {
    return static_cast<TCustomForm*>(FMainForm.Get());
}

void TApplication::SetMainForm(TCustomForm* form) {
    FMainForm = form;
}

HWND TApplication::MainFormHandle() const {
    HWND window = nullptr;
    OnGetMainFormHandle(window);
    if (!window && MainForm()) window = MainForm()->WindowHandle();
    if (!window) window = FHandle;
    return IsWindow(window) ? GetAncestor(window, GA_ROOT) : nullptr;
}

HWND TApplication::DialogOwner() const {
    if (const HWND active = GetActiveWindow(); IsWindowVisible(active)) return active;
    const HWND main = MainFormHandle();
    return main ? GetLastActivePopup(main) : nullptr;
}

HWND TApplication::UtilityWindow() {
    if (!FUtilityWindow) FUtilityWindow = Own<TUtilityWindow>(this);
    return FUtilityWindow->Handle();
}

// Hints

void TApplication::SetHint(const TString& hint) {
    if (hint == FHint) return;
    FHint = hint;
    OnHint(this);
}

void TApplication::DirectHint(TControl* sender, const TString& hint) {
    TString kept = FHint;
    const TFinally restore([&] { FHint = std::move(kept); });
    SetMouseControl(sender);
    SetHint(hint);
}

TControl* TApplication::MouseControl() const {
    return static_cast<TControl*>(FMouseControl.Get());
}

void TApplication::SetMouseControl(TControl* control) {
    FMouseControl = control;
}

void TApplication::TrackMouseHint() {
    TControl* control = FindDragTarget(MouseCursorPos(), true);
    SetMouseControl(control);
    SetHint(GetLongHint(GetHint(control)));
}

// Our own message loops

TApplication::TPumpResult TApplication::PumpMessage() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return TPumpResult::Empty;
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return TPumpResult::Quit;
    }
    bool handled = false;
    OnMessage(message, handled);
    if (!handled) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return TPumpResult::Handled;
}

void TApplication::ProcessMessages() {
    while (PumpMessage() == TPumpResult::Handled) {}
}

bool TApplication::HandleMessage() {
    const TPumpResult result = PumpMessage();
    if (result == TPumpResult::Empty) Idle();
    return result != TPumpResult::Quit;
}

void TApplication::Idle() {
    bool done = true;
    try {
        if (!FSkipIdleHintTracking) TrackMouseHint();
        OnIdle(this, done);
    } catch (...) {
        HandleException();
    }
    // Also wakes for a message that a handler has already peeked at.
    if (done) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TApplication::ModalStarted() {
    if (++FModalLevel == 1) DoShowOwnedPopups_Alt(false);
}

void TApplication::ModalFinished() {
    if (--FModalLevel == 0) DoShowOwnedPopups_Alt(true);
}

void TApplication::DoShowOwnedPopups_Alt(bool show) {
    if (!FHandle) return;
    if (show ? FPopupLevel == 0 || --FPopupLevel > 0 : FPopupLevel++ > 0) return;
    if (!show && MainForm() && FMainFormOnTaskBar) {
        FHiddenWindows = VisibleThreadWindows();
        std::erase_if(FHiddenWindows, [this](HWND window) {
            return GetWindow(window, GW_OWNER) != FHandle || window == MainForm()->WindowHandle();
        });
        std::ranges::reverse(FHiddenWindows);
    }
    for (const HWND window : FHiddenWindows) ShowWindow(window, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (show) FHiddenWindows.clear();
}

// Services

int TApplication::MessageBox(const TString& text, const TString& caption, UINT flags) {
    const TBusyScope busy;
    const HWND owner = DialogOwner();
    const TDisabledWindows disabled(owner);
    return MessageBoxW(owner, Wide(text), Wide(caption), flags);
}

void TApplication::HandleException() noexcept {
    LogCurrentException();
    // A handler that fails at every paint or tick must not bury the screen in boxes.
    if (std::exchange(FShowingException, true)) return;
    Guarded([this] {
        const TString text = CurrentExceptionMessage();
        if (GetCaptureControl()) ReleaseCapture();
        if (OnException)
            OnException(text);
        else
            MessageBox(text, u"Error", MB_ICONERROR);
    });
    FShowingException = false;
}

void TApplication::HelpContext(int context) {
    OnHelp(context);
}

void TApplication::FreeLater(TComponent& component) {
    FReleased.emplace_back(&component);
    PostMessageW(UtilityWindow(), CM_RELEASE, 0, 0);
}

void TApplication::FreeReleased() {
    for (const TWeak<TComponent>& component : std::exchange(FReleased, {}))
        if (component) component->Free();
}

} // namespace kestrin
