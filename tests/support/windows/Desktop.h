// A foreign window, a host's plain message loop, and the real mouse and keyboard.
#pragma once

#include "base/windows/Win32.h"
#include "forms/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrin {

/// Dispatches messages as a host does, with no help for our controls, until none is left.
void PumpMessages();
/// Pumps until the condition holds. False when it still does not after a long time.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& condition);

/// A visible, active top-level window that is none of ours. Its client area is the whole of it.
class THostWindow {
public:
    explicit THostWindow(const TRect& bounds = {100, 100, 700, 600});
    ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;

    HWND Handle() const { return FHandle; }
    /// How often the window has received a message.
    int Received(UINT msg) const;

private:
    static LRESULT CALLBACK Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    std::vector<UINT> FMessages;
    HWND FHandle = nullptr;
};

// Input goes through the system, with points on the screen. Each call then pumps, unless a script makes it.

void MoveMouse(TPoint to);
void PressMouse(TMouseButton button = mbLeft);
void ReleaseMouse(TMouseButton button = mbLeft);
/// Never the second half of a double click.
void ClickMouse(TPoint at, TMouseButton button = mbLeft);
void DoubleClickMouse(TPoint at);
/// Presses at `from`, moves in `steps` steps and releases at `to`.
void DragMouse(TPoint from, TPoint to, int steps = 4);
void TurnWheel(int delta, bool horizontal = false);
void PressKey(TKey key);
void ReleaseKey(TKey key);
/// Presses and releases a key, with Shift, Ctrl and Alt as given.
void TypeKey(TKey key, TShiftState shift = {});

/// Acts from inside a modal loop. Each step runs when the loop has used up the input of the one before.
///
///     TScript script;
///     script.Until([&] { return form->Showing(); }).Then([] { TypeKey(VK_ESCAPE); });
///     form->ShowModal();
class TScript {
public:
    TScript();
    /// Fails the test if steps are left.
    ~TScript();
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    TScript& Then(std::function<void()> step);
    TScript& Until(std::function<bool()> condition);
    bool Finished() const { return FNext == FSteps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    std::vector<std::function<bool()>> FSteps;
    size_t FNext = 0;
    UINT_PTR FTimer;
};

/// The system's dialog of this thread that shows, a message box or a file dialog, for which `wanted` holds.
HWND ShownSystemDialog(const std::function<bool(HWND)>& wanted = {});
/// The first text box that shows in a window: a file dialog's name.
HWND FirstTextBox(HWND dialog);

/// The windows of this thread, children and message windows included.
int CountWindows();
/// The process's live GDI objects.
int CountGDIObjects();

/// Runs the tests that match `filter`, disabled ones too, in a process of their own, for tests that leave the library
/// loaded for good. Answers the process's exit code, which is 0 when they passed.
unsigned RunTestsAlone(const std::wstring& filter);

} // namespace kestrin
