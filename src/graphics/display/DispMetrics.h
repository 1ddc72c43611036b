#pragma once

#include "base/Numbers.h"

namespace kestrin {

/// The scaling of one area of the user interface: every size is designed at 96 PPI and becomes pixels here.
class TDispMetrics {
public:
    static constexpr int BasePPI = 96;

    constexpr TDispMetrics() = default;
    explicit TDispMetrics(int ppi) { SetPPIAll(ppi); }

    /// The scale is limited to 1..4, in quarters below 2 and in halves from there. Without `fullLines`, lines grow only
    /// half as fast as the rest.
    void SetPPI(int ppi, int truePPI, bool fullLines = true);
    void SetPPIAll(int ppi) { SetPPI(ppi, ppi); }
    void SetLineScale(float lineScale);

    int PPI() const { return FDPI; }
    float ScaleFactor() const { return FScale; }
    /// The scale, rounded down.
    int UnitSize() const { return RoundDown(FScale); }
    /// The monitor's real density, for what must keep its physical size.
    int TruePPI() const { return FTrueDPI; }
    float TrueScaleFactor() const { return static_cast<float>(FTrueDPI) / BasePPI; }

    float LineScale() const { return FLineScale; }
    int LineWidth() const { return FLineWidth; }
    float LineWidthF() const { return static_cast<float>(FLineWidth); }
    int ThinLineWidth() const { return FThinLineWidth; }
    float ThinLineWidthF() const { return static_cast<float>(FThinLineWidth); }
    float HalfLineWidthF() const { return std::max(FLineScale * 0.5f, 1.0f); }

    // Whole pixels are rounded down.
    int Scale(float size) const { return RoundDown(ScaleF(size)); }
    float ScaleF(float size) const { return size * FScale; }
    float Unscale(float pixels) const { return pixels * FInvScale; }
    int TrueScale(float size) const { return RoundDown(TrueScaleF(size)); }
    int TrueScaleRound(float size) const { return TrueScale(size); }
    float TrueScaleF(float size) const { return size * TrueScaleFactor(); }

private:
    int FDPI = BasePPI;
    float FScale = 1;
    float FInvScale = 1;
    int FTrueDPI = BasePPI;
    float FLineScale = 1;
    int FLineWidth = 1;
    int FThinLineWidth = 1;
};

/// Stays at 96 PPI.
inline constexpr TDispMetrics PlainMetrics;

} // namespace kestrin
