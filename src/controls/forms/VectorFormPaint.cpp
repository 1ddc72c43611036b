// A vector form's background and border.
#include "controls/forms/FormSnapping.h"
#include "controls/forms/VectorForm.h"

namespace kestrin {
namespace {

constexpr TARGB TopGlowColor{0x0C0C0C};
constexpr int BorderShade = -76;

/// The form's hue, bright and at least that saturated.
TColor Brilliant(TColor color, float lightness, float leastSaturation) {
    float h, l, s;
    ColorToHLS(color, h, l, s);
    return HLSToColor(h, lightness, std::max(s, leastSaturation));
}

void AddPolygon(TPathRenderer& renderer, std::initializer_list<TPoint> corners) {
    renderer.MoveTo(corners.begin()->X, corners.begin()->Y);
    for (const TPoint corner : std::span(corners).subspan(1)) renderer.LineTo(corner.X, corner.Y);
    renderer.ClosePath();
}

void AddRing(TPathRenderer& renderer, const TRect& outer, const TRect& inner) {
    AddPolygon(renderer, {outer.TopLeft(), {outer.Right, outer.Top}, outer.BottomRight(), {outer.Left, outer.Bottom}});
    AddPolygon(renderer, {inner.TopLeft(), {inner.Left, inner.Bottom}, inner.BottomRight(), {inner.Right, inner.Top}});
}

/// Makes the fill a glow that spreads from the edges being dragged.
void SetSizingGlow(TDIB& dib, TFormEdges edges, double width, double height, TColor glow, TColor border) {
    const double x = edges.Has(feLeft) ? 0 : edges.Has(feRight) ? width : width / 2;
    const double y = edges.Has(feTop) ? 0 : edges.Has(feBottom) ? height : height / 2;
    const bool corner = edges.HasAny({feLeft, feRight}) && edges.HasAny({feTop, feBottom});
    dib.SetRendererGradient(ToABGR(glow), ToABGR(border), 0, gsPlain, ptFill);
    dib.GetRenderer().SetRadialGradient(x, y, height * (2.0 / 3 + (corner ? 0.5 : 0)), 0, width / height, ptFill);
}

} // namespace

TColor TVectorForm::GetBackColor() const {
    return ColorAddValue(Color(), -Round((FFocusLevel - 1) * static_cast<float>(FocusDepth)));
}

void TVectorForm::GetBorderFX(TColor& color, int& amount) const {
    // The tint by glass state: how much of the colour shows, and how far the focus moves it.
    struct TTint {
        int Amount;
        int FocusRange;
    };
    constexpr TTint tints[] = {{256, 0}, {250, 8}, {256, 0}, {234, 20}};
    const TTint tint = tints[GlassState & 3];
    color = GetBackColor();
    amount = tint.Amount + Round((FFocusLevel - 1) * static_cast<float>(tint.FocusRange));
}

void TVectorForm::Paint() {
    TDIB* dib = DIB();
    if (!dib) return;
    const bool bare = NCBorder().Top == 0 && Options.Has(wpNoMaximizedBorder);
    const TRect inner = GetLocalRect(*this).Inflated(bare ? 0 : -Metrics().ThinLineWidth());
    TColor color;
    int amount;
    GetBorderFX(color, amount);
    dib->FillRect(inner, ColorScaleARGB(ToARGB(color), amount));
    if (!bare) {
        if (Style == fsSober && (NCBorder().Top > 0 || Parent())) PaintTopGlow(*dib, inner);
        // The grip lies inside the outline.
        if (!dib->ClipInside(HasSizingBorder() ? GetFrameClientRect() : inner)) PaintBorder(*dib, inner, color);
    }
    TUnpaintedWPForm::Paint();
}

void TVectorForm::PaintTopGlow(TDIB& dib, const TRect& inner) const {
    const TClipScope strip(dib, {inner.Left, inner.Top, inner.Right, inner.Top + Metrics().ThinLineWidth()});
    if (!strip) return;
    const TPixelOpScope additive(dib, pxAdd);
    const TRectF r = ToRectF(inner);
    dib.DrawGlowEllipse(r.Center().X, r.Top, r.Width() / 2, 1, TopGlowColor, 1, 1);
}

void TVectorForm::PaintBorder(TDIB& dib, const TRect& inner, TColor backColor) const {
    const TRect outer = GetLocalRect(*this);
    const TColor resting = ColorAddLuma(backColor, BorderShade);
    const TColor lit = BlendColors(Brilliant(Color(), 0.7f, 0.9f), resting, Round(FSizingFX * 256));
    const bool animated = FSizingFX != 0 || FAppear < 1;

    TPathRenderer& renderer = dib.GetRenderer();
    renderer.SetMode(bmNormal);
    renderer.BeginPath();
    if (animated) AddRing(renderer, outer, inner);
    if (HasSizingBorder()) AddGrip(renderer, inner);
    if (FSizingFX != 0)
        SetSizingGlow(dib, EdgesOfSizingCode(FSizingCode), Width(), Height(), lit, resting);
    else
        renderer.SetFillColor(ToABGR(lit));
    renderer.Render(rmFill);

    if (FAppear < 1) PaintShine(dib);
    if (!animated) dib.FrameRect(outer, ToARGB(lit), FullOpacity, inner.Left);
}

void TVectorForm::AddGrip(TPathRenderer& renderer, const TRect& inner) const {
    double size = std::min(NCBorder().Right, NCBorder().Bottom) - inner.Left;
    if (FSizingCode == WMSZ_BOTTOMRIGHT) size *= FSizingFX * 0.5 + 1;
    renderer.MoveTo(inner.Right, inner.Bottom);
    renderer.LineTo(inner.Right - size, inner.Bottom);
    renderer.LineTo(inner.Right, inner.Bottom - size);
    renderer.ClosePath();
}

// Draws the path once more, with a band of light that crosses the form diagonally.
void TVectorForm::PaintShine(TDIB& dib) const {
    const TABGR shine = ColorScaleRGB(ToABGR(Brilliant(Color(), 0.8f, 0.8f)), Round((1 - FAppear * 0.5) * 256));
    const double start = FAppear * 2 - 1;
    dib.SetRendererGradient3(shine.WithAlpha(0), shine, shine.WithAlpha(0), GradientSize / 2, 0, 0, gsPlain, ptFill);
    dib.GetRenderer().SetLinearGradient(start * Width(), start * Height(), (start + 1) * Width(),
                                        (start + 1) * Height(), ptFill);
    dib.GetRenderer().Render(rmFill);
}

} // namespace kestrin
