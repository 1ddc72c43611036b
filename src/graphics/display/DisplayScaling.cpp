#include "graphics/display/DisplayScaling.h"

#include "graphics/bitmap/ScratchPool.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/paths/VectorRenderer.h"

namespace kestrin {
namespace {

constexpr int BasePPI = TDispMetrics::BasePPI;
constexpr int LargestPPI = 4 * BasePPI;
constexpr int TallestWindow = 512; // As designed.

constinit TDispMetrics Main, Popups, Toolbars, WholeMultiples;
constinit bool ScalingWasClipped = false;

int OrElse(int ppi, int fallback) {
    return ppi < BasePPI ? fallback : ppi;
}

} // namespace

const TDispMetrics& MainMetrics() {
    return Main;
}

const TDispMetrics& PopupMetrics() {
    return Popups;
}

const TDispMetrics& ToolbarMetrics() {
    return Toolbars;
}

const TDispMetrics& RoundedMetrics() {
    return WholeMultiples;
}

int TrueTwoPixels() {
    return Main.TrueScale(2);
}

void ApplyDisplayScaling(TDisplayScaling wanted, const TScreenMeasures& screen) {
    int main = OrElse(wanted.MainPPI, OrElse(screen.PixelsPerInch, BasePPI));
    int popups = OrElse(wanted.PopupsPPI, main);
    int toolbars = OrElse(wanted.ToolbarsPPI, main);

    const int limit = screen.DesktopHeight * BasePPI / TallestWindow;
    ScalingWasClipped = std::max({main, popups, toolbars}) > limit;
    for (int* ppi : {&main, &popups, &toolbars}) *ppi = std::min(*ppi, limit);

    const int rounded = (std::min(OrElse(wanted.RoundedPPI, main), LargestPPI) + BasePPI / 2) / BasePPI * BasePPI;
    const int truePPI = OrElse(wanted.TruePPI, screen.MeasuredDPI != 0 ? screen.MeasuredDPI : main);
    Main.SetPPI(main, truePPI, wanted.ScaledLines);
    Popups.SetPPI(popups, truePPI, wanted.ScaledLines);
    Toolbars.SetPPI(toolbars, truePPI, wanted.ScaledLines);
    WholeMultiples.SetPPI(rounded, truePPI, wanted.ScaledLines);

    SetRendererDensity(static_cast<float>(truePPI));
    DisplayHooks.ReloadMenuDefaults();
    FreeScratchPool();
}

TStringView ScalingClippedMessage() {
    return ScalingWasClipped ? u"The GUI scaling factor has been clipped for safety on this desktop." : u"";
}

} // namespace kestrin
