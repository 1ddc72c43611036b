#include "forms/application/Screen.h"

#include "forms/application/Form.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

TMonitor Describe(HMONITOR handle) {
    MONITORINFO info{sizeof info};
    if (!GetMonitorInfoW(handle, &info))
        info.rcMonitor = info.rcWork = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {handle, ToRect(info.rcMonitor), ToRect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

const wchar_t* SystemCursorName(TCursor index) {
    switch (index) {
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS:
    case crVSplit: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE:
    case crHSplit: return IDC_SIZEWE;
    case crUpArrow: return IDC_UPARROW;
    case crHourGlass:
    case crSQLWait: return IDC_WAIT;
    case crNoDrop:
    case crNo: return IDC_NO;
    case crAppStart: return IDC_APPSTARTING;
    case crHelp: return IDC_HELP;
    case crHandPoint: return IDC_HAND;
    case crSizeAll: return IDC_SIZEALL;
    case crDefault:
    case crArrow: return IDC_ARROW;
    default: return nullptr;
    }
}

} // namespace

TScreen::~TScreen() {
    while (!FCursors.empty()) SetCursors(FCursors.begin()->first, nullptr);
}

// Monitors

std::vector<TMonitor> TScreen::Monitors() const {
    std::vector<TMonitor> monitors;
    const auto collect = [](HMONITOR handle, HDC, RECT*, LPARAM list) -> BOOL {
        return Guarded([&] { reinterpret_cast<std::vector<TMonitor>*>(list)->push_back(Describe(handle)); });
    };
    EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

TMonitor TScreen::PrimaryMonitor() const {
    return Describe(::MonitorFromPoint({}, MONITOR_DEFAULTTOPRIMARY));
}

TMonitor TScreen::MonitorFromPoint(TPoint point) const {
    return Describe(::MonitorFromPoint(ToPOINT(point), MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::MonitorFromRect(const TRect& rect) const {
    const RECT r = ToRECT(rect);
    return Describe(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::MonitorFromWindow(HWND window) const {
    return window ? Describe(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) : PrimaryMonitor();
}

TRect TScreen::DesktopRect() const {
    return TRect::Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                         GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

int TScreen::PixelsPerInch() const {
    const HDC dc = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return pixelsPerInch;
}

// Cursors

HCURSOR TScreen::Cursors(TCursor index) const {
    if (index == crNone) return nullptr;
    if (const auto found = FCursors.find(index); found != FCursors.end()) return found->second;
    const wchar_t* name = SystemCursorName(index);
    return name ? LoadCursorW(nullptr, name) : Cursors(crDefault);
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    const auto old = FCursors.extract(index);
    if (cursor) FCursors[index] = cursor;
    if (!old || old.mapped() == cursor) return;
    // The system will not destroy the cursor that it is showing.
    if (GetCursor() == old.mapped()) ::SetCursor(Cursors(index));
    DestroyCursor(old.mapped());
}

void TScreen::SetCursor(TCursor cursor) {
    if (std::exchange(FCursor, cursor) != cursor) mouse::RefreshCursor();
}

// Forms

TCustomForm* TScreen::ActiveForm() const {
    return static_cast<TCustomForm*>(FActiveForm.Get());
}

TWinControl* TScreen::ActiveControl() const {
    return static_cast<TWinControl*>(FActiveControl.Get());
}

} // namespace kestrin
