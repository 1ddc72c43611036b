#pragma once

#include "sarvok/SarvokImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

/// What the image entries share.
namespace kestrin::image {

template <class TByte>
TByte* Row(TByte* first, int step, int y) {
    return first + ptrdiff_t{step} * y;
}

/// Runs `work` when the size is not empty and no pointer is null, and turns a lack of memory into a status.
template <class TWork, class... TPointers>
TVectorStatus Checked(TImageSize size, TWork work, const TPointers*... pointers) {
    if ((... || !pointers)) return vsNullPointer;
    if (size.width <= 0 || size.height <= 0) return vsBadSize;
    try {
        work();
        return vsOK;
    } catch (const std::bad_alloc&) {
        return vsNoMemory;
    }
}

inline TImageRect Within(TImageRect region, TImageSize size) {
    const int x = std::max(region.x, 0), y = std::max(region.y, 0);
    const auto length = [](int from, int64_t to, int limit) {
        return int(std::max<int64_t>(std::min<int64_t>(to, limit) - from, 0));
    };
    return {x, y, length(x, int64_t{region.x} + region.width, size.width),
            length(y, int64_t{region.y} + region.height, size.height)};
}

inline uint8_t ToByte(float value) {
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

/// The Catmull-Rom kernel.
inline double Cubic(double distance) {
    const double d = std::abs(distance);
    if (d < 1) return (1.5 * d - 2.5) * d * d + 1;
    return d < 2 ? ((-0.5 * d + 2.5) * d - 4) * d + 2 : 0;
}

} // namespace kestrin::image
