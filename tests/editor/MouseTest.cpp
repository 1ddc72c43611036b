/*
 * Feeds mouse, wheel and touch events to the editor core and checks what they do to the envelope,
 * the view, the hint and the undo history. Most tests use one four-point map and turn times and
 * levels into pixels through the current view, so a position has to be worked out again after an
 * edit or a zoom. Two long runs at the end send thousands of random events and test after each one
 * that the envelope still keeps its rules. Their generators have fixed seeds, so each run draws
 * the same numbers.
 */
#include "editor/display/CurveLayout.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/TestEditor.h"

#include <functional>
#include <random>

namespace kestrin {
namespace {

class Mouse : public testing::Test {
protected:
    Mouse() {
        Core.SetEnvelope(Map.get());
        Editor.UseVelocityGrid();
        Core.Settings.SlidePoints = false;
    }
    // Holds for every test of the fixture: whatever it began must be over by now, so a drag has to
    // end through a release or through something else that stops it.
    ~Mouse() override {
        EXPECT_EQ(Editor.OpenBrackets, 0);
        EXPECT_FALSE(Editor.CursorHidden || Editor.Captured);
    }

    TPoint Point(int index) const { return Editor.At(Map->GetPointTime(index), Map->Points()[index].Value); }
    // Only for a point that has a handle, as the optional is dereferenced unchecked. The random
    // runs below use value_or instead.
    TPoint Handle(int index) const { return *LayOutPoints(Core, *Map)[index].HandlePixel(); }
    IAxisScroller::TSpan Shown(TAxis axis) { return Editor.Scroller(axis).Shown(); }

    TOwned<TMMap> Map = MakeEnvelope({{0, 0}, {0.3, 0.6f}, {0.6, 0.2f}, {1, 1}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

TEST_F(Mouse, ARightClickAddsAPointOnTheCurveOrDragsOneOffIt) {
    // The first segment rises from 0 to 0.6 over 0.3, so at 0.1 the curve is at 0.2. The press
    // lands 7 pixels below it and still counts as on the curve: the new point sits exactly on the
    // line and is not dragged.
    const TPoint onCurve = Editor.At(0.1, 0.2);
    Core.Mouse.MouseDown(mbRight, {}, onCurve + TPoint{0, 7});
    EXPECT_FALSE(Core.Pointer.Dragging);
    EXPECT_EQ(Point(1), onCurve);

    Editor.Drag(Editor.At(0.9, 0.1), Editor.At(0.8, 0.3), mbRight);
    // The map has five points by now. The new one at 0.8 falls between 0.6 and 1, so it gets index
    // 4 and the hint calls it 5 of 6.
    EXPECT_EQ(Point(4), Editor.At(0.8, 0.3));
    EXPECT_EQ(Editor.Hint, u"^^30%^Point 5/6: 80%");
    Core.Undo.UndoToggle();
    EXPECT_EQ(Map->PointCount(), 5);
}

TEST_F(Mouse, KeysBindADraggedPointAndItsNeighbourStopsIt) {
    const TPoint start = Point(1), by{40, -30};
    // Each case holds the snap setting, the keys and the expected end. Without snapping, Ctrl
    // keeps the time and Shift keeps the level. With snapping, a bare drag lands on the grid at
    // 0.25 and 0.75, while Alt, or Shift and Ctrl together, move freely.
    const std::tuple<bool, TShiftState, TPoint> cases[] = {{false, {}, start + by},
                                                           {false, ssCtrl, start + TPoint{0, by.Y}},
                                                           {false, ssShift, start + TPoint{by.X, 0}},
                                                           {true, {ssShift, ssCtrl}, start + by},
                                                           {true, ssAlt, start + by},
                                                           {true, {}, Editor.At(0.25, 0.75)}};
    for (const auto& [snap, shift, end] : cases) {
        Core.Settings.SnapToGrid = snap;
        Editor.Drag(start, start + by, mbLeft, shift);
        EXPECT_EQ(Point(1), end) << shift.Bits();
        // Puts the point back, since every case starts from the same pixel.
        Core.Undo.UndoToggle();
    }

    Core.Settings.SnapToGrid = false;
    Core.Mouse.MouseDown(mbLeft, {}, start);
    // Far beyond point 2, so the dragged point stops at its neighbour's time. The next move shows
    // that it follows the pointer again from there, with no offset left over from the stop.
    Core.Mouse.MouseMove({}, {900, start.Y});
    EXPECT_EQ(Point(1).X, Point(2).X);
    Core.Mouse.MouseMove({}, start + by);
    EXPECT_EQ(Point(1), start + by);
    Core.Mouse.MouseUp({});
}

TEST_F(Mouse, ADragEndsWithItsEnvelopeAndNeverOutlivesItsPoint) {
    const auto before = Make<TMMap>(), other = MakeEnvelope({{0, 1}, {1, 0}});
    // A copy to restore from, because the interruptions and the bend itself change the map.
    before->Assign(*Map);
    const float tension = Map->Points()[1].Tension;
    // Each comes while a segment is bent, and leaves a segment of that index behind.
    const std::pair<std::function<void()>, std::function<bool()>> interruptions[] = {
        {[&] { Core.Undo.UndoToggle(); }, [&] { return Map->Points()[1].Tension == tension; }},
        {[&] { Core.SetEnvelope(other.get()); }, [&] { return other->Points()[1].Tension == 0; }},
        // A state loaded into the map behind the editor's back.
        {[&] { Map->Assign(*other), Map->Changed(); }, [&] { return Map->PointCount() == 2; }},
    };
    for (const auto& [interrupt, isUntouched] : interruptions) {
        // Needed on each round, as the second interruption leaves the editor on the other
        // envelope.
        Core.SetEnvelope(Map.get());
        const TPoint handle = Handle(1);
        Core.Mouse.MouseDown(mbLeft, {}, handle);
        Core.Mouse.MouseMove({}, handle - TPoint{0, 30});
        interrupt();
        // Goes further than the first move, so a drag that was still alive would bend whatever
        // segment now has index 1.
        Core.Mouse.MouseMove({}, handle - TPoint{0, 90});
        Core.Mouse.MouseUp({});
        EXPECT_TRUE(isUntouched());
        EXPECT_EQ(Core.Pointer.HotPoint, -1);
        Map->Assign(*before);
    }
}

TEST_F(Mouse, AHandleBendsTheCurveTowardsTheHand) {
    for (const int index : {1, 2}) {
        const TPoint before = Handle(index);
        Editor.Drag(before, before - TPoint{0, 100});
        // Segment 1 rises and segment 2 falls, so the same upward drag needs opposite signs to
        // lift both curves: 100 pixels give 0.5 and -0.5.
        EXPECT_EQ(Map->Points()[index].Tension, index == 1 ? 0.5f : -0.5f);
        EXPECT_LT(Handle(index).Y, before.Y);
        // The pointer has been moved along to the handle's new place, which is not where the hand
        // left it.
        EXPECT_EQ(Editor.Pointer, Handle(index));
    }
    // Ctrl makes the drag finer: 400 pixels take the tension from 0.5 to 0.6, where 100 pixels
    // without it gave 0.5.
    Editor.Drag(Handle(1), Handle(1) - TPoint{0, 400}, mbLeft, ssCtrl);
    EXPECT_EQ(Editor.Hint, u"^^60.00%^Point 1 to 2 tension");
    Editor.Click(Handle(1), mbRight);
    EXPECT_EQ(Map->Points()[1].Tension, 0);
}

TEST_F(Mouse, ARightClickOnAPointOpensItsMenuOrWithAltDeletesIt) {
    int menuPoint = -1;
    // Reads the index while the menu is open, which is when the menu needs it.
    Editor.DuringPointMenu = [&] { menuPoint = Core.Pointer.MenuPoint; };
    Editor.Click(Point(2), mbRight);
    EXPECT_EQ(menuPoint, 2);
    // Of the three only point 1 goes, leaving three of four: the ends of a map stay. Going from
    // high to low keeps the remaining indexes valid after a deletion.
    for (const int index : {3, 1, 0}) Editor.Click(Point(index), mbRight, ssAlt);
    EXPECT_EQ(Map->PointCount(), 3);

    auto doomed = std::make_unique<TTestEditor>();
    doomed->Core.SetEnvelope(Map.get());
    // Frees the editor from inside its own menu callback, so MouseDown has to return without
    // touching it again.
    doomed->DuringPointMenu = [&] { doomed.reset(); };
    doomed->Core.Mouse.MouseDown(mbRight, {}, Point(1));
    EXPECT_FALSE(doomed);
}

TEST_F(Mouse, StepEditingPaintsWholeKeysAndErasesThem) {
    SetPoints(*Map, {{0, 0}, {1, 0}});
    Editor.UseKeyGrid();
    Core.Settings.StepEditing = Core.Settings.SnapToGrid = true;
    // Paints from right to left over keys 73 to 47 at the bottom, then over 72 to 48 at the top.
    // The levels 0.9 and 0.8 both end as 1, and 0.1 and 0.3 as 0.
    Editor.Drag(Editor.At(73 / 132.0, 0.1), Editor.At(47 / 132.0, 0.1));
    Editor.Drag(Editor.At(72 / 132.0, 0.9), Editor.At(48 / 132.0, 0.8));
    Editor.Click(Editor.At(73 / 132.0, 0.3));
    Editor.Click(Editor.At(47 / 132.0, 0.3));
    // The comparison serves as the expected level: 1 for keys 48 to 72 and 0 for the others.
    for (int key = 0; key < 132; ++key) EXPECT_NEAR(Map->GetValueAt(key / 132.0), key >= 48 && key <= 72, 2e-5) << key;
    // The two ends, and two points for each of the two vertical edges.
    EXPECT_EQ(Map->PointCount(), 6);

    // Starts left of the plot and ends right of it, so everything between the two end points is
    // erased.
    Editor.Drag({-50, 100}, {2000, 100}, mbRight);
    EXPECT_EQ(Map->PointCount(), 2);
}

TEST_F(Mouse, AFreehandLineIsSimplifiedOnRelease) {
    Core.Settings.StepEditing = true;
    Core.Mouse.MouseDown(mbLeft, {}, Editor.At(0.1, 0.9));
    Core.Mouse.MouseMove({}, Editor.At(0.8, 0.2));
    // A single move over most of the width fills in the points between, so a fast hand leaves no
    // gaps. The editor is not editable until the release has thinned them out.
    EXPECT_GT(Map->PointCount(), 600);
    EXPECT_FALSE(Core.Editable());
    Core.Mouse.MouseUp({});
    EXPECT_TRUE(Core.Editable());
    EXPECT_LE(Map->PointCount(), 6);
    // The line falls from 0.9 at 0.1 to 0.2 at 0.8, which makes 0.5 at 0.5.
    EXPECT_NEAR(Map->GetValueAt(0.5), 0.5, 0.01);
}

TEST_F(Mouse, AFrozenEditorOnlyReadsAndPans) {
    const TBytes before = BytesOf(*Map);
    Core.SetFrozen(true);
    // The pointer is at the bottom, but the hint reads the curve: halfway up the first segment,
    // 15% in gives 30% out.
    Core.Mouse.MouseMove({}, Editor.At(0.15, 0));
    EXPECT_EQ(Editor.Hint, u"^^In: 15% out: 30%^");
    for (const TMouseButton button : {mbLeft, mbRight}) Editor.Drag(Point(1), {500, 10}, button);
    // One pan for each button, in place of the edit or the menu it would otherwise bring.
    EXPECT_EQ(Editor.ScrollerPans, 2);
    EXPECT_EQ(BytesOf(*Map), before);
}

TEST_F(Mouse, TheWheelAndDragsMoveTheViewAroundThePointer) {
    const TPoint pointer = Editor.At(0.25, 0.75);
    // This amount halves the shown span, of the time axis without keys and of the level axis with
    // Alt. What lies under the pointer stays there to within a pixel.
    Core.Navigator.Wheel(pointer, {}, 1 / 0.075);
    EXPECT_EQ(std::pair(Shown(axTime).Length, Shown(axLevel).Length), std::pair(0.5, 1.0));
    Core.Navigator.Wheel(pointer, ssAlt, 1 / 0.075);
    EXPECT_EQ(std::pair(Shown(axTime).Length, Shown(axLevel).Length), std::pair(0.5, 0.5));
    EXPECT_NEAR(Editor.At(0.25, 0.75).X, pointer.X, 1);
    EXPECT_NEAR(Editor.At(0.25, 0.75).Y, pointer.Y, 1);

    const TPoint before = Editor.At(0.4, 0.5);
    Editor.Drag({800, 20}, {700, 40}, mbMiddle);
    // The picture moves with the hand, by the same 100 pixels left and 20 down.
    EXPECT_EQ(Editor.At(0.4, 0.5), (before + TPoint{-100, 20}));
    Editor.Drag({800, 20}, {800, 120}, mbLeft, {ssShift, ssDouble});
    EXPECT_DOUBLE_EQ(Shown(axTime).Length, 1);
}

TEST_F(Mouse, GesturesPinchPanAndZoomOut) {
    const TPoint middle = Editor.At(0.5, 0.5);
    Core.Navigator.Gesture({igiZoom, middle, gfBegin, 0, {}, 100});
    // The fingers' distance doubles from 100 to 200, so half the time span is shown, still centred
    // on the same pixel.
    Core.Navigator.Gesture({igiZoom, middle, gfEnd, 0, {}, 200});
    EXPECT_DOUBLE_EQ(Shown(axTime).Length, 0.5);
    EXPECT_EQ(Editor.At(0.5, 0.5), middle);
    Core.Navigator.Gesture({igiPan, middle, gfBegin});
    Core.Navigator.Gesture({igiPan, middle + TPoint{50, 0}, gfEnd});
    EXPECT_EQ(Editor.At(0.5, 0.5).X, middle.X + 50);
    Core.Navigator.Gesture({igiTwoFingerTap});
    EXPECT_EQ(Shown(axTime).Length, 1);

    // The pressed and the tapped place become the corners of the view: from the middle to the top
    // right, time starts at 0.5 and half the levels show. Begin and end come in one event, and the
    // editor must be editable afterwards.
    Core.Navigator.Gesture(
        {.GestureID = igiPressAndTap, .Location = middle, .Flags = {gfBegin, gfEnd}, .TapLocation = Editor.At(1, 1)});
    EXPECT_NEAR(Shown(axTime).Start, 0.5, 0.002);
    EXPECT_NEAR(Shown(axLevel).Length, 0.5, 0.005);
    EXPECT_TRUE(Core.Editable());
}

TEST_F(Mouse, ADragAtTheEdgeScrollsUntilItEnds) {
    // Time passes only through Tick, which makes the number of scroll steps exact.
    TManualClock clock;
    Core.View.ZoomTo(0, 0.5);
    Core.Mouse.MouseDown(mbLeft, {}, Point(1));
    Core.Mouse.MouseMove({}, {2000, 100});
    clock.Tick(3);
    // The view began at time 0, and each of the three ticks scrolled it by 16 pixels, so 0 now
    // lies 48 pixels left of the margin.
    EXPECT_EQ(Core.Viewport.TimeToPixel(0), Core.Viewport.VisMargins.Left - 3 * 16);
    // No release follows. Taking the envelope away ends the drag, and the scroll timer with it.
    Core.SetEnvelope(nullptr);
    EXPECT_EQ(clock.HandlerCount(), 0);
}

TEST_F(Mouse, AnLFOsWaveIsDraggedInsideABracket) {
    const auto lfo = MakeEnvelope<TMLFO>({{0, 1}});
    Core.SetEnvelope(lfo.get());
    Editor.Drag({300, 150}, {400, 150}); // At speed 0 there is no wave to hold.
    EXPECT_EQ(lfo->GetPhase(), 0);

    // With a period of 1, a drag of a quarter to the right takes the phase from 0 to 0.75, a
    // quarter back around the cycle. The speed setting is rounded, hence the tolerance.
    lfo->SetSetting(lsSpeed, Round(LFOSpeedFromPeriod(1)));
    int edits = 0;
    Editor.OnBeginUpdate = [&edits](TObject*, TMEUpdate) { ++edits; };
    // Both callbacks are replaced together, so an end is not counted without its begin.
    Editor.OnEndUpdate = nullptr;
    Editor.Drag(Editor.At(0.5, 0.3), Editor.At(0.75, 0.3));
    EXPECT_NEAR(lfo->GetPhase(), 0.75, 0.005);
    EXPECT_EQ(edits, 1);
    Editor.Click({300, 150}, mbRight, ssAlt);
    EXPECT_EQ(lfo->GetPhase(), 0);
}

/// Whatever the user and the host do, in any order: a map stays a map, the brackets balance, and repainting only what
/// was invalidated gives the whole picture.
TEST(RandomUse, KeepsMapsWholeAndTheScreenCurrent) {
    const TOwned<TMMap> maps[] = {MakeEnvelope({{0, 0}, {1, 1}}),
                                  MakeEnvelope({{0, 1}, {0.5, 0, 0, ckSmooth}, {1, 1}})};
    const auto loaded = MakeEnvelope({{0, 0.5f}, {1, 0.5f}});
    TTestEditor editor({260, 90});
    TEditorCore& core = editor.Core;
    core.SetEnvelope(maps[0].get());
    std::minstd_rand random;
    const auto below = [&](int count) { return int(random() % count); };
    // Two times out of three no key is held; otherwise the mask limits which bits can be set.
    const auto keys = [&] { return TShiftState::FromBits(below(3) ? 0 : random() & 0xC7); };
    // Half the places are random, some of them outside the 260 by 90 editor. The rest divide
    // evenly between a point and its handle, since random pixels would seldom hit either. The
    // envelope must have a point, or below would divide by zero.
    const auto place = [&] {
        const TMEnvVisPoints points = LayOutPoints(core, *core.Document.Envelope());
        const TMEnvVisPoint& point = points[below(int(points.size()))];
        const TPoint anywhere{below(300) - 20, below(130) - 20};
        return below(2) ? anywhere : below(2) ? point.Pixel() : point.HandlePixel().value_or(anywhere);
    };

    for (int step = 0; step < 6000; ++step) {
        switch (below(40)) {
        case 0: core.Undo.UndoToggle(); break;
        case 1: core.Undo.UndoBackwards(); break;
        case 2: core.SetEnvelope(maps[below(2)].get()); break;
        case 3: below(2) ? editor.UseKeyGrid() : editor.UseVelocityGrid(); break;
        case 4: core.Document.Envelope()->Assign(*loaded), core.Document.Redraw(); break; // Behind the editor's back.
        case 5: core.Settings.StepEditing = below(2), core.Document.Redraw(); break;
        case 6: core.Settings.SnapToGrid = below(2), core.Document.Redraw(); break;
        case 7: core.Settings.SlidePoints = below(2); break;
        case 8: core.SetFrozen(below(8) == 0); break;
        case 9: core.Navigator.Wheel(place(), keys(), below(40) - 15); break;
        case 10: core.Pointer.NewPointKind = TCurveKind(below(CurveKindCount)); break;
        // Halving 0 to 4 gives 0, 0, 1, 1, 2, so the first two buttons come up twice as often as
        // the third. Presses and releases are not paired, so a second press may come during a
        // drag.
        case 11 ... 17: core.Mouse.MouseDown(TMouseButton(below(5) / 2), keys(), place()); break;
        case 18 ... 22: core.Mouse.MouseUp(keys()); break;
        default: core.Mouse.MouseMove(keys(), place());
        }
        // Tested after every event, even while a button is held, so no bracket may stay open from
        // a press to its release.
        ASSERT_EQ(editor.OpenBrackets, 0) << step;
        const TCustomMEnvelope& map = *core.Document.Envelope();
        // What makes it a map: it starts at 0 and ends at 1, apart from rounding.
        ASSERT_EQ(map.GetPointTime(0), 0) << step;
        ASSERT_NEAR(map.GetLength(), 1, 1e-5) << step;
        for (const TMEnvPoint& point : map.Points())
            ASSERT_TRUE(point.Value >= 0 && point.Value <= 1 && point.Kind < CurveKindCount) << step;
        ASSERT_TRUE(editor.ScreenIsCurrent()) << step;
    }
}

/// The same for envelopes and LFOs, with fingers, the wheel and a held ADSR knob as well, at a scale that rounds.
TEST(RandomUse, NoKindOfEnvelopeComesApart) {
    const auto adsr = MakeEnvelope<TMEnvelope>({{0, 0}, {0.3, 1, 0.3f}, {0.8, 0.5f, 0.2f}, {1.2, 0.8f}, {2, 0}});
    adsr->SetDecayIndex(1);
    adsr->SetLoop(2, 3);
    const auto lfo = MakeEnvelope<TMLFO>({{0.2, 0.5f}, {1, 1, 0.2f}, {1.6, 0.7f}});
    // A short period, so several waves fit into a length that the other envelopes fill once.
    lfo->SetSetting(lsSpeed, Round(LFOSpeedFromPeriod(0.2)));
    const auto map = MakeEnvelope({{0, 1}, {0.5, 0, 0, ckPulse}, {1, 1}});
    TCustomMEnvelope* const envelopes[] = {adsr.get(), lfo.get(), map.get()};
    TTestEditor editor({260, 90}, 1.5f);
    TEditorCore& core = editor.Core;
    core.SetEnvelope(adsr.get());
    std::minstd_rand random(7);
    const auto below = [&](int count) { return int(random() % count); };
    const auto keys = [&] { return TShiftState::FromBits(below(3) ? 0 : random() & 0x1C7); };
    const auto anywhere = [&] { return TPoint{below(300) - 20, below(130) - 20}; };
    const auto place = [&] {
        const TMEnvVisPoints points = LayOutPoints(core, *core.Document.Envelope());
        const TMEnvVisPoint& point = points[below(int(points.size()))];
        return below(2) ? anywhere() : below(2) ? point.Pixel() : point.HandlePixel().value_or(anywhere());
    };
    const auto gesture = [&] {
        const TGestureID ids[] = {igiPan, igiZoom, igiPressAndTap, igiTwoFingerTap, igiRotate};
        // One gesture in three begins, two in nine end and the others are in between. Nothing
        // pairs them, so an end may come without its begin or with another gesture's id. The
        // distances run from -20 to 179, so zero and negative ones occur too.
        const TGestureFlags flags = below(3) == 0 ? TGestureFlags(gfBegin) : below(3) ? TGestureFlags() : gfEnd;
        return TGestureEventInfo{ids[below(5)], anywhere(), flags, 0, {}, below(200) - 20, anywhere()};
    };

    for (int step = 0; step < 6000; ++step) {
        switch (below(40)) {
        case 0: core.Undo.UndoToggle(); break;
        case 1: core.Undo.UndoBackwards(); break;
        case 2: below(2) ? core.SetEnvelope(envelopes[below(3)]) : core.Reload(); break;
        // The buttons and the knob that set these redraw.
        case 3:
            core.Settings.StepEditing = below(2), core.Settings.SnapToGrid = below(2), core.Document.Redraw();
            break;
        case 4:
            // Half the time no knob is held, otherwise one of four.
            core.Pointer.HeldWheel = below(2) ? std::nullopt : std::optional(TADSRIndex(below(4)));
            core.Document.Redraw();
            break;
        case 5: core.SetFrozen(below(8) == 0); break;
        case 6: core.Navigator.Wheel(place(), keys(), below(40) - 15); break;
        case 7 ... 8: core.Navigator.Gesture(gesture()); break;
        case 9: core.Pointer.NewPointKind = TCurveKind(below(CurveKindCount)); break;
        case 10 ... 16: core.Mouse.MouseDown(TMouseButton(below(5) / 2), keys(), place()); break;
        case 17 ... 21: core.Mouse.MouseUp(keys()); break;
        default: core.Mouse.MouseMove(keys(), place());
        }
        ASSERT_EQ(editor.OpenBrackets, 0) << step;
        const TCustomMEnvelope& envelope = *core.Document.Envelope();
        for (int i = 0; i < envelope.PointCount(); ++i) {
            const TMEnvPoint& point = envelope.Points()[i];
            // Deltas that are not negative keep the points in order of time. Unlike in the run on
            // maps, no fixed length is required, and the levels are held to the envelope's own
            // range.
            ASSERT_TRUE(point.Delta >= 0 && point.Kind < CurveKindCount) << step;
            ASSERT_TRUE(point.Value >= envelope.MinValue() && point.Value <= envelope.MaxValue()) << step;
        }
        // Compares the picture on every sixteenth step only, so the step named in a failure may
        // lie up to 15 after the one that spoilt it.
        ASSERT_TRUE(step % 16 != 0 || editor.ScreenIsCurrent()) << step;
    }
}

} // namespace
} // namespace kestrin
