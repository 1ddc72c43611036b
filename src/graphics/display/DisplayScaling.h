// The scaling of each area of the user interface. Portable; main thread only.
#pragma once

#include "base/Text.h"
#include "graphics/display/DispMetrics.h"

namespace kestrin {

// These never move, so controls keep pointers to them.

const TDispMetrics& MainMetrics();
/// For popup menus and dialogs.
const TDispMetrics& PopupMetrics();
const TDispMetrics& ToolbarMetrics();
/// Whole multiples of 96 PPI only.
const TDispMetrics& RoundedMetrics();

/// Two pixels at the monitor's real density.
int TrueTwoPixels();

/// The densities that the user wants. Anything below 96 means "follow the screen".
struct TDisplayScaling {
    int MainPPI = 0;
    int PopupsPPI = 0;
    int ToolbarsPPI = 0;
    int RoundedPPI = 0;
    int TruePPI = 0;
    bool ScaledLines = true;
};

struct TScreenMeasures {
    int PixelsPerInch = TDispMetrics::BasePPI;
    int DesktopHeight = 0;
    int MeasuredDPI = 0; ///< The first monitor's own density, 96 to 400; 0 when the system does not tell.
};

/// Asks the system. The native build has a large desktop of 96 PPI.
TScreenMeasures MeasureScreen();

/// Sets the four scaled instances, no larger than lets a window fit the desktop. Existing controls keep their bounds.
void ApplyDisplayScaling(TDisplayScaling wanted, const TScreenMeasures& screen = MeasureScreen());

/// Empty unless the last scaling had to be reduced.
TStringView ScalingClippedMessage();

} // namespace kestrin
