/*
 * Draws a source quadrangle onto a destination quadrangle by walking over the destination region
 * and working out where each pixel comes from, which leaves no holes. `Warp` chains two
 * projections through the unit square: destination to square, then square to source, where
 * `TSource` picks or interpolates the colour. Pixels outside the destination quadrangle, or whose
 * source point lies outside the clipped source region, keep their bytes. The two entries differ
 * only in whether the maps are perspective.
 */
#include "sarvok/image/Image.h"

#include <array>
#include <cstring>

namespace kestrin {
using namespace image;
namespace {

/// A projective map of the plane.
struct TProjection {
    double m[3][3];

    std::array<double, 2> operator()(double x, double y) const {
        // For the inverse of an affine map the last row is (0, 0, determinant), so this division
        // also undoes the adjugate's scale.
        const double w = 1 / (m[2][0] * x + m[2][1] * y + m[2][2]);
        return {(m[0][0] * x + m[0][1] * y + m[0][2]) * w, (m[1][0] * x + m[1][1] * y + m[1][2]) * w};
    }

    /// The adjugate, which inverts the map because a common factor cancels.
    TProjection Inverse() const {
        TProjection inverse{};
        // Taking the indices cyclically yields each cofactor with its sign built in, and writing
        // to [j][i] transposes.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inverse.m[j][i] = m[(i + 1) % 3][(j + 1) % 3] * m[(i + 2) % 3][(j + 2) % 3] -
                                  m[(i + 1) % 3][(j + 2) % 3] * m[(i + 2) % 3][(j + 1) % 3];
        return inverse;
    }
};

/// The map that takes the corners of the unit square to those of the quadrangle.
TProjection FromUnitSquare(const TImageQuad q, bool perspective) {
    // Corners 0 to 3 go round the quadrangle and match (0, 0), (1, 0), (1, 1) and (0, 1). With
    // both terms 0, corner 2 is ignored and the far corner lands on q1 + q3 - q0.
    double g = 0, h = 0;
    if (perspective) {
        // The trapezoid (0, 0), (4, 0), (3, 2), (1, 2) has sx = -2, determinant = -4, g = 0 and h
        // = 1, and (1, 1) maps to (6 / 2, 4 / 2) = (3, 2) as wanted. For a parallelogram sx and sy
        // are 0 and the map is affine.
        const double sx = q[0][0] - q[1][0] + q[2][0] - q[3][0], sy = q[0][1] - q[1][1] + q[2][1] - q[3][1];
        const double ax = q[1][0] - q[2][0], ay = q[1][1] - q[2][1], bx = q[3][0] - q[2][0], by = q[3][1] - q[2][1];
        const double determinant = ax * by - bx * ay;
        g = (sx * by - bx * sy) / determinant;
        h = (ax * sy - sx * ay) / determinant;
    }
    return {{{q[1][0] * (1 + g) - q[0][0], q[3][0] * (1 + h) - q[0][0], q[0][0]},
             {q[1][1] * (1 + g) - q[0][1], q[3][1] * (1 + h) - q[0][1], q[0][1]},
             {g, h, 1}}};
}

struct TSource {
    const uint8_t* pixels;
    int step;
    TImageRect region;

    // Half-open, so that truncating a contained point gives a pixel of the region; NaN fails.
    bool Contains(double x, double y) const {
        return x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
    }

    const uint8_t* At(int x, int y) const {
        return Row(pixels, step, std::clamp(y, region.y, region.y + region.height - 1)) +
               ptrdiff_t{4} * std::clamp(x, region.x, region.x + region.width - 1);
    }

    /// Two taps an axis are linear, four cubic.
    template <int Taps>
    void Interpolate(double x, double y, uint8_t* result) const {
        // Truncation acts as floor, as clipping keeps the coordinates at or above 0. For x = 2.3
        // two taps start at pixel 1: the centres 1.5 and 2.5 are 0.8 and 0.2 away and weigh 0.2
        // and 0.8. Both kernels' weights add up to 1, so nothing is normalised.
        const int left = int(x + 0.5) - Taps / 2, top = int(y + 0.5) - Taps / 2;
        const auto weight = [](double distance) { return float(Taps == 2 ? 1 - std::abs(distance) : Cubic(distance)); };
        float across[Taps], sums[4] = {};
        for (int i = 0; i < Taps; ++i) across[i] = weight(left + i + 0.5 - x);
        for (int j = 0; j < Taps; ++j) {
            const float down = weight(top + j + 0.5 - y);
            for (int i = 0; i < Taps; ++i) {
                const uint8_t* pixel = At(left + i, top + j);
                for (int c = 0; c < 4; ++c) sums[c] += across[i] * down * pixel[c];
            }
        }
        std::ranges::transform(sums, result, ToByte);
    }

    void Sample(double x, double y, int filter, uint8_t* result) const {
        switch (filter) {
        case ipLinear: Interpolate<2>(x, y, result); break;
        case ipCubic: Interpolate<4>(x, y, result); break;
        default: std::memmove(result, At(int(x), int(y)), 4);
        }
    }
};

TVectorStatus Warp(const TSource& source, const TImageQuad srcQuad, uint8_t* dst, int dstStep, TImageRect region,
                   const TImageQuad dstQuad, int interpolation, bool perspective) {
    const int filter = interpolation & ~ipSubpixelEdge;
    if (filter != ipNearest && filter != ipLinear && filter != ipCubic) return vsBadArgument;
    const auto work = [&] {
        // Built inside the work because reading the corners must wait until `Checked` has ruled
        // out null quadrangles.
        const TProjection toSquare = FromUnitSquare(dstQuad, perspective).Inverse();
        const TProjection toSource = FromUnitSquare(srcQuad, perspective);
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x) {
                // A flat quadrangle gives infinities and NaNs here, which fail both tests.
                const auto [s, t] = toSquare(x + 0.5, y + 0.5);
                if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1)) continue;
                const auto [u, v] = toSource(s, t);
                // An empty source region contains no point, so the call draws nothing and still
                // returns `vsOK`.
                if (source.Contains(u, v)) source.Sample(u, v, filter, Row(dst, dstStep, y) + ptrdiff_t{4} * x);
            }
    };
    return Checked({region.width, region.height}, work, source.pixels, srcQuad, dst, dstQuad);
}

} // namespace

TVectorStatus ippiWarpAffineQuad_8u_C4R(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                        const TImageQuad srcQuad, uint8_t* dst, int dstStep, TImageRect dstRegion,
                                        const TImageQuad dstQuad, int interpolation) {
    return Warp({src, srcStep, Within(srcRegion, srcSize)}, srcQuad, dst, dstStep, dstRegion, dstQuad, interpolation,
                false);
}

TVectorStatus ippiWarpPerspectiveQuad_8u_C4R(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                             const TImageQuad srcQuad, uint8_t* dst, int dstStep, TImageRect dstRegion,
                                             const TImageQuad dstQuad, int interpolation) {
    return Warp({src, srcStep, Within(srcRegion, srcSize)}, srcQuad, dst, dstStep, dstRegion, dstQuad, interpolation,
                true);
}

} // namespace kestrin
