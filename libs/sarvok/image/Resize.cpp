/*
 * Resizes a source region with separable filters. For each axis `TAxis` works out ahead which
 * source pixels feed each destination pixel and with what weights; `Resize` then blends the
 * weighted source rows into one row of floats in the work buffer, and `ResampleRow` mixes that
 * row's columns into bytes. Rounding to bytes thus happens once, at the end. Destination pixels
 * whose centre maps outside the source region, beyond any edge margin, get no entry in the axis
 * and keep their old bytes. The caller supplies the work buffer, sized by the query entry.
 */
#include "sarvok/image/Image.h"

#include <climits>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace kestrin {
using namespace image;
namespace {

bool IsKnown(int interpolation) {
    const int filter = interpolation & ~ipSubpixelEdge;
    return filter == ipNearest || filter == ipLinear || filter == ipCubic || filter == ipSuper || filter == ipLanczos;
}

// The product sinc(d) * sinc(d / 3), folded into one fraction; near zero that fraction would be 0
// / 0, so its limit 1 is returned.
double Lanczos(double distance) {
    const double x = std::abs(distance) * std::numbers::pi;
    if (x < 1e-9) return 1;
    return std::abs(distance) < 3 ? 3 * std::sin(x) * std::sin(x / 3) / (x * x) : 0;
}

/// How far a filter reaches, in source pixels, where one destination pixel is `footprint` of them wide.
double Reach(int filter, double footprint) {
    // A factor of 0.25 makes the footprint 4, so `ipSuper` reaches 2.5 and `ipLanczos` 12, while
    // linear keeps reaching 1 and passes over the pixels in between.
    switch (filter) {
    case ipLinear: return 1;
    case ipCubic: return 2;
    case ipSuper: return footprint / 2 + 0.5;
    case ipLanczos: return 3 * std::max(footprint, 1.0);
    default: return 0;
    }
}

double Weight(int filter, double distance, double footprint) {
    switch (filter) {
    case ipLinear: return std::max(1 - std::abs(distance), 0.0);
    case ipCubic: return Cubic(distance);
    case ipSuper:
        // The length of the source pixel that lies under the footprint: a footprint of 2.5 and a
        // distance of 1.5 give 1.25 - 1 = 0.25.
        return std::max(std::min(distance + 0.5, footprint / 2) - std::max(distance - 0.5, -footprint / 2), 0.0);
    case ipLanczos: return Lanczos(distance / std::max(footprint, 1.0));
    default: return 1;
    }
}

/// Which source pixels make up each destination pixel along one axis, and in what shares.
class TAxis {
public:
    // Refers to its weights by position, because `FWeights` may move in memory while later pixels
    // are added.
    struct TTaps {
        int dst;      ///< the destination pixel
        int first;    ///< the first source pixel, counted from the start of the source region
        size_t start; ///< where its weights begin
        size_t count;
    };

    TAxis(int srcStart, int srcLength, int dstStart, int dstLength, double factor, double shift, int interpolation) {
        const double footprint = 1 / factor;
        // The flag also admits centres just under half a destination pixel outside the region.
        // With 10 source pixels and a factor of 0.25, pixel 2 has its centre at 2.5 / 0.25 = 10:
        // dropped without the flag, kept with it, as the limit becomes 11.996.
        const double margin = interpolation & ipSubpixelEdge ? footprint * 0.499 : 0;
        for (int i = 0; i < dstLength; ++i) {
            const double centre = (double(dstStart) + i + 0.5 - shift) / factor - srcStart;
            // Capping the footprint at twice the region's length bounds the taps per pixel when
            // the factor is tiny; the loop in `Add` would otherwise grow with 1 / factor.
            if (centre >= -margin && centre < srcLength + margin)
                Add(dstStart + i, centre, srcLength, interpolation & ~ipSubpixelEdge,
                    std::min<double>(footprint, 2.0 * srcLength));
        }
    }

    const std::vector<TTaps>& Pixels() const { return FPixels; }
    std::span<const float> Weights(const TTaps& taps) const { return {FWeights.data() + taps.start, taps.count}; }

private:
    void Add(int dst, double centre, int length, int filter, double footprint) {
        // For a linear filter, length 4 and centre 0.25, taps -1 to 1 weigh 0.25, 0.75 and 0. Tap
        // -1 falls on pixel 0, so two weights are stored, 1 and 0.
        const double reach = Reach(filter, footprint);
        const auto from = int64_t(std::floor(centre - reach)), to = int64_t(std::floor(centre + reach));
        const auto inside = [length](int64_t i) { return int(std::clamp<int64_t>(i, 0, length - 1)); };
        const TTaps taps{dst, inside(from), FWeights.size(), size_t(inside(to) - inside(from) + 1)};
        FWeights.resize(taps.start + taps.count);
        const std::span<float> weights(FWeights.data() + taps.start, taps.count);
        double sum = 0;
        for (int64_t i = from; i <= to; ++i) { // taps beyond the region fall on its edge pixel
            const double weight = Weight(filter, double(i) + 0.5 - centre, footprint);
            weights[inside(i) - taps.first] += float(weight);
            sum += weight;
        }
        if (sum <= 0) return;
        // Makes the shares add up to 1, which keeps a flat area's brightness; `ipSuper` weights,
        // for instance, add up to the footprint.
        for (float& weight : weights) weight /= float(sum);
        FPixels.push_back(taps);
    }

    std::vector<TTaps> FPixels;
    std::vector<float> FWeights;
};

/// The work buffer holds one source row as floats; the extra bytes let it start on a float's boundary.
size_t BufferBytes(int width, int channels) {
    return (size_t(width) * channels + 1) * sizeof(float);
}

template <int Channels>
void ResampleRow(const float* row, const TAxis& columns, uint8_t* dst) {
    for (const TAxis::TTaps& column : columns.Pixels()) {
        float sums[Channels] = {};
        const float* from = row + size_t{Channels} * column.first;
        for (const float weight : columns.Weights(column))
            for (float& sum : sums) sum += weight * *from++;
        std::ranges::transform(sums, dst + ptrdiff_t{Channels} * column.dst, ToByte);
    }
}

template <int Channels>
TVectorStatus Resize(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion, uint8_t* dst,
                     int dstStep, TImageRect dstRegion, double xFactor, double yFactor, double xShift, double yShift,
                     int interpolation, uint8_t* buffer) {
    // Written so that a NaN factor fails as well.
    if (!IsKnown(interpolation) || !(xFactor > 1e-9 && yFactor > 1e-9)) return vsBadArgument;
    // Clipping can only narrow the region, so a buffer sized for `srcRegion` still suffices. A
    // region wholly outside the image becomes empty and, with no pointer null, ends as
    // `vsBadSize`.
    const TImageRect from = Within(srcRegion, srcSize);
    const auto work = [&] {
        const TAxis columns(from.x, from.width, dstRegion.x, dstRegion.width, xFactor, xShift, interpolation);
        const TAxis rows(from.y, from.height, dstRegion.y, dstRegion.height, yFactor, yShift, interpolation);
        const size_t count = size_t{Channels} * from.width;
        void* memory = buffer;
        size_t space = BufferBytes(from.width, Channels);
        // The shift is smaller than one float, which the spare float in `BufferBytes` covers, so a
        // buffer of the queried size leaves room for the whole row.
        auto* mixed = static_cast<float*>(std::align(alignof(float), count * sizeof(float), memory, space));
        for (const TAxis::TTaps& row : rows.Pixels()) {
            std::fill_n(mixed, count, 0.0f);
            int y = from.y + row.first;
            for (const float weight : rows.Weights(row)) {
                const uint8_t* bytes = Row(src, srcStep, y++) + size_t{Channels} * from.x;
                for (size_t i = 0; i < count; ++i) mixed[i] += weight * bytes[i];
            }
            ResampleRow<Channels>(mixed, columns, Row(dst, dstStep, row.dst));
        }
    };
    return Checked({from.width, from.height}, work, src, dst, buffer);
}

} // namespace

TVectorStatus ippiResizeGetBufSize(TImageRect srcRegion, TImageRect dstRegion, int channels, int interpolation,
                                   int* bytes) {
    if (!IsKnown(interpolation) || (channels != 1 && channels != 3 && channels != 4)) return vsBadArgument;
    // The size depends on neither the filter nor the destination, as just one mixed row is held:
    // 100 pixels of 3 channels take 301 * 4 = 1204 bytes.
    if (srcRegion.width <= 0 || srcRegion.height <= 0 || BufferBytes(srcRegion.width, channels) > INT_MAX)
        return vsBadSize;
    return Checked(
        {dstRegion.width, dstRegion.height}, [&] { *bytes = int(BufferBytes(srcRegion.width, channels)); }, bytes);
}

TVectorStatus ippiResizeSqrPixel_8u_C1R(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                        uint8_t* dst, int dstStep, TImageRect dstRegion, double xFactor, double yFactor,
                                        double xShift, double yShift, int interpolation, uint8_t* buffer) {
    return Resize<1>(src, srcSize, srcStep, srcRegion, dst, dstStep, dstRegion, xFactor, yFactor, xShift, yShift,
                     interpolation, buffer);
}

TVectorStatus ippiResizeSqrPixel_8u_C3R(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                        uint8_t* dst, int dstStep, TImageRect dstRegion, double xFactor, double yFactor,
                                        double xShift, double yShift, int interpolation, uint8_t* buffer) {
    return Resize<3>(src, srcSize, srcStep, srcRegion, dst, dstStep, dstRegion, xFactor, yFactor, xShift, yShift,
                     interpolation, buffer);
}

TVectorStatus ippiResizeSqrPixel_8u_C4R(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                        uint8_t* dst, int dstStep, TImageRect dstRegion, double xFactor, double yFactor,
                                        double xShift, double yShift, int interpolation, uint8_t* buffer) {
    return Resize<4>(src, srcSize, srcStep, srcRegion, dst, dstStep, dstRegion, xFactor, yFactor, xShift, yShift,
                     interpolation, buffer);
}

} // namespace kestrin
