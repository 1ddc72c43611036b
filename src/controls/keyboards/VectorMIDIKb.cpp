/*
 * Draws a horizontal piano strip into the control's bitmap and keeps the strip's key sizes,
 * colours and bounds in step with the control. Painting starts in `Paint`, which draws the gutter
 * if the clip reaches it, then has the list find the keys in the clip and hand them to a
 * short-lived painter. The painter reads pressed, middle-note and layer state back from the
 * keyboard while it draws. The list holds the key geometry, which `UpdateLayout` must refresh from
 * the public lengths before they affect drawing, hit tests or `UpdateBounds`.
 */
#include "controls/keyboards/VectorMIDIKb.h"

#include "controls/core/ControlRoutines.h"
#include "controls/panels/VectorPanel.h"

namespace kestrin {
namespace {

constexpr int OutsideLayerShade = 176; ///< How much of the control's colour covers keys outside the layer.
// A text box edge far beyond a control's width, so that a name is laid out at its full length and
// the measured rectangle shows whether it fits.
constexpr int FarRight = 65536;
constexpr TTextFlags NameFlags = tfLiteral | tfVCenterCapitals;
constexpr TTextFlags MeasureOnly = tfLayoutBox | tfNoDraw;
constexpr TTextFlags LabelFlags = tfLiteral | tfCenter | tfBaseLine;

// Scales the amount by the colour's own luma, so one negative amount takes less from a dark colour
// than from a bright one. The product is 64-bit because amount times luma can exceed an `int`.
TColor Dark(TColor color, int amount) {
    return ColorAddValue(color, static_cast<int>(int64_t{amount} * ColorLuma16(color) / (1 << 24)));
}

TARGB Opaque(TColor color) {
    return ToARGB(color);
}

/// What draws one octave range of keys into the keyboard's bitmap.
class TKeyPainter {
public:
    // Holds references to the keyboard, the bitmap and the metrics, so it must not outlive the
    // `DrawOctaves` call that builds it.
    TKeyPainter(TQuickVectorMIDIKb& keyboard, TDIB& bitmap, TQuickVectorMIDIKbStyle style, int offset, int origin)
        : FKeyboard(keyboard), FBitmap(bitmap), FMetrics(keyboard.Metrics()), FStyle(style), FOffset(offset),
          FOrigin(origin) {}

    // The result indexes `WhiteRow` and `BlackRow`. Pressed is tested first, so a middle note that
    // is held down shows the pressed colour.
    int StateOf(int key) const { return FKeyboard.IsPressed(key) ? 1 : FKeyboard.IsMiddleNote(key) ? 2 : 0; }

    void PaintWhite(int key) {
        TRect rect = FKeyboard.KbBmpList()->GetKeyRect(key, FOffset, FOrigin);
        TColor color = FKeyboard.WhiteRow()[StateOf(key)];
        TColor second;
        const bool isC = PitchClass(key) == 0;
        if (FStyle == Mkb_Classic) {
            second = Dark(color, -26);
            // Equal colours select the plain fill below, so a classic C stands flat and darker
            // among keys that have a gradient.
            if (isC) color = second;
        } else {
            second = ColorAddValue(color, 42);
            if (isC) {
                // The order matters: `second` is derived from the already lowered `color`. Apart
                // from clamping, a C runs from -32 to +12 around the row's colour, another white
                // key from 0 to +42.
                color = ColorAddValue(color, -32);
                second = ColorAddValue(color, 44);
            }
        }
        const bool inLayer = FKeyboard.IsInLayer(key);
        // Blending the two colours before any fill lets the edge line and the label, which derive
        // from them, fade along with the key.
        if (!inLayer) {
            color = BlendColors(FKeyboard.Color(), color, OutsideLayerShade);
            second = BlendColors(FKeyboard.Color(), second, OutsideLayerShade);
        }
        const int thin = FMetrics.ThinLineWidth();
        // With a gutter above, a dark line parts it from the keys. The key's top then moves below
        // the line so that the gradient does not paint over it.
        if (FOrigin > 0) {
            FBitmap.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + thin}, Opaque(Dark(second, -32)),
                             FullOpacity);
            rect.Top += thin;
        }
        if (color == second)
            FBitmap.FillRect(rect, Opaque(color), FullOpacity);
        else if (FStyle == Mkb_Classic)
            FBitmap.FillGradientV(rect, Opaque(second), Opaque(color), FullOpacity, goInnerSteps);
        else {
            // The gradient starts one `UnitSize` lower, so this slightly lighter fill stays
            // visible as a strip along the key's top.
            FBitmap.FillRect(rect, Opaque(ColorAddValue(color, 5)), FullOpacity);
            FBitmap.FillGradientV({rect.Left, rect.Top + FMetrics.UnitSize(), rect.Right, rect.Bottom}, Opaque(color),
                                  Opaque(second), FullOpacity);
        }
        // Separators are a dark line with a light one inside it, on both sides of the key. Without
        // them, the styles other than classic still mark the left edge of C and F, where two white
        // keys meet with no black key between.
        if (FKeyboard.Options().Has(kbSeparators) && inLayer) {
            FBitmap.BrightenRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, -12);
            FBitmap.BrightenRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, -12);
            FBitmap.BrightenRect({rect.Left + 1, rect.Top, rect.Left + 2, rect.Bottom}, 5);
            FBitmap.BrightenRect({rect.Right - 2, rect.Top, rect.Right - 1, rect.Bottom}, 5);
        } else if (FStyle != Mkb_Classic && (PitchClass(key) == 0 || PitchClass(key) == 5)) {
            FBitmap.BrightenRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, -12);
        }
        if (FKeyboard.Options().Has(kbWhiteNoteLabel) && FKeyboard.QuickFont()) {
            // The text box has no height: its top and bottom both lie on the baseline that
            // `tfBaseLine` aligns to.
            const int line = rect.Bottom - FMetrics.Scale(4) - 1;
            FBitmap.DrawText(*FKeyboard.QuickFont(), KeyName(key), {rect.Left, line, rect.Right, line}, LabelFlags,
                             Opaque(ColorAddValue(color, -112)), inLayer ? FullOpacity : OutsideLayerShade);
        }
    }

    void PaintBlack(int key) {
        const TRect full = FKeyboard.KbBmpList()->GetKeyRect(key, FOffset, FOrigin);
        TRect rect = full;
        const int state = StateOf(key);
        const TColor color = FKeyboard.BlackRow()[state];
        const int unit = std::max(FMetrics.UnitSize(), 1);
        if (FStyle == Mkb_Classic) {
            // A shadow that fades downwards, unless the key is down.
            for (int i = 1; i <= unit; ++i) {
                // The rows go upwards from the bottom while the opacity grows: with a unit of 3
                // they get 16, 32 and 48. A pressed key gives up the same rows but leaves them
                // undrawn, so its body keeps the same size.
                --rect.Bottom;
                if (state != 1)
                    FBitmap.FillRect({rect.Left, rect.Bottom, rect.Right, rect.Bottom + 1}, Opaque(clBlack),
                                     i * 48 / unit);
            }
            FBitmap.FillRect(rect, Opaque(color), FullOpacity);
        } else {
            FBitmap.FillGradientV(rect, Opaque(color), Opaque(ColorAddValue(color, 32)), FullOpacity);
        }
        if (state == 1) FBitmap.FrameRect(rect, Opaque(clBlack), 38, 1);
        if (FStyle == Mkb_Classic) PaintGloss(rect, color, state == 1);
        // Covers the finished key, since shadow and gloss cannot be blended beforehand as for
        // white keys. It uses `full` because `rect` has lost the shadow rows.
        if (!FKeyboard.IsInLayer(key)) FBitmap.FillRect(full, Opaque(FKeyboard.Color()), OutsideLayerShade);
    }

private:
    void PaintGloss(TRect rect, TColor color, bool pressed) {
        const int unit = std::max(FMetrics.UnitSize(), 1);
        const int thin = FMetrics.ThinLineWidth();
        // The right margin is twice the left one. With a unit of 1, a key 8 wide leaves a gloss
        // area 5 wide; a key too small for the margins gets no gloss.
        rect = {rect.Left + unit, rect.Top + unit, rect.Right - 2 * unit, rect.Bottom - FMetrics.Scale(3)};
        if (rect.IsEmpty()) return;
        TPathRenderer& renderer = FBitmap.GetRenderer();
        renderer.NoLine();
        renderer.SetMode(bmNormal);
        FBitmap.SetRendererGradient(ToABGR(ColorAddValue(color, 100)), ToABGR(ColorAddValue(color, 16)), 0, gsPlain,
                                    ptFill);
        // The gradient line runs from bottom to top, so the left edge is brightest at its lower
        // end.
        renderer.SetLinearGradient(rect.Left, rect.Bottom, rect.Left, rect.Top, ptFill);
        renderer.Rectangle(rect.Left, rect.Top, rect.Left + thin, rect.Bottom);
        FBitmap.FillRect({rect.Left + thin, rect.Bottom - thin, rect.Right, rect.Bottom},
                         Opaque(ColorAddValue(color, 40)), FullOpacity);
        rect.Left += 1;
        // The sheen ends in a slanted edge, lower on the left. For an area 40 high and 4 wide,
        // `fall` is 34 and `rise` is 34 - 8 = 26; on a short, wide key `rise` stops at 0, the
        // area's top.
        const int fall = Round((rect.Bottom - rect.Top) * 0.85);
        const int rise = std::max(0, fall - 2 * (rect.Right - rect.Left));
        FBitmap.SetRendererGradient(ToABGR(clWhite, pressed ? 0x80 : 0x40), ToABGR(clWhite, 0), -0.5f, gsPlain, ptFill);
        renderer.SetLinearGradient(rect.Right, rect.Top + fall, rect.Left - rise, rect.Top, ptFill);
        renderer.BeginPath();
        renderer.MoveTo(rect.Left, rect.Top);
        renderer.LineTo(rect.Left, rect.Top + fall);
        renderer.LineTo(rect.Right, rect.Top + rise);
        renderer.LineTo(rect.Right, rect.Top);
        renderer.ClosePath();
        renderer.Render(rmFill);
    }

    TQuickVectorMIDIKb& FKeyboard;
    TDIB& FBitmap;
    const TDispMetrics& FMetrics;
    TQuickVectorMIDIKbStyle FStyle;
    int FOffset;
    int FOrigin;
};

} // namespace

TKbDIBmpList_Vector::TKbDIBmpList_Vector(TComponent* owner, TQuickVectorMIDIKbStyle style)
    : TKbDIBmpList(owner), FStyle(style) {
    SetOrientation(trHorizontal);
}

void TKbDIBmpList_Vector::DrawOctaves(TQuickMIDIKb_Visual& keyboard, int offset, int origin,
                                      const std::vector<TPressedKey>&) {
    auto* vector = dynamic_cast<TQuickVectorMIDIKb*>(&keyboard);
    TDIB* bitmap = keyboard.DIB();
    if (!vector || !bitmap || Orientation() != trHorizontal || DefaultWidth() <= 0 || DefaultHeight() <= 0) return;
    const TRect clip = bitmap->GetClipRect();
    int velocity = 0;
    // A column can hold a black key at its top and a white one at its bottom, so both ends are
    // probed and the outer key is taken. Where C sharp overlaps C, the probes give 1 and 0, and
    // painting starts at 0.
    const int first = std::min(KeyAtPoint(clip.Left + offset, 0, velocity),
                               KeyAtPoint(clip.Left + offset, DefaultHeight(), velocity));
    const int last = std::max(KeyAtPoint(clip.Right + offset + 1, 0, velocity),
                              KeyAtPoint(clip.Right + offset + 1, DefaultHeight(), velocity));
    TKeyPainter painter(*vector, *bitmap, FStyle, offset, origin);
    // Left of the strip the keys are those of octave 0.
    for (int key = std::max(first, 0); key <= last; ++key)
        if (!IsBlackKey(key)) painter.PaintWhite(key);
    // Black keys need a second pass: they overlap their white neighbours, which would otherwise
    // paint over them.
    for (int key = std::max(first, 0); key <= last; ++key)
        if (IsBlackKey(key)) painter.PaintBlack(key);
}

TQuickVectorMIDIKb::TQuickVectorMIDIKb(TComponent* owner) : TQuickMIDIKbEx(owner) {
    TQuickFont& font = NeedQuickFont();
    font.SetName(u"Arial");
    font.SetAspect(0.85f);
    font.SetHeight(9);
    font.SetWeight(0.25f);
    font.XSpacing = 0.25;
    // The list's owner is this control, which frees it as a component, so the smart pointer gives
    // it up.
    FList = Make<TKbDIBmpList_Vector>(this, Style).release();
    // The base method is named explicitly because the override in this class ignores the list it
    // is given.
    TQuickMIDIKbEx::SetKbBmpList(FList);
    UpdateLayout();
    SetOptions({kbUseLayer, kbUseMiddleNote});
}

void TQuickVectorMIDIKb::SetKbBmpList(TCustomKbDIBmpList*) {
    // The keyboard draws with its own list only.
}

// The pressed and middle-note colours are matched to the white one, so they are derived again
// before the repaint.
void TQuickVectorMIDIKb::SetWhiteColor(TColor color) {
    FWhiteRow[0] = color;
    UpdateColors();
    Invalidate();
}

// Entry 0 of each row is the base and the others are computed from it, so repeated calls do not
// drift. Until the first call, the three entries of a row are equal and a pressed key does not
// stand out. It does not repaint.
void TQuickVectorMIDIKb::UpdateColors() {
    FBlackRow[0] = BlackColor;
    FWhiteRow[1] = MatchColorLuma(FWhiteRow[0], PressedColor, 256);
    FWhiteRow[2] = MatchColorLuma(FWhiteRow[0], MiddleColor, 218);
    FBlackRow[1] = MatchColorLuma(BlackColor, PressedColor, 691);
    FBlackRow[2] = MatchColorLuma(BlackColor, MiddleColor, 294);
}

void TQuickVectorMIDIKb::UpdateLayout() {
    if (!FList) return;
    FList->SetStyle(Style);
    const int keyLength = Height() - FGutterSize;
    FList->SetDefaultHeight(keyLength);
    if (Style == Mkb_Flat) {
        // An octave has twelve equal columns here and seven white keys in the other styles: at a
        // `WhiteWidth` of 13 that is 156 against 91 pixels.
        FList->SetDefaultWidth(12 * WhiteWidth);
        FList->SetUniformKeys(WhiteWidth);
    } else {
        FList->SetDefaultWidth(7 * WhiteWidth);
        // Per-mille lengths are cut to whole pixels: a key length of 100 with 690 gives black keys
        // 69 long, and a width of 8 with 125 gives a spread of 1.
        FList->SetStandardKeys(WhiteWidth, BlackWidth, keyLength * BlackAspect / 1000, 1,
                               BlackWidth * BlackSpread / 1000);
    }
    // The scroll offset is in pixels, so it is set again from the key once the key widths may have
    // changed.
    SetMinKey(MinKey());
}

void TQuickVectorMIDIKb::UpdateBounds() {
    if (!FList || FList->Orientation() != trHorizontal || FUpdating) return;
    // Measured at offset 0, so the width does not depend on how far the strip is scrolled.
    const TRect low = FList->GetKeyRect(MinKey(), 0, 0);
    const TRect high = FList->GetKeyRect(MaxKey(), 0, 0);
    int top = Top();
    int height = Height();
    if (auto* panel = dynamic_cast<TCustomVectorPanel*>(Parent());
        panel && panel->HandleAllocated() && Anchors().Has(akTop) && Anchors().Has(akBottom)) {
        const TRect content = panel->GetContentRect();
        top = content.Top;
        height = content.Height();
    }
    // Setting the bounds can run `Resize`, which calls this method again; the flag makes that
    // inner call return at once. `TFinally` clears it even if an exception leaves the method.
    FUpdating = true;
    const TFinally done([this] { FUpdating = false; });
    SetBoundsKeepAnchors(*this, Left(), top, std::max(high.Right - low.Left, 0), height);
}

void TQuickVectorMIDIKb::Loaded() {
    TQuickMIDIKbEx::Loaded();
    // The layout comes first because `UpdateBounds` takes the control's width from the list's key
    // rectangles.
    UpdateLayout();
    UpdateColors();
    UpdateBounds();
}

void TQuickVectorMIDIKb::Resize() {
    TQuickMIDIKbEx::Resize();
    // Bounds come first here: they may change the height, from which `UpdateLayout` takes the key
    // length. The width they need depends on the key widths, not on the height.
    UpdateBounds();
    UpdateLayout();
}

void TQuickVectorMIDIKb::ChangeScale(int m, int d) {
    if (m != d && d != 0) {
        // Scaled before the base call, so that a `Resize` it causes lays out the keys with the new
        // widths. Fractions are dropped: 13 at 3/2 becomes 19.
        WhiteWidth = static_cast<int>(int64_t{WhiteWidth} * m / d);
        BlackWidth = static_cast<int>(int64_t{BlackWidth} * m / d);
    }
    TQuickMIDIKbEx::ChangeScale(m, d);
    UpdateBounds();
}

void TQuickVectorMIDIKb::Paint() {
    TDIB* bitmap = DIB();
    if (!bitmap || !FList) return;
    if (FList->Orientation() == trHorizontal && FGutterSize > 0 && bitmap->GetClipRect().Top < FGutterSize)
        PaintVectorGutter(*bitmap);
    FList->DrawOctaves(*this, FOffset, FGutterSize, PressedKeys());
}

void TQuickVectorMIDIKb::PaintVectorGutter(TDIB& bitmap) const {
    const TRect clip = bitmap.GetClipRect();
    const TRect gutter{clip.Left, 0, clip.Right, FGutterSize};
    // The same shade that tops a released white key in the classic style, so gutter and keys
    // match.
    bitmap.FillRect(gutter, Opaque(Dark(WhiteColor(), -26)), FullOpacity);
    if (Options().Has(kbUseMiddleNote)) {
        const TRect middle = GetKeyRect(FMiddleNote);
        bitmap.FillRect({middle.Left, 0, middle.Right, FGutterSize}, Opaque(Dark(FWhiteRow[2], -26)), FullOpacity);
    }
    const TQuickFont* font = QuickFont();
    if (!font) return;
    const TARGB ink = ToARGB(font->Color());
    const int lineWidth = Metrics().LineWidth();
    const bool restricted = IsLayerRestricted();
    TRect span, lowName, highName;
    if (restricted) {
        span = {GetKeyRect(FLayerMinKey).Left, 0, GetKeyRect(FLayerMaxKey).Right, FGutterSize};
        const TRect area{span.Left + lineWidth, 0, span.Right - lineWidth, FGutterSize};
        const TString low = KeyName(FLayerMinKey);
        const TString high = KeyName(FLayerMaxKey);
        // Measured first and drawn only if it fits inside the layer. An omitted name leaves an
        // empty rectangle, which the later tests skip.
        lowName = bitmap.DrawText(*font, low, {area.Left, 0, FarRight, FGutterSize}, NameFlags | MeasureOnly, ink);
        if (lowName.Left >= area.Left && lowName.Right <= area.Right)
            bitmap.DrawText(*font, low, {area.Left, 0, FarRight, FGutterSize}, NameFlags, ink);
        else
            lowName = {};
        highName = bitmap.DrawText(*font, high, {-FarRight, 0, area.Right, FGutterSize},
                                   NameFlags | tfRight | MeasureOnly, ink);
        // The low name has priority: if it ends at 22 and the high name would start at 20, the
        // high one is left out.
        if (highName.Left >= (lowName.IsEmpty() ? area.Left : lowName.Right) && highName.Right <= area.Right)
            bitmap.DrawText(*font, high, {-FarRight, 0, area.Right, FGutterSize}, NameFlags | tfRight, ink);
        else
            highName = {};
    }
    const int octave = FList->DefaultWidth();
    if (octave > 0) {
        int i = 0;
        // Starts at the strip's origin, not at the clip, so that `i` stays the octave number. With
        // an offset and an octave of 91, C0 lies at -91 and C1 at 0. The check for a positive
        // width above keeps the loop from running forever.
        for (int x = -FOffset; x < clip.Right; x += octave, ++i) {
            const TString name = u"C" + IntToStr(i);
            const TRect place{x + lineWidth, 0, FarRight, FGutterSize};
            if (restricted) {
                const TRect measured = bitmap.DrawText(*font, name, place, NameFlags | MeasureOnly, ink);
                const auto overlaps = [&](const TRect& other) {
                    return !other.IsEmpty() && measured.Left < other.Right && other.Left < measured.Right;
                };
                // An octave name gives way to the layer's end names; rectangles that merely touch
                // do not count as overlapping.
                if (overlaps(lowName) || overlaps(highName)) continue;
            }
            bitmap.DrawText(*font, name, place, NameFlags, ink);
        }
    }
    // Comes after the names so that those outside the layer fade together with the gutter.
    if (restricted) {
        bitmap.FillRect({clip.Left, 0, span.Left, FGutterSize}, Opaque(Color()), OutsideLayerShade);
        bitmap.FillRect({span.Right, 0, clip.Right, FGutterSize}, Opaque(Color()), OutsideLayerShade);
    }
}

} // namespace kestrin
