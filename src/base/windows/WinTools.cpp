#include "base/windows/WinTools.h"

#include "base/Numbers.h"
#include "base/Object.h"
#include "base/windows/SystemFunctions.h"

#include <shellapi.h>

namespace kestrin {
namespace {

constinit TPoint MenuClick;
constinit bool HasSegoeUI = false;
constinit UINT Transport = 0;
constinit UINT Automation = 0;
constinit std::optional<UINT> SavedTaskbarState;

TTimerResolution& ProcessResolution() {
    static TTimerResolution resolution;
    return resolution;
}

bool IsFontInstalled(TStringView face) {
    LOGFONTW wanted{.lfCharSet = DEFAULT_CHARSET};
    face.copy(reinterpret_cast<char16_t*>(wanted.lfFaceName), LF_FACESIZE - 1);
    const FONTENUMPROCW found = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) {
        *reinterpret_cast<bool*>(result) = true;
        return 0;
    };
    bool installed = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, found, reinterpret_cast<LPARAM>(&installed), 0);
    ReleaseDC(nullptr, screen);
    return installed;
}

UINT TaskbarMessage(DWORD message, UINT state = 0) {
    APPBARDATA bar{.cbSize = sizeof bar, .hWnd = FindWindowW(L"Shell_TrayWnd", nullptr), .lParam = state};
    return static_cast<UINT>(SHAppBarMessage(message, &bar));
}

} // namespace

bool IsKeyDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

void RemovePendingMessage(UINT first, UINT last, HWND window) {
    MSG message;
    if (PeekMessageW(&message, window, first, last, PM_REMOVE) && message.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(message.wParam));
}

void RemovePendingMouseMessage(HWND window) {
    RemovePendingMessage(WM_MOUSEFIRST, WM_MOUSELAST, window);
}

void RemovePendingMouseMove(HWND window) {
    RemovePendingMessage(WM_MOUSEMOVE, WM_MOUSEMOVE, window);
}

void ResetCursorPos() {
    SetPhysicalCursorPosSafe(GetPhysicalCursorPosSafe());
}

void ProcessPaintMessages(int count) {
    MSG message;
    while (count-- > 0 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) {
        if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
        DispatchMessageW(&message);
    }
}

bool GetMinimizeAnimation() {
    ANIMATIONINFO info{sizeof info};
    return SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate;
}

void SetMinimizeAnimation(bool on) {
    ANIMATIONINFO info{sizeof info, on};
    SystemParametersInfoW(SPI_SETANIMATION, sizeof info, &info, 0);
}

TPoint MenuClickPoint() {
    return MenuClick;
}

void SetMenuClickPoint(int x, int y) {
    MenuClick = {x, y};
}

TStringView UIFontFile() {
    return HasSegoeUI ? u"segoeui" : u"arial";
}

UINT TransportMessage() {
    return Transport;
}

UINT AutomationMessage() {
    return Automation;
}

void TTimerResolution::Set(int period) {
    if (FActivePeriod >= 0) timeEndPeriod(FActivePeriod);
    FActivePeriod = std::max(period, -1);
    if (period < 0) return;
    if (TIMECAPS limits; timeGetDevCaps(&limits, sizeof limits) == TIMERR_NOERROR)
        FActivePeriod = Clamp<int>(period, limits.wPeriodMin, limits.wPeriodMax);
    timeBeginPeriod(FActivePeriod);
}

void SetTimerResolution(int period) {
    ProcessResolution().Set(period);
}

void ToggleTaskbarAutoHide(int on) {
    const bool flip = on < 0 ? !SavedTaskbarState : on > 0;
    if (flip == SavedTaskbarState.has_value()) return;
    if (flip) {
        SavedTaskbarState = TaskbarMessage(ABM_GETSTATE);
        TaskbarMessage(ABM_SETSTATE, *SavedTaskbarState ^ (ABS_AUTOHIDE | ABS_ALWAYSONTOP));
    } else {
        TaskbarMessage(ABM_SETSTATE, *std::exchange(SavedTaskbarState, std::nullopt));
    }
}

void InitWinTools() {
    HasSegoeUI = IsFontInstalled(u"Segoe UI");
    Transport = RegisterWindowMessageW(L"Hexmoor transport");
    Automation = RegisterWindowMessageW(L"Hexmoor automation");
}

void DoneWinTools() {
    SetTimerResolution(-1);
    ToggleTaskbarAutoHide(0);
}

} // namespace kestrin
