/*
 * Blends the glyphs of a finished layout into the job's pixels. `Paint` walks the lines and cells,
 * skips what cannot touch the clip area, picks the image for the pen's fraction of a pixel and
 * passes it to `Blend`, which clips it and mixes it in pixel by pixel. Filters with shadows take
 * two walks over the same cells, and underlines belong to the second.
 */
#include "tembrel/fonts/TextPainter.h"

#include "PixelMath.h"

#include <algorithm>
#include <cmath>

namespace kestrin::fonts {
namespace {

/// Beyond this every trace of a glyph is fully opaque anyway.
constexpr int MostOpacity = 256 * 255;
constexpr double PixelsPerUnderline = 14;

class TTextPainter {
public:
    // The colour's own alpha is overridden, so only the job's and the cell's opacity make text
    // translucent.
    TTextPainter(TGlyphSet& glyphs, const TQFTextJob& job)
        : FGlyphs(glyphs), FPixels(static_cast<std::byte*>(job.Pixels)), FStride(job.Stride), FWidth(job.ClipWidth),
          FHeight(job.ClipHeight), FColor(job.Color | OpaqueAlpha), FOpacity(std::min(+job.Opacity, MostOpacity)) {}

    void Paint(const TTextLayout& layout, bool shadows) {
        for (const TLine& line : layout.Lines()) {
            for (const TCell& cell : layout.CellsOf(line)) {
                // Style codes, line breaks and elided cells have nothing to draw.
                if (!cell.Glyph) continue;
                PaintGlyph(cell, line.BaseLine, shadows);
                if (cell.Underlined && !shadows) PaintUnderline(cell, line.BaseLine);
            }
        }
    }

private:
    /// Also false for a box that is not finite, so that what passes converts to whole pixels safely.
    bool Touches(const TBox& box) const {
        // The ink box leaves out what the filter adds, so a glyph just outside the area may still
        // cast a glow or shadow into it.
        const double spread = FGlyphs.Filter().Spread();
        return box.Right > -spread && box.Left < FWidth + spread && box.Bottom > -spread && box.Top < FHeight + spread;
    }

    int OpacityOf(const TCell& cell) const { return FOpacity * cell.Opacity / 255; }

    void PaintGlyph(const TCell& cell, double baseLine, bool shadow) {
        if (cell.Glyph->Ink.IsEmpty() || !Touches(cell.Glyph->Ink.Moved(cell.Left, baseLine))) return;
        // The pen snaps to the nearest quarter pixel: 10.4 gives 42 steps, which is pixel 10 and
        // phase 2. Left of the area, -0.3 gives -1 step, which is pixel -1 and phase 3.
        const auto steps = static_cast<std::int64_t>(std::floor(cell.Left * SubpixelPhases + 0.5));
        const auto phase = static_cast<int>(steps & (SubpixelPhases - 1));
        // The image lasts only until the next call, so it is blended at once.
        const TGlyphImage& image = FGlyphs.Image(*cell.Glyph, phase);
        Blend(shadow ? image.Shadow : image.Ink, static_cast<int>((steps - phase) / SubpixelPhases),
              static_cast<int>(baseLine), shadow ? OpaqueAlpha : FColor, OpacityOf(cell));
    }

    void PaintUnderline(const TCell& cell, double baseLine) {
        const int thickness = std::max(1, static_cast<int>(FGlyphs.Params().Height / PixelsPerUnderline + 0.5));
        const int width = std::max(1, static_cast<int>(cell.Glyph->Advance + 0.5));
        if (!Touches(TBox{0, 0, 1.0 * width, 2.0 * thickness}.Moved(cell.Left, baseLine))) return;
        // The bar starts one thickness below the base line, which is why the box tested above is
        // two thicknesses high.
        const TMask bar{0, thickness, width, thickness, std::vector<std::uint8_t>(width * thickness, 255)};
        Blend(bar, static_cast<int>(std::floor(cell.Left + 0.5)), static_cast<int>(baseLine), FColor, OpacityOf(cell));
    }

    void Blend(const TMask& mask, int penX, int penY, std::uint32_t color, int opacity) const {
        const int left = penX + mask.Left, top = penY + mask.Top;
        // A mask that sticks out 3 pixels on the left starts at its column 3. One that lies wholly
        // outside, or is empty, leaves the loops nothing to do.
        const int firstX = std::max(0, -left), endX = std::min(mask.Width, FWidth - left);
        const int firstY = std::max(0, -top), endY = std::min(mask.Height, FHeight - top);
        for (int y = firstY; y < endY; ++y) {
            const std::uint8_t* coverage = mask.Coverage.data() + y * mask.Width;
            auto* row = reinterpret_cast<std::uint32_t*>(FPixels + (top + y) * FStride);
            for (int x = firstX; x < endX; ++x) {
                if (coverage[x] == 0) continue;
                // An opacity of 256 keeps the coverage as it is; more than that thickens faint
                // edges, up to the limit of 255.
                const std::uint32_t alpha = std::min((coverage[x] * opacity + 128) >> 8, 255);
                row[left + x] = PixelOver(ScalePixel(color, alpha), row[left + x]);
            }
        }
    }

    TGlyphSet& FGlyphs;
    std::byte* FPixels;
    std::ptrdiff_t FStride;
    int FWidth;
    int FHeight;
    std::uint32_t FColor;
    int FOpacity;
};

} // namespace

// The layout must have been arranged with these same glyphs, without a `Trim` in between, as its
// cells point to them.
void PaintText(const TTextLayout& layout, TGlyphSet& glyphs, const TQFTextJob& job) {
    if (!job.Pixels || job.ClipWidth <= 0 || job.ClipHeight <= 0 || job.Opacity <= 0) return;
    TTextPainter painter(glyphs, job);
    // All the shadows go first, or each would darken the letter before it.
    if (glyphs.Filter().CastsShadow()) painter.Paint(layout, true);
    painter.Paint(layout, false);
}

} // namespace kestrin::fonts
