/*
 * Paints envelopes into an off-screen editor and judges the pixels, the number of pixels
 * repainted, or how often a repaint was asked for. Repaint() returns the number of pixels it drew,
 * so a test paints once to settle the screen, makes a change, and reads the cost of that change
 * from the next call. ScreenIsCurrent() then guards the other side, that the parts left alone
 * still hold the right pixels. The gallery tests assert nothing themselves: they draw several
 * scenes, each in an editor of its own, and copy them one below the other onto a sheet that is
 * saved as a picture.
 */
#include "editor/display/CurveLayout.h"
#include "envelope/Curves.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

constexpr TARGB Green{0xFF00FF00};

// A point at 0 and then one for each curve kind, equally spaced up to time 1, so the point of a
// kind has the index kind + 1. Levels alternate between 0.9 and 0.15, and every third tension,
// from the first, is negative.
TOwned<TMMap> MakeEveryKind() {
    auto map = MakeEnvelope({{0, 0.1f}});
    for (int kind = 0; kind < CurveKindCount; ++kind) {
        map->AppendPoint(1.0 / CurveKindCount, kind % 2 ? 0.15f : 0.9f, kind % 3 ? 0.7f : -0.7f);
        map->Points().back().Kind = TCurveKind(kind);
    }
    // The first point shifts the indices by one, so this is the smooth point.
    map->Points()[ckSmooth + 1].Tension = 0;
    map->SetDefaultValue(0);
    // The points were changed directly, so the map has to be told.
    map->Changed();
    return map;
}

TOwned<TMEnvelope> MakeFlagged() {
    auto envelope =
        MakeEnvelope<TMEnvelope>({{0, 0}, {0.3, 1, 0.3f}, {0.8, 0.5f, 0.2f}, {1.2, 0.8f}, {1.5, 0.5f}, {2.5, 0, 0.3f}});
    envelope->SetDecayIndex(1);
    for (const int index : {2, 3, 4}) envelope->Points()[index].ArpBreak = TArpBreak(index - 1);
    envelope->SetLoop(2, 4);
    return envelope;
}

TOwned<TMLFO> MakeLFO() {
    auto lfo = MakeEnvelope<TMLFO>({{0.2, 0.5f}, {1, 1, 0.2f}, {1.6, 0.7f}});
    lfo->SetSetting(lsSpeed, Round(LFOSpeedFromPeriod(0.2)));
    lfo->SetSetting(lsTension, 40);
    lfo->Changed();
    return lfo;
}

TEST(Display, EveryCurveKindIsDrawnWhereItsFormulaRuns) {
    for (int kind = 0; kind < CurveKindCount; ++kind) {
        for (const auto& [tension, scale] : {std::pair(-0.8f, 1.0f), {0.3f, 1.0f}, {0.8f, 1.0f}, {0.8f, 2.0f}}) {
            const auto map = MakeEnvelope({{0, 0.1f}, {1, 0.9f, tension, TCurveKind(kind)}});
            TTestEditor editor({300, 120}, scale);
            editor.Core.Colors.SetCurveColor(Green);
            editor.Core.SetEnvelope(map.get());
            editor.Core.SetFrozen(true);
            editor.Repaint();
            const TViewport& view = editor.Core.Viewport;

            // Two pixels off each end keep the window of 1.5 pixels below inside the curve.
            for (int x = view.TimeToPixel(0) + 2; x < view.TimeToPixel(1) - 2; ++x) {
                double top = 1e9, bottom = -1e9; // Of the formula, within 1.5 pixels of this column.
                // A steep curve crosses many rows within one column, so a range of rows is
                // gathered from 193 samples instead of one row. The step of 1/64 is exact in
                // binary, so the loop does reach 1.5.
                for (double dx = -1.5; dx <= 1.5; dx += 1.0 / 64) {
                    const double y = view.LevelToRow(map->GetValueAt(view.PixelToTime(x) + dx * view.TimePerPixel()));
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
                int inked = 0;
                for (int y = 0; y < view.Size.Height; ++y) {
                    const TARGB pixel = editor.Screen.GetPixel(x, y);
                    // The curve is pure green, so green minus red picks out its pixels; those
                    // closer to grey or only faintly tinted fall below 90 and are passed over.
                    if (pixel.G() - pixel.R() < 90) continue;
                    ++inked;
                    ASSERT_TRUE(y >= top - 1.5 && y <= bottom + 1.5)
                        << kind << " " << tension << " " << scale << " " << x << " " << y;
                }
                // A column without ink would be a gap in the curve, which the check on stray
                // pixels cannot notice.
                ASSERT_GT(inked, 0) << kind << " " << tension << " " << x;
            }
        }
    }
}

TEST(Display, ScrolledPixelsMatchAFullRepaint) {
    const auto ghost = MakeEnvelope({{0, 0}, {0.4, 1, 0.3f}, {0.4, 0.2f}, {1, 0.6f, -0.5f}});
    const TOwned<TCustomMEnvelope> envelopes[] = {MakeEveryKind(), MakeFlagged(), MakeLFO()};
    for (const auto& envelope : envelopes) {
        for (const float scale : {1.0f, 1.5f, 2.0f}) {
            TTestEditor editor({500, 150}, scale);
            const auto paintGhost = [&](TObject*) {
                editor.Core.Display.DrawGhostEnvelope(*ghost, TARGB(0x102030), true);
            };
            editor.OnPaintGhosts = Borrow(paintGhost);
            editor.Core.Settings.ViewGradient = true;
            editor.Core.SetEnvelope(envelope.get());
            if (envelope->Kind() == ekMap) editor.UseKeyGrid();
            IAxisScroller& scroller = editor.Scroller(axTime);
            const double whole = scroller.Target().Length;
            // A quarter of the length is shown, so starts up to 0.75 keep the view inside the
            // envelope. Each move of 0.023 is 0.092 of the view, so most pixels can be moved
            // instead of drawn.
            scroller.SetViewRange(0, whole / 4);
            editor.Repaint();

            for (double start = 0.01; start < 0.75; start += 0.023) {
                scroller.ScrollTo(start * whole);
                // Repainting everything would pass the comparison below, so the cost is bounded as
                // well, at a quarter of the pixels.
                ASSERT_LT(editor.Repaint(), 500 * 150 / 4);
                ASSERT_TRUE(editor.ScreenIsCurrent()) << envelope->Kind() << " " << scale << " " << start;
            }
        }
    }
}

TEST(Display, ADragRepaintsOnlyBetweenTheNeighbours) {
    const auto map = MakeEveryKind();
    TTestEditor editor;
    editor.Core.Settings.SlidePoints = false;
    editor.Core.SetEnvelope(map.get());
    // Point 2 belongs to kind 1, whose level is 0.15.
    const TPoint point = editor.At(map->GetPointTime(2), 0.15);
    editor.Core.Mouse.MouseDown(mbLeft, {}, point);
    // Paints what the press itself changed, so that the next count covers the move alone.
    editor.Repaint();
    editor.Core.Mouse.MouseMove({}, point + TPoint{9, -20});
    EXPECT_LT(editor.Repaint(), 925 * 240 / 4);
    editor.Core.Mouse.MouseMove({}, point + TPoint{9, -20});
    EXPECT_EQ(editor.Repaint(), 0);
}

TEST(Display, AnIdleEditorRepaintsNothingAndASelectionOnlyItsColumns) {
    const auto map = MakeEveryKind();
    TTestEditor editor;
    TEditorCore& core = editor.Core;
    core.SetEnvelope(map.get());
    editor.UseKeyGrid();
    core.Markers.SetPlayPosition(0.5);
    editor.Repaint();

    // Hovering, a release without a press, and a host that sends the same play position again.
    const TMEnvVisPoints places = LayOutPoints(core, *map);
    for (const TPoint at : {TPoint{5, 5}, places[3].Pixel(), places[2].HandlePixel().value()})
        core.Mouse.MouseMove({}, at);
    core.Mouse.MouseUp({});
    core.Markers.SetPlayPosition(0.5);
    core.View.UpdateScrollRanges();
    core.View.SetSelection(-1, -1);
    EXPECT_EQ(editor.Repaint(), 0);

    const int columns = editor.At(0.5, 0).X - editor.At(0.25, 0).X, height = editor.Screen.Height();
    // The ends are given in reverse, yet exactly the columns between them are repainted; the same
    // range in order then costs nothing, since it is the same selection.
    core.View.SetSelection(0.5, 0.25);
    EXPECT_EQ(editor.Repaint(), columns * height);
    core.View.SetSelection(0.25, 0.5);
    EXPECT_EQ(editor.Repaint(), 0);
    // An empty range removes the selection, and its old columns are painted back.
    core.View.SetSelection(0.25, 0.25);
    EXPECT_EQ(editor.Repaint(), columns * height);
    EXPECT_TRUE(editor.ScreenIsCurrent());
}

TEST(Display, SwitchingBetweenTheKeyboardAndTheVelocitiesRepaintsItInAFewSteps) {
    const auto map = MakeEveryKind();
    TTestEditor editor;
    TEditorCore& core = editor.Core;
    core.SetEnvelope(map.get());
    core.Markers.SetPlayPosition(0.5);
    editor.Repaint();
    // The keyboard's shading is some fifty spans, which go and come each with one repaint.
    for (const bool keys : {true, false, true, true}) {
        const int before = editor.DisplayInvalidations;
        keys ? editor.UseKeyGrid() : editor.UseVelocityGrid();
        EXPECT_LE(editor.DisplayInvalidations - before, 4) << keys;
        EXPECT_TRUE(editor.ScreenIsCurrent()) << keys;
    }
}

/// The plug-in's two maps and a tool's bipolar envelope on a tempo grid, at twice the size.
TEST(Display, ScaledGallery) {
    // Times are key numbers over 132, so the zoom below from 24 to 60 shows the rise from key 36
    // to 48 with 12 keys on either side.
    const auto keys = MakeEnvelope({{0, 0}, {36 / 132.0, 0}, {48 / 132.0, 1, 0.4f}, {84 / 132.0, 1}, {1, 0, -0.3f}});
    const auto velocities = MakeEnvelope({{0, 0}, {0.5, 0.5f, 0.3f}, {0.8, 1, -0.5f}, {1, 1}});
    const auto bipolar = MakeEnvelope<TMEnvelope>({{0, 0.5f}, {1, 1, 0.5f}, {3, 0.2f, -0.4f}, {6, 0.7f}, {8, 0.5f}});
    bipolar->SetModeFlags(emTempoBased);
    bipolar->SetBipolar(true);
    constexpr TSize size{925, 170};
    constexpr float scale = 2;

    // Rows of 170 + 4 at scale 2 are 348 pixels, the 4 being the gap between scenes; size and
    // offset must round alike for the rows to fit.
    TDIB sheet(Round(size.Width * scale), 3 * Round((size.Height + 4) * scale));
    for (int i = 0; i < 3; ++i) {
        TTestEditor editor({Round(size.Width * scale), Round(size.Height * scale)}, scale);
        TEditorCore& core = editor.Core;
        core.Colors.SetCurveColor(TARGB(0xFFFF8C70));
        core.Display.Style.PointStyle = pointDarkCentre;
        if (i == 0) {
            core.SetEnvelope(keys.get());
            editor.UseKeyGrid();
            core.View.ZoomTo(24 / 132.0, 60 / 132.0);
            core.Markers.SetPlayPosition(50.5 / 132);
        } else if (i == 1) {
            core.SetEnvelope(velocities.get());
            editor.UseVelocityGrid();
            core.Settings.SnapToGrid = true;
            // No release follows, so the picture shows the editor with the button held.
            core.Mouse.MouseDown(mbLeft, {}, editor.At(0.5, 0.5));
        } else {
            core.Colors.UseToolColors();
            core.Settings.ViewGradient = true;
            core.Grids.SetGrid(axTime, {.Kind = gkTempo, .Value = vfTime, .Flag = true});
            core.SetEnvelope(bipolar.get());
            core.View.ZoomTo(0, 8);
        }
        editor.Repaint();
        editor.Screen.CopyRectTo(sheet, 0, i * Round((size.Height + 4) * scale), editor.Screen.GetBoundsRect());
    }
    SavePicture(sheet, u"EditorDisplayScaled");
}

/// Where drawing is hardest: steps drawn on the grid while the button is held, a segment seen through a magnifier,
/// a crowd of points, and an LFO whose wave is being dragged.
TEST(Display, EdgeGallery) {
    const auto steps = MakeEnvelope({{0, 0}, {1, 0}});
    const auto curve = MakeEnvelope({{0, 0}, {0.5, 1, 0.9f}, {1, 0}});
    const auto crowd = MakeEnvelope({{0, 0}});
    // AppendPoint takes the distance from the previous point: 40 points fill the first 0.01, about
    // 9 of 925 pixels, and 0.5 and 0.49 bring the total to 1.
    for (int i = 1; i <= 40; ++i) crowd->AppendPoint(0.01 / 40, i % 2 ? 0.3f : 0.7f, 0);
    crowd->AppendPoint(0.5, 1, 0);
    crowd->AppendPoint(0.49, 0.2f, 0);
    const auto lfo = MakeLFO();
    constexpr TSize size{925, 170};
    const std::function<void(TTestEditor&)> scenes[] = {
        [&](TTestEditor& editor) {
            editor.Core.SetEnvelope(steps.get());
            editor.UseVelocityGrid();
            editor.Core.Settings.StepEditing = editor.Core.Settings.SnapToGrid = true;
            editor.Core.Grids.SetGrid(axTime, {.Step = 1.0 / 16, .MajorCount = 4});
            editor.Core.Mouse.MouseDown(mbLeft, {}, editor.At(0.1, 0.2));
            // Moves from (0.1, 0.2) to (0.9, 0.9). Each goes 0.04 to the right, less than the grid
            // step of 1/16 = 0.0625, so no step is jumped over.
            for (int i = 0; i <= 20; ++i) editor.Core.Mouse.MouseMove({}, editor.At(0.1 + i * 0.04, 0.2 + i * 0.035));
        },
        [&](TTestEditor& editor) {
            editor.Core.SetEnvelope(curve.get());
            editor.Core.Grids.SetGrid(axTime, {.Step = 1.0 / 64, .MajorCount = 4, .Adaptive = gaStep});
            // Shows 0.0105 of the time, about 95 times enlarged, with the peak at 0.5 near the
            // right edge.
            editor.Core.View.ZoomTo(0.49, 0.5005);
            editor.Core.View.ZoomLevels(0.9, 1.01);
        },
        [&](TTestEditor& editor) { editor.Core.SetEnvelope(crowd.get()); },
        [&](TTestEditor& editor) {
            editor.Core.SetEnvelope(lfo.get());
            editor.Core.Mouse.MouseDown(mbLeft, {}, editor.At(1.3, 0.2));
            editor.Core.Mouse.MouseMove({}, editor.At(1.35, 0.2));
        },
    };

    TDIB sheet(size.Width, int(std::size(scenes)) * (size.Height + 4));
    for (int i = 0; i < std::ssize(scenes); ++i) {
        // A fresh editor for each scene keeps a held button or a zoom from reaching the next one.
        TTestEditor editor(size);
        editor.Core.Colors.SetCurveColor(TARGB(0xFFFF8C70));
        editor.Core.Display.Style.PointStyle = pointDarkCentre;
        scenes[i](editor);
        editor.Repaint();
        editor.Screen.CopyRectTo(sheet, 0, i * (size.Height + 4), editor.Screen.GetBoundsRect());
    }
    SavePicture(sheet, u"EditorDisplayEdges");
}

TEST(Display, Gallery) {
    const auto map = MakeEveryKind(), ghost = MakeEnvelope({{0, 0}, {0.4, 1, 0.3f}, {0.6, 1}, {0.6, 0.2f}, {1, 0}});
    const auto flagged = MakeFlagged();
    const auto lfo = MakeLFO();
    constexpr TSize size{925, 170};
    const std::function<void(TTestEditor&)> scenes[] = {
        [&](TTestEditor& editor) {
            editor.Core.Markers.SetPlayPosition(60 / 132.0);
            editor.Core.Mouse.MouseDown(mbLeft, {}, editor.At(map->GetPointTime(2), 0.15));
        },
        [&](TTestEditor& editor) { editor.Core.View.ZoomTo(0.2, 0.75); },
        [&](TTestEditor& editor) {
            editor.Core.View.ZoomTo(0.3, 0.55);
            editor.Core.SetFrozen(true);
        },
        [&](TTestEditor& editor) {
            editor.Core.Pointer.HeldWheel = aiDecay;
            editor.Core.Settings.ViewGradient = true;
            editor.Core.SetEnvelope(flagged.get());
        },
        [&](TTestEditor& editor) { editor.Core.SetEnvelope(lfo.get()); },
    };

    TDIB sheet(size.Width, int(std::size(scenes)) * (size.Height + 4));
    for (int i = 0; i < std::ssize(scenes); ++i) {
        TTestEditor editor(size);
        const auto paintGhost = [&](TObject*) { editor.Core.Display.DrawGhostEnvelope(*ghost, TARGB(0x0C1419), true); };
        // The first three scenes share the map, the ghost and the key grid, and the last two
        // attach their own envelopes, so reordering the list means changing these index tests.
        if (i < 3) {
            editor.OnPaintGhosts = Borrow(paintGhost);
            editor.Core.Colors.SetCurveColor(TARGB(0xFFFF8C70));
            editor.Core.Display.Style.PointStyle = pointDarkCentre;
            editor.Core.SetEnvelope(map.get());
            editor.UseKeyGrid();
        } else {
            editor.Core.Colors.UseToolColors();
            editor.Core.Display.Style.PointStyle = i == 3 ? pointOutlined : pointHollow;
            editor.Core.Grids.SetGrid(axTime, {.Kind = gkTempo, .Value = vfTime});
        }
        // Runs after the set-up, because the first scenes press and zoom on the attached map and
        // its grid.
        scenes[i](editor);
        editor.Repaint();
        editor.Screen.CopyRectTo(sheet, 0, i * (size.Height + 4), editor.Screen.GetBoundsRect());
    }
    SavePicture(sheet, u"EditorDisplay");
}

} // namespace
} // namespace kestrin
