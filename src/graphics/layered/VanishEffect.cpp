/*
 * Works out the look in two steps: the picture is blurred and then warped or shrunk back into its
 * own bitmap, and after that its opacity is lowered. vsFade skips the first step. The blurred copy
 * is larger than the picture, so both warps shift it by its overhang to keep it in place.
 */
#include "graphics/layered/VanishEffect.h"

namespace kestrin {
namespace {

constexpr double WidestBlur = 100.0 / 6;
constexpr double LeaningEdge = 2.25;

/// The picture blurred, on a larger bitmap whose corner lies `Overhang` pixels above and left of the picture's.
struct TBlurred {
    TOwned<TDIB> Bitmap;
    double Overhang;
};

TBlurred Blur(const TDIB& bitmap, float position) {
    // The blur grows with the position: at 0.5 the mask is 8 + 1 = 9 pixels and the border 5,
    // enough for the blur to spread.
    const int mask = Round(position * WidestBlur) + 1;
    const int border = mask / 2 + 1;
    TDIB bordered(bitmap.Width() + 2 * border, bitmap.Height() + 2 * border);
    bitmap.CopyRectTo(bordered, border, border, bitmap.GetBoundsRect());
    auto blurred = TDIB::CreateCopy(bordered, false);
    blurred->BoxBlurTo(bordered, 0, 0, blurred->GetBoundsRect(), mask, mask, ibConstant);
    // The middle of an even mask falls between two pixels, hence the half: a mask of 18 has a
    // border of 10 and an overhang of 9.5.
    return {std::move(blurred), mask % 2 == 0 ? border - 0.5 : border};
}

void Tilt(TDIB& bitmap, const TBlurred& blurred, double top, double bottom) {
    const TRect whole = blurred.Bitmap->GetBoundsRect();
    const TRectD r = ToRectD(whole).Moved(-blurred.Overhang, -blurred.Overhang);
    const double w = r.Width(), h = r.Height();
    // `top` and `bottom` are the shares of width and height by which those corners move inwards.
    // Unequal shares make the picture seem to lean.
    const TQuad quad = {{{r.Left + top * w, r.Top + top * h},
                         {r.Right - top * w, r.Top + top * h},
                         {r.Right - bottom * w, r.Bottom - bottom * h},
                         {r.Left + bottom * w, r.Bottom - bottom * h}}};
    ClearAroundQuad(bitmap, quad);
    blurred.Bitmap->WarpPerspectiveTo(bitmap, bitmap.GetBoundsRect(), whole, QuadOf(ToRectD(whole)), quad, ipLinear);
}

void Zoom(TDIB& bitmap, const TBlurred& blurred, double scale, TPointF origin) {
    const auto corner = [&](int size, float towards) {
        // Keeps the origin where it is. For size 100, no overhang, scale 0.5 and origin 10, the
        // corner is 50 - (50 - 10) * 0.5 = 30, and point 60 stays at 30 + 60 * 0.5 = 60.
        return size / 2.0 - (blurred.Overhang + size / 2.0 - towards * (1 / scale - 1)) * scale;
    };
    const TRect whole = blurred.Bitmap->GetBoundsRect();
    const double x = corner(bitmap.Width(), origin.X), y = corner(bitmap.Height(), origin.Y);
    ClearAroundQuad(bitmap, QuadOf(TRectD::Bounds(x, y, whole.Width() * scale, whole.Height() * scale)));
    blurred.Bitmap->StretchRectTo(bitmap, whole, bitmap.GetBoundsRect(), scale, scale, x, y, ipLinear);
}

double OpacityAt(TVanishStyle style, float position) {
    if (style == vsFade) return 1 - position;
    if (style == vsZoomQuickFade) return (std::pow(501.0, 1 - position) - 1) / 500;
    // Starts at 1.5, so the picture stays opaque for a while; it is at 0.5 at position 0.4 and
    // near 0 at the end.
    return (std::pow(2.5, 1 - 2.5f * position) - 1) * 2 / 3 + 0.5;
}

} // namespace

void ApplyVanishEffect(TDIB& bitmap, TVanishStyle style, float position, TPointF zoomOrigin) {
    if (position <= 0 || bitmap.Empty()) return;
    // Runs from 0 to about 0.316, so a zoom ends at a scale of about 0.84.
    const double shrink = std::pow(3.0, position / 4) - 1;
    if (style == vsTiltTop || style == vsTiltBottom)
        Tilt(bitmap, Blur(bitmap, position), shrink / 4 * (style == vsTiltTop ? LeaningEdge : 1),
             shrink / 4 * (style == vsTiltBottom ? LeaningEdge : 1));
    else if (style != vsFade)
        Zoom(bitmap, Blur(bitmap, position), 1 - shrink / 2, zoomOrigin);

    if (const double opacity = OpacityAt(style, position); opacity < 1)
        bitmap.MultiplyRect(bitmap.GetBoundsRect(), static_cast<float>(std::max(opacity, 0.0)));
}

void ClearAroundQuad(TDIB& bitmap, const TQuad& q) {
    // The upright rectangle between the innermost corners, less one pixel for soft edges, is left
    // for the warp to overwrite.
    const TRect inner = Rounded(TRectD{std::max(q[0].X, q[3].X), std::max(q[0].Y, q[1].Y), std::min(q[1].X, q[2].X),
                                       std::min(q[2].Y, q[3].Y)})
                            .Inflated(-1);
    bitmap.FillOutside(inner.Clipped(bitmap.GetBoundsRect()), TARGB());
}

} // namespace kestrin
