#include "base/windows/SystemFunctions.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {

TScreenMeasures MeasureScreen() {
    constexpr int RawDensity = 2, DensestMonitor = 400;

    const HDC dc = GetDC(nullptr);
    TScreenMeasures screen{GetDeviceCaps(dc, LOGPIXELSY), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    ReleaseDC(nullptr, dc);

    UINT x = 0, y = 0;
    const HMONITOR monitor = MonitorFromPoint({}, MONITOR_DEFAULTTOPRIMARY);
    if (SystemFunctions.GetDpiForMonitor && SUCCEEDED(SystemFunctions.GetDpiForMonitor(monitor, RawDensity, &x, &y)))
        screen.MeasuredDPI = Clamp<int>((x + y) / 2, TDispMetrics::BasePPI, DensestMonitor);
    return screen;
}

} // namespace kestrin
