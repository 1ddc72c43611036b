// A button's frame, caption and arrow.
#include "controls/buttons/QuickBtn.h"
#include "controls/core/ControlRoutines.h"
#include "controls/frames/ArrowGlyph.h"
#include "controls/frames/ClassicFrames.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr int CaptionOpacity = 272;
constexpr int DisabledCaptionOpacity = 100;
/// Makes halves round down.
constexpr double TieBreak = 1.0 / 65536;

bool IsPad(TBtnFrameStyle style) {
    return style == FS_Pad || style == FS_Pad2Color;
}

/// These show the button's colour in the caption when they are lit, and the font's in the frame.
bool SwapsColors(TBtnFrameStyle style) {
    return IsPad(style) || style == FS_TitleBar || style == FS_SoberOutlineColor;
}

TColor FontColorOf(const TCustomQuickBtn& button) {
    // NoFontColor in the button's own font means that the control's ordinary font decides.
    const TColor own = button.QuickFont()->Color();
    return own == NoFontColor ? button.Font().Color() : own;
}

} // namespace

/// What goes inside the frame, during one painting.
class TButtonPainter {
public:
    // Lives for one painting only. The content arrives already moved by the press offset, and the
    // glyph's place is derived from it, so glyph, caption and arrow shift together.
    TButtonPainter(TCustomQuickBtn& button, TDIB& bitmap, const TRectD& content)
        : FButton(button), FBitmap(bitmap), FMetrics(button.Metrics()), FContent(content),
          FGlyph(button.GetGlyphRect(Rounded(content))), FIsVector(IsVectorStyle(button.FStyle)),
          FLooksDisabled(!button.Enabled() || Has(tbShowDisabled)) {}

    void Paint() {
        // The glyph goes first, so that caption and arrow lie on top of it. A disabled button
        // shows no arrow, and its caption then gets the whole content.
        FButton.PaintEffects(FGlyph);
        const bool hasArrow = Has(tbDownArrow) && FButton.Enabled();
        if (FButton.Caption().empty()) {
            if (hasArrow) PaintLoneArrow();
        } else if (hasArrow) {
            PaintCaptionAndArrow();
        } else {
            PaintCaption(FContent);
        }
    }

private:
    bool Has(TTransBtnOption option) const { return FButton.FOptions.Has(option); }
    TColor Face() const { return FButton.FShades.Color; }

    // The colour for both caption and arrow. Styles outside the listed ones simply use the font's
    // colour; the listed ones mix it with the button's colour by the effect's level.
    TColor InkColor() const {
        const TBtnFrameStyle style = FButton.FStyle;
        if (style == FS_SoberOutlineSwitch && FButton.FDown) return Face();
        const TColor font = FontColorOf(FButton);
        if (!SwapsColors(style) && style != FS_SoberOutlineTransparent && style != FS_SoberOutlineFill) return font;

        const bool outlined = IsOutlineStyle(style);
        // Where hovering drives the effect, its level drops when the pointer leaves. A latched
        // outline button is held at full level, so that it still looks down then.
        const bool latched = outlined && FButton.FDown && FButton.StayDown() && FButton.FFXWhen == FX_OnOver;
        const float level = latched ? 1 : FButton.FXFraction();
        const TColor lit = outlined ? Face() : ColorAddValue(Face(), -68);
        // At half level the lightening adds 16 to the colour, while the blend gets a weight of 128
        // out of 256.
        return Has(tbLightenCaption) ? ColorAddValue(lit, Round(level * 32))
                                     : BlendColors(lit, font, Round(level * 256));
    }

    // The caption

    /// Keeps `box` clear of the glyph, and answers how the text stands in it.
    TTextFlags PlaceCaption(TRectD& box) const {
        // The glyph option wins if both centring options are set.
        const TTextFlags middle = Has(tbTextCenterGlyph)   ? tfVCenterGlyph
                                  : Has(tbTextCenterUpper) ? tfVCenterCapitals
                                                           : tfVCenter;
        const int gap = FButton.FSpacing;
        box = box.Inflated(-gap);
        // Relies on the three top alignments being the first values of TTextAlign. Their text ends
        // above the glyph.
        if (FButton.FTextAlign <= ttaTopRight) box.Bottom = FGlyph.Top - gap;
        switch (FButton.FTextAlign) {
        case ttaTopLeft: return tfLeft;
        case ttaTop: return tfCenter;
        case ttaTopRight: return tfRight;
        case ttaRight: return tfRight | middle;
        case ttaBottomRight: return tfRight | tfBottom;
        case ttaBottom: return tfCenter | tfBottom;
        case ttaBottomLeft: return tfBottom;
        case ttaLeft: return middle;
        // With a gap of 4 and a glyph that starts at 100, the text ends at 96.
        case ttaBitmapLeft: box.Right = FGlyph.Left - gap; return tfRight | middle;
        case ttaBitmapRight: box.Left = FGlyph.Right + gap; return middle;
        default: return tfCenter | middle;
        }
    }

    TColor Highlighted(TColor color) const {
        const TBtnFrameStyle style = FButton.FStyle;
        const bool active = FButton.FDown || (FButton.FMouseInside && Has(tbOnOver));
        // Two ways lead to a highlight: tbHighlight while the button is down or hovered, or a menu
        // arrow while it is down, except on pads.
        if (!(Has(tbHighlight) && active) && !(Has(tbDownArrow) && FButton.FDown && !IsPad(style))) return color;
        const bool frameless = style == FS_Transparent || style == FS_VectorTransparent;
        // A black extra colour counts as none set, and the blend is used instead.
        return frameless && FButton.FExtraColor != clBlack ? FButton.FExtraColor : BlendColors(color, Face(), 352);
    }

    /// Returns where the text ends.
    double PaintCaption(TRectD box) {
        if (FButton.OnPaintCaption) {
            FButton.OnPaintCaption(&FButton);
            // A handler does not tell how far it drew, so the whole box counts as filled when the
            // arrow looks for room.
            return box.Right;
        }
        TTextFlags flags =
            PlaceCaption(box) | tfLayoutBox | (Has(tbTextMidEllipsis) ? tfMiddleEllipsis : tfEndEllipsis);
        if (Has(tbTextFillWidth)) flags |= tfFillWidth;
        const auto draw = [&](const TRectD& where, TColor color, int opacity) {
            return FBitmap.DrawTextF(*FButton.QuickFont(), FButton.Caption(), where, flags, ToARGB(color), opacity)
                .Right;
        };

        if (!FLooksDisabled) return draw(box, Highlighted(InkColor()), CaptionOpacity);
        if (FIsVector || FButton.FStyle == FS_Glass) return draw(box, InkColor(), DisabledCaptionOpacity);
        TColor dark, light;
        GetShadeColors(Face(), dark, light, 96, 60);
        // The classic disabled look is engraved: a light copy slightly to the right and below,
        // then the dark text over it. The order matters, since the dark text must cover the light
        // one. Line widths of 1 and 2 lower the copy by 1 pixel, 3 by 2.
        draw(box.Moved(FMetrics.ScaleF(1 / 3.0f), (FMetrics.LineWidth() + 1) / 2), light, FullOpacity);
        return draw(box, dark, CaptionOpacity);
    }

    // The arrow

    double ArrowSize() const {
        // The arrow does not outgrow small text: at scale 1 a text height of 6 gives a size of 7,
        // and one of 12 gives 9.
        if (FIsVector) return Round(std::min(FMetrics.ScaleF(9), FButton.QuickFont()->GetTextHeight() + 1));
        return FMetrics.ScaleF(FContent.Height() > FMetrics.ScaleF(16) ? 8 : 6);
    }

    /// A vector arrow turns towards its menu as the effect rises.
    double ArrowAngle() const {
        if (!FIsVector) return ArrowDown;
        // Without fancy animations, or with the arrow under the caption, the arrow stands at the
        // end of its quarter turn from the start.
        const bool still = FancyAnimations() < 1 || FButton.FTextAlign == ttaBitmapTop;
        const double turn = Pi / 2 * (still ? 1 : FButton.FXFraction());
        if (FButton.FPopupAlign == Popup_Right) return ArrowDown + turn;
        return FButton.FPopupAlign == Popup_Top ? turn : -turn;
    }

    void PaintLoneArrow() {
        const TPointD centre{FContent.Center().X - 0.5, FContent.Center().Y - 0.5};
        // An arrow that does not fit is left out at rest, but appears once the effect is above 0.
        if (FContent.Right > ArrowSize() || FButton.FFXLevel > 0)
            PaintArrow(centre, ArrowSize(), FIsVector ? FullFXLevel : FButton.FFXLevel);
    }

    void PaintCaptionAndArrow() {
        const double size = ArrowSize();
        const int gap = FIsVector ? FButton.FSpacing : FMetrics.Scale(4), half = Round((size + 1) / 2);
        // For a vector arrow of size 9 with a spacing of 4 and a line width of 1, half is 5 and
        // room is 12. If the content ends at 100, the arrow's centre is at 91.
        const int room = Round(size) + gap - FMetrics.LineWidth(), right = Round(FContent.Right);
        TPointD centre{1.0 * (right - gap - half), FContent.Center().Y - 0.5};
        TRectD box = FContent;
        switch (FButton.FTextAlign) {
        case ttaBitmapTop:
            box.Bottom -= 2 * FButton.FSpacing + size / 2;
            centre = {FContent.Center().X, FContent.Bottom - size / 2 - FButton.FSpacing};
            break;
        // A left caption has the full width at rest and gives way as the arrow fades in, quickly
        // at first: at half the effect it has yielded 0.875 of the room, 10.5 of 12 pixels.
        case ttaLeft: box.Right -= room * (1 - std::pow(1 - FButton.FXFraction(), 3)); break;
        case ttaRight: box.Right = right - gap - Round(size + 1) - FMetrics.UnitSize(); break;
        default: box.Right -= room; break;
        }

        // The caption must come first, because where its text ends decides whether the arrow is
        // shown.
        const double textRight = PaintCaption(box);
        if (FIsVector) centre.Y = Round(centre.Y - TieBreak);
        // With half at 5 and the content ending at 100, the text has to end before 90. Otherwise
        // the arrow shows only while the effect is above 0.
        const bool hasRoom = FButton.FTextAlign == ttaBitmapTop || textRight < FContent.Right - 2 * half;
        if (hasRoom || FButton.FFXLevel > 0) PaintArrow(centre, 2 * half, FButton.FFXLevel);
    }

    void PaintArrow(TPointD centre, double size, int level) {
        // The arrow's back is moved onto a pixel edge.
        const double angle = ArrowAngle(), lead = FIsVector ? size * 0.09 : 0, back = lead - size / 4 + 0.5;
        // Gives the shift along the arrow's direction. A classic arrow of size 8 has a lead of 0
        // and its back at -1.5: centred at 20.2, the back is at 18.7 and goes to 19, a shift of
        // 0.3.
        const auto snap = [&](double at) { return lead + Round(at + back - TieBreak) - (at + back); };
        // Sine and cosine confine the shift to the axis along which the arrow points; the sine is
        // subtracted because Y grows downward.
        centre = {centre.X + std::cos(angle) * snap(centre.X), centre.Y - std::sin(angle) * snap(centre.Y)};
        // A there-and-back movement: nothing at an FBounce of 0 or 1, and at 0.5 the peak of 1.65
        // scaled pixels.
        const double bounce = (0.5 - std::fabs(FButton.FBounce - 0.5)) * FMetrics.ScaleF(3.3f);
        (FButton.FPopupAlign == Popup_Right ? centre.X : centre.Y) += bounce;

        // Runs from 112 at rest to 244 at the full level, with 178 halfway. A button that looks
        // disabled stays at 112.
        const int alpha = 112 + (FLooksDisabled ? 0 : level * 132 / FullFXLevel);
        const float aspect = FIsVector ? 1 - 0.1f * FButton.FXFraction() : 1;
        DrawArrowGlyph(FBitmap, static_cast<float>(centre.X), static_cast<float>(centre.Y), static_cast<float>(size),
                       aspect, 0, static_cast<float>(angle), ToARGB(InkColor(), alpha), afFractional);
    }

    TCustomQuickBtn& FButton;
    TDIB& FBitmap;
    const TDispMetrics& FMetrics;
    const TRectD FContent;
    const TRect FGlyph;
    const bool FIsVector;
    const bool FLooksDisabled;
};

// Painting, hit testing and the placing of menus all build the shape here, so a change affects all
// three.
TBtnFrameShape TCustomQuickBtn::FrameShape(const TRectF& rect) const {
    TBtnFrameShape shape{.Color = FShades.Color,
                         .BackColor = IsOutlineStyle(FStyle) ? FExtraColor : GetParentBackColor(*this),
                         .Color2 = FExtraColor,
                         .Level = FFXType == FX_Blend ? FXFraction() : static_cast<float>(FDown),
                         .Flash = FFlash,
                         .Rect = rect,
                         .Corners = FCorners,
                         .Style = FStyle,
                         .BorderStyleEx = FBorderStyleEx,
                         .Metrics = &Metrics()};
    // The counterpart of InkColor, which gives such a switch the button's colour while it is down.
    if (FStyle == FS_SoberOutlineSwitch && !FDown) shape.Color = FontColorOf(*this);
    if (SwapsColors(FStyle)) {
        const TColor unlit = ColorAddValue(FontColorOf(*this), -144);
        shape.Color = BlendColors(shape.Color, unlit, Round(shape.Level * 256));
        // The second colour is weighted the opposite way: at a level of 0.25 the first gets 64 and
        // this one 192.
        if (FStyle == FS_Pad2Color) shape.Color2 = BlendColors(FExtraColor, unlit, Round((1 - shape.Level) * 256));
    }
    return shape;
}

TPoint TCustomQuickBtn::GetPressOffset() const {
    if (!FDown || !FOptions.Has(tbShowPressed)) return {};
    // Vector styles up to FS_PanelTab move only downward, the others also one pixel to the right.
    return {IsVectorStyle(FStyle) && FStyle <= FS_PanelTab ? 0 : 1, (Metrics().LineWidth() + 1) / 2};
}

void TCustomQuickBtn::PaintButton(TRect rect) {
    TDIB* bitmap = DIB();
    if (!bitmap) return;

    TRectD content = ToRectD(rect);
    if (!IsVectorStyle(FStyle)) {
        if (const int border = BorderPixelWidth(); border > 0) {
            TShadeColors around;
            around.Init(GetParentBackColor(*this), 86);
            PaintBorderDIB(BorderStyle(), *bitmap, rect, around);
            rect = rect.Inflated(-border);
        }
        // A bitmap button ends here: it gets neither frame nor caption nor arrow.
        if (FStyle == FS_Bitmap) return PaintEffects(rect);
        PaintClassicFrame(FStyle, *bitmap, rect, FShades, FDown);
        content = ToRectD(rect);
    } else if (FStyle != FS_VectorTransparent) {
        TBtnFrameShape shape = FrameShape(ToRectF(rect));
        PaintBtnFrame(shape, *bitmap);
        // The content is read from the shape after the frame is painted; tbNoAutoMargins keeps the
        // full rectangle instead.
        if (!FOptions.Has(tbNoAutoMargins)) content = ToRectD(shape.Rect);
    }
    // Applied after the frame is drawn, so the frame stands still while its content moves.
    const TPoint offset = GetPressOffset();
    TButtonPainter(*this, *bitmap, content.Moved(offset.X, offset.Y)).Paint();
}

void TCustomQuickBtn::Paint() {
    PaintButton(GetLocalRect(*this));
    // The handler draws over the finished button, and comes last because it may do anything to it.
    OnPaint(this);
}

} // namespace kestrin
