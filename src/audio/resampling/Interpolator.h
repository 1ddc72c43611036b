#pragma once

#include "audio/SampleFormat.h"

#include <span>
#include <vector>

namespace kestrin {

/// A place between the frames of a signal.
struct TInterpolationPoint {
    const void* Frame; ///< The frame at or before it, with the kernel's half-length of frames readable around it.
    double Fraction;   ///< From 0 up to 1.
};

/// Computes a signal's value between its frames: linearly for a half-length of 1, by a six-point polynomial for 3, and
/// by a windowed sinc above that. It reads `HalfLength() - 1` frames before a point's own and `HalfLength()` after it.
///
/// The sinc's weights are worked out for each point until a setup has served as many points as its table has rows,
/// which then costs no more than those points did. From then on they come from the table: `SincPhases` phases a frame,
/// with a parabola through the nearest three between them. The parabolas miss the kernel by at most
/// (2 pi f)^3 / 16 / SincPhases^3 of a full-scale sine of f cycles a frame, -123 dB at 20 kHz of 44.1 kHz, which is
/// about what the rounding of floats leaves of either way.
class TInterpolator {
public:
    static constexpr int MinSincHalfLength = 4, MaxHalfLength = 512;

    /// The most points that one call takes.
    static constexpr int MaxPoints = 128;
    /// The sinc's table has these rows a frame, and one more on either side for the parabolas at its ends.
    static constexpr int SincPhases = 128, SincTableRows = SincPhases + 3;

    int HalfLength() const { return FHalfLength; }
    bool IsSinc() const { return FHalfLength >= MinSincHalfLength; }

    /// `cutoff` is the sinc's, as a fraction of the Nyquist frequency. It allocates only to grow, and keeps the table
    /// when nothing changes.
    void Setup(int halfLength, double cutoff);

    /// Writes one interleaved float frame for each point. The source is 16-bit or 32-bit float. Never allocates.
    void Run(std::span<const TInterpolationPoint> points, int channels, TSampleFormat format, float* target);

private:
    /// The sine and cosine of `Step` times each whole number from -HalfLength to HalfLength.
    struct TRotations {
        double Step = 0;
        std::vector<float> Sin, Cos;

        void Setup(double step, int halfLength);
    };

    template <class T, int Channels>
    void RunKernel(std::span<const TInterpolationPoint> points, float* target) const;
    template <class T, int Channels>
    void RunSinc(std::span<const TInterpolationPoint> points, float* target) const;
    template <class T, int Channels>
    void RunSincTable(std::span<const TInterpolationPoint> points, float* target) const;
    void ForEachSincPoint(int count, auto fractionOf, auto use) const;
    void FillSincTable();

    int FHalfLength = 0;
    double FCutoff = 0;
    TRotations FWindow, FSinc;
    /// `SincTableRows` rows of 2 `HalfLength` weights in the order of the frames, for the fractions from
    /// -1 / `SincPhases` to 1 + 1 / `SincPhases`.
    std::vector<float> FSincTable;
    bool FSincTableFilled = false;
    int FPointsWithoutTable = 0; ///< Since the setup changed.
};

} // namespace kestrin
