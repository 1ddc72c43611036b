// Single pixels, plain fills, frames and colour adjustments.

#include "base/VectorTable.h"
#include "graphics/bitmap/PixelArea.h"
#include "graphics/drawing/ColumnSpans.h"
#include "graphics/drawing/PixelRows.h"
#include "graphics/drawing/PixelWriter.h"

namespace kestrin {
namespace {

// The 24-bit fill reads only the first three bytes of the colour. A 32-bit area one pixel wide
// goes to FillColumn32, which spares a call through the FillRow32 pointer for every single pixel.
void SetArea(const TPixelArea& area, bool hasAlpha, TARGB color) {
    if (!hasAlpha)
        IPPFunctions.ippiSet_8u_C3R(BytesOf(color), area.Bits, area.Step, area.Size);
    else if (area.Size.width == 1)
        FillColumn32(area.Bits, color.Value, area.Size.height, area.Step);
    else
        for (int y = 0; y < area.Size.height; ++y) FillRow32(area.Row(y), color.Value, area.Size.width);
}

/// Moves each byte of the pixels towards the colour's by its own opacity.
void BlendArea(const TPixelArea& area, bool hasAlpha, TARGB color, TChannelWords opacities) {
    TChannelWords addend, multiplier;
    for (size_t c = 0; c < opacities.size(); ++c) {
        // BlendRow32 adds before it divides by 256 and BlendRow24 afterwards, so the addend is
        // shifted here only for 24 bits. With a colour byte of 200, an opacity of 128 and a pixel
        // byte of 100, the first gives (12800 + 25600) >> 8 = 150 and the second 50 + 100 = 150.
        // An opacity of 0 gives a multiplier of 256, which leaves the byte as it was.
        addend[c] = uint16_t(BytesOf(color)[c] * opacities[c] >> (hasAlpha ? 0 : 8));
        multiplier[c] = uint16_t(FullOpacity - opacities[c]);
    }
    const auto blendRow = hasAlpha ? BlendRow32 : BlendRow24;
    for (int y = 0; y < area.Size.height; ++y) blendRow(area.Row(y), area.Row(y), area.Size.width, addend, multiplier);
}

void AddToRect(TDIB& bitmap, TRect rect, TARGB color, bool subtract) {
    if (color.Value == 0 || !IsTrueColor(bitmap) || !bitmap.ClipRect(rect)) return;
    const TVectorTable& table = IPPFunctions;
    const auto apply = bitmap.BitCount() == 32 ? (subtract ? table.ippiSubC_8u_C4IRSfs : table.ippiAddC_8u_C4IRSfs)
                                               : (subtract ? table.ippiSubC_8u_C3IRSfs : table.ippiAddC_8u_C3IRSfs);
    const TPixelArea area(bitmap, rect);
    apply(BytesOf(color), area.Bits, area.Step, area.Size, 0);
}

/// By how much each byte of `a` exceeds that of `b`.
TARGB Excess(TARGB a, TARGB b) {
    return CombineChannels(a, b, std::max(a.A() - b.A(), 0), std::minus<int64_t>());
}

/// One axis of a rectangle with fractional edges: two edge pixels, and whole ones between them.
struct TFracRange {
    int First, Last;
    int FirstCoverage, LastCoverage;
    bool IsEmpty;

    TFracRange(float from, float to) {
        // Edges become whole numbers of 1/256 pixel. The clamp keeps them near 1.02e9 at most,
        // which fits an int, and the shifts below round down for negative edges too.
        const auto fixed = [](float edge) { return RoundDown(Clamp(edge, -4e6f, 4e6f) * 256.0); };
        const int start = fixed(from), end = fixed(to);
        First = start >> 8;
        Last = end >> 8;
        // From 1.25 to 3.5, start is 320 and end is 896: pixel 1 gets 255 - 64 = 191, pixel 3 gets
        // 128, and pixel 2 is whole. From 1.25 to 1.75 both edges share pixel 1, which gets 448 -
        // 320 - 1 = 127, and the last coverage is 0.
        FirstCoverage = Last > First ? 255 - (start & 255) : end - start - 1;
        LastCoverage = Last > First ? end & 255 : 0;
        // An empty range can have a coverage below 0, so this must be tested before a coverage is
        // used as an index.
        IsEmpty = end <= start;
    }
};

} // namespace

TARGB TDIB::GetPixel(int x, int y) const {
    TARGB color;
    if (IsTrueColor(*this) && StoreRect().Contains({x, y})) {
        Flush();
        // Only BytesPerPixel bytes are copied, so at 24 bits the alpha stays that of a default
        // colour, as does the whole result outside the bitmap.
        std::memcpy(&color.Value, PixelAddress(x, y), BytesPerPixel());
    }
    return color;
}

// Tests the bounds of the bitmap but not the clip rectangle; a caller that has to respect clipping
// tests that first, as FillRectFrac does.
void TDIB::BlendPixel(int x, int y, TARGB color, int opacity) {
    if (!IsTrueColor(*this) || !StoreRect().Contains({x, y})) return;
    Flush();
    TPixelWriter(*this, color).Blend(PixelAddress(x, y), opacity);
}

void TDIB::SetPixelClipped(int x, int y, TARGB color) {
    if (FClipRect.Contains({x, y})) SetPixel(x, y, color);
}

void TDIB::FillRect(TRect rect, TARGB color, int opacity) {
    if (opacity <= 0 || !IsTrueColor(*this) || !ClipRect(rect)) return;
    const auto weight = uint16_t(std::min(opacity, FullOpacity));
    if (FPixelOp == pxAdd || FPixelOp == pxSubtract)
        return AddToRect(*this, rect, ColorScaleARGB(color, weight), FPixelOp == pxSubtract);

    const TPixelArea area(*this, rect);
    if (FPixelOp == pxBlend && weight == FullOpacity) return SetArea(area, FBitCount == 32, color);
    TChannelWords opacities{};
    // The other three opacities stay 0, so their bytes pass through BlendArea unchanged. This mode
    // therefore cannot take the SetArea shortcut, even at full opacity.
    if (FPixelOp == pxChannel)
        opacities[FChannel & 3] = weight;
    else
        opacities.fill(weight);
    BlendArea(area, FBitCount == 32, color, opacities);
}

void TDIB::FillRectFrac(const TRectF& rect, TARGB color, int opacity, int curve) {
    const TFracRange columns(rect.Left, rect.Right), rows(rect.Top, rect.Bottom);
    if (columns.IsEmpty || rows.IsEmpty) return;
    // Coverage goes through the curve first and is then scaled by the opacity. On the identity
    // curve, an opacity of 128 and a coverage of 191 give 95.
    const auto weight = [&](int coverage) {
        return Clamp(opacity, 0, FullOpacity) * AACoverageCurves[Clamp(curve, 0, 3)][coverage] >> 8;
    };
    const std::pair<int, int> edgeColumns[] = {{columns.First, columns.FirstCoverage},
                                               {columns.Last, columns.LastCoverage}};
    const std::pair<int, int> edgeRows[] = {{rows.First, rows.FirstCoverage}, {rows.Last, rows.LastCoverage}};

    // The nine pieces (inside, four edges, four corners) do not overlap, so a translucent colour
    // is not laid twice on a pixel.
    FillRect({columns.First + 1, rows.First + 1, columns.Last, rows.Last}, color, opacity);
    for (const auto& [x, across] : edgeColumns) FillRect({x, rows.First + 1, x + 1, rows.Last}, color, weight(across));
    for (const auto& [y, down] : edgeRows) {
        FillRect({columns.First + 1, y, columns.Last, y + 1}, color, weight(down));
        // A corner is covered by the product of its two coverages: 191 across and 128 down give
        // 191 * 128 >> 8 = 95.
        for (const auto& [x, across] : edgeColumns)
            if (FClipRect.Contains({x, y})) BlendPixel(x, y, color, weight(across * down >> 8));
    }
}

void TDIB::FillOutside(const TRect& rect, TARGB color, int opacity) {
    const TRect clip = FClipRect;
    // The top and bottom strips take the full width and the side strips only the rows between
    // them, so the corners are painted once.
    FillRect({clip.Left, clip.Top, clip.Right, rect.Top}, color, opacity);
    FillRect({clip.Left, rect.Bottom, clip.Right, clip.Bottom}, color, opacity);
    FillRect({clip.Left, rect.Top, rect.Left, rect.Bottom}, color, opacity);
    FillRect({rect.Right, rect.Top, clip.Right, rect.Bottom}, color, opacity);
}

void TDIB::FrameRect(const TRect& rect, TARGB color, int opacity, int width) {
    const TRect inner = rect.Inflated(-width);
    // The minimum and maximum hold a strip within the rectangle when the frame is wider than the
    // rectangle itself. The corners belong to the top and bottom strips.
    FillRect({rect.Left, rect.Top, rect.Right, std::min(rect.Bottom, inner.Top)}, color, opacity);
    FillRect({rect.Left, std::max(rect.Top, inner.Bottom), rect.Right, rect.Bottom}, color, opacity);
    FillRect({rect.Left, inner.Top, std::min(rect.Right, inner.Left), inner.Bottom}, color, opacity);
    FillRect({std::max(rect.Left, inner.Right), inner.Top, rect.Right, inner.Bottom}, color, opacity);
}

void TDIB::Frame3D(const TRect& rect, TARGB topLeft, TARGB bottomRight, int opacity) {
    const TRect inner = rect.Inflated(-1);
    // The top strip stops one pixel short of the right edge and the left strip one short of the
    // bottom, which leaves the top right and bottom left corners to the second colour.
    FillRect({rect.Left, rect.Top, inner.Right, inner.Top}, topLeft, opacity);
    FillRect({rect.Left, inner.Top, inner.Left, inner.Bottom}, topLeft, opacity);
    FillRect({rect.Left, inner.Bottom, rect.Right, rect.Bottom}, bottomRight, opacity);
    FillRect({inner.Right, rect.Top, rect.Right, inner.Bottom}, bottomRight, opacity);
}

void TDIB::FrameAndFill(const TRect& rect, TARGB frame, TARGB fill, int opacity, int width) {
    FrameRect(rect, frame, opacity, width);
    FillRect(rect.Inflated(-width), fill, opacity);
}

void TDIB::MultiplyRect(TRect rect, float factor) {
    if (!IsTrueColor(*this) || !ClipRect(rect)) return;
    const TPixelArea area(*this, rect);
    int fixed = std::max(Round(factor * 256), 0);
    if (FBitCount == 32) {
        for (int y = 0; y < area.Size.height; ++y) ScaleRowBytes(area.Row(y), area.Row(y), area.Size.width, fixed);
        return;
    }
    // The library multiplies by a byte and divides by a power of two, so the factor is halved
    // until it fits, with one less shift each time. A factor of 1.5 starts as 384 and becomes 192
    // with a shift of 7: 100 * 192 / 128 = 150.
    int shift = 8;
    for (; fixed > 255; fixed /= 2) --shift;
    IPPFunctions.ippiMulC_8u_C3IRSfs(BytesOf(TARGB(fixed * 0x010101u)), area.Bits, area.Step, area.Size, shift);
}

void TDIB::BrightenRect(const TRect& rect, int amount) {
    // The multiplication copies the amount into all four bytes, so at 32 bits alpha changes as
    // well; -20 subtracts 0x14 from each.
    AddToRect(*this, rect, TARGB(std::abs(Clamp(amount, -255, 255)) * 0x01010101u), amount < 0);
}

void TDIB::ShiftRectColor(const TRect& rect, TARGB to, TARGB from) {
    // Each channel is moved by one of the two calls at most. An alpha going from 200 to 255 gains
    // 55 in the first and loses nothing in the second.
    AddToRect(*this, rect, Excess(to, from), false);
    AddToRect(*this, rect, Excess(from, to), true);
}

} // namespace kestrin
