#include "graphics/display/DisplayScaling.h"

namespace kestrin {

TScreenMeasures MeasureScreen() {
    return {.DesktopHeight = 2160};
}

} // namespace kestrin
