// Text on bitmaps.
#include "graphics/bitmap/DIB.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {

TRectD TDIB::DrawTextF(const TQuickFont& font, const TString& text, const TRectD& rect, TTextFlags flags, TARGB color,
                       int opacity) {
    const TTextFlags bounds = flags & tfBoundsMask;
    // An invisible text still goes on when its bounds are wanted.
    if (opacity <= 0 && !bounds) return rect;

    TRect area = (flags & tfClip) ? Rounded(rect).Clipped(FClipRect) : FClipRect;
    if ((flags & tfClip) && area.IsEmpty()) return bounds ? TRectD{} : rect;

    TQFTextJob job;
    // At another bit depth, or with no area left, the job gets no pixels but still goes to the
    // library, which can report bounds.
    if (ClipRect(area) && FBitCount == 32) {
        Flush();
        job.Pixels = PixelAddress(area.Left, area.Top);
        job.Stride = static_cast<int>(FStride);
        job.ClipWidth = area.Width();
        job.ClipHeight = area.Height();
    }
    // The job counts from the corner of the area, where `Pixels` points. With an area at (10, 20)
    // and an offset of 2, a text at (15, 30) goes to (5, 12).
    const TRectD place = rect.Moved(-area.Left, font.YOffset - area.Top);
    job.Left = place.Left;
    job.Top = place.Top;
    job.Right = place.Right;
    job.Bottom = place.Bottom;
    job.Text = text.c_str();
    job.Color = color.Value;
    job.Opacity = opacity;
    job.Flags = flags;
    font.Render(job);
    if (!bounds) return rect;

    // Ink is reported where it is; lines where they would be without the font's offset.
    const double dy = bounds == tfInkBox ? area.Top : area.Top - font.YOffset;
    // Moves the bounds back from the area's coordinates to the bitmap's.
    return TRectD{job.Left, job.Top, job.Right, job.Bottom}.Moved(area.Left, dy);
}

TRect TDIB::DrawText(const TQuickFont& font, const TString& text, const TRect& rect, TTextFlags flags, TARGB color,
                     int opacity) {
    return Rounded(DrawTextF(font, text, ToRectD(rect), flags, color, opacity));
}

} // namespace kestrin
