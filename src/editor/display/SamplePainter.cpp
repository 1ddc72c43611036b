/*
 * Paints a sample as a spectrum, a waveform or a mix of both, with its regions, and records where
 * the region brackets landed. `Paint` takes the two weights from `LayerWeights` and lays down the
 * spectrum, the caller's background and the waveform in that order. The regions follow there or in
 * `PaintRegionsOnTop`, as `RegionsUnderCurves` decides. They are laid out from right to left, with
 * `FLimit` carrying the room left for labels from one region to the one before it.
 */
#include "editor/display/SamplePainter.h"

#include "base/Processor.h"
#include "graphics/drawing/ColumnSpans.h"

namespace kestrin {

namespace {

/// Region positions stay within this many pixels of the display, and so do label rectangles.
constexpr int RegionReach = 8192;
constexpr int LabelReach = 65536;
// Divided by 10 where it is used, so lines begin below 0.4 frames per pixel.
constexpr int LineZoom = 4; // Tenths of a frame per pixel below which the waveform turns into lines...
// Divided by 100 where it is used, so dots begin below 0.15 frames per pixel.
constexpr int DotZoom = 15; // ...and, in hundredths, into dots.
/// The line through the frames when zoomed far in.
const TARGB LineColor{0xFFA84C34};

} // namespace

std::pair<int, int> TSamplePainter::LayerWeights(const TEditorSettings& settings, double framesPerPixel, bool tuning) {
    int wave = 0, spectrum = 0;
    if (settings.VisMode == 0)
        wave = tuning ? 160 : FullOpacity;
    else
        spectrum = FullOpacity;
    if (settings.DualVisMode) {
        // Stays 1 up to two frames per pixel and shrinks as the view zooms out. At 4 it is 0.5,
        // which in spectrum mode gives the waveform 174 and the spectrum 128, and in waveform mode
        // gives the spectrum 46.
        const double near = Clamp(2 / framesPerPixel, 0.0, 1.0);
        if (settings.VisMode == 1)
            wave = Round(164 * near) + 92, spectrum = FullOpacity - Round(256 * near);
        else
            spectrum = 92 - Round(92 * near);
    }
    return {wave, spectrum};
}

TWAVVisRegions TSamplePainter::Paint(TDIB& buffer, const std::function<void()>& background) {
    const auto [wave, spectrum] = LayerWeights(FEditor.Settings, FScene.FramesPerPixel, FScene.Tuning);
    if (spectrum > 0) {
        std::optional<TOwned<TDIB>> grid;
        // The spectrum is painted at full strength and then faded by blending this earlier copy
        // back over it. It must be taken before `PaintSpectrum`; at a weight of 92 it returns with
        // an opacity of 164.
        if (spectrum < FullOpacity) grid = TDIB::CreateCopy(buffer, true);
        PaintSpectrum(buffer);
        if (grid) {
            // The grid shows through a spectrum that fades out.
            const TRect clip = buffer.GetClipRect();
            for (int y = clip.Top; y < clip.Bottom; ++y)
                for (int x = clip.Left; x < clip.Right; ++x)
                    buffer.BlendPixel(x, y, (*grid)->GetPixel(x, y), FullOpacity - spectrum);
        }
    }
    if (spectrum < FullOpacity && background) background();
    if (wave > 0) PaintWaveform(buffer, wave);
    if (RegionsUnderCurves()) PaintRegions(buffer);
    // Moving the list out leaves the member empty, so when the regions are still to come the
    // caller gets an empty list here and the filled one from `PaintRegionsOnTop`.
    return std::move(FVisRegions);
}

/// Over a plain waveform or a full spectrum the regions come last, clear of the tints; over layers they lie below
/// the curves with the sample.
bool TSamplePainter::RegionsUnderCurves() const {
    const int spectrum = LayerWeights(FEditor.Settings, FScene.FramesPerPixel, FScene.Tuning).second;
    return FEditor.Document.HasEnvelope() || (spectrum > 0 && spectrum < FullOpacity);
}

TWAVVisRegions TSamplePainter::PaintRegionsOnTop(TDIB& buffer) {
    // `Paint` asks the same question, so with unchanged settings, document and scene just one of
    // the two calls paints the regions.
    if (!RegionsUnderCurves()) PaintRegions(buffer);
    return std::move(FVisRegions);
}

void TSamplePainter::PaintSpectrum(TDIB& buffer) {
    const TViewport& view = FEditor.Viewport;
    const double start = GetSecondsNow();
    FScene.Scope.PaintSpectrum(buffer, -view.ViewPx(), FScene.FramesPerPixel, 0, std::max(view.LevelToPixel(0) + 1, 2));
    // An empty clip gives no meaningful time, so `SpectrumSeconds` is then left as it was.
    if (!buffer.GetClipRect().IsEmpty()) FSpectrumSeconds = GetSecondsNow() - start;
}

float SmoothRenderTime(float smoothed, double seconds) {
    // The new paint counts for a fifth. From zero, a paint of 3 seconds is cut to 1 and gives 0.2,
    // and about eleven instant paints then bring the value below 0.02.
    return smoothed * 0.8f + float(Clamp(seconds, 0.0, 1.0)) * 0.2f;
}

// Three drawings of the waveform fade into each other with the zoom. The extremes stand alone from
// 0.4 frames per pixel upwards, lines over them reach full strength at 0.3, and between 0.15 and
// 0.1125 the dots replace the extremes. Every strength is scaled by `weight`, the layer's share
// from `LayerWeights`.
void TSamplePainter::PaintWaveform(TDIB& buffer, int weight) {
    THQWAVScope& scope = FScene.Scope;
    const TViewport& view = FEditor.Viewport;
    const double fpp = FScene.FramesPerPixel;
    const int64_t x0 = -view.ViewPx();
    // Serves as both the centre row and the half height, so before any gain a full-scale sample
    // reaches up to row 0.
    const double centre = view.LevelToPixel(0.5);
    const TEditorSettings& settings = FEditor.Settings;
    // Frozen or disabled, the waveform sinks a quarter of the way to the panels' dark tone.
    const TARGB plain = ToARGB(ColorAddValue(FEditor.Colors.BaseColor, 56));
    const bool dull = settings.Frozen || FScene.Disabled;
    const TARGB shade = dull ? BlendColors(plain, ToARGB(FEditor.Colors.Dark()), 192) : plain;

    // A lane of -1 draws the sample as one waveform instead of a single channel.
    std::vector<int> lanes{-1};
    if (settings.ScopeStereo > 0 && FScene.Sample.Channels() == 2) {
        // Setting 2 leaves channel 0 alone and setting 3 channel 1; other positive values give
        // both lanes.
        const int lo = settings.ScopeStereo == 3 ? 1 : 0, hi = settings.ScopeStereo == 2 ? 0 : 1;
        lanes.clear();
        for (int channel = lo; channel <= hi; ++channel) lanes.push_back(channel);
    }
    const bool two = lanes.size() > 1;
    const auto laneColor = [&](int channel) {
        return channel < 0 ? shade : ModulateColors(shade, ChannelTints[channel]);
    };

    // Runs from 0 at 0.15 frames per pixel to 256 at 0.1125 and stays there. At 0.12 it is 205,
    // which leaves 51 for the extremes at full weight.
    const int dotFade = fpp < DotZoom / 100.0 ? Round((0.15 - std::max(fpp, 0.1125)) * 6826.6665) : 0;
    int extremes = ((FullOpacity - dotFade) * weight) >> 8;
    // Both lanes lie over the same centre, so each is thinned to let the other show: 256 becomes
    // 144.
    if (two) extremes = (extremes * 144) >> 8;
    for (const int channel : lanes)
        scope.DrawWaveMinMax(buffer, x0, fpp, centre, centre, laneColor(channel), extremes, channel);

    if (fpp < LineZoom / 10.0) {
        int lines = (Round((0.4 - std::max(fpp, 0.3)) * 2560) * weight) >> 8;
        if (two) lines = (lines * 180) >> 8;
        for (const int channel : lanes) scope.DrawWaveLines(buffer, x0, fpp, centre, centre, LineColor, lines, channel);
    }
    if (dotFade > 0) {
        int dots = (dotFade * weight) >> 8;
        if (two) dots = (dots * 180) >> 8;
        // A quarter of the distance between two frames, but at least 2 pixels. At 0.05 frames per
        // pixel the frames stand 20 pixels apart and the radius is 5.
        const double radius = std::max(0.25 / fpp, 2.0);
        for (const int channel : lanes)
            scope.DrawWaveFancy(buffer, x0, fpp, centre, centre, radius, laneColor(channel), dots, channel);
    }
}

void TSamplePainter::PaintNoiseThreshold(TDIB& buffer) const {
    if (FScene.NoiseThreshold < 0 || FEditor.Settings.VisMode != 0) return;
    const TViewport& view = FEditor.Viewport;
    const double level = FScene.NoiseThreshold;
    // A threshold of 0.1 becomes the levels 0.55 and 0.45. The extra row makes the bottom
    // exclusive, so a threshold of 0 still tints the centre row.
    const int top = view.LevelToPixel((level + 1) * 0.5), bottom = view.LevelToPixel((1 - level) * 0.5) + 1;
    buffer.ShiftRectColor({0, top, view.Size.Width, bottom}, TEditorColors::NoiseTint, TEditorColors::NeutralTint);
}

int TSamplePainter::RegionPixel(int64_t frame) const {
    // The document must have a sample mode, for frames turn into time only through it.
    const ISampleMode& mode = *FEditor.Document.SampleMode();
    return FEditor.Viewport.TimeToPixel(mode.FramesToTime(double(frame)));
}

void TSamplePainter::PaintRegions(TDIB& buffer) {
    // Cleared before the early return, so that hidden regions also leave nothing for the mouse to
    // find.
    FVisRegions.clear();
    if (!FScene.ViewPoints) return;
    const int end = FEditor.Viewport.TimeToPixel(FEditor.Document.Length());
    // Keeps a region that starts at or after the sample's end on the last column.
    FRightLimit = std::min(end - 1, RegionReach);
    const TEditorSettings& settings = FEditor.Settings;
    if (settings.ViewRegions) {
        FLimit = end;
        // From last to first, because `DrawRegion` leaves its own start in `FLimit`, and the
        // region before it must fit its labels in front of that.
        for (int n = FScene.Sample.RegionCount() - 1; n >= 0; --n) DrawRegion(buffer, n, FScene.Sample.Regions()[n]);
    }
    if (settings.ViewLoop && FScene.Sample.HasLoop()) {
        // The loop is labelled at the bottom edge and gets the whole length as its room again,
        // whatever the regions left over.
        FLimit = end;
        DrawRegion(buffer, LoopRegionIndex, FScene.Sample.Loop());
    }
}

/// The last kind takes the colour of the curve's points.
TARGB TSamplePainter::KindColor(int kind) const {
    return kind == int(std::size(RegionKindColors)) - 1 ? FEditor.Colors.CurveColors[2] : RegionKindColors[kind];
}

TARGB TSamplePainter::RegionColor(TARGB color, int index) const {
    if (FScene.Sample.RegionsFixed() || FEditor.Settings.Frozen)
        color = BlendColors(color, ToARGB(FEditor.Colors.Dark()), 192);
    // Brightened after the dimming, so that the hot region stands out among dimmed ones too.
    if (index == FScene.HotRegion) color = ColorAddValue(color, 40);
    return color.WithAlpha(255);
}

// Pins the region to pixels, skips it when it is out of view, then draws the brackets, the name
// and the key. It ends by recording the rectangles for the mouse and setting `FLimit` for the next
// call, so the calls depend on their order.
void TSamplePainter::DrawRegion(TDIB& buffer, int index, const TWAVRegion& region) {
    if (region.Start < 0) return;
    const TViewport& view = FEditor.Viewport;
    const int m16 = view.Scale(16), m3 = view.Scale(3), bw = view.Scale(4) - 1;
    const int width = view.Size.Width, height = view.Size.Height;
    const int kind = std::clamp(int(region.Kind), 0, 7);
    const bool loop = index == LoopRegionIndex || kind == 0;

    const int x0 = std::min(std::max(RegionPixel(region.Start), -RegionReach), FRightLimit);
    // `MaxInt` stands for a marker, which has no end.
    int x1 = MaxInt;
    if (!region.IsMarker()) {
        // `End` is the last frame inside, so the last column is the one before the pixel of the
        // frame after it. The sum is made in 64 bits because `End` may be the largest int.
        x1 = std::min(std::max(RegionPixel(int64_t{region.End} + 1) - 1, x0), RegionReach);
        FLimit = std::min(FLimit, x1 - 3);
    }
    // A marker is not dropped for lying far to the left, since its label may still reach into
    // view. `FLimit` moves even for a skipped region, as its neighbour's label must still stop
    // there.
    if ((x1 != MaxInt && x1 < -m16) || x0 > width + m16) {
        FLimit = x0;
        return;
    }
    const TARGB color = RegionColor(KindColor(kind), index);
    // End brackets and keys in the darker tone, halfway to the panels' colour.
    const TARGB darker = RegionColor(BlendColors(KindColor(kind), ToARGB(FEditor.Colors.Dark()), 128), index);
    const int labelHeight = std::max(1, Round(FFonts.Label.GetTextHeight() * 0.85));
    const int stripTop = loop ? height - labelHeight : 0, stripBottom = loop ? height : labelHeight;
    // Labels take the text's whole height, at the display's edge.
    const int textHeight = CeilToInt(FFonts.Label.GetTextHeight());
    const int textTop = loop ? height - textHeight : 0, textBottom = loop ? height : textHeight;

    // Tinted before the brackets and labels are drawn, so that those keep their own colours.
    if (x1 != MaxInt && index == FScene.HotRegion)
        buffer.ShiftRectColor({x0, 0, x1 + 1, height}, BlendColors(color, TARGB{0xFF848484}, 32).WithAlpha(0),
                              TEditorColors::NeutralTint);

    TRect start{x0, stripTop, std::min(x1 == MaxInt ? MaxInt : x1 - bw, x0 + bw), stripBottom};
    const int space = FLimit - x0;
    TRect end{MaxInt, MaxInt, MaxInt, MaxInt};
    if (x1 != MaxInt && x1 < width + m16 && x0 < x1) {
        end = {x1 - bw, stripTop, x1, stripBottom};
        // In a narrow region the brackets share the width without touching. With `x0` 10, `x1` 14
        // and `bw` 3, `half` is 2, so the start covers columns 10 to 11 and the end 12 to 14.
        if (const int half = (x1 - x0) / 2; half < bw) {
            end.Left = std::max(x1 - half, x0 + 1);
            start.Right = end.Left - 1;
        }
        DrawRegionBracket(buffer, end, -1, darker);
    }
    DrawRegionBracket(buffer, start, +1, color);

    int labelEnd = start.Right;
    // At a display scale of 1 there is no label up to 16 pixels of room; 20 pixels give a squeezed
    // opacity of 32, and 48 the full 256.
    if (space > m16) {
        // A label that would run into the next region fades out as the room shrinks.
        const int squeezed = std::min(256, Round((space - m16) * 8 / view.DisplayScale));
        const TString name = FScene.Sample.GetRegionName(index);
        const TRect box{start.Right + m3, textTop, std::min(FLimit - m3, LabelReach), textBottom};
        const int right = box.Left + FFonts.Label.MeasureText(name).Width;
        // Text that ends well left of the display is not drawn.
        if (right > -m16) {
            const int opacity = right <= FLimit - 3 ? 272 : squeezed;
            if (opacity > 0) {
                // Cut to the room available, so that the area for the mouse does not run over the
                // next region.
                labelEnd = std::min(right, FLimit - m3);
                buffer.DrawText(FFonts.Label, name, box, tfLeft | (loop ? tfBottom : tfVCenterCapitals) | tfLiteral,
                                color, opacity);
            }
        } else {
            labelEnd = right;
        }
        // The key stands at the bottom edge, where loops have their name, and so loops show none.
        // It does not widen the area for the mouse.
        if (region.Key >= 0 && !loop) {
            const TString key = KeyName(region.Key);
            const TRect keyBox{x0 + m3, height - textHeight, std::min(FLimit - m3, LabelReach), height};
            const int keyRight = keyBox.Left + FFonts.Label.MeasureText(key).Width;
            const int opacity = keyRight <= FLimit - m3 ? 272 : squeezed;
            if (keyRight > -m16 && opacity > 0)
                buffer.DrawText(FFonts.Key, key, keyBox, tfLeft | tfBottom | tfLiteral, darker, opacity);
        }
    }
    // The start's area takes in the label, so the name can be hit as well as the bracket, but it
    // stops at the end bracket.
    start.Right = std::min(labelEnd, end.Left);
    FVisRegions.push_back({index, start, end.Left == MaxInt ? TRect{} : end});
    FLimit = x0;
}

// Draws a line over the full height and beside it a triangle that loses a row with each column.
// Direction +1 grows rightwards from `Left` and -1 leftwards from `Right`; both edge columns are
// painted, so a rectangle 3 wide covers 4 columns.
void TSamplePainter::DrawRegionBracket(TDIB& buffer, const TRect& r, int direction, TARGB color) const {
    const TRect clip = buffer.GetClipRect();
    if (r.Left >= clip.Right || r.Right < clip.Left) return;
    const bool topStrip = r.Top == 0;
    const int height = FEditor.Viewport.Size.Height;
    int x = direction > 0 ? r.Left : r.Right;
    buffer.FillRect({x, 0, x + 1, height}, color);
    int top = r.Top, bottom = r.Bottom;
    for (int i = 1; i <= r.Right - r.Left && top < bottom; ++i) {
        x += direction;
        buffer.FillRect({x, top, x + 1, bottom}, color);
        // The pixel just beyond the column's shrinking end is blended in to smooth the slope. In a
        // strip of rows 0 to 11 the first column's soft pixel is in row 12.
        const TPoint soft{x, topStrip ? bottom : top - 1};
        if (clip.Contains(soft)) buffer.BlendPixel(soft.X, soft.Y, color, 96);
        topStrip ? --bottom : ++top;
    }
    // A soft shadow in the bracket's corner lifts it off the waveform.
    if (const TClipScope inner{buffer, {r.Left + 1, r.Top + 1, r.Right, r.Bottom - 1}})
        buffer.DrawGlowEllipse(float(r.Left + 1), float(topStrip ? r.Top + 1 : r.Bottom - 1), float(r.Width() - 1), 1,
                               TARGB(0xFF000000), 0.2f, 5);
}

} // namespace kestrin
