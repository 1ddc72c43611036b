/*
 * Feeds mouse events on the arrows and the knob into the scroller, and draws both kinds of button.
 * A change of an arrow's down state starts or stops the scroller's repeat; a press on the knob
 * goes to `KnobPressed`, after which the scroller holds the mouse and runs the drag. Painting asks
 * `PaintByHandler` first and falls back to the built-in drawing. Knob geometry is worked out along
 * the bar and turned for vertical ones.
 */
#include "controls/scrollers/ScrollerParts.h"

#include "controls/frames/ArrowGlyph.h"
#include "controls/scrollers/QuickScroller.h"
#include "graphics/cursors/CursorNumbers.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

/// By the arrow's `Tag`.
constexpr float ArrowAngles[] = {ArrowLeft, ArrowRight, ArrowUp, ArrowDown};
/// By the orientation and the knob's zone.
constexpr TCursor ZoneCursors[2][3] = {{crDefault, crLeftEdge, crRightEdge}, {crDefault, crTopEdge, crBottomEdge}};

} // namespace

// The arrows

void TQuickScrollerBtn::SetDown(bool down) {
    const TWeak<TQuickScrollerBtn> alive(this);
    // Compared before the base class changes the state. Without this test, setting an arrow down
    // twice would take an extra step and restart the first delay.
    const bool changes = down != Down();
    // The state goes first: the step's handler may disable the scroller, which must find the arrow down to release it.
    TQuickBtn::SetDown(down);
    if (alive && changes && !FScroller.IsDestroying()) FScroller.ArrowRepeat(IsSecond() ? 1 : -1, down);
}

void TQuickScrollerBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbLeft) {
        SetHover(false);
        return FScroller.MouseDownEx(button, shift, x + Left(), y + Top());
    }
    const TWeak<TQuickScrollerBtn> alive(this);
    if (FScroller.TabStop() && FScroller.CanFocus()) FScroller.SetFocus();
    if (alive) TQuickBtn::MouseDown(button, shift, x, y);
}

void TQuickScrollerBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TQuickScrollerBtn> alive(this);
    // Read before the base class lets the button up; a release without a press ends no move.
    const bool wasDown = Down();
    TQuickBtn::MouseUp(button, shift, x, y);
    if (alive && wasDown) FScroller.EndMove();
}

void TQuickScrollerBtn::Paint() {
    if (FScroller.PaintByHandler(nbPaint_Arrows, *this, GetLocalRect(*this), static_cast<int>(Tag), Down())) return;
    TQuickBtn::Paint();
    TDIB* bitmap = DIB();
    if (!bitmap) return;

    // The glyph stands a little towards where it points, and further as it lights up.
    const float level = FXFraction();
    TPointF centre{(Width() - 1) * 0.5f, (Height() - 1) * 0.5f};
    float& along = FScroller.IsVertical() ? centre.Y : centre.X;
    // In a 31 pixel arrow the centre is 15, and the first glyph stands at 14, or at 13 when fully
    // lit with 1 pixel lines. The second is mirrored to 16 and 17.
    const float fromEnd = Round(along * 0.95) - level * Metrics().LineWidthF();
    along = IsSecond() ? 2 * along - fromEnd : fromEnd;
    centre = centre + ToPointF(GetPressOffset());

    const float size = std::max<float>(Metrics().Scale(6), std::min(Width(), Height()) / 3.0f);
    const bool filled = FScroller.BtnStyle() == FS_ZorvFlat2;
    const float emphasis = (Down() && !Options().Has(tbShowPressed) ? 1.25f : 1) * (1 + level / 4);
    const auto draw = [&](float dy, TARGB color) {
        DrawArrowGlyph(*bitmap, centre.X, centre.Y + dy, size, 1, filled ? 0 : std::max(0.15f * size, 1.1f) * emphasis,
                       ArrowAngles[Tag & 3], color, TArrowFlags().With(afOutline, !filled));
    };
    if (Metrics().LineWidth() > 1 && Style() == FS_Sober) draw(1, ToARGB(clWhite, 64 - Round(level * 64)));
    draw(0, ToARGB(FScroller.KnobColor(level)));
}

// The knob

TKnobZone TQuickScrollerHandle::HitZone(int x, int y, TShiftState shift) const {
    if (!FScroller.Has(nbCanSelect)) return kzMiddle;
    const int length = FScroller.Turned(GetLocalRect(*this)).Width(), along = FScroller.Turned(TPoint{x, y}).X;
    // At scale 1 a 60 pixel knob has edges of 7. One of 12 has edges of 4, which still leaves a
    // middle of 4 to grab.
    const int edge = Clamp(length / 3, 1, Metrics().Scale(shift.Has(ssTouch) ? 24 : 7));
    return along < edge ? kzStartEdge : along >= length - edge ? kzEndEdge : kzMiddle;
}

void TQuickScrollerHandle::UpdatePaintBounds() {
    // The ends of a selection can be caught from just outside it.
    const int reach = FScroller.Has(nbCanSelect) ? Metrics().Scale(InputMode() == imTouchFriendly ? 24 : 2) : 0;
    // Turned to horizontal, widened and turned back, so the reach grows along the bar but not
    // across it. `HitZone` counts points beyond an end as that edge.
    FPaintBounds = FScroller.Turned(FScroller.Turned(GetLocalRect(*this)).Inflated(reach, 0));
}

void TQuickScrollerHandle::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base class is left out: `MouseDownEx` sets the pressed state itself and captures the
    // mouse for the scroller.
    FScroller.KnobPressed(button, shift, {x, y}, HitZone(x, y, shift));
}

void TQuickScrollerHandle::MouseMove(TShiftState shift, int x, int y) {
    // The table relies on the zones being numbered from 0 in the order middle, start, end.
    SetCursor(ZoneCursors[FScroller.Orientation()][HitZone(x, y, shift)]);
    TQuickBtn::MouseMove(shift, x, y);
}

void TQuickScrollerHandle::Paint() {
    if (FScroller.PaintByHandler(nbPaint_Handle, *this, GetLocalRect(*this), spKnob, Down())) return;
    TDIB* bitmap = DIB();
    if (!bitmap) return;
    if (Style() == FS_VectorTransparent && Caption().empty()) return PaintFrameless(*bitmap);

    TQuickBtn::Paint();
    if (FScroller.Has(nbNoGrip) || !Caption().empty()) return;
    Style() == FS_ZorvFlat2 ? PaintRidges(*bitmap) : PaintGripBars(*bitmap);
}

void TQuickScrollerHandle::PaintFrameless(TDIB& bitmap) const {
    const bool vertical = FScroller.IsVertical();
    const auto thickness = static_cast<float>(vertical ? Width() : Height());
    TBtnFrameShape shape{.Rect = ToRectF(GetLocalRect(*this)), .Metrics = &Metrics()};
    if (FScroller.Has(nbPages)) {
        // Half of what remains is a third of the page pitch less 3, whatever the thickness. At
        // scale 1 a pitch of 24 gives a radius of 5, inside the page dot's 8.5.
        shape.Rect = shape.Rect.Inflated(-(thickness / 2 - FScroller.FPageThickness / 3.0f + Metrics().Scale(3)));
        shape.Corners = SameCorners(BC_Rounded_Full);
    } else {
        float inset = Metrics().ScaleF(2);
        // The bar keeps 18% of the thickness but at least 2.5 pixels: at scale 1, a thickness of
        // 20 leaves 3.6 and one of 10 leaves 2.5.
        if (inset <= 0.41f * thickness) inset = std::min(0.41f * thickness, (thickness - Metrics().ScaleF(2.5f)) / 2);
        shape.Rect = vertical ? shape.Rect.Inflated(-inset, 0) : shape.Rect.Inflated(0, -inset);
        shape.Corners = SameCorners(vertical ? BC_Drop_V : BC_Drop_H);
    }
    if (shape.Rect.IsEmpty()) return;
    shape.AddToPath(bitmap);
    bitmap.GetRenderer().SetFillColor(ToABGR(FScroller.KnobColor(FXFraction())));
    bitmap.GetRenderer().Render(rmFill);
}

void TQuickScrollerHandle::PaintRidges(TDIB& bitmap) const {
    const TRect knob = FScroller.Turned(GetLocalRect(*this));
    const int shift = Down(), margin = FScroller.IsVertical() ? 3 : 2;
    for (int x = 4 + shift; x < knob.Right - 4; x += 3) {
        const TRect groove{x, shift + margin, x + 1, knob.Bottom + shift - margin - 1};
        bitmap.FillRect(FScroller.Turned(groove), ToARGB(FScroller.FColors.Dark));
        const TRect glint{x + 1, 3, x + 2, knob.Bottom - margin};
        if (!Down()) bitmap.FillRect(FScroller.Turned(glint), ToARGB(FScroller.FColors.Light));
    }
}

/// Two bars that show while the knob is hovered: at the ends where those can be dragged, else in the middle.
void TQuickScrollerHandle::PaintGripBars(TDIB& bitmap) const {
    const TDispMetrics& metrics = Metrics();
    const TRect r = FScroller.Turned(GetLocalRect(*this).Inflated(-metrics.ThinLineWidth()));
    // The bars fade out as the knob gets short: at scale 1 a width of 18 allows full strength, 16
    // half of it and 14 none.
    const double roominess = std::min(1.0, static_cast<double>(r.Width() - metrics.Scale(14)) / metrics.Scale(4));
    const int opacity = Round(FXFraction() * roominess * FullOpacity);
    if (opacity <= 0) return;

    const int shade = Style() == FS_SoberLight ? 60 + 65 * Down() : 55 - 135 * Down();
    const int margin = std::max(Round(r.Height() / 3.0), metrics.Scale(3)), width = metrics.Scale(2);
    // For a plain knob 40 wide, with bars of 2 and a line of 1, the offset is 17, so the bars
    // start 17 and 21 in.
    const int offset = FScroller.Has(nbCanSelect) ? metrics.Scale(3) : r.Width() / 2 - width - metrics.LineWidth();
    for (const int x : {r.Left + offset, r.Right - offset - width}) {
        const TRect bar{x, r.Top + margin, x + width, r.Bottom - margin};
        bitmap.FillRect(FScroller.Turned(bar), ToARGB(ColorAddLuma(Shades().Color, shade)), opacity);
    }
}

TPopupMenu* TQuickScrollerHandle::GetPopupMenu() {
    return FScroller.GetPopupMenu();
}

void TQuickScrollerHandle::DoContextPopup(TPoint pos, bool& handled) {
    // `pos` counts from the knob's corner, so the knob's own place is added for the scroller.
    FScroller.DoContextPopup(pos + BoundsRect().TopLeft(), handled);
}

} // namespace kestrin
