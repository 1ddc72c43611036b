/*
 * Paints the display from back to front into the bitmap's clip: grid, sample or gradient, markers,
 * ghosts, the edited envelope, selection and the upper markers. The layers share one TPaintContext
 * and one batch of areas, which has to be flushed before a layer that must lie on top. FContext
 * points to that context only while Paint runs, and this is what lets event handlers reach the
 * bitmap and draw ghosts.
 */
#include "editor/display/DisplayPainter.h"

#include "editor/display/CurvePainter.h"
#include "editor/display/GridPainter.h"
#include "editor/display/MarkerPainter.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

namespace {

/// How much of the grid covers a sample behind an amp envelope that is edited.
constexpr int SampleDimming = 198;

} // namespace

void TEditorFonts::SetupFonts(const TViewport& viewport) {
    // The spacing doubles as the mark that names and weights are set, so this runs on the first
    // paint only. The heights below are set each time because the scale may change.
    if (Label.XSpacing != AutomaticSpacing) {
        Label.SetName(u"Share-Regular.ttf");
        Label.SetWeight(0.1f);
        Label.XSpacing = AutomaticSpacing;
        Key.SetName(u"Share-Regular.ttf");
        Key.SetWeight(0.5f);
        Key.XSpacing = AutomaticSpacing;
        Glyphs.SetName(GlyphFontPreset);
    }
    Label.SetHeight(float(viewport.Scale(11)));
    Key.SetHeight(float(viewport.Scale(12)));
    Glyphs.SetHeight(float(viewport.Scale(16)));
}

void TDisplayPainter::Paint(TDIB& buffer) {
    FFonts.SetupFonts(FEditor.Viewport);
    TSpanAdder areas(buffer, CurveCoverage);
    const TPaintContext context{FEditor, Style, FFonts, buffer, areas};
    FContext = &context;
    // The context is a local of this method, so the pointer has to be cleared on every way out, an
    // exception included.
    const TFinally done([this] { FContext = nullptr; });
    const TEditorDocument& document = FEditor.Document;

    ISampleMode* sample = document.SampleMode();
    // An amp envelope edited over the sample has the sample dimmed behind it by the grid, laid over it again.
    const bool overSample = sample && document.HasEnvelope();
    std::optional<TOwned<TDIB>> grid;

    DrawGrid(context);
    document.Events().OnPaintGrid(document.Sender());
    // Copied after OnPaintGrid, so that the handler's drawing is part of it, and before the sample
    // covers it.
    if (overSample) grid = TDIB::CreateCopy(buffer, true);
    // Behind an edited amp envelope the gradient comes over the dimmed sample instead.
    const auto background = [&] {
        if (FEditor.Settings.ViewGradient && !overSample) DrawBackground(context);
    };
    sample ? sample->PaintSample(buffer, Style.Disabled, background) : background();
    PaintMarkers(context, mlUnderCurves);
    if (sample)
        for (const auto& [map, color] : sample->AmpEnvelopeGhosts())
            TCurvePainter(context, *map).DrawGhostEnvelope(color, false);
    document.Events().OnPaintGhosts(document.Sender());
    if (grid) {
        // Thin ghosts may still be waiting in `areas`. Flushed now, they are dimmed together with
        // the sample; later they would come out on top of the grid.
        areas.Flush();
        const TRect clip = buffer.GetClipRect();
        (*grid)->CompositeRectTo(buffer, clip.Left, clip.Top, clip, SampleDimming);
        if (FEditor.Settings.ViewGradient) DrawBackground(context);
    }
    if (document.HasEnvelope()) TCurvePainter(context, *document.Envelope()).DrawEnvelope();
    // Without an edited envelope nothing else has flushed the areas of the ghosts, and the
    // selection must lie over them.
    areas.Flush();
    PaintSelection(context);
    if (ISampleMode* sample = document.SampleMode()) sample->PaintOverSelection(buffer);
    PaintMarkers(context, mlOverCurves);
    if (sample) sample->PaintOverMarkers(buffer);
}

void TDisplayPainter::DrawGhostEnvelope(const TCustomMEnvelope& envelope, TARGB color, bool thin) {
    // Outside Paint there is no bitmap to draw to, and the call does nothing.
    if (FContext) TCurvePainter(*FContext, envelope).DrawGhostEnvelope(color, thin);
}

} // namespace kestrin
