/*
 * Starts and ends the Windows services and answers a few questions about the system. Shutdown
 * destroys the timers' window first and then undoes the start-up steps in reverse, so the system
 * functions stay bound until the rest has ended.
 */
#include "base/Platform.h"

#include "base/Animation.h"
#include "base/windows/MainThread.h"
#include "base/windows/QuickTimer.h"
#include "base/windows/SystemFunctions.h"
#include "base/windows/WinTools.h"

namespace kestrin {

void StartUpPlatform() {
    BindSystemFunctions();
    InitMainThread();
    InitWinTools();
}

void ShutDownPlatform() {
    DoneQuickTimers();
    DoneWinTools();
    DoneMainThread();
    ReleaseSystemFunctions();
}

void ShowStartUpError(TStringView title, TStringView text) {
    MessageBoxW(nullptr, Wide(TString(text)), Wide(TString(title)), MB_OK);
}

void* CreateAutoResetEvent() {
    // The first FALSE makes a wait reset the event, the second has it start unset.
    return CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

void CloseAutoResetEvent(void* event) {
    if (event) CloseHandle(event);
}

int GetAnimFramePeriod(int frames) {
    DWM_TIMING_INFO timing{.cbSize = sizeof timing};
    // Without a usable answer both parts of the rate become zero. The compositor gives a fraction,
    // such as 60000/1001 for 59.94 Hz, while the display mode below has whole hertz.
    if (!IsCompositionEnabled() || FAILED(GetCompositionTimingInfo(nullptr, timing))) timing.rateRefresh = {};
    DEVMODEW mode{.dmSize = sizeof mode};
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) mode.dmDisplayFrequency = 0;
    return AnimFramePeriodFor(frames, timing.rateRefresh.uiNumerator, timing.rateRefresh.uiDenominator,
                              static_cast<int>(mode.dmDisplayFrequency));
}

} // namespace kestrin
