#pragma once

#include <exception>
#include <vector>

#include "base/Component.h"
#include "base/Delegate.h"
#include "base/windows/Win32.h"

namespace kestrin {

class TControl;
class TCustomForm;
class TWinControl;

/// The library's view of the program it lives in. It owns the forms that have no other owner. Main thread only.
class TApplication : public TComponent {
public:
    /// The hint has changed.
    TNotifyEvent OnHint;
    /// One of our own loops has no message left. Clearing `done` asks for another turn without waiting.
    TDelegate<void(TObject* sender, bool& done)> OnIdle;
    /// One of our own loops has taken a message; setting `handled` keeps it from being dispatched.
    TDelegate<void(MSG& message, bool& handled)> OnMessage;
    /// Names the window that owns top-level forms, in place of `Handle`.
    TDelegate<void(HWND& window)> OnGetMainFormHandle;
    /// Takes the text of an exception that left a handler, in place of the message box.
    TDelegate<void(const TString& text)> OnException;
    /// Shows help on a topic.
    TDelegate<void(int context)> OnHelp;

    using TComponent::TComponent;

    // Windows

    /// The host's window. It is only ever used as an owner: never subclassed, shown or destroyed.
    HWND Handle() const { return FHandle; }
    void SetHandle(HWND window) { FHandle = window; }
    /// Null in a plug-in, whose main window is the host's.
    TCustomForm* MainForm() const;
    void SetMainForm(TCustomForm* form);
    HWND MainFormHandle() const;
    bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool onTaskBar) { FMainFormOnTaskBar = onTaskBar; }
    /// The window that should own a dialog opened now: the active one, else the main one; possibly null.
    HWND DialogOwner() const;

    // Hints

    const TString& Hint() const { return FHint; }
    /// Fires `OnHint` when the text differs from the present one.
    void SetHint(const TString& hint);
    /// Shows a hint for `sender` through `OnHint`, and leaves `Hint` as it was.
    void DirectHint(TControl* sender, const TString& hint);
    /// The control that the hint is about: as a rule the one under the mouse.
    TControl* MouseControl() const;
    void SetMouseControl(TControl* control);
    /// Makes the control under the mouse, disabled or not, the `MouseControl` and its long hint the `Hint`.
    void TrackMouseHint();
    /// Keeps the idle step from calling `TrackMouseHint`.
    bool SkipIdleHintTracking() const { return FSkipIdleHintTracking; }
    void SetSkipIdleHintTracking(bool skip) { FSkipIdleHintTracking = skip; }

    // Our own message loops

    /// Handles the messages that are waiting. A quit message ends this and stays in the queue.
    void ProcessMessages();
    /// Handles one message, or idles and waits for one. False for a quit message, which stays in the queue.
    bool HandleMessage();
    /// One idle turn, ending in a wait for the next message unless `OnIdle` wants more.
    void Idle();

    /// How many modal forms are showing.
    int ModalLevel() const { return FModalLevel; }
    void ModalStarted();
    void ModalFinished();
    /// Hides, or shows again, the windows that `Handle` owns, when there is a main form on the task bar. The
    /// popups of other windows are left alone.
    void DoShowOwnedPopups_Alt(bool show);

    // Services

    /// A system message box with the thread's windows disabled; returns the button chosen.
    int MessageBox(const TString& text, const TString& caption, UINT flags = MB_OK);
    /// Reports the exception being handled. Call it from a `catch` block; it never throws.
    void HandleException() noexcept;
    void HelpContext(int context);
    /// Frees a component from the message loop, unless it has gone by then.
    void FreeLater(TComponent& component);
    /// Our hidden window. A WM_COMMAND posted to it clicks the menu item with that `Command`.
    HWND UtilityWindow();

private:
    enum class TPumpResult { Empty, Handled, Quit };
    class TUtilityWindow;

    TPumpResult PumpMessage();
    void FreeReleased();

    HWND FHandle = nullptr;
    TWeak<TWinControl> FUtilityWindow; ///< Owned as a component.
    TWeak<TComponent> FMainForm;
    TWeak<TComponent> FMouseControl;
    TString FHint;
    std::vector<TWeak<TComponent>> FReleased;
    std::vector<HWND> FHiddenWindows;
    int FModalLevel = 0;
    int FPopupLevel = 0;
    bool FMainFormOnTaskBar = false;
    bool FSkipIdleHintTracking = false;
    bool FShowingException = false;
};

/// Exists between `StartUpForms` and `ShutDownForms`.
TApplication& Application();

} // namespace kestrin
