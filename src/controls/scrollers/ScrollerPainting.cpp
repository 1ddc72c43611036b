// The styling of a scroll bar's buttons, and its tracks.
#include "controls/scrollers/QuickScroller.h"

namespace kestrin {
namespace {

// Dresses the knob and the arrows to match the chosen style, and draws the track behind them.
// `SetStyle` and `RecalcState` both go through `SetBtnStyle`, which styles the buttons that exist
// and shapes the arrows' outer ends. `Paint` offers the track to the handler, then picks a painter
// by `FStyle`; track parts are worked out along the bar and turned just before they are drawn.
// `PaintPartDefault` draws a part's built-in look with the handler switched off.
TBtnCornerStyle EndCorner(TQuickScrollerStyle style, bool vertical) {
    if (style == ssArrowEnds) return vertical ? BC_Arrow_Out_V : BC_Arrow_Out_H;
    if (style == ssRoundedEnds) return vertical ? BC_Rounded_Full_V : BC_Rounded_Full_H;
    return BC_Square;
}

/// What is left of a horizontal track before `from` and after `to`.
std::array<TRect, 2> SidesOf(const TRect& track, int from, int to) {
    // With a track of 10..110 and a knob of 40..60 the sides are 10..40 and 60..110. Clipping
    // leaves a side that the knob has used up empty, and the callers skip it.
    return {TRect{track.Left, track.Top, from, track.Bottom}.Clipped(track),
            TRect{to, track.Top, track.Right, track.Bottom}.Clipped(track)};
}

} // namespace

void TQuickScroller::SetStyle(TQuickScrollerStyle style) {
    FStyle = style;
    // Set before the buttons are styled, as `StyleButton` reads `Transparent()` to choose the
    // border.
    SetTransparent(style != ssDefault && style != ssSimpleOpaque && style != ssSoberOpaque);
    InvalidateParentPaintList(*this);
    SetBtnStyle(FBtnStyle);
    Invalidate();
}

void TQuickScroller::SetBtnStyle(TBtnFrameStyle style) {
    FBtnStyle = style == FS_Transparent ? FS_VectorTransparent : style;
    if (!FKnob) return;
    const bool wasBorderless = FKnob->BorderStyle() == bsNone;
    StyleButton(*FKnob);
    for (const int i : {0, 1}) {
        if (!FArrows[i]) break;
        StyleButton(*FArrows[i]);
        const TBtnCornerStyle end = EndCorner(FStyle, IsVertical());
        TBtnCorners corners{};
        corners[i ? bcBottomRight : bcTopLeft] = end;
        // Together the two lines pick the outer end: both left corners for the first arrow of a
        // horizontal bar, both top corners for that of a vertical one, and the opposite side for
        // the second arrow. The others keep their zero value.
        corners[IsVertical() == (i == 1) ? bcBottomLeft : bcTopRight] = end;
        FArrows[i]->SetCorners(corners);
    }
    // A border takes up room, so the layout is redone just when the knob gains or loses its own.
    if (wasBorderless != (FKnob->BorderStyle() == bsNone)) UpdateLayout();
}

void TQuickScroller::StyleButton(TQuickBtn& button) const {
    button.SetColor(FStyle == ssDefault ? FColors.Color : FColors.Shade(1.35f));
    button.SetStyle(FBtnStyle);
    button.SetOption(tbShowPressed, FBtnStyle != FS_SoberLight && FBtnStyle != FS_SoberLightFill);
    button.SetTransparent(IsVectorStyle(FBtnStyle));
    if (FBtnStyle == FS_ZorvFlat2) return button.SetBorderStyle(bsBlack);

    button.SetFXType(FX_Color);
    button.SetFXWhen(FX_OnOver);
    button.SetFXAttack(96);
    button.SetFXRelease(48);
    if (FBtnStyle == FS_VectorTransparent)
        button.SetBorderStyle(bsNone);
    else
        button.SetBorderStyle(Transparent() && FBtnStyle != FS_SoberGlass ? bsMiterSingle : bsRoomSingle);
}

void TQuickScroller::RecalcState() {
    TQuickBorderedControl::RecalcState();
    if (!IsDestroying()) SetBtnStyle(FBtnStyle);
}

TColor TQuickScroller::GetBackColor() const {
    return FStyle == ssSoberOpaque ? Color() : TQuickBorderedControl::GetBackColor();
}

TColor TQuickScroller::KnobColor(float level) const {
    return BlendColors(QuickFont()->Color(), ColorAddLuma(FColors.Color, -128), Round(level * 256));
}

// The painting handler

bool TQuickScroller::PaintByHandler(TNumBarOption option, TControl& part, TRect rect, int drawWhat, bool state) {
    if (!OnPaintKnob || !Has(option)) return false;
    OnPaintKnob(this, *part.Canvas(), rect, drawWhat, state);
    return true;
}

void TQuickScroller::PaintPartDefault(int drawWhat) {
    // The handler is out of the way while the part is painted, else `PaintByHandler` would call it
    // again without end. The guard puts it back even if painting throws.
    const TOnPaintEvent handler = std::exchange(OnPaintKnob, nullptr);
    const TFinally restore([&] { OnPaintKnob = handler; });
    // Values outside the arrow range stand for the track. Within it the low bit chooses the arrow,
    // 0 for the first and 1 for the second; one that has not been created paints nothing.
    if (drawWhat == spKnob)
        FKnob->Paint();
    else if (drawWhat < spLeftArrow || drawWhat > spDownArrow)
        Paint();
    else if (TQuickScrollerBtn* arrow = FArrows[drawWhat & 1])
        arrow->Paint();
}

// The tracks. Each gets its rectangle as if the scroller were horizontal.

void TQuickScroller::Paint() {
    const int line = Metrics().LineWidth();
    // One line wider at each end than the stretch in which the knob's inside travels, to hold its
    // border: a start of 16, a length of 100 and 1 pixel lines give 15..117.
    const TRect track{FTrackStart - line, 0, FTrackStart + FTrackLen + line, Turned(ClientRect()).Height()};
    if (PaintByHandler(nbPaint_Background, *this, Turned(track), spTrack, Focused())) return;
    TDIB* bitmap = DIB();
    if (!bitmap) return;

    switch (FStyle) {
    case ssDefault: return PaintDefaultTrack(*bitmap, track);
    case ssSimple:
    case ssSimpleOpaque:
    case ssSimpleTransparent: return PaintSimpleTrack(*bitmap, track);
    case ssSoberOpaque: return PaintStripedTrack(*bitmap, track);
    default: return PaintFramedTrack(*bitmap);
    }
}

void TQuickScroller::PaintDefaultTrack(TDIB& bitmap, const TRect& track) const {
    const int line = Metrics().LineWidth();
    const TARGB color = ToARGB(Focused() ? FColors.Shade(-0.5f) : FColors.Dark);
    const TRect inside = track.Inflated(-line);
    // A see-through knob or arrow would show what was there before.
    if (IsVectorStyle(FBtnStyle)) bitmap.FillRect(ClientRect(), color);
    bitmap.FrameRect(Turned(track), ToARGB(clBlack), FullOpacity, line);

    // A hidden knob becomes an empty rectangle at the right end, so the first side covers the
    // whole track and the second is empty.
    const TRect knob = FKnob->Visible() ? Turned(FKnob->BoundsRect()) : TRect{inside.Right, 0, inside.Right, 0};
    for (const TRect& side : SidesOf(inside, knob.Left, knob.Right))
        if (!side.IsEmpty()) bitmap.FrameAndFill(Turned(side), ColorScaleRGB(color, 220), color, FullOpacity, line);
}

void TQuickScroller::PaintSimpleTrack(TDIB& bitmap, const TRect& track) const {
    if (FStyle != ssSimpleTransparent) {
        const int opacity = FStyle == ssSimple ? 224 : FullOpacity;
        if (BorderStyle() == bsBlack)
            bitmap.FrameAndFill(ClientRect(), ToARGB(clBlack), ToARGB(FColors.Color), opacity, Metrics().LineWidth());
        else
            bitmap.FillRect(ClientRect(), ToARGB(FColors.Color), opacity);
    }
    if (!Has(nbPages)) return;

    const auto pitch = static_cast<float>(FPageThickness);
    const float radius = pitch / 3 + 0.5f, across = (track.Height() - 1) * 0.5f;
    for (int page = 0; page < FModel.PageCount(); ++page) {
        // The half taken off puts the dot between pixels counted by their centres: with a pitch of
        // 12 and a track from 0, the dots sit at 5.5 and 17.5.
        const float along = track.Left + pitch * (page + 0.5f) - 0.5f;
        bitmap.FillAACircle(IsVertical() ? across : along, IsVertical() ? along : across,
                            radius - 1.2f * Metrics().LineWidthF(), radius, ToARGB(clBlack), 0.21875f);
    }
}

void TQuickScroller::PaintStripedTrack(TDIB& bitmap, const TRect& track) const {
    const int line = Metrics().LineWidth();
    const TARGB color = ToARGB(Focused() ? FColors.Shade(0.5f) : FColors.Color);
    const TARGB frame = ToARGB(BorderStyle() == bsBlack ? clBlack : FColors.Shade(-1.2f));
    // The buttons leave their border's room unpainted, so the frame's colour lies under everything.
    bitmap.FillRect(ClientRect(), frame);
    const TClipScope clip(bitmap, ClientRect().Inflated(-line));

    const TRect strip = track.Inflated(0, -line);
    // The sides reach up to the knob's inside, so they also fill the room of its border, which the
    // knob leaves unpainted.
    const int from = FKnob->Visible() ? FTrackStart + FKnobPos : strip.Right;
    for (const TRect& side : SidesOf(strip, from, FKnob->Visible() ? from + FKnobLen - 2 * line : from)) {
        if (side.IsEmpty()) continue;
        // Both sides share one origin, so the pattern stands still while the knob moves. Counted
        // from each side's own start, the part after the knob would crawl along with it.
        bitmap.SetDitherOrigin(strip.Left, strip.Top);
        bitmap.FillPatternRect(Turned(side), ColorScaleRGB(color, 271), ColorScaleRGB(color, 242),
                               ColorScaleRGB(color, 253), Metrics().UnitSize() > 1 ? fpDiagonal : fpChecker);
        bitmap.ResetDitherOrigin();
        for (const int y : {side.Top, side.Bottom - 1})
            bitmap.FillRect(Turned(TRect{side.Left, y, side.Right, y + 1}), frame, 80);
        for (const int x : {side.Left, side.Right - line})
            bitmap.FillRect(Turned(TRect{x, side.Top, x + line, side.Bottom}), frame, 132);
    }
}

void TQuickScroller::PaintFramedTrack(TDIB& bitmap) const {
    if (ClientRect().Inflated(-Metrics().LineWidth()).IsEmpty()) return;
    // One frame fills the client area, under the knob as well, so no track rectangle is needed
    // here.
    TBtnFrameShape shape{.Color = Focused() ? FColors.Shade(0.5f) : FColors.Color,
                         .BackColor = FColors.Color,
                         .Level = 1,
                         .Rect = ToRectF(ClientRect()),
                         .Corners = SameCorners(Has(nbHideArrows) ? BC_Square : BC_Rounded_Light),
                         .Style = FBtnStyle,
                         .BorderStyleEx = {bsxSingle, bsxOpaque},
                         .Metrics = &Metrics()};
    PaintBtnFrame(shape, bitmap);
}

} // namespace kestrin
