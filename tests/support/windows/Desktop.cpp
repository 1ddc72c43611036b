/*
 * Puts up a plain window, feeds the system mouse and keyboard input, and inspects the thread's
 * windows and the process's GDI objects. Outside a script each input call ends by pumping the
 * queue, so its effects are in before it returns. In a step of `TScript` that pumping is off, and
 * the modal loop that dispatched the timer handles the input. The running script, the step flag
 * and the mouse clock are plain globals, so all this belongs on one thread.
 */
#include "support/windows/Desktop.h"

#include "base/Object.h"
#include "support/Test.h"

#include <string_view>

namespace kestrin {
namespace {

constexpr DWORD PatienceInMilliseconds = 30000;
constexpr const wchar_t* HostClassName = L"KestrinTestHost";

// The timer callback gets no pointer of ours and finds its script here, so only one script can be
// alive at a time.
TScript* RunningScript = nullptr;
bool InScriptStep = false;

/// Our own clock for mouse events, so that double clicks do not depend on how fast the test runs.
DWORD MouseTime = 1;

struct TButtonCodes {
    DWORD Down;
    DWORD Up;
    DWORD Data;
};

// Indexed directly by `TMouseButton`, so the rows must keep that enum's order.
constexpr TButtonCodes Buttons[] = {
    {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},     {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0},
    {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0}, {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1},
    {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2},
};

void Settle() {
    // Pumping within a step would take the input away from the modal loop that the script is there
    // to exercise.
    if (!InScriptStep) PumpMessages();
}

void SendMouse(DWORD flags, DWORD data) {
    INPUT input{INPUT_MOUSE};
    input.mi = {0, 0, data, flags, MouseTime, 0};
    SendInput(1, &input, sizeof input);
    Settle();
}

void SendKey(TKey key, DWORD flags) {
    // Without the extended flag, the scan codes of these keys mean their twins on the numeric
    // keypad.
    const bool extended = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
    INPUT input{INPUT_KEYBOARD};
    input.ki = {key, static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)),
                flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0), 0, 0};
    SendInput(1, &input, sizeof input);
    Settle();
}

} // namespace

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool PumpUntil(const std::function<bool()>& condition) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < PatienceInMilliseconds;) {
        PumpMessages();
        if (condition()) return true;
        // Sleeps until input comes, but at most 5 ms, so a condition that changes without a
        // message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return false;
}

THostWindow::THostWindow(const TRect& bounds) {
    const WNDCLASSW windowClass{0,
                                &Receive,
                                0,
                                0,
                                ThisModule(),
                                nullptr,
                                LoadCursorW(nullptr, IDC_ARROW),
                                GetSysColorBrush(COLOR_APPWORKSPACE),
                                nullptr,
                                HostClassName};
    RegisterClassW(&windowClass);
    FHandle = CreateWindowExW(0, HostClassName, L"Host", WS_POPUP | WS_CLIPCHILDREN, bounds.Left, bounds.Top,
                              bounds.Width(), bounds.Height(), nullptr, nullptr, ThisModule(), nullptr);
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(FHandle, SW_SHOW);
    SetForegroundWindow(FHandle);
    MoveMouse({0, 0});
}

THostWindow::~THostWindow() {
    DestroyWindow(FHandle);
    PumpMessages();
}

int THostWindow::Received(UINT msg) const {
    return static_cast<int>(std::ranges::count(FMessages, msg));
}

LRESULT CALLBACK THostWindow::Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (auto* host = reinterpret_cast<THostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        host->FMessages.push_back(msg);
    return DefWindowProcW(window, msg, wParam, lParam);
}

void MoveMouse(TPoint to) {
    SetCursorPos(to.X, to.Y);
    Settle();
}

void PressMouse(TMouseButton button) {
    // Puts each press beyond the double-click time of the last: at 500 ms, the clock jumps by
    // 1000. Only presses move the clock.
    MouseTime += 2 * GetDoubleClickTime();
    SendMouse(Buttons[button].Down, Buttons[button].Data);
}

void ReleaseMouse(TMouseButton button) {
    SendMouse(Buttons[button].Up, Buttons[button].Data);
}

void ClickMouse(TPoint at, TMouseButton button) {
    MoveMouse(at);
    PressMouse(button);
    ReleaseMouse(button);
}

void DoubleClickMouse(TPoint at) {
    ClickMouse(at);
    // Bypasses `PressMouse`, so this press carries the same time as the first and the system pairs
    // the two.
    SendMouse(MOUSEEVENTF_LEFTDOWN, 0);
    ReleaseMouse();
}

void DragMouse(TPoint from, TPoint to, int steps) {
    MoveMouse(from);
    PressMouse();
    // Multiplying before dividing makes the last step land exactly on `to`: from 0 to 10 in 4
    // steps gives 2, 5, 7, 10.
    for (int i = 1; i <= steps; ++i) MoveMouse(from + TPoint{(to.X - from.X) * i / steps, (to.Y - from.Y) * i / steps});
    ReleaseMouse();
}

void TurnWheel(int delta, bool horizontal) {
    SendMouse(horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta));
}

void PressKey(TKey key) {
    SendKey(key, 0);
}

void ReleaseKey(TKey key) {
    SendKey(key, KEYEVENTF_KEYUP);
}

void TypeKey(TKey key, TShiftState shift) {
    static constexpr std::pair<TShiftKey, TKey> Modifiers[] = {
        {ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};
    for (const auto& [flag, modifier] : Modifiers)
        if (shift.Has(flag)) PressKey(modifier);
    PressKey(key);
    ReleaseKey(key);
    for (const auto& [flag, modifier] : Modifiers)
        if (shift.Has(flag)) ReleaseKey(modifier);
}

// A timer without a window is served by whichever loop dispatches this thread's messages, a modal
// one included. WM_TIMER is made only when no posted message or input waits, which is why a step
// finds the earlier input used up.
TScript::TScript() : FTimer(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)) {
    RunningScript = this;
}

TScript::~TScript() {
    KillTimer(nullptr, FTimer);
    RunningScript = nullptr;
    EXPECT_TRUE(Finished()) << "The script stopped before step " << FNext;
}

TScript& TScript::Then(std::function<void()> step) {
    return Until([step = std::move(step)] {
        step();
        return true;
    });
}

TScript& TScript::Until(std::function<bool()> condition) {
    FSteps.push_back(std::move(condition));
    return *this;
}

void CALLBACK TScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    TScript* script = RunningScript;
    if (!script || script->Finished()) return;
    // Counted first: a step may open a loop of its own, in which the following ones run.
    const size_t step = script->FNext++;
    // The old value is kept because steps can nest: when an inner one ends, the outer one is still
    // running.
    const bool outer = std::exchange(InScriptStep, true);
    // A condition that does not hold yet is put back, and the next tick asks it again.
    if (!script->FSteps[step]()) script->FNext = step;
    InScriptStep = outer;
}

unsigned RunTestsAlone(const std::wstring& filter) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // CreateProcessW may write to its command line, so this has to be a buffer of our own.
    std::wstring command =
        L"\"" + std::wstring(program) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, false, 0, nullptr, nullptr, &startup, &process))
        return ~0u;
    // Also the answer when the process has not ended within 120 seconds.
    DWORD exitCode = ~0u;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

HWND ShownSystemDialog(const std::function<bool(HWND)>& wanted) {
    struct TSearch {
        const std::function<bool(HWND)>& Wanted;
        HWND Found = nullptr;
    } search{wanted};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TSearch*>(data);
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            // #32770 is the window class of the system's dialogs. Longer class names are cut to 15
            // characters and still cannot match.
            if (IsWindowVisible(window) && std::wstring_view(kind) == L"#32770" &&
                (!search.Wanted || search.Wanted(window)))
                search.Found = window;
            return !search.Found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND FirstTextBox(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (!IsWindowVisible(window) || _wcsicmp(kind, L"Edit") != 0) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int CountWindows() {
    const auto countTree = [](HWND parent, auto& self) -> int {
        int count = 0;
        // Each search resumes after the last sibling found. Windows of other threads are skipped
        // with all their children; a dialog with two plain children counts 3.
        for (HWND window = nullptr; (window = FindWindowExW(parent, window, nullptr, nullptr));)
            if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) count += 1 + self(window, self);
        return count;
    };
    // Message-only windows are not under the desktop and need a walk of their own.
    return countTree(GetDesktopWindow(), countTree) + countTree(HWND_MESSAGE, countTree);
}

int CountGDIObjects() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(count);
    // Wine keeps no count, but it takes a bare index into its table of objects for a handle.
    int count = 0;
    for (uintptr_t index = 1; index <= UINT16_MAX; ++index)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

} // namespace kestrin
