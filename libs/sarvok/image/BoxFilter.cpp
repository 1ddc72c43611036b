/*
 * Averages each pixel with its neighbours under a rectangular mask, channel by channel. The filter
 * entries first gather the region and the mask's surroundings into a packed padded image, then let
 * `Average` write the result from that copy. The in-place entries allocate the copy and read the
 * surroundings from the caller's memory, while the border entry fills the caller's buffer, which
 * must have the size reported by the size query. Sizes are tested before `Checked` looks at
 * pointers, so a bad size is reported ahead of a null pointer.
 */
#include "sarvok/image/Image.h"

#include <climits>
#include <cstring>
#include <vector>

namespace kestrin {
using namespace image;
namespace {

/// A region with all that the mask reaches around it, as an image of its own: a filter may then write over its source.
struct TPadded {
    int64_t step, rows;

    TPadded(TImageSize size, TImageSize mask, int channels)
        : step((int64_t{size.width} + mask.width - 1) * channels), rows(int64_t{size.height} + mask.height - 1) {}

    bool IsTooLarge() const { return step > INT_MAX / rows; }
    size_t Bytes() const { return size_t(step * rows); }
};

bool IsUsable(TImageSize size, TImageSize mask, int channels) {
    // The cap is 16777215 mask pixels; all at 255 they add up to 4278189825, just under 2^32.
    constexpr int64_t LargestMask = UINT32_MAX / 256; // the sum of its bytes fits 32 bits
    // The division inside `IsTooLarge` relies on the earlier tests: they make `rows` at least 1
    // before `&&` lets it run.
    return size.width > 0 && size.height > 0 && mask.width > 0 && mask.height > 0 &&
           int64_t{mask.width} * mask.height <= LargestMask && !TPadded(size, mask, channels).IsTooLarge();
}

/// Slides a sum down every column and a sum of those along every row, so the cost does not grow with the mask.
template <int Channels>
void Average(const uint8_t* padded, int paddedStep, uint8_t* dst, int dstStep, TImageSize size, TImageSize mask) {
    std::vector<uint32_t> columns(paddedStep);
    // Multiplying by -1u wraps modulo 2^32, so adding the product subtracts the byte exactly, and
    // one routine both adds and removes a row.
    const auto accumulate = [&](int y, uint32_t sign) {
        const uint8_t* row = Row(padded, paddedStep, y);
        std::transform(columns.begin(), columns.end(), row, columns.begin(),
                       [sign](uint32_t sum, uint8_t byte) { return sum + sign * byte; });
    };
    const double share = 1.0 / (mask.width * mask.height);
    // With a mask three rows high, rows 0 and 1 are loaded here, row 2 completes output row 0, and
    // row 0 leaves once that is written.
    for (int y = 0; y < mask.height - 1; ++y) accumulate(y, 1);
    for (int y = 0; y < size.height; ++y) {
        accumulate(y + mask.height - 1, 1);
        const uint32_t *leaving = columns.data(), *entering = columns.data();
        uint32_t sums[Channels] = {};
        for (int x = 0; x < mask.width - 1; ++x)
            for (uint32_t& sum : sums) sum += *entering++;
        uint8_t* to = Row(dst, dstStep, y);
        for (int x = 0; x < size.width; ++x)
            for (uint32_t& sum : sums) {
                sum += *entering++;
                *to++ = uint8_t(sum * share + 0.5);
                sum -= *leaving++;
            }
        accumulate(y, -1u);
    }
}

void CopyFromMemory(const uint8_t* corner, int step, uint8_t* to, TPadded padded) {
    for (int y = 0; y < padded.rows; ++y) std::memcpy(to + y * padded.step, Row(corner, step, y), padded.step);
}

template <int Channels>
TVectorStatus FilterInPlace(uint8_t* pixels, int step, TImageSize size, TImageSize mask, TImagePoint anchor) {
    if (!IsUsable(size, mask, Channels)) return vsBadSize;
    if (anchor.x < 0 || anchor.x >= mask.width || anchor.y < 0 || anchor.y >= mask.height) return vsBadArgument;
    const auto work = [&] {
        const TPadded padded(size, mask, Channels);
        std::vector<uint8_t> copy(padded.Bytes());
        // Output pixel (0, 0) needs the mask's top left corner: anchor (1, 1) starts the copy one
        // row up and one pixel left of `pixels`. That surrounding memory must be readable.
        CopyFromMemory(Row(pixels, step, -anchor.y) - anchor.x * Channels, step, copy.data(), padded);
        Average<Channels>(copy.data(), int(padded.step), pixels, step, size, mask);
    };
    return Checked(size, work, pixels);
}

} // namespace

TVectorStatus ippiFilterBox_8u_C3IR(uint8_t* pixels, int step, TImageSize size, TImageSize mask, TImagePoint anchor) {
    return FilterInPlace<3>(pixels, step, size, mask, anchor);
}

TVectorStatus ippiFilterBox_8u_C4IR(uint8_t* pixels, int step, TImageSize size, TImageSize mask, TImagePoint anchor) {
    return FilterInPlace<4>(pixels, step, size, mask, anchor);
}

TVectorStatus ippiFilterBoxBorderGetBufferSize(TImageSize size, TImageSize mask, int dataType, int channels,
                                               int* bytes) {
    if (dataType != ImageDataBytes || channels < 1 || channels > 4) return vsBadArgument;
    if (!IsUsable(size, mask, channels)) return vsBadSize;
    return Checked(
        size, [&] { *bytes = int(TPadded(size, mask, channels).Bytes()); }, bytes);
}

TVectorStatus ippiFilterBoxBorder_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size,
                                         TImageSize mask, TImageBorder border, const uint8_t* value, uint8_t* buffer) {
    if (!IsUsable(size, mask, 4)) return vsBadSize;
    if (border != ibInMemory && border != ibReplicate && !(border == ibConstant && value)) return vsBadArgument;
    const auto work = [&] {
        const TPadded padded(size, mask, 4);
        // A mask of even size reaches further right and down: 4 gives 1 pixel before and 2 after.
        const int step = int(padded.step), top = (mask.height - 1) / 2, left = (mask.width - 1) / 2;
        const TImageSize paddedSize{step / 4, int(padded.rows)};
        // The statuses of the border copies can go unread: the pointers, sizes and offsets they
        // test already hold here.
        if (border == ibInMemory)
            CopyFromMemory(Row(src, srcStep, -top) - left * 4, srcStep, buffer, padded);
        else if (border == ibReplicate)
            ippiCopyReplicateBorder_8u_C4R(src, srcStep, size, buffer, step, paddedSize, top, left);
        else
            ippiCopyConstBorder_8u_C4R(src, srcStep, size, buffer, step, paddedSize, top, left, value);
        Average<4>(buffer, step, dst, dstStep, size, mask);
    };
    return Checked(size, work, src, dst, buffer);
}

} // namespace kestrin
