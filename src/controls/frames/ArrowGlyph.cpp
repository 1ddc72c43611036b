#include "controls/frames/ArrowGlyph.h"

#include "graphics/bitmap/DIB.h"

namespace kestrin {

void DrawArrowGlyph(TDIB& bitmap, float x, float y, float size, float aspect, float tip, float angle, TARGB color,
                    TArrowFlags flags) {
    const int wholeLength = Round(size + 1) >> 1;
    const double length = flags.Has(afFractional) ? size * 0.5 : wholeLength;
    const double back = flags.Has(afFractional) ? -length * 0.5 : -0.5 - (std::max(wholeLength - 1, 0) >> 1);
    const double halfWidth = length * aspect;

    const double sine = std::sin(angle - 1.5 * Pi), cosine = std::cos(angle - 1.5 * Pi);
    // `across` is in half widths, `along` in lengths from the back.
    const auto at = [&](double across, double along) {
        const double px = across * halfWidth, py = back + along * length;
        return TPointD{x + 0.5 - cosine * px + sine * py, y + 0.5 + sine * px + cosine * py};
    };

    TPathRenderer& renderer = bitmap.GetRenderer();
    const auto curveTo = [&](TPointD bend, TPointD end) {
        renderer.CurveTo(bend.X, bend.Y, bend.X, bend.Y, end.X, end.Y);
    };
    constexpr double Bluntness = 0.12;
    const TPointD start = at(1, 0);
    renderer.BeginPath();
    renderer.MoveTo(start.X, start.Y);
    curveTo(at(Bluntness, 1), at(0, 1));
    curveTo(at(-Bluntness, 1), at(-1, 0));

    if (flags.Has(afOutline)) {
        renderer.SetLineWidth(tip);
        if (!flags.Has(afKeepPaint)) renderer.SetLineColor(ToABGR(color));
        return renderer.Render(rmStroke);
    }
    const TPointD notch = at(0, tip);
    if (tip != 0) renderer.QuadTo(notch.X, notch.Y, start.X, start.Y);
    renderer.ClosePath();
    if (!flags.Has(afKeepPaint)) renderer.SetFillColor(ToABGR(color));
    renderer.Render(rmFill);
    renderer.SetJoinMode(ljRound);
}

} // namespace kestrin
