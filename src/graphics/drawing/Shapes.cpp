// Anti-aliased lines, discs, arcs and glows. Each is a function from a pixel to a weight, run along rows.

#include "graphics/bitmap/PixelArea.h"
#include "graphics/drawing/PixelRows.h"
#include "graphics/drawing/PixelWriter.h"

#include <vector>

namespace kestrin {
namespace {

// Lengths and divisors below this count as zero.
constexpr float Tiny = 1.0f / 65536;
constexpr auto HalfTurn = float(Pi);

/// Far enough inside the integers that sums cannot overflow.
int ToPixel(float coordinate) {
    return Round(Clamp(coordinate, -1e8f, 1e8f));
}

float Unit(float x) {
    return Clamp(x, 0, 1);
}

float Length(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

bool IsGrey(TARGB color) {
    // The multiplication copies the lowest byte into all four, so alpha has to match as well:
    // 0x40404040 is grey here, 0xFF404040 is not.
    return color.Value == (color.Value & 0xFF) * 0x01010101;
}

/// Writes the weights of a shape, 256 for full, within the visible part of its bounds.
class TShapePainter {
public:
    TShapePainter(TDIB& bitmap, const TRectF& shape, TARGB color) : FBitmap(bitmap), FWriter(bitmap, color) {
        const TRectF reach = shape.Inflated(0.5f);
        // Keeps the pixels whose centres lie inside the shape. One from 2.2 to 7.8 reaches from
        // 1.7 to 8.3, which gives a Left of 3 and an exclusive Right of 8, so columns 3 to 7.
        FBounds = {ToPixel(reach.Left) + 1, ToPixel(reach.Top) + 1, ToPixel(reach.Right), ToPixel(reach.Bottom)};
        // With empty bounds the painting methods find no row to run over, so the shapes need no
        // check of their own for depth or clip.
        if (!IsTrueColor(bitmap) || !bitmap.ClipRect(FBounds)) FBounds = {};
        FWeights.resize(FBounds.Width());
    }

    const TRect& Bounds() const { return FBounds; }

    /// From now on the weights themselves are added to all four bytes.
    void AddWeightsAsGrey() { FAddsGrey = true; }

    /// The columns `first` to `last` of a row.
    template <class TWeightAt>
    void PaintSpan(int y, int first, int last, TWeightAt weightAt) {
        // Both columns are trimmed here, and last is inclusive, so callers may pass more than is
        // visible. The row is not checked: it has to come from Bounds, or the address below would
        // lie outside the visible part.
        first = std::max(first, FBounds.Left);
        const int count = std::min(last + 1, FBounds.Right) - first;
        if (count <= 0) return;
        for (int i = 0; i < count; ++i) FWeights[i] = weightAt(float(first + i), float(y));
        uint8_t* pixel = FBitmap.PixelAddress(first, y);
        if (FAddsGrey) return AddGreyRow(pixel, pixel, count, FWeights.data());
        const int step = FBitmap.BytesPerPixel();
        for (int i = 0; i < count; ++i, pixel += step) FWriter.Blend(pixel, FWeights[i]);
    }

    template <class TWeightAt>
    void PaintAll(TWeightAt weightAt) {
        for (int y = FBounds.Top; y < FBounds.Bottom; ++y) PaintSpan(y, FBounds.Left, FBounds.Right, weightAt);
    }

    /// Only the pixels between two circles; `hole` is given what each row has inside the smaller one.
    template <class TWeightAt, class THole>
    void PaintRing(TPointF centre, float innerRadius, float radius, TWeightAt weightAt, THole hole) {
        const int middle = ToPixel(centre.X);
        for (int y = FBounds.Top; y < FBounds.Bottom; ++y) {
            const float dySquared = Sqr(float(y) - centre.Y);
            // Rows beyond the outer circle have no root to take. Written this way round, the test
            // also skips a row when a value is not a number.
            if (!(Sqr(radius) >= dySquared)) continue;
            const float outer = std::sqrt(Sqr(radius) - dySquared) + 0.5f;
            // Rows that miss the inner circle get -0.5 here. The left span then ends at the middle
            // column and the right one starts just after it, with an empty hole between.
            const float inner = std::sqrt(std::max(0.0f, Sqr(innerRadius) - dySquared)) - 0.5f;
            // For a centre at 10.2 and an inner radius of 5, the row through the centre has an
            // inner of 4.5: the left span ends at 6, the right one starts at 15, and the hole
            // takes columns 7 to 14.
            const int leftEnd = std::min(ToPixel(centre.X - inner), middle);
            // At least one past the left span, because a column painted by both would be blended
            // twice.
            const int rightStart = std::max({ToPixel(centre.X + inner), middle, leftEnd + 1});
            PaintSpan(y, ToPixel(centre.X - outer), leftEnd, weightAt);
            hole(TRect{leftEnd + 1, y, rightStart, y + 1});
            PaintSpan(y, rightStart, ToPixel(centre.X + outer), weightAt);
        }
    }

private:
    TDIB& FBitmap;
    TPixelWriter FWriter;
    TRect FBounds;
    std::vector<int32_t> FWeights;
    bool FAddsGrey = false;
};

TRectF Around(float x, float y, float radiusX, float radiusY) {
    return {x - radiusX, y - radiusY, x + radiusX, y + radiusY};
}

/// Where a ring's inner edge begins to show.
float HoleRadius(float innerRadius) {
    // The inner edge fades in over the pixel before innerRadius, so 5 gives 4. The lower limit
    // keeps the division by this radius in TDiscCoverage finite.
    return std::max(innerRadius - 1, 1.0f / 1024);
}

/// How much of a pixel a disc or ring covers, from squared distances: no root is needed so near an edge.
struct TDiscCoverage {
    float X, Y, InnerRadius, Radius;

    // A hole of radius 1 or less is not drawn; the shape is then a full disc.
    bool IsRing() const { return InnerRadius > 1; }

    float operator()(float x, float y) const {
        const float squared = Sqr(x - X) + Sqr(y - Y), hole = HoleRadius(InnerRadius);
        // Near the edge, (R² - d²) / 2R is almost R - d, the covered part of the pixel. For a
        // radius of 10 and a distance of 9.5 it gives 0.4875 where the root would give 0.5.
        const float outer = Unit((Sqr(Radius) - squared) * (0.5f / Radius));
        return IsRing() ? outer * Unit((squared - Sqr(hole)) * (0.5f / hole)) : outer;
    }
};

/// Within 0.00002, at a fraction of the library function's price.
float ArcTan(float x) {
    // The polynomial only fits -1 to 1. Beyond that, the angle is a quarter turn less the arc
    // tangent of 1/x: for 2 it is 1.5708 - 0.4636 = 1.1071.
    const bool steep = std::abs(x) > 1;
    const float t = steep ? 1 / x : x, s = t * t;
    const float angle = t * (0.9998660f + s * (-0.3302995f + s * (0.1801410f + s * (-0.0851330f + s * 0.0208351f))));
    return steep ? std::copysign(HalfTurn / 2, x) - angle : angle;
}

/// 1 at whole numbers, 0 halfway between.
float TriangleWave(float phase) {
    // Rounding down rather than towards zero keeps the wave even for negative phases: 0.25 and
    // -0.25 both give 0.5.
    return std::abs(2 * (phase - float(FloorToInt(phase))) - 1);
}

float AngularWave(const TArcPattern& pattern, float dx, float dy) {
    // Keeps both divisions below finite on the row through the centre.
    if (std::abs(dy) < Tiny) dy = Tiny;
    // This pattern ignores segments and start angle: 0 straight above and below the centre, 0.5 on
    // the diagonals and nearly 1 to the sides.
    if (pattern.Options.Has(aoAxes)) return ArcTan(Sqr(dx) / Sqr(dy)) * (2 / HalfTurn);
    // The arc tangent covers only half a turn, so the halves above and below the centre are set
    // apart by another half turn. Where they meet, the angles differ by a whole turn, which a
    // whole number of segments turns into whole waves, so no seam shows.
    const float angle = ArcTan(dx / dy) + (dy < 0 ? 2 : 3) * HalfTurn + pattern.StartAngle;
    const float wave = TriangleWave(angle * float(pattern.Segments) / (2 * HalfTurn));
    return pattern.Options.Has(aoLinear) ? wave : Sqr(wave);
}

float ArcStrength(const TArcPattern& pattern, float dx, float dy, float distance, float radius) {
    float strength = AngularWave(pattern, dx, dy);
    // A negative gap cuts the foot off the wave and stretches the rest back to 1. At -0.25, a
    // strength of 0.25 becomes 0, 0.625 becomes 0.5 and 1 stays 1.
    if (pattern.Gap < 0) strength = std::max(0.0f, strength + pattern.Gap) / std::max(pattern.Gap + 1, Tiny);
    if (pattern.Options.Has(aoSquared)) strength = Sqr(strength);
    if (pattern.Options.Has(aoEased)) strength = Sqr(strength) * Sqr(strength - 2);
    // A positive gap lifts the whole wave, after squaring and easing so that they do not bend the
    // lift, but before the fade and the stripes, which weaken it too.
    if (pattern.Gap > 0) strength += pattern.Gap;
    // 0 at the centre, 0.75 halfway out and 1 at the rim.
    if (pattern.Options.Has(aoFadeCentre)) strength *= 1 - Sqr(1 - distance / radius);
    if (pattern.Options.Has(aoStripes))
        strength *= 1 - TriangleWave(distance * pattern.StripeFrequency / 2) * pattern.StripeAmount;
    return strength;
}

/// ((falloff + 1)^t - 1) / falloff for t in 0..1, from a table; a falloff of 0 is the straight line.
class TGlowCurve {
public:
    // Falloffs of -1 or less have no usable power and those near 0 would divide by almost nothing,
    // so both become the straight line. One call of pow is enough, as each level multiplies the
    // last power by the same ratio. A falloff of 3 gives 1/3 at t = 0.5.
    explicit TGlowCurve(float falloff) {
        const bool straight = !(falloff > -1) || std::abs(falloff) < Tiny;
        const double ratio = straight ? 1 : std::pow(falloff + 1.0, 1.0 / Steps);
        double power = 1;
        // One entry more than the steps need, because t = 1 gives index 128 and the lookup also
        // reads the entry after it.
        for (int i = 0; i < Steps + 2; ++i, power *= ratio)
            FLevels[i] = float(straight ? double(i) / Steps : (power - 1) / falloff);
    }

    float operator()(float t) const {
        const float place = Unit(t) * Steps;
        const int i = int(place);
        return FLevels[i] + (FLevels[i + 1] - FLevels[i]) * (place - float(i));
    }

private:
    static constexpr int Steps = 128;
    float FLevels[Steps + 2];
};

void ShortenLine(TPointF& from, TPointF& to, float halfWidth, TLineShortening ends) {
    const TPointF along = to - from;
    const float length = Length(along.X, along.Y);
    if (length < Tiny) return;
    // Amounts are in 255ths of the half width. Neither end moves past the middle, so the line
    // cannot turn round: with a half width of 4 and a length of 6, an amount of 255 takes 3 off
    // that end, not 4.
    const auto share = [&](int amount) { return std::min(halfWidth * float(amount) / 255, length / 2) / length; };
    from = from + along * share(ends.Start);
    to = to - along * share(ends.End);
}

} // namespace

void TDIB::DrawAALine(float x1, float y1, float x2, float y2, float halfWidth, TARGB color, TLineShortening ends,
                      float opacity) {
    TPointF from{x1, y1}, to{x2, y2};
    ShortenLine(from, to, halfWidth, ends);
    const TRectF box{std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X), std::max(from.Y, to.Y)};
    TShapePainter painter(*this, box.Inflated(halfWidth), color);

    const TPointF along = to - from;
    // A line without length gets 0 here, which makes every offset count from its start and draws a
    // round dot.
    const float length = Length(along.X, along.Y), perSquare = length < Tiny ? 0 : 1 / Sqr(length);
    const auto weightAt = [&](float x, float y) {
        const TPointF offset = TPointF{x, y} - from;
        // The nearest point is held between both ends, which gives the line round caps. The weight
        // then fades over the last pixel: 1.5 away from a line of half width 2 it is half.
        const TPointF away = offset - along * Unit((offset.X * along.X + offset.Y * along.Y) * perSquare);
        return Round(256 * opacity * Unit(halfWidth - Length(away.X, away.Y)));
    };
    // The slanted case divides by the height, so level lines take the whole box, which fits them
    // closely anyway.
    if (std::abs(along.Y) <= Tiny) return painter.PaintAll(weightAt);
    // Half the width of the line's strip along a row, so that long slanted lines do not visit
    // their whole box. At 45 degrees a half width of 2 reaches 2.83 columns to each side.
    const float reach = halfWidth * length / std::abs(along.Y);
    for (int y = painter.Bounds().Top; y < painter.Bounds().Bottom; ++y) {
        const float middle = from.X + (float(y) - from.Y) * along.X / along.Y;
        painter.PaintSpan(y, ToPixel(middle - reach), ToPixel(middle + reach), weightAt);
    }
}

void TDIB::FillAACircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity) {
    if (!(radius > 0)) return;
    // Big discs and thin rings go row by row around their inside instead of weighing each pixel of
    // it. At a radius of 30, an inner radius of 25 counts as thin (31.25 > 30), but 20 does not.
    if ((radius > 16 && innerRadius == 0) || (radius > 24 && innerRadius * 1.25f > radius))
        return FillAACircleLarge(x, y, innerRadius, radius, color, opacity);
    const TDiscCoverage coverage{x, y, innerRadius, radius};
    TShapePainter(*this, Around(x, y, radius, radius), color).PaintAll([&](float px, float py) {
        return Trunc(coverage(px, py) * 256 * opacity);
    });
}

void TDIB::FillAACircleLarge(float x, float y, float innerRadius, float radius, TARGB color, float opacity) {
    if (!(radius > 0)) return;
    const TDiscCoverage coverage{x, y, innerRadius, radius};
    const auto weightAt = [&](float px, float py) { return Round(coverage(px, py) * 256 * opacity); };
    // Inside a disc the coverage counts as full, so a plain fill does; the inside of a ring stays
    // untouched.
    const auto fillInside = [&](const TRect& row) {
        if (!coverage.IsRing()) FillRect(row, color, Round(256 * opacity));
    };
    // A disc has no inner edge, so its hole starts one pixel within the rim and only the rim is
    // weighed.
    TShapePainter(*this, Around(x, y, radius, radius), color)
        .PaintRing({x, y}, HoleRadius(coverage.IsRing() ? innerRadius : radius), radius, weightAt, fillInside);
}

// Draws the disc once per colour channel, moved by a third of a pixel for each step away from
// green. The bitmap is left in pxBlend, whatever operation it had before.
void TDIB::FillAACircleSubpixel(float x, float y, float innerRadius, float radius, TARGB color, float opacity) {
    SetPixelOp(pxChannel);
    for (const TPixelChannel channel : {chBlue, chGreen, chRed}) {
        SetChannel(channel);
        FillAACircle(x + float(channel - chGreen) / 3, y, innerRadius, radius, color, opacity);
    }
    SetPixelOp(pxBlend);
}

void TDIB::DrawAAArc(float x, float y, float innerRadius, float radius, TARGB color, float opacity,
                     const TArcPattern& pattern) {
    if (!(radius > 0)) return;
    TShapePainter painter(*this, Around(x, y, radius, radius), color);
    if (FPixelOp == pxAdd && FBitCount == 32 && IsGrey(color)) painter.AddWeightsAsGrey();
    const auto weightAt = [&](float px, float py) {
        const float distance = Length(px - x, py - y);
        // The outer edge fades out over the last pixel before radius, the inner one fades in over
        // the pixel before innerRadius. Pixels without coverage skip the costly pattern.
        const float coverage = Unit(radius - distance) * Unit(distance - innerRadius + 1);
        return coverage > 0 ? Round(coverage * 256 * opacity * ArcStrength(pattern, px - x, py - y, distance, radius))
                            : 0;
    };
    painter.PaintRing({x, y}, HoleRadius(innerRadius), radius, weightAt, [](const TRect&) {});
}

void TDIB::DrawGlowCircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity,
                          float falloff) {
    // Also keeps the divisor of the glow's slope above zero.
    if (!(radius > innerRadius)) return;
    const TGlowCurve glow(falloff);
    TShapePainter(*this, Around(x, y, radius, radius), color).PaintAll([&](float px, float py) {
        const float distance = Length(px - x, py - y);
        // Full at the inner radius and nothing at the outer one. With an inner radius of 0 the
        // second factor is 1 everywhere, so the centre is filled.
        return Round(glow((radius - distance) / (radius - innerRadius)) * Unit(distance - innerRadius + 1) * 256 *
                     opacity);
    });
}

void TDIB::DrawGlowEllipse(float x, float y, float radius, float aspect, TARGB color, float opacity, float falloff) {
    if (!(radius > 0 && aspect > 0)) return;
    TShapePainter painter(*this, Around(x, y, radius, radius * aspect), color);
    const bool addsGrey = FPixelOp == pxAdd && FBitCount == 32 && IsGrey(color);
    if (addsGrey) painter.AddWeightsAsGrey();
    // When weights are added as they are, the colour has to be in them: 0x40404040 at an opacity
    // of 0.5 peaks at 32 rather than 128.
    const float full = opacity * float(addsGrey ? color.B() : 256);
    const TGlowCurve glow(falloff);
    // Dividing by the aspect turns the ellipse into a circle: with a radius of 10 and an aspect of
    // 0.5, a pixel 5 below the centre counts as 10 away and gets nothing.
    painter.PaintAll(
        [&](float px, float py) { return Round(glow(1 - Length(px - x, (py - y) / aspect) / radius) * full); });
}

void TDIB::DrawSoftCircle(float x, float y, float innerRadius, float radius, TARGB color, float opacity, bool steep) {
    if (!(radius > innerRadius)) return;
    TShapePainter(*this, Around(x, y, radius, radius), color).PaintAll([&](float px, float py) {
        // The reverse of a glow: nothing up to innerRadius, then stronger towards the rim, where
        // the last pixel fades out. Steep takes the fourth power, so halfway gives 0.0625 instead
        // of 0.5.
        const float distance = Length(px - x, py - y), rise = Unit((distance - innerRadius) / (radius - innerRadius));
        return Round((steep ? Sqr(Sqr(rise)) : rise) * Unit(radius - distance) * 256 * opacity);
    });
}

} // namespace kestrin
