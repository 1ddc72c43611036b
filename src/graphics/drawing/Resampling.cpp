// Stretching, warping and blurring, through the vector library.

#include "base/VectorTable.h"
#include "graphics/bitmap/PixelArea.h"

#include <vector>

namespace kestrin {
namespace {

/// The library sees each rectangle as an image of its own.
TImageRect WholeOf(const TPixelArea& area) {
    return {0, 0, area.Size.width, area.Size.height};
}

/// A quadrangle as seen from the corner of a rectangle.
struct TLocalQuad {
    TImageQuad Corners;

    // A corner may lie outside the rectangle and then turns negative: with rect.Left at 100, an X
    // of 130 becomes 30 and an X of 90 becomes -10.
    TLocalQuad(const TQuad& quad, const TRect& rect) {
        for (size_t i = 0; i < quad.size(); ++i) {
            Corners[i][0] = quad[i].X - rect.Left;
            Corners[i][1] = quad[i].Y - rect.Top;
        }
    }
};

void Warp(TImageWarp* warp, const TDIB& bitmap, TDIB& dest, TRect source, TRect target, const TQuad& sourceQuad,
          const TQuad& targetQuad, int interpolation) {
    if (bitmap.BitCount() != 32 || dest.BitCount() != 32) return;
    // Limiting comes before the quadrangles are made local, so that they are measured from the
    // corners the library really gets. A source cut from Left -10 to 0 keeps its mapping, because
    // its quadrangle is then taken relative to 0.
    if (!LimitToPixels(bitmap, source) || !LimitToPixels(dest, target)) return;
    const TPixelArea from(bitmap, source), to(dest, target);
    warp(from.Bits, from.Size, from.Step, WholeOf(from), TLocalQuad(sourceQuad, source).Corners, to.Bits, to.Step,
         WholeOf(to), TLocalQuad(targetQuad, target).Corners, interpolation);
}

// Null stands for a depth that cannot be stretched, and StretchRectTo gives up on it before it
// touches a pixel.
TImageResize* ResizerFor(int bitCount) {
    switch (bitCount) {
    case 8: return IPPFunctions.ippiResizeSqrPixel_8u_C1R;
    case 24: return IPPFunctions.ippiResizeSqrPixel_8u_C3R;
    case 32: return IPPFunctions.ippiResizeSqrPixel_8u_C4R;
    default: return nullptr;
    }
}

} // namespace

void TDIB::StretchRectTo(TDIB& dest, const TRect& source, const TRect& target, double xFactor, double yFactor,
                         double xShift, double yShift, int interpolation) const {
    TRect fromRect = source, toRect = target;
    TImageResize* const resize = ResizerFor(FBitCount);
    if (!resize || dest.FBitCount != FBitCount || !LimitToPixels(*this, fromRect) || !LimitToPixels(dest, toRect))
        return;
    // The library maps a source column x to x * xFactor + xShift, counted from the corners of both
    // rectangles, so whatever limiting cut off has to go into the shift. With a factor of 2, a
    // source cut from Left -5 to 0 adds 10, and a target cut from Left -3 to 0 takes off 3.
    xShift += (double(fromRect.Left) - source.Left) * xFactor + target.Left - toRect.Left;
    yShift += (double(fromRect.Top) - source.Top) * yFactor + target.Top - toRect.Top;

    // The border flags are for this method alone; the library is given the bare filter.
    const int filter = interpolation & ~(ipBorderZero | ipBorderReplicate);
    if (filter != interpolation && IsTrueColor(*this)) {
        constexpr int Border = 3; // As far as the widest filter reaches.
        // The border is made of real pixels around a copy, so that the filter finds something to
        // read past the edge of the source.
        TDIB padded(fromRect.Width() + 2 * Border, fromRect.Height() + 2 * Border, FBitCount);
        CopyWithBorderTo(padded, 0, 0, fromRect, {Border, Border, Border, Border}, !(interpolation & ipBorderZero));
        // The picture starts 3 pixels inside the copy, hence the shift back by 3 source pixels,
        // which is 6 target pixels at a factor of 2. The limited toRect goes along because the
        // shifts already allow for its cut. The nested call gets no border flag and so cannot pad
        // again.
        return padded.StretchRectTo(dest, padded.GetBoundsRect(), toRect, xFactor, yFactor, xShift - Border * xFactor,
                                    yShift - Border * yFactor, filter);
    }

    const TPixelArea from(*this, fromRect), to(dest, toRect);
    int bytes = 0;
    // The library names the size of its scratch memory for these rectangles and this filter; if it
    // refuses them, the target stays as it was.
    if (IPPFunctions.ippiResizeGetBufSize(WholeOf(from), WholeOf(to), BytesPerPixel(), filter, &bytes) != vsOK) return;
    std::vector<uint8_t> work(bytes);
    resize(from.Bits, from.Size, from.Step, WholeOf(from), to.Bits, to.Step, WholeOf(to), xFactor, yFactor, xShift,
           yShift, filter, work.data());
}

void TDIB::WarpAffineTo(TDIB& dest, const TRect& source, const TRect& target, const TQuad& sourceQuad,
                        const TQuad& targetQuad, int interpolation) const {
    Warp(IPPFunctions.ippiWarpAffineQuad_8u_C4R, *this, dest, source, target, sourceQuad, targetQuad, interpolation);
}

void TDIB::WarpPerspectiveTo(TDIB& dest, const TRect& target, const TRect& source, const TQuad& sourceQuad,
                             const TQuad& targetQuad, int interpolation) const {
    Warp(IPPFunctions.ippiWarpPerspectiveQuad_8u_C4R, *this, dest, source, target, sourceQuad, targetQuad,
         interpolation);
}

void TDIB::BoxBlurRect(TRect rect, int maskWidth, int maskHeight, int anchorX, int anchorY) {
    const bool anchorInMask = TRect{0, 0, maskWidth, maskHeight}.Contains({anchorX, anchorY});
    if (!IsTrueColor(*this) || !anchorInMask || !LimitToPixels(*this, rect)) return;
    // Together with the anchor check this keeps the area below at least one pixel wide and high.
    if (maskWidth > rect.Width() || maskHeight > rect.Height()) return;
    if (rect.Left + 2 * anchorX + maskWidth > FWidth || rect.Top + 2 * anchorY + maskHeight > FHeight) return;
    // Only pixels whose whole mask lies in the rectangle are written. With a width of 10, a mask
    // of 3 and an anchor of 1, these are the 8 columns from 1 to 8, and the outermost column on
    // each side keeps its old value.
    const TPixelArea area(*this, TRect::Bounds(rect.Left + anchorX, rect.Top + anchorY, rect.Width() - maskWidth + 1,
                                               rect.Height() - maskHeight + 1));
    const auto filter = FBitCount == 24 ? IPPFunctions.ippiFilterBox_8u_C3IR : IPPFunctions.ippiFilterBox_8u_C4IR;
    filter(area.Bits, area.Step, area.Size, {maskWidth, maskHeight}, {anchorX, anchorY});
}

void TDIB::BoxBlurTo(const TDIB& source, int x, int y, TRect target, int maskWidth, int maskHeight,
                     TImageBorder border) {
    if (FBitCount != 32 || source.FBitCount != 32 || !ClipRect(target)) return;
    TBlit blit{target.Left, target.Top, TRect::Bounds(x, y, target.Width(), target.Height())};
    if (!blit.Limit(source, *this)) return;
    const TRect reach = blit.Source.Inflated(maskWidth / 2, maskHeight / 2);
    // Reading true neighbours needs them all to exist. A mask of 5 reaches 2 pixels out, so a
    // source that starts at column 1 would need column -1, and then the edge pixels are repeated
    // on all sides instead.
    if (border == ibInMemory && !source.StoreRect().Encloses(reach)) border = ibReplicate;

    const TPixelArea from(source, blit.Source), to(*this, blit.Target());
    const TImageSize mask{maskWidth, maskHeight};
    int bytes = 0;
    if (IPPFunctions.ippiFilterBoxBorderGetBufferSize(to.Size, mask, ImageDataBytes, 4, &bytes) != vsOK) return;
    std::vector<uint8_t> work(bytes);
    IPPFunctions.ippiFilterBoxBorder_8u_C4R(from.Bits, from.Step, to.Bits, to.Step, to.Size, mask, border,
                                            BytesOf(TARGB()), work.data());
}

} // namespace kestrin
