#include "graphics/display/DispMetrics.h"

namespace kestrin {

void TDispMetrics::SetPPI(int ppi, int truePPI, bool fullLines) {
    const float wanted = static_cast<float>(Clamp(ppi, BasePPI, 4 * BasePPI)) / BasePPI;
    const float steps = wanted < 2 ? 4 : 2;
    FScale = static_cast<float>(Round(wanted * steps)) / steps;
    FInvScale = 1 / FScale;
    FDPI = Round(FScale * BasePPI);
    FTrueDPI = truePPI;
    SetLineScale(fullLines ? FScale : std::max(FScale * 0.5f, 1.0f));
}

void TDispMetrics::SetLineScale(float lineScale) {
    FLineScale = lineScale;
    FLineWidth = RoundDown(lineScale);
    FThinLineWidth = std::max(RoundDown(lineScale * 0.55), 1);
}

} // namespace kestrin
