// Borders round a picture: adding, filling and cropping them.

#include "base/VectorTable.h"
#include "graphics/bitmap/PixelArea.h"
#include "graphics/drawing/PixelRows.h"

#include <cstring>

namespace kestrin {
namespace {

// Here a rectangle holds four margins, not edges. A negative margin means cropping and so leaves
// no border to fill.
TRect WithoutNegatives(const TRect& m) {
    return {std::max(m.Left, 0), std::max(m.Top, 0), std::max(m.Right, 0), std::max(m.Bottom, 0)};
}

TRect Negated(const TRect& m) {
    return {-m.Left, -m.Top, -m.Right, -m.Bottom};
}

TRect Grown(const TRect& r, const TRect& margins) {
    return {r.Left - margins.Left, r.Top - margins.Top, r.Right + margins.Right, r.Bottom + margins.Bottom};
}

bool IsAllZeros(const TDIB& bitmap, TRect rect) {
    // Limiting comes first because callers pass rows and columns that run from MinInt to MaxInt,
    // whose width would overflow. If no pixels are left, the area counts as empty.
    if (!LimitToPixels(bitmap, rect)) return true;
    const TPixelArea area(bitmap, rect);
    const size_t bytes = size_t(rect.Width()) * bitmap.BytesPerPixel();
    for (int y = 0; y < area.Size.height; ++y)
        if (std::any_of(area.Row(y), area.Row(y) + bytes, std::identity())) return false;
    return true;
}

// Needs 32-bit pixels and an inner rectangle that is not empty. It goes by the bounds of the
// bitmap and pays no heed to the clip rectangle.
void RepeatEdges(TDIB& bitmap, const TRect& inner) {
    const TRect all = bitmap.StoreRect();
    for (int y = inner.Top; y < inner.Bottom; ++y) {
        FillRow32(bitmap.PixelAddress(all.Left, y), bitmap.GetPixel(inner.Left, y).Value, inner.Left - all.Left);
        FillRow32(bitmap.PixelAddress(inner.Right, y), bitmap.GetPixel(inner.Right - 1, y).Value,
                  all.Right - inner.Right);
    }
    // Whole rows are copied, sides included, so the sides must be done by now; that is how the
    // corners get the colour of the nearest inner corner. With inner.Top at 10, row 3 copies row
    // 10.
    for (int y = all.Top; y < all.Bottom; ++y)
        if (const int nearest = Clamp(y, inner.Top, inner.Bottom - 1); nearest != y)
            std::memcpy(bitmap.PixelAddress(all.Left, y), bitmap.PixelAddress(all.Left, nearest),
                        size_t{4} * all.Width());
}

} // namespace

void TDIB::CopyWithBorderTo(TDIB& dest, int x, int y, TRect source, const TRect& borders, bool replicate) const {
    if (!IsTrueColor(*this) || dest.FBitCount != FBitCount) return;
    const TRect margins = WithoutNegatives(borders);
    TBlit blit{x + margins.Left, y + margins.Top, source};
    // The bordered area is worked out before Limit can trim the blit, while the offsets below are
    // taken afterwards, so that they fit the source that is really copied.
    const TRect whole = Grown(blit.Target(), margins).Clipped(dest.StoreRect());
    if (!blit.Limit(*this, dest)) return;

    const TPixelArea from(*this, blit.Source), to(dest, whole);
    const int left = blit.X - whole.Left, top = blit.Y - whole.Top;
    const TVectorTable& table = IPPFunctions;
    if (replicate) {
        const auto copy = FBitCount == 24 ? table.ippiCopyReplicateBorder_8u_C3R : table.ippiCopyReplicateBorder_8u_C4R;
        copy(from.Bits, from.Step, from.Size, to.Bits, to.Step, to.Size, top, left);
    } else {
        const auto copy = FBitCount == 24 ? table.ippiCopyConstBorder_8u_C3R : table.ippiCopyConstBorder_8u_C4R;
        // The library writes picture and border in one pass and takes the top offset before the
        // left one.
        copy(from.Bits, from.Step, from.Size, to.Bits, to.Step, to.Size, top, left, BytesOf(TARGB()));
    }
}

void TDIB::ExpandCanvas(const TRect& margins, TMarginFill fill, TARGB color) {
    if (Empty()) return;
    // The copy must be made before the bitmap is resized, as it is the source for putting the
    // picture back. A width of 100 with margins of 10 on the left and -5 on the right becomes 105,
    // with the old picture 10 pixels in.
    const TOwned<TDIB> old = CreateCopy(*this, true);
    const TRect size = Grown(GetBoundsRect(), margins);
    SetSizeAndDepth(size.Width(), size.Height(), FBitCount);
    ResetClip();
    old->CopyRectTo(*this, margins.Left - FOrigin.X, margins.Top - FOrigin.Y, old->GetBoundsRect());
    FillMargins(margins, fill, color);
}

void TDIB::FillMargins(const TRect& margins, TMarginFill fill, TARGB color) {
    TRect inner = Grown(StoreRect(), Negated(WithoutNegatives(margins)));
    // FillOutside works up to the clip rectangle, which ExpandCanvas has reset before it comes
    // here.
    if (fill == mfColor)
        FillOutside(inner, color);
    else if (fill == mfRepeatEdge && FBitCount == 32 && LimitToPixels(*this, inner))
        RepeatEdges(*this, inner);
}

bool TDIB::IsRowEmpty(int y) const {
    return IsAllZeros(*this, {MinInt, y, MaxInt, y + 1});
}

bool TDIB::IsColumnEmpty(int x) const {
    return IsAllZeros(*this, {x, MinInt, x + 1, MaxInt});
}

void TDIB::CropToContent() {
    if (FBitCount != 32) return;
    const TRect all = StoreRect();
    TRect kept = all;
    while (!kept.IsEmpty() && IsRowEmpty(kept.Top)) ++kept.Top;
    while (!kept.IsEmpty() && IsRowEmpty(kept.Bottom - 1)) --kept.Bottom;
    while (!kept.IsEmpty() && IsColumnEmpty(kept.Left)) ++kept.Left;
    while (!kept.IsEmpty() && IsColumnEmpty(kept.Right - 1)) --kept.Right;
    // The offset adds up over repeated crops.
    FCropOffset = FCropOffset + kept.TopLeft() - all.TopLeft();
    // The kept area lies within the old one, so these margins are 0 or negative: a kept left edge
    // of 10 gives 0 - 10 = -10. No new pixels appear, hence mfLeave.
    ExpandCanvas({all.Left - kept.Left, all.Top - kept.Top, kept.Right - all.Right, kept.Bottom - all.Bottom}, mfLeave);
}

} // namespace kestrin
