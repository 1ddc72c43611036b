#pragma once

#include "base/Color.h"
#include "controls/knobs/Ruler.h"
#include "controls/knobs/WheelOptions.h"
#include "graphics/display/DispMetrics.h"

#include <span>

namespace kestrin {

/// All that the painter of a knob or slider reads besides its style. Portable.
struct TWheelScene {
    int Width = 0;
    int Height = 0;
    TDispMetrics Metrics;
    TWheelOptions Options;
    TVectorWheelOptions VectorOptions;
    TColor RailColor;
    TColor RailRingColor;
    std::span<const TRulerStep> Ruler;
    std::vector<float> Pauses; ///< As positions.

    bool HasRange = true;
    double SmoothPos = 0; ///< What is shown, from 0 to 1.
    float ValuePos = 0;   ///< Where the value really is.
    float FXLevel = 0;    ///< The highlight, from 0 to 1.
    bool Pressed = false;
    bool FineMode = false; ///< The drag ignores pauses.
    bool OnPause = false;

    bool StuckOnPause() const { return OnPause && !FineMode; }
    bool Dimmed() const { return Options.Has(wwShowDisabled); }

    /// The first colour turning into the second as the highlight rises.
    TColor Highlighted(TColor plain, TColor lit) const {
        return lit == clNone ? plain : BlendColors(lit, plain, Round(FXLevel * 256));
    }
    /// A fill stays plain while the value sticks on a pause, which tells the user so.
    TABGR FillColor(TColor plain, TColor lit) const { return ToABGR(StuckOnPause() ? plain : Highlighted(plain, lit)); }
    /// Outlines, ticks and marks.
    TABGR DarkRailColor() const { return ColorAddLuma(ToABGR(RailColor), -80); }
    TABGR PauseColor(float pause, TABGR fill) const { return pause == ValuePos && !Dimmed() ? fill : DarkRailColor(); }
};

} // namespace kestrin
