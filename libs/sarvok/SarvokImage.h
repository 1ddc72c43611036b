#pragma once

#include "sarvok/SarvokCore.h"

#include <cstdint>

/// The image entries of the vector library.
///
/// An image is the address of its first pixel and a step, the distance in bytes from one row to the next, which may be
/// negative. In the names, C1, C3 and C4 count the bytes of a pixel, AC4 leaves the fourth byte alone, I works in place
/// and Sfs divides the result by 2^scale, rounding to even. Results saturate. Any thread may call any entry.
namespace kestrin {

struct TImageSize {
    int width, height;
};

struct TImagePoint {
    int x, y;
};

struct TImageRect {
    int x, y, width, height;
};

/// The Porter-Duff operators. The first six multiply each source by its constant alpha; the others take that as done.
enum TCompositeKind : int {
    ckOver,
    ckIn,
    ckOut,
    ckAtop,
    ckXor,
    ckPlus,
    ckOverPremul,
    ckInPremul,
    ckOutPremul,
    ckAtopPremul,
    ckXorPremul,
    ckPlusPremul
};

/// What a filter sees beyond the edge of its region: a constant, the edge pixel, or whatever lies there in memory.
enum TImageBorder : int { ibConstant = 0, ibReplicate = 1, ibInMemory = 6 };

/// An interpolation is one of these filters, optionally with ipSubpixelEdge. Warps know the first three.
constexpr int ipNearest = 1, ipLinear = 2, ipCubic = 4, ipSuper = 8, ipLanczos = 16;
/// A resize also writes the pixels that the picture covers only in part.
constexpr int ipSubpixelEdge = 0x40000000;

/// The one data type that the buffer-size query knows: unsigned bytes.
constexpr int ImageDataBytes = 1;

/// Four corners as {x, y}, in order around the shape, measured at pixel edges.
using TImageQuad = double[4][2];

using TImageCopy = TVectorStatus(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, TImageSize size);
using TImageArithmetic = TVectorStatus(const uint8_t* value, uint8_t* pixels, int step, TImageSize size, int scale);
using TImageComposite = TVectorStatus(const uint8_t* first, int firstStep, uint8_t firstAlpha, const uint8_t* second,
                                      int secondStep, uint8_t secondAlpha, uint8_t* dst, int dstStep, TImageSize size,
                                      TCompositeKind kind);
using TImageConstBorder = TVectorStatus(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst, int dstStep,
                                        TImageSize dstSize, int top, int left, const uint8_t* value);
using TImageReplicateBorder = TVectorStatus(const uint8_t* src, int srcStep, TImageSize srcSize, uint8_t* dst,
                                            int dstStep, TImageSize dstSize, int top, int left);
using TImageBoxFilter = TVectorStatus(uint8_t* pixels, int step, TImageSize size, TImageSize mask, TImagePoint anchor);
using TImageResize = TVectorStatus(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                   uint8_t* dst, int dstStep, TImageRect dstRegion, double xFactor, double yFactor,
                                   double xShift, double yShift, int interpolation, uint8_t* buffer);
using TImageWarp = TVectorStatus(const uint8_t* src, TImageSize srcSize, int srcStep, TImageRect srcRegion,
                                 const TImageQuad srcQuad, uint8_t* dst, int dstStep, TImageRect dstRegion,
                                 const TImageQuad dstQuad, int interpolation);

KESTRIN_EXPORT TVectorStatus ippiSet_8u_C3R(const uint8_t* value, uint8_t* dst, int dstStep, TImageSize size);

/// Copies between pixels of one size may overlap.
KESTRIN_EXPORT TImageCopy ippiCopy_8u_C3R, ippiCopy_8u_C4R, ippiCopy_8u_C3AC4R, ippiCopy_8u_AC4C3R;
/// Copies single bytes to every fourth byte from `dst` on.
KESTRIN_EXPORT TImageCopy ippiCopy_8u_C1C4R;
/// Copies bytes; the flags are a hint about caching and change no result.
KESTRIN_EXPORT TVectorStatus ippiCopyManaged_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                                    TImageSize size, int flags);

/// Copies the source to (left, top) of the destination and fills the rest with a value, or with the nearest pixel.
KESTRIN_EXPORT TImageConstBorder ippiCopyConstBorder_8u_C3R, ippiCopyConstBorder_8u_C4R;
KESTRIN_EXPORT TImageReplicateBorder ippiCopyReplicateBorder_8u_C3R, ippiCopyReplicateBorder_8u_C4R;

/// Combines every pixel with `value`, one byte for each channel.
KESTRIN_EXPORT TImageArithmetic ippiAddC_8u_C3IRSfs, ippiAddC_8u_C4IRSfs, ippiSubC_8u_C3IRSfs, ippiSubC_8u_C4IRSfs,
    ippiMulC_8u_C3IRSfs;

/// Multiplies the colour bytes by alpha / 255.
KESTRIN_EXPORT TVectorStatus ippiAlphaPremul_8u_AC4IR(uint8_t* pixels, int step, TImageSize size);
/// Composes two images of constant alpha, treating all bytes alike. The result may replace either source.
KESTRIN_EXPORT TImageComposite ippiAlphaCompC_8u_C3R, ippiAlphaCompC_8u_C4R;

/// Replaces each pixel by the mean of the mask whose anchor lies on it. Reads beyond the region as the mask reaches.
KESTRIN_EXPORT TImageBoxFilter ippiFilterBox_8u_C3IR, ippiFilterBox_8u_C4IR;
KESTRIN_EXPORT TVectorStatus ippiFilterBoxBorderGetBufferSize(TImageSize size, TImageSize mask, int dataType,
                                                              int channels, int* bytes);
/// The box filter between two images, with the mask centred and a choice of border.
KESTRIN_EXPORT TVectorStatus ippiFilterBoxBorder_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                                        TImageSize size, TImageSize mask, TImageBorder border,
                                                        const uint8_t* value, uint8_t* buffer);

KESTRIN_EXPORT TVectorStatus ippiResizeGetBufSize(TImageRect srcRegion, TImageRect dstRegion, int channels,
                                                  int interpolation, int* bytes);
/// Maps source position p to p * factor + shift. Reads only the source region and writes only the destination region.
KESTRIN_EXPORT TImageResize ippiResizeSqrPixel_8u_C1R, ippiResizeSqrPixel_8u_C3R, ippiResizeSqrPixel_8u_C4R;

/// Maps one quadrangle onto the other, within the two regions. The affine warp ignores the third corners.
KESTRIN_EXPORT TImageWarp ippiWarpAffineQuad_8u_C4R, ippiWarpPerspectiveQuad_8u_C4R;

} // namespace kestrin

/// Calls X with the name of each image entry.
// clang-format off
#define SARVOK_IMAGE_ENTRIES(X) \
    X(ippiSet_8u_C3R) X(ippiCopy_8u_C3R) X(ippiCopy_8u_C4R) \
    X(ippiCopy_8u_C1C4R) X(ippiCopy_8u_C3AC4R) X(ippiCopy_8u_AC4C3R) \
    X(ippiCopyManaged_8u_C1R) X(ippiAlphaPremul_8u_AC4IR) X(ippiAlphaCompC_8u_C3R) \
    X(ippiAlphaCompC_8u_C4R) X(ippiFilterBox_8u_C3IR) X(ippiFilterBox_8u_C4IR) \
    X(ippiFilterBoxBorderGetBufferSize) X(ippiFilterBoxBorder_8u_C4R) X(ippiAddC_8u_C3IRSfs) \
    X(ippiAddC_8u_C4IRSfs) X(ippiSubC_8u_C3IRSfs) X(ippiSubC_8u_C4IRSfs) \
    X(ippiMulC_8u_C3IRSfs) X(ippiResizeSqrPixel_8u_C1R) X(ippiResizeSqrPixel_8u_C3R) \
    X(ippiResizeSqrPixel_8u_C4R) X(ippiResizeGetBufSize) X(ippiWarpAffineQuad_8u_C4R) \
    X(ippiWarpPerspectiveQuad_8u_C4R) X(ippiCopyConstBorder_8u_C3R) X(ippiCopyConstBorder_8u_C4R) \
    X(ippiCopyReplicateBorder_8u_C3R) X(ippiCopyReplicateBorder_8u_C4R)
// clang-format on
