// Copying and compositing between bitmaps.

#include "base/VectorTable.h"
#include "graphics/bitmap/PixelArea.h"
#include "graphics/bitmap/PixelFormats.h"
#include "graphics/drawing/PixelRows.h"

namespace kestrin {
namespace {

constexpr uint32_t AlphaBits = 0xFF000000;

void ComposeAreas(const TPixelArea& first, int firstAlpha, const TPixelArea& second, int secondAlpha,
                  const TPixelArea& result, int bitCount, TCompositeKind kind) {
    const auto compose = bitCount == 24 ? IPPFunctions.ippiAlphaCompC_8u_C3R : IPPFunctions.ippiAlphaCompC_8u_C4R;
    compose(first.Bits, first.Step, uint8_t(Clamp(firstAlpha, 0, 255)), second.Bits, second.Step,
            uint8_t(Clamp(secondAlpha, 0, 255)), result.Bits, result.Step, result.Size, kind);
}

/// A premultiplied pixel at a constant alpha of 0..255, over another.
uint32_t OverAtAlpha(uint32_t source, uint32_t dest, int alpha) {
    const auto share = [](int value, int weight) { return (value * weight + 127) / 255; };
    const int rest = 255 - share(source >> 24, alpha);
    uint32_t result = 0;
    for (const int shift : {0, 8, 16, 24})
        result |= uint32_t(std::min(share(uint8_t(source >> shift), alpha) + share(uint8_t(dest >> shift), rest), 255))
                  << shift;
    return result;
}

} // namespace

void TDIB::CopyRectTo(TDIB& dest, int x, int y, TRect source) const {
    if (FBitCount == dest.FBitCount && FBitCount >= 8) return CopyRectBytesTo(dest, x, y, source);
    TBlit blit{x, y, source};
    if (!blit.Clip(*this, dest)) return;
    if (IsTrueColor(*this) && IsTrueColor(dest)) {
        const TPixelArea from(*this, blit.Source), to(dest, blit.Target());
        const auto copy = FBitCount == 24 ? IPPFunctions.ippiCopy_8u_C3AC4R : IPPFunctions.ippiCopy_8u_AC4C3R;
        copy(from.Bits, from.Step, to.Bits, to.Step, to.Size);
        return dest.SetOpaqueAlpha(blit.Target());
    }
    const TDIBFormat from = Format(), to = dest.Format();
    TPixelConverter converter(from, to, FBitCount == dest.FBitCount);
    for (int row = 0; row < blit.Source.Height(); ++row)
        converter.Convert(StoreRow(blit.Source.Top + row), blit.Source.Left + FOrigin.X, dest.StoreRow(blit.Y + row),
                          blit.X + dest.FOrigin.X, blit.Source.Width());
}

void TDIB::CopyRectToWH(TDIB& dest, int x, int y, const TRect& source) const {
    CopyRectTo(dest, x, y, TRect::Bounds(source.Left, source.Top, source.Right, source.Bottom));
}

void TDIB::CopyRectBytesTo(TDIB& dest, int x, int y, TRect source, int copyFlags) const {
    TBlit blit{x, y, source};
    if (FBitCount < 8 || dest.FBitCount < 8 || !blit.Clip(*this, dest)) return;
    const TPixelArea from(*this, blit.Source), to(dest, blit.Target());
    const int bytes = to.Size.width * std::min(BytesPerPixel(), dest.BytesPerPixel());
    IPPFunctions.ippiCopyManaged_8u_C1R(from.Bits, from.Step, to.Bits, to.Step, {bytes, to.Size.height}, copyFlags);
}

void TDIB::BlendRectTo(TDIB& dest, int x, int y, TRect source, int opacity) const {
    TBlit blit{x, y, source};
    if (opacity <= 0 || !blit.Clip(*this, dest)) return;
    if (FBitCount == dest.FBitCount && IsTrueColor(dest)) {
        const TPixelArea to(dest, blit.Target());
        return ComposeAreas({*this, blit.Source}, opacity, to, 255, to, FBitCount, ckOver);
    }
    const TDIBFormat from = Format(), to = dest.Format();
    TColorWriter writer(to);
    for (int row = 0; row < blit.Source.Height(); ++row) {
        const uint8_t* fromRow = StoreRow(blit.Source.Top + row);
        uint8_t* toRow = dest.StoreRow(blit.Y + row);
        for (int i = 0; i < blit.Source.Width(); ++i) {
            const int toX = blit.X + dest.FOrigin.X + i;
            const uint32_t color = ReadColor(fromRow, blit.Source.Left + FOrigin.X + i, from);
            writer.Write(toRow, toX, OverAtAlpha(color, ReadColor(toRow, toX, to), std::min(opacity, 255)));
        }
    }
}

void TDIB::CompositeRectTo(TDIB& dest, int x, int y, TRect source, int opacity) const {
    TBlit blit{x, y, source};
    if (opacity == 0 || FBitCount != 32 || dest.FBitCount != 32 || !blit.Clip(*this, dest)) return;
    const TPixelArea from(*this, blit.Source), to(dest, blit.Target());
    const auto [width, height] = to.Size;
    if (opacity >= FullOpacity)
        CompositeRows(from.Bits, to.Bits, width, height, from.Step, to.Step);
    else if (opacity > 0)
        CompositeRowsOpacity(from.Bits, to.Bits, width, height, from.Step, to.Step, opacity);
    else
        CrossFadeRows(from.Bits, to.Bits, width, height, from.Step, to.Step, -std::max(opacity, -FullOpacity));
}

void TDIB::CompositeMaskedTo(const TDIB& second, int secondX, int secondY, TDIB& dest, int x, int y, TRect source,
                             TCompositeKind kind, int alpha, int secondAlpha) const {
    if (!IsTrueColor(*this) || second.FBitCount != FBitCount || dest.FBitCount != FBitCount) return;
    const TPoint toSecond{secondX - x, secondY - y};
    TBlit blit{x, y, source};
    if (!blit.Clip(*this, dest) || !blit.LimitTarget(second.StoreRect().Moved(-toSecond))) return;
    second.Flush();
    if (!FPremultiplied && kind < ckOverPremul) kind = TCompositeKind(kind + ckOverPremul);
    ComposeAreas({*this, blit.Source}, alpha, {second, blit.Target().Moved(toSecond)}, secondAlpha,
                 {dest, blit.Target()}, FBitCount, kind);
}

void TDIB::SetOpaqueAlpha(TRect rect) {
    if (FBitCount != 32 || !ClipRect(rect)) return;
    const TPixelArea area(*this, rect);
    const TPixelPattern opaque{AlphaBits, AlphaBits, AlphaBits, AlphaBits};
    for (int y = 0; y < area.Size.height; ++y) AddPattern4(area.Row(y), area.Row(y), area.Size.width, opaque);
}

void TDIB::PremultiplyRect(TRect rect) {
    if (FBitCount != 32 || !LimitToPixels(*this, rect)) return;
    const TPixelArea area(*this, rect);
    IPPFunctions.ippiAlphaPremul_8u_AC4IR(area.Bits, area.Step, area.Size);
}

void TDIB::UnpremultiplyRect(TRect rect) {
    if (FBitCount != 32 || !LimitToPixels(*this, rect)) return;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            uint8_t* pixel = PixelAddress(x, y);
            if (const int alpha = pixel[chAlpha]; alpha > 0 && alpha < 255)
                for (int c = chBlue; c <= chRed; ++c) pixel[c] = uint8_t(std::min(pixel[c] * 255 / alpha, 255));
        }
    }
}

} // namespace kestrin
