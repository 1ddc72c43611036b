#include "editor/display/DisplayPainter.h"

#include "editor/display/CurvePainter.h"
#include "editor/display/GridPainter.h"
#include "editor/display/MarkerPainter.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

void TEditorFonts::SetupFonts(const TViewport& viewport) {
    if (Label.XSpacing != AutomaticSpacing) {
        Label.SetName(u"Share-Regular.ttf");
        Label.SetWeight(0.1f);
        Label.XSpacing = AutomaticSpacing;
        Glyphs.SetName(GlyphFontPreset);
    }
    Label.SetHeight(float(viewport.Scale(11)));
    Glyphs.SetHeight(float(viewport.Scale(16)));
}

void TDisplayPainter::Paint(TDIB& buffer) {
    FFonts.SetupFonts(FEditor.Viewport);
    TSpanAdder areas(buffer, CurveCoverage);
    const TPaintContext context{FEditor, Style, FFonts, buffer, areas};
    FContext = &context;
    const TFinally done([this] { FContext = nullptr; });
    const TEditorDocument& document = FEditor.Document;

    DrawGrid(context);
    document.Events().OnPaintGrid(document.Sender());
    if (ISampleMode* sample = document.SampleMode()) sample->PaintSample(buffer);
    PaintMarkers(context, mlUnderCurves);
    if (FEditor.Settings.ViewGradient) DrawBackground(context);
    document.Events().OnPaintGhosts(document.Sender());
    if (document.HasEnvelope()) TCurvePainter(context, *document.Envelope()).DrawEnvelope();
    areas.Flush();
    PaintSelection(context);
    if (ISampleMode* sample = document.SampleMode()) sample->PaintOverSelection(buffer);
    PaintMarkers(context, mlOverCurves);
}

void TDisplayPainter::DrawGhostEnvelope(const TCustomMEnvelope& envelope, TARGB color, bool thin) {
    if (FContext) TCurvePainter(*FContext, envelope).DrawGhostEnvelope(color, thin);
}

} // namespace kestrin
