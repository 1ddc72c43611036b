// The lamp of a vector check box. Portable.
#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "graphics/display/DispMetrics.h"

namespace kestrin {

class TDIB;

enum TVectorCheckBoxCheckStyle : uint8_t {
    VCS_RoundLed,
    VCS_RoundLed2,
    VCS_Flat,
    VCS_FlatRound,
    VCS_RectangleLed,
    VCS_RectangleLedVert,
    VCS_Quilex,
    VCS_RoundLed3,
};

struct TCheckLed {
    TVectorCheckBoxCheckStyle Style = VCS_RoundLed;
    TColor OffColor{0x4B4841};
    TColor OnColor{0x2850E8};
    TColor GlossColor{0xE0FFFF};
    TColor BezelColor = clNone; ///< Replaces the shaded bezel of the glossy round lamps by one ring.
};

/// `fxLevel` runs from 0, off, to `FullFXLevel`.
void PaintCheckLed(TDIB& bitmap, const TRect& rect, const TCheckLed& led, int fxLevel, const TDispMetrics& metrics);

} // namespace kestrin
