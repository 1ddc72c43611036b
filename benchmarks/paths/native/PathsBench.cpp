/*
 * Times path and text drawing against cairo: a disc with a gradient, a stroked curve and a line of
 * text. The fixture lays a cairo surface over the bitmap's own pixels, and each test gets a fresh
 * fixture, so a source or line width set in one test does not reach the next.
 */
#include "graphics/bitmap/DIB.h"
#include "graphics/text/QuickFont.h"
#include "support/Benchmark.h"

#include <cairo.h>

namespace kestrin {
namespace {

/// Ours and the yardstick draw into the same pixels.
struct Paths : testing::Test {
    // Members are initialised in the order they are declared, so the bitmap must stay first: the
    // renderer and the surface are taken from it, and the cairo context from the surface.
    TDIB Bitmap{400, 200};
    TPathRenderer& Renderer = Bitmap.GetRenderer();
    cairo_surface_t* Surface =
        cairo_image_surface_create_for_data(Bitmap.GetBits(), CAIRO_FORMAT_ARGB32, 400, 200, 400 * 4);
    cairo_t* Cairo = cairo_create(Surface);

    Paths() { cairo_set_source_rgb(Cairo, 1, 1, 1); }
    // This body runs before the members are destroyed, so cairo lets go of the pixels while the
    // bitmap still owns them.
    ~Paths() override {
        cairo_destroy(Cairo);
        cairo_surface_destroy(Surface);
    }
};

TEST_F(Paths, ShadedDisc) {
    const auto ours = [&] {
        Renderer.BeginPath();
        Renderer.AddEllipse(50, 50, 20, 20);
        // The gradient runs from y = 30 to y = 70, the top and bottom of a disc with centre 50 and
        // radius 20.
        Renderer.SetLinearGradient(0, 30, 0, 70, ptFill);
        Bitmap.SetRendererGradient(ToABGR(clWhite), ToABGR(clRed), 0, gsPlain, ptFill);
        Renderer.Render(rmFill);
    };
    PrintRatio("a shaded disc / cairo", 2, ours, [&] {
        cairo_pattern_t* shading = cairo_pattern_create_linear(0, 30, 0, 70);
        cairo_pattern_add_color_stop_rgb(shading, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(shading, 1, 1, 0, 0);
        cairo_set_source(Cairo, shading);
        cairo_arc(Cairo, 50, 50, 20, 0, 2 * Pi);
        cairo_fill(Cairo);
        // The context holds its own reference to the pattern, so this gives up just the one from
        // its creation.
        cairo_pattern_destroy(shading);
    });
}

TEST_F(Paths, StrokedCurve) {
    const auto ours = [&] {
        Renderer.BeginPath();
        Renderer.MoveTo(10, 190);
        Renderer.CurveTo(200, 190, 100, 10, 390, 10);
        Renderer.SetLineWidth(2);
        Renderer.Render(rmStroke);
    };
    // Cairo's default line width is 2 as well, so it need not be set here.
    PrintRatio("a stroked curve / cairo", 2, ours, [&] {
        cairo_move_to(Cairo, 10, 190);
        cairo_curve_to(Cairo, 200, 190, 100, 10, 390, 10);
        cairo_stroke(Cairo);
    });
}

TEST_F(Paths, CachedText) {
    if (IsUntimed()) GTEST_SKIP() << "The yardstick's font list would be reported as a leak.";
    TQuickFont font;
    font.SetName(u"P_Normal");
    const TString text = u"Click-free (smooth) editing";
    cairo_select_font_face(Cairo, "Open Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Cairo, 11);
    const auto ours = [&] { Bitmap.DrawText(font, text, {10, 10, 390, 30}, tfLiteral, ToARGB(clWhite)); };
    PrintRatio("a line of text / cairo", 2, ours, [&] {
        // Cairo places text by its baseline, here y = 22, where our call takes a rectangle.
        cairo_move_to(Cairo, 10, 22);
        cairo_show_text(Cairo, "Click-free (smooth) editing");
    });
}

} // namespace
} // namespace kestrin
