/*
 * Marks special points with pennants on poles and tints the loop. DrawFlags passes the points in
 * order to one TFlagStack, which remembers only the height and reach of the latest pile. It
 * therefore relies on positions that do not decrease from point to point.
 */
#include "editor/display/FlagPainter.h"

#include "graphics/text/Glyphs.h"
#include "sarvok/SarvokPaths.h"

namespace kestrin {

namespace {

/// Flags stand on the bottom edge; those of points that are close together go on top of each other.
class TFlagStack {
public:
    explicit TFlagStack(const TPaintContext& context)
        : FContext(context), FViewport(context.Viewport()), FColor(context.Editor.Colors.BackColor()) {}

    void Draw(int x, TStringView glyphs) {
        if (glyphs.empty()) return;
        // At scale 1 a flag at 100 keeps the pile open up to 110. One at 108 goes on top and
        // extends that to 118, and one at 119 starts at the bottom again.
        if (x > FCrowdedUpTo) FBottom = FViewport.Size.Height;
        for (const char16_t glyph : glyphs) DrawFlag(x, glyph);
        // After a wrap FBottom is back at the full height. The pole has then been drawn up to the
        // top already, and the next flag starts at the bottom however close it is.
        if (FBottom < FViewport.Size.Height) {
            FContext.Buffer.FillRect({x, 0, x + 1, FBottom}, FColor);
            FCrowdedUpTo = x + FViewport.Scale(10);
        }
    }

private:
    void DrawFlag(int x, char16_t glyph) {
        const TRect flag{x, FBottom - FViewport.Scale(15), x + FViewport.Scale(9), FBottom};
        const int pitch = FViewport.Scale(17);
        // The pile grows even for a flag outside the display, so those in view keep their heights
        // while points scroll in and out.
        FBottom -= pitch;
        // In a height of 60 at scale 1, flags stand at 60, 43 and 26. That leaves 9, less than
        // another 17, so the next goes back to the bottom.
        const bool wraps = FBottom < pitch;
        if (wraps) FBottom = FViewport.Size.Height;
        if (!IsNearDisplay(FViewport, x)) return;

        DrawPennant(flag);
        FContext.Buffer.FillRect({x, wraps ? 0 : pitch - 1, x + 1, flag.Top + 1}, FColor);
        TRect box{x - FViewport.Scale(1), flag.Top, flag.Right, flag.Bottom};
        FContext.Buffer.DrawText(FContext.Fonts.Glyphs, TString(1, glyph), box, tfCenter | tfVCenter,
                                 ColorAddValue(FColor, -112), FullOpacity);
    }

    void DrawPennant(const TRect& flag) {
        const double fifth = flag.Height() / 5.0;
        TPathRenderer& path = FContext.Buffer.GetRenderer();
        path.BeginPath();
        path.MoveTo(flag.Left, flag.Top);
        // Both control points coincide, which rounds the corner. A flag 15 high has fifths of 3,
        // so its right edge is straight only from 6 to 9 below the top.
        path.CurveTo(flag.Right, flag.Top + fifth, flag.Right, flag.Top + fifth, flag.Right, flag.Top + 2 * fifth);
        path.VerLineTo(flag.Bottom - 2 * fifth);
        path.CurveTo(flag.Right, flag.Bottom - fifth, flag.Right, flag.Bottom - fifth, flag.Left, flag.Bottom);
        path.ClosePath();
        path.SetFillColor(ToABGR(FColor));
        path.Render(rmFill);
    }

    const TPaintContext& FContext;
    const TViewport& FViewport;
    TARGB FColor;
    int FBottom = FViewport.Size.Height;
    int FCrowdedUpTo = MinInt;
};

// The order of the glyphs is the order of the pile: the first one stands lowest.
TString GlyphsOf(const TCustomMEnvelope& envelope, int index) {
    TString glyphs;
    if (index == envelope.DecayIndex()) glyphs += gcDecayFlag;
    if (index == envelope.LoopStartIndex()) glyphs += gcLoopStartFlag;
    if (index == envelope.SustainIndex()) glyphs += gcSustainFlag;
    if (const TArpBreak arpBreak = envelope.Points()[index].ArpBreak; arpBreak != abNone && arpBreak <= abNext)
        glyphs += char16_t(gcPreviousFlag + (arpBreak - abPrevious));
    return glyphs;
}

} // namespace

void DrawFlags(const TPaintContext& context, const TCustomMEnvelope& envelope, const TMEnvVisPoints& places) {
    TFlagStack stack(context);
    for (int i = 0; i < envelope.PointCount(); ++i) stack.Draw(places[i].Pixel().X, GlyphsOf(envelope, i));

    const int loopEnd = envelope.GetLoopEndIndex();
    // A negative index means that there is no loop end, and a loop that starts after its end gets
    // no tint.
    if (loopEnd < 0 || envelope.LoopStartIndex() > loopEnd) return;
    TRect loop = context.Column(places[loopEnd].Pixel().X);
    // Only the left edge moves, so the column of the end point belongs to the tint, and a loop
    // whose start and end coincide still shows.
    loop.Left = places[envelope.LoopStartIndex()].Pixel().X;
    context.Buffer.ShiftRectColor(loop, TEditorColors::LoopTint, TEditorColors::NeutralTint);
}

} // namespace kestrin
