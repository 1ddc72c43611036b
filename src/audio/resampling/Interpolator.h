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
class TInterpolator {
public:
    static constexpr int MinSincHalfLength = 4, MaxHalfLength = 512;

    /// The most points that one call takes.
    static constexpr int MaxPoints = 128;

    int HalfLength() const { return FHalfLength; }
    bool IsSinc() const { return FHalfLength >= MinSincHalfLength; }

    /// `cutoff` is the sinc's, as a fraction of the Nyquist frequency. It allocates only to grow.
    void Setup(int halfLength, double cutoff);

    /// Writes one interleaved float frame for each point. The source is 16-bit or 32-bit float.
    void Run(std::span<const TInterpolationPoint> points, int channels, TSampleFormat format, float* target) const;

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

    int FHalfLength = 0;
    TRotations FWindow, FSinc;
};

} // namespace kestrin
