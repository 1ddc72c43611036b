/*
 * Copies rectangles of pixels between images whose rows lie `step` bytes apart. Same-format copies
 * go through `MoveRows`, changes of pixel width through `Repack`, and copies into a larger image
 * through `CopyWithBorder`; the public copy entries pick the pixel width. `CopyWithBorder` chooses
 * its kind of border by whether a value is given, so the constant-border entries must turn away a
 * null value first. Pointer and size tests run in `Checked` before any pixel is touched.
 */
#include "sarvok/image/Image.h"

#include <cstring>
#include <functional>

namespace kestrin {
using namespace image;
namespace {

// With equal positive steps and `dst` one row below `src`, the last row moves first; going
// forward, row 0 would overwrite row 1 before it was read. A negative step reverses which way
// memory runs, hence the comparison with `dstStep > 0`. `std::less` orders even pointers into
// unrelated arrays.
TVectorStatus MoveRows(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size, size_t pixelBytes) {
    const auto work = [&] {
        // Within one image, rows go in the order that reads each before it is overwritten.
        const bool lastFirst = std::less<const uint8_t*>{}(src, dst) == (dstStep > 0) && srcStep == dstStep;
        for (int i = 0; i < size.height; ++i) {
            const int y = lastFirst ? size.height - 1 - i : i;
            std::memmove(Row(dst, dstStep, y), Row(src, srcStep, y), pixelBytes * size.width);
        }
    };
    return Checked(size, work, src, dst);
}

// Destination bytes past the shorter pixel keep their old content: 3 to 4 leaves each fourth byte
// alone, and 1 to 4 writes just the byte `dst` points at, so a shifted `dst` selects the channel.
template <int SrcBytes, int DstBytes>
TVectorStatus Repack(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    const auto work = [=] {
        for (int y = 0; y < size.height; ++y) {
            const uint8_t* from = Row(src, srcStep, y);
            uint8_t* to = Row(dst, dstStep, y);
            for (int x = 0; x < size.width; ++x, from += SrcBytes, to += DstBytes)
                std::memcpy(to, from, std::min(SrcBytes, DstBytes));
        }
    };
    return Checked(size, work, src, dst);
}

template <int Bytes>
void FillPixels(uint8_t* dst, const uint8_t* value, int count) {
    for (int x = 0; x < count; ++x, dst += Bytes) std::memcpy(dst, value, Bytes);
}

/// Without a value the border repeats the nearest source pixel.
template <int Bytes>
TVectorStatus CopyWithBorder(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst, int dstStep,
                             TImageSize dstSize, int top, int left, const uint8_t* value) {
    // Widened to 64 bits so that a large offset cannot overflow. Passing this test with a
    // non-empty source also makes the destination non-empty, which is why only `srcSize` goes to
    // `Checked`.
    if (top < 0 || left < 0 || int64_t{left} + srcSize.width > dstSize.width ||
        int64_t{top} + srcSize.height > dstSize.height)
        return vsBadSize;
    const auto work = [&] {
        const size_t rowBytes = size_t{Bytes} * srcSize.width;
        for (int y = 0; y < dstSize.height; ++y) {
            uint8_t* to = Row(dst, dstStep, y);
            // With `top` 1 and four source rows, destination row 0 clamps to source row 0 and row
            // 5 to row 3; both differ from `y - top`, which marks them as border.
            const int nearest = std::clamp(y - top, 0, srcSize.height - 1);
            if (value && nearest != y - top) {
                FillPixels<Bytes>(to, value, dstSize.width);
                continue;
            }
            uint8_t* inside = to + size_t{Bytes} * left;
            // The source row has to land first, because without a value the side fills read its
            // first and last pixel from the destination.
            std::memmove(inside, Row(src, srcStep, nearest), rowBytes);
            FillPixels<Bytes>(to, value ? value : inside, left);
            FillPixels<Bytes>(inside + rowBytes, value ? value : inside + rowBytes - Bytes,
                              dstSize.width - srcSize.width - left);
        }
    };
    return Checked(srcSize, work, src, dst);
}

} // namespace

TVectorStatus ippiSet_8u_C3R(const uint8_t* value, uint8_t* dst, int dstStep, TImageSize size) {
    const auto work = [&] {
        // Only the first row is built pixel by pixel; the others copy it, and any gap between rows
        // stays untouched.
        FillPixels<3>(dst, value, size.width);
        for (int y = 1; y < size.height; ++y) std::memmove(Row(dst, dstStep, y), dst, size_t{3} * size.width);
    };
    return Checked(size, work, value, dst);
}

TVectorStatus ippiCopy_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    return MoveRows(src, srcStep, dst, dstStep, size, 3);
}

TVectorStatus ippiCopy_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    return MoveRows(src, srcStep, dst, dstStep, size, 4);
}

TVectorStatus ippiCopy_8u_C1C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    return Repack<1, 4>(src, srcStep, dst, dstStep, size);
}

TVectorStatus ippiCopy_8u_C3AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    return Repack<3, 4>(src, srcStep, dst, dstStep, size);
}

TVectorStatus ippiCopy_8u_AC4C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size) {
    return Repack<4, 3>(src, srcStep, dst, dstStep, size);
}

// The unnamed last argument is ignored. Pixels are one byte here, so `size.width` counts bytes.
TVectorStatus ippiCopyManaged_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size, int) {
    return MoveRows(src, srcStep, dst, dstStep, size, 1);
}

TVectorStatus ippiCopyConstBorder_8u_C3R(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst, int dstStep,
                                         TImageSize dstSize, int top, int left, const uint8_t* value) {
    return value ? CopyWithBorder<3>(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, value) : vsNullPointer;
}

TVectorStatus ippiCopyConstBorder_8u_C4R(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst, int dstStep,
                                         TImageSize dstSize, int top, int left, const uint8_t* value) {
    return value ? CopyWithBorder<4>(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, value) : vsNullPointer;
}

TVectorStatus ippiCopyReplicateBorder_8u_C3R(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst,
                                             int dstStep, TImageSize dstSize, int top, int left) {
    return CopyWithBorder<3>(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, nullptr);
}

TVectorStatus ippiCopyReplicateBorder_8u_C4R(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst,
                                             int dstStep, TImageSize dstSize, int top, int left) {
    return CopyWithBorder<4>(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, nullptr);
}

} // namespace kestrin
