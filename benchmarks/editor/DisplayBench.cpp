/*
 * Times a full repaint of one edited map over fifteen ghost maps against a plain fill and blit,
 * then a one-point drag against that full repaint. It ends by checking how many pixels an update
 * touches, as a share of the display. The steps share one editor and run in order: the button
 * pressed for the timed drag stays down until the first share is taken.
 */
#include "support/Benchmark.h"
#include "support/TestEditor.h"

#include <cstdio>
#include <string>

namespace kestrin {

TEST(Display, AMapWithFifteenGhosts) {
    // Sixteen zones across the keyboard, each fading in and out over its neighbours.
    std::vector<TOwned<TMMap>> maps;
    for (int i = 0; i < 16; ++i) {
        // Starts run from 0 to 0.75, so the last map's fade ends at 0.75 + 0.24 = 0.99, still
        // before the closing point at 1.
        const double start = i / 20.0;
        maps.push_back(MakeEnvelope(
            {{0, 0}, {start, 0}, {start + 0.08, 1, 0.2f}, {start + 0.16, 1}, {start + 0.24, 0, -0.2f}, {1, 0}}));
        maps.back()->SetDefaultValue(0);
    }
    TTestEditor editor;
    TEditorCore& core = editor.Core;
    const auto paintGhosts = [&](TObject*) {
        for (int i = 0; i < 16; ++i)
            if (i != 8) core.Display.DrawGhostEnvelope(*maps[i], TARGB(0xFF0C1419), true);
    };
    editor.OnPaintGhosts = Borrow(paintGhosts);
    core.Settings.SlidePoints = false;
    core.SetEnvelope(maps[8].get());
    editor.UseKeyGrid();

    TDIB window(editor.Screen.Width(), editor.Screen.Height());
    const TRect all = window.GetBoundsRect();
    const auto repaint = [&] {
        core.Display.Paint(editor.Screen);
        editor.Screen.CopyRectTo(window, 0, 0, all);
    };
    PrintRatio("repainting a map with 15 ghosts / a fill and a blit", 15, repaint, [&] {
        editor.Screen.FillRect(all, TARGB(0xFF404040));
        editor.Screen.CopyRectTo(window, 0, 0, all);
    });

    // Point 2 of map 8 is the top of its fade-in: time 8 / 20 + 0.08 = 0.48, value 1.
    const TPoint point = editor.At(maps[8]->GetPointTime(2), 1);
    core.Mouse.MouseDown(mbLeft, {}, point);
    int move = 0;
    PrintRatio(
        "a move of a dragged point / a full repaint", 0.5,
        [&] {
            // The x offset alternates between 1 and 0, so no move repeats the position before it.
            core.Mouse.MouseMove({}, point + TPoint{++move % 2, 20});
            editor.Repaint();
        },
        repaint);

    // What the window is asked to repaint, as a share of the display.
    const auto printShare = [&](std::string_view title, int pixels) {
        const double share = double(pixels) / (all.Width() * all.Height());
        if (!IsUntimed()) std::printf("%-72s %7.2fx\n", std::string(title).c_str(), share);
        return share;
    };
    core.Mouse.MouseMove({}, point + TPoint{++move % 2, 20});
    EXPECT_LT(printShare("pixels repainted after a move of a dragged point / the display", editor.Repaint()), 0.3);
    core.Mouse.MouseUp({});
    core.Markers.SetPlayPosition(0.5);
    // Clears what the release and the new play position left to repaint, so the count below covers
    // hovering alone.
    editor.Repaint();
    for (int i = 0; i < 100; ++i) {
        core.Mouse.MouseMove({}, point + TPoint{i, i % 7});
        core.Markers.SetPlayPosition(0.5);
    }
    EXPECT_EQ(printShare("pixels repainted while the pointer hovers / the display", editor.Repaint()), 0);
}

} // namespace kestrin
