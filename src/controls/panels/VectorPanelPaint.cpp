// The panel's painting: face, border, focus glow and caption.
#include "controls/panels/VectorPanelShared.h"

#include "base/Animation.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintRoots.h"
#include "controls/forms/VectorForm.h"
#include "controls/frames/ArrowGlyph.h"
#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

using namespace vector_panel;

// Painting

void TCustomVectorPanel::Paint() {
    // Runs in two ways: the normal pass paints the whole face and decoration, while the outside
    // pass repaints just the band down to the caption's bottom. With no scroll offset nothing has
    // slid under the caption, and the second pass is left out.
    TDIB* bitmap = DIB();
    if (!bitmap) return;
    if (QuickCanvas().PaintingOutside) {
        // Scrolled children pass under the caption's strip.
        if (ScrollPos() == TPoint{} || FCaptionRect.Bottom <= 0) return;
        // The clip is narrowed for the band and then put back, so the drawing that follows on this
        // bitmap is not cut to the caption.
        const TRect clip = bitmap->GetClipRect();
        bitmap->SetClipRect(clip.Clipped({0, 0, Width(), FCaptionRect.Bottom}));
        PaintFace(*bitmap);
        PaintDecoration(*bitmap);
        bitmap->SetClipRect(clip);
        return;
    }
    PaintFace(*bitmap);
    PaintDecoration(*bitmap);
}

void TCustomVectorPanel::PaintDecoration(TDIB& dib) const {
    TDIB* const bitmap = &dib;
    const TRect clip = bitmap->GetClipRect();
    const TRect belowCaption{0, std::max(FCaptionRect.Bottom, 0), Width(), Height()};
    // The frames are drawn on rectangles grown outwards from the local one, so a clip lying wholly
    // inside the panel and below the caption meets neither frame nor caption.
    if ((FStyle != psSober && FStyle != psSoberFocus) || belowCaption.Encloses(clip)) return;

    const TDispMetrics& metrics = Metrics();
    const int thin = metrics.ThinLineWidth();
    const float focus = FStyle == psSoberFocus ? FFocusLevel : 0;
    TRect rect = GetLocalRect(*this);
    const TARGB outline = BorderColor(focus);
    if (FBorderStyle == bsNone) {
        rect = rect.Inflated(thin);
    } else {
        rect = rect.Inflated(thin);
        if (BorderLines(FBorderStyle) > 1) {
            // The faint outer frame is drawn one thin line further out. The rectangle then shrinks
            // back, because the main frame and the glow are both measured from the inner position.
            rect = rect.Inflated(thin);
            bitmap->FrameRoundRect(rect, 2 * thin, thin, outline, 64);
            rect = rect.Inflated(-thin);
        }
        bitmap->FrameRect(rect, outline, FullOpacity, thin);
    }
    // The glow's opacity follows FFocusLevel from 0 to 256, and a level that rounds to 0 draws
    // nothing.
    if (const int glow = Round(focus * 256); glow > 0 && FFocusColor != clNone) {
        // The rectangle already stands one thin line out, so the glow takes the rest of the
        // border. With a border width of 4 and a thin line of 1 it reaches 3 further and ends
        // exactly at 4.
        const int reach = FBorderWidth - thin;
        bitmap->FrameRoundRect(rect.Inflated(reach), reach + metrics.LineWidth(), reach, ToARGB(FFocusColor), glow);
    }
    if (FCaptionRect.Height() > 0 && FCaptionRect.Intersects(clip)) PaintCaption(*bitmap, outline);
}

void TCustomVectorPanel::PaintFace(TDIB& bitmap) const {
    // With sbParentAlphaAlt the face is painted at full opacity and FAlpha is left out of account
    // here.
    const int opacity = Has(sbParentAlphaAlt) ? FullOpacity : FAlpha;
    if (opacity <= 0) return;
    const TRect rect = GetLocalRect(*this);
    if (FGradSource == clNone)
        bitmap.FillRect(rect, FFaceColor, opacity);
    else
        bitmap.FillGradientV(rect, FFaceColor, FGradColor, opacity);
}

// Shades the border from the face and the colour behind the panel, the two swapping roles for
// bsOpaqueSingle. Focus weakens the first amount to a third and turns the second negative: with
// FBorderDarken at 30 in the general case, 30 and 50 become 10 and -50.
TARGB TCustomVectorPanel::BorderColor(float focus) const {
    const TARGB back = ToARGB(Parent() ? Parent()->GetBackColor() : Color());
    if (FBorderStyle == bsOpaqueSingle)
        return ShadeColorAgainst(back, FFaceColor, Round(50 * (1 - 2 * focus / 3)),
                                 Round(FBorderDarken * (1 - 2 * focus)));
    return ShadeColorAgainst(FFaceColor, back, Round(FBorderDarken * (1 - 2 * focus / 3)), Round(50 * (1 - 2 * focus)));
}

void TCustomVectorPanel::PaintCaptionTab(TDIB& bitmap, TARGB outline) const {
    const float t = Metrics().ThinLineWidthF();
    const TRectF q = ToRectF(FCaptionRect).Inflated(-t, -t);
    TPathRenderer& renderer = bitmap.GetRenderer();
    renderer.BeginPath();
    // Without sbSolidBorder the first corner lies five thin lines up and to the left. The top and
    // left edges then slant out of the stroke's clip and mostly stay invisible.
    const float start = Has(sbSolidBorder) ? 0 : 5 * t;
    renderer.MoveTo(q.Left - start, q.Top - start);
    renderer.LineTo(q.Right, q.Top);
    if (Has(sbFullCaption)) {
        renderer.LineTo(q.Right, q.Bottom);
    } else {
        // Scales the slanted, rounded right end, which flattens as the collapsing caption spreads.
        // At height 20 and keep 1 the line runs to 7.5 before the right edge and 15 down, then
        // curves to the bottom 15 before that edge. At keep 0 all these points meet in the bottom
        // right corner, giving a plain rectangle.
        const float keep = 1 - (FCollapseLevel > 0 ? CaptionSpread() : 0);
        const float height = q.Height();
        const float half = height * 0.5f * keep;
        const float bend = 0.25f * keep;
        renderer.LineTo(q.Right - half * (1 - bend), q.Top + height * (1 - bend));
        renderer.CurveTo(q.Right - half, q.Bottom, q.Right - half, q.Bottom, q.Right - half - height * bend, q.Bottom);
    }
    renderer.LineTo(q.Left, q.Bottom);
    renderer.ClosePath();

    if (FBorderStyle != bsNone) {
        const TRect clip = bitmap.GetClipRect();
        bitmap.SetClipRect(clip.Clipped(FCaptionRect));
        renderer.NoFill();
        renderer.SetLineColor(ToABGR(outline));
        renderer.SetLineWidthEx(t, t + 0.70710678118);
        renderer.SetJoinMode(ljMiter);
        renderer.Render(rmStroke);
        renderer.SetJoinMode(ljRound);
        bitmap.SetClipRect(clip);
    }
    // The fill reuses the stroked path and comes second, so it paints over the inner half of the
    // line and leaves the outer half showing.
    renderer.SetFillColor(ToABGR(FCaptionColor));
    renderer.NoLine();
    renderer.SetMode(bmNormal);
    renderer.Render(rmFill);
}

void TCustomVectorPanel::PaintCaption(TDIB& bitmap, TARGB outline) const {
    PaintCaptionTab(bitmap, outline);
    const float t = Metrics().ThinLineWidthF();
    const TQuickFont* font = QuickFont();
    if (font && !Caption().empty()) {
        // Up to three dots grow with the collapse level and show only in mid-animation: level 0.4
        // gives one dot, while 0 and 1 give the bare caption.
        const TString dots(static_cast<size_t>(Round(FCollapseLevel * 3)), u'.');
        // The far right limit keeps the text from being bounded by the caption's width.
        const TRectD text{FCaptionRect.Left + t + FTextLeft, FCaptionRect.Top + t, 1e6, FCaptionRect.Bottom - t};
        bitmap.DrawTextF(*font, Caption() + (FCollapseLevel > 0 && FCollapseLevel < 1 ? dots : TString()), text,
                         CaptionTextFlags, ToARGB(font->Color()), CaptionTextOpacity);
    }
    if (Has(sbCollapsible) && font) {
        // The same number serves as the distance from the right edge and from the top, so the
        // arrow sits centred in the square that IsCollapseHit tests when the caption starts at 0.
        const int centre = (FCaptionRect.Top + FCaptionRect.Bottom) >> 1;
        const float size = 0.9f * centre;
        const TARGB color = ToARGB(font->Color(), 80 + Round(FCollapseLevel * 175));
        // Over the whole collapse the arrow makes a half turn, from 90 to 270 degrees, while its
        // line thickens from 4/3 to 5/3 of a thin line and its opacity rises from 80 to 255.
        DrawArrowGlyph(bitmap, static_cast<float>(Width() - centre), static_cast<float>(centre), size, 1.0f,
                       t * (FCollapseLevel / 3 + 4.0f / 3), (FCollapseLevel + 0.5f) * std::numbers::pi_v<float>, color,
                       afOutline);
    }
}

} // namespace kestrin
