#include "support/Benchmark.h"
#include "support/TestEditor.h"

namespace kestrin {

TEST(Display, AMapWithFifteenGhosts) {
    // Sixteen zones across the keyboard, each fading in and out over its neighbours.
    std::vector<TOwned<TMMap>> maps;
    for (int i = 0; i < 16; ++i) {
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

    const TPoint point = editor.At(maps[8]->GetPointTime(2), 1);
    core.Mouse.MouseDown(mbLeft, {}, point);
    int move = 0;
    PrintRatio(
        "a move of a dragged point / a full repaint", 0.5,
        [&] {
            core.Mouse.MouseMove({}, point + TPoint{++move % 2, 20});
            editor.Repaint();
        },
        repaint);
}

} // namespace kestrin
