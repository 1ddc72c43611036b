/*
 * Checks the parts of the editor core that commands share: edit brackets, undo history, view and
 * grids, value texts, play position, stored settings and the mapping of key ranges. Most tests
 * edit or view the fixture's map through the core and read the result from the map, the hint text
 * or the grid. Tests that need a note envelope attach their own in place of the map. The last two
 * use no fixture, and the settings test works on global state that it has to clear itself.
 */
#include "base/Files.h"
#include "editor/ManualMapping.h"
#include "editor/Zones.h"
#include "envelope/MEnvelope.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

class Pieces : public testing::Test {
protected:
    // The body runs after the members are built, so Core is already bound to the editor and Map
    // already exists.
    Pieces() { Core.SetEnvelope(Map.get()); }

    void SetLevel(TStringView name, float level) {
        // The name given here is the one that later shows up in the undo hints. The edit runs
        // inside the core's bracket, so the state before it is kept as a step.
        Core.EditEnvelope(name, aeRedraw, [level](TCustomMEnvelope& map) {
            map.SetFlat(level);
            map.Changed();
        });
    }
    // SetFlat gives the map one level throughout, so reading it at a single time is enough.
    float Level() const { return Map->GetValueAt(0.5); }

    TOwned<TMMap> Map = MakeEnvelope({{0, 0}, {1, 0}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

TEST_F(Pieces, BracketsNestAndCloseOnceOnEveryPath) {
    std::vector<int> closed;
    Editor.OnEndUpdate = [&closed](TObject*, TMEUpdate flags) { closed.push_back(flags.Bits()); };
    {
        const TEditScope outer(Core.Document, MEUpdate_Points);
        const TEditScope inner(Core.Document, MEUpdate_Regions);
        Core.Reload();
    }
    EXPECT_TRUE(Core.Document.Modified());
    // The error has to reach the caller, and the bracket must still be closed on the way out, or
    // the editor would go on waiting for the end of the edit.
    EXPECT_THROW(Core.EditEnvelope(u"fail", aeReload, [](auto&) { throw EError(u"No"); }), EError);
    Core.Document.EndEdit(true);
    // Three closings in all: two nested scopes with a reload inside do not report one each. Order
    // and flags are compared too.
    EXPECT_EQ(closed, (std::vector{0x400, 1, 4095}));
}

TEST_F(Pieces, UndoTogglesAndGoesBackwards) {
    Core.Undo.UndoToggle();
    EXPECT_EQ(Editor.Hint, u"Nothing to undo");
    EXPECT_EQ(Core.Undo.GetUndoRedoNames(), std::pair(TString(), TString()));
    SetLevel(u"cut", 0.25f);
    SetLevel(u"fade in", 0.5f);

    // The history holds three states: the start and the two edits. Undoing one stands at 2/3,
    // counted from the newest, and the first name turns into the redo that the next toggle would
    // do.
    Core.Undo.UndoToggle();
    EXPECT_EQ(Editor.Hint, u"^^Level 2/3^Undone fade in");
    EXPECT_EQ(Core.Undo.GetUndoRedoNames(), std::pair(TString(u"Redo fade in"), TString(u"Undo cut")));
    Core.Undo.UndoToggle();
    EXPECT_EQ(Editor.Hint, u"^^Level 1/3^Redone fade in");
    EXPECT_EQ(Level(), 0.5f);

    // A number past the end stops at the oldest state, which is the flat 0 the map began with.
    Core.Undo.UndoTo(99);
    EXPECT_EQ(Editor.Hint, u"^^Level 3/3^Undone cut");
    EXPECT_EQ(Level(), 0);
    Core.Undo.UndoTo(1);
    EXPECT_EQ(Level(), 0.25f);
    // Editing from one step back drops the state that could be redone: 0.5 goes and 1 comes in, so
    // the count stays at 3.
    SetLevel(u"other", 1);
    EXPECT_EQ(Core.Undo.UndoCount(), 3);

    // Selecting the same range again is not a step of its own.
    for (const double end : {0.5, 0.5, 0.75}) {
        Core.Undo.SaveUndo(u"select", ufView);
        Core.View.SetSelection(0.25, end);
    }
    // Three saves add two steps, from 3 to 5, as the second range equals the first.
    EXPECT_EQ(Core.Undo.UndoCount(), 5);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Pieces, UndoGoesNineteenDeepAndBringsTheViewBack) {
    for (int i = 1; i <= 25; ++i) {
        // Thirty-seconds are exact in binary, so the levels and lengths below can be compared
        // without a tolerance.
        Core.View.ZoomTo(0, i / 32.0 + 0.125);
        SetLevel(u"step", float(i) / 32);
    }
    Core.Undo.UndoTo(99);
    // 25 edits less 19 steps back leaves the sixth level, however far back UndoTo is asked to go.
    EXPECT_EQ(Level(), 6.0f / 32);
    // The view that returns is the one in use when the sixth state was left. The seventh zoom came
    // before the seventh edit, hence 7/32 and not 6/32.
    EXPECT_EQ(Editor.Scroller(axTime).Target().Length, 7 / 32.0 + 0.125);
    Core.SetEnvelope(Map.get());
    EXPECT_EQ(Core.Undo.UndoCount(), 1);
}

TEST_F(Pieces, AMapFillsTheDrawingAreaAndAnEnvelopeHasRoomToGrow) {
    const TRect area = Core.Viewport.DrawingArea();
    EXPECT_EQ(Editor.At(0, 1), area.TopLeft());
    // Right and Bottom lie just outside the area, so the far corner is one pixel less.
    EXPECT_EQ(Editor.At(1, 0), (TPoint{area.Right - 1, area.Bottom - 1}));

    // A quarter is added to the length, 4 giving 5 and 20 giving 25, but a short envelope of 0.5
    // gets 2 and not 0.625.
    for (const auto& [length, room] : {std::pair(4.0, 5.0), {0.5, 2.0}, {20.0, 25.0}}) {
        const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {length, 1}});
        Core.SetEnvelope(envelope.get());
        EXPECT_EQ(Editor.Scroller(axTime).Target().Length, room);
        Core.Grids.SetGrid(axTime, {.Step = 1e-9});
        Core.View.UpdateScrollRanges();
        Core.View.ZoomTo(0, 1e-9);
        // At this zoom the end lies far beyond the screen, and what is drawn must still match a
        // full repaint.
        EXPECT_GT(Core.Viewport.TimeToPixel(length), 100000);
        EXPECT_TRUE(Editor.ScreenIsCurrent());
        Core.Grids.SetGrid(axTime, {});
    }
}

TEST_F(Pieces, TheKeyGridDrawsOctavesUntilKeysAreWideButAlwaysSnapsToKeys) {
    Editor.UseKeyGrid();
    Core.Settings.SnapToGrid = true;
    EXPECT_DOUBLE_EQ(Core.Grids[axTime].LineStep, 12.0 / 132);
    // The lines are an octave apart here, yet 60.4 snaps to key 60: snapping uses the keys and not
    // the lines drawn.
    EXPECT_DOUBLE_EQ(Core.Grids.SnapTime(60.4 / 132, {}), 60.0 / 132);
    // Alt leaves the time unsnapped.
    EXPECT_DOUBLE_EQ(Core.Grids.SnapTime(60.4 / 132, ssAlt), 60.4 / 132);
    Core.View.ZoomTo(0, 0.5);
    EXPECT_DOUBLE_EQ(Core.Grids[axTime].LineStep, 1.0 / 132);
    // The time passes through a float, so the lookup must not fall to the key below when key/132
    // rounds down.
    for (int key = 0; key < 132; ++key) EXPECT_EQ(Core.Texts.FormatValue(axTime, float(key / 132.0)), KeyName(key));
}

TEST_F(Pieces, AGridThatCannotAdaptDrawsNoLines) {
    for (const TGridSetup& setup : {TGridSetup{.Step = 1e-6, .MajorCount = 3, .BarCount = 4, .Adaptive = gaStep},
                                    TGridSetup{.Step = 0, .Adaptive = gaStep}}) {
        Core.Grids.SetGrid(axTime, setup);
        // The map is only 1 long, so a spacing this large leaves no line to draw inside it.
        EXPECT_EQ(Core.Grids[axTime].LineStep, 65536);
    }
}

TEST_F(Pieces, ValuesAreWrittenInTheirAxisFormat) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {8, 1}});
    envelope->SetModeFlags(emTempoBased);
    envelope->SetBipolar(true);
    Editor.OnDispatcher = [](TObject*, TEditorRequest id, int, intptr_t) { return id == erGetGridDivision ? 3 : 0; };
    Core.Grids.SetGrid(axTime, {.Kind = gkTempo, .Value = vfTime});
    Core.SetEnvelope(envelope.get());
    EXPECT_DOUBLE_EQ(Core.Grids[axTime].BaseStep, 1.0 / 12);
    // A position counts bars and beats from 1, while the same value as a length, with true, counts
    // from 0.
    EXPECT_EQ(Core.Texts.FormatValue(axTime, 5.5), u"002:02:048");
    EXPECT_EQ(Core.Texts.FormatValue(axTime, 5.5, true), u"001:01:048");

    // The envelope is bipolar, so a level is read as twice its distance from 0.5: 0.25 is -50%,
    // 0.375 is 25% left, and 0.75 is 0.50 or -6.02dB. The 7 is limited to 1.00.
    const std::tuple<TValueFormat, double, TString> cases[] = {
        {vfPercent, 0.25, u"-50%"},           {vfNumber, 7, u"1.00"},
        {vfPanning, 0.375, u"25% left"},      {vfPanning, 0.5, u"Centered"},
        {vfDecibels, 0.75, u"-6.02dB  0.50"}, {vfFrequency, 1, u""}};
    for (const auto& [format, value, text] : cases) {
        Core.Grids.SetGrid(axLevel, {.Value = format});
        EXPECT_EQ(Core.Texts.FormatValue(axLevel, value), text);
    }
    // An empty answer for the time axis keeps the editor's own text: 8 beats are the start of the
    // third bar.
    Editor.OnGetValueHint = [](TObject*, double, TAxis axis, TString& text) { text = axis == axLevel ? u"loud" : u""; };
    EXPECT_EQ(Core.Texts.PointHint(1), u"^^loud^Point 2/2: 003:01:000");
}

TEST_F(Pieces, ThePlayPositionRepaintsTwoColumnsAndTakesAPoint) {
    Editor.UseKeyGrid();
    Core.Markers.SetPlayPosition(0.25);
    // Clears what the first position left to paint, so the counts below belong to the later moves.
    Editor.Repaint();
    Core.Markers.SetPlayPosition(0.25);
    EXPECT_EQ(Editor.Repaint(), 0);
    Core.Markers.SetPlayPosition(0.5);
    // One column is the old position and one the new, each as high as the drawing area.
    EXPECT_EQ(Editor.Repaint(), 2 * Core.Viewport.DrawingArea().Height());
    Core.InsertPointsAtMarkers();
    EXPECT_EQ(Map->PointCount(), 3);
    EXPECT_EQ(Map->GetPointTime(1), 0.5);
}

TEST(Settings, SurviveAndIgnoreNumbersOutOfRange) {
    TQuickRegIniFile ini(u"Software\\Orvanta\\Tests\\Editor");
    const TString file = FreshFolder() + u"there.wav";
    SaveFileSafely(file, [](TStream&) {});
    MRUFiles() = {file + u"gone", file};
    TEditorSettings saved{.ViewGradient = true, .SnapKind = 5, .ScopeStereo = -1, .TimeFormat = timeBeats};
    saved.LoadSave(ini, true);

    // The list is global, so it is emptied here to prove that the entries below come from the
    // stored settings.
    MRUFiles().clear();
    TEditorSettings loaded;
    loaded.LoadSave(ini, false);
    EXPECT_TRUE(loaded.ViewGradient);
    // 5 and -1 come back as 0 and 1, while the valid time format is kept.
    EXPECT_EQ(std::tuple(loaded.SnapKind, loaded.ScopeStereo, loaded.TimeFormat), std::tuple(0, 1, 2));
    ASSERT_EQ(MRUFiles().size(), 10u);
    // The file that does not exist is dropped and the next one moves up to the front.
    EXPECT_EQ(MRUFiles()[0], file);
    for (const TStringView section : {u"Environment", u"MRU"}) ini.EraseSection(section);
}

TEST(ManualMapping, EveryRangeHoldsExactlyItsKeys) {
    const auto position = [](int key) { return key * 100 * (1.0 / 13200); };
    const auto map = Make<TMMap>();
    map->SetDefaultValue(0);
    // A first of -1 stands for a range with no lower end. The range is half open, so first -1 with
    // next 0 holds no key at all, and first 5 with next 12 holds the keys 5 to 11.
    for (int first = -1; first < MappedKeyCount; ++first) {
        for (const int next : {first + 1, first + 7, 2 * MappedKeyCount}) {
            // The same map is written again each time, so a call must also silence the keys that
            // the previous range left sounding.
            MapKeyRange(*map, first < 0 ? -1 : float(position(first)), float(position(next)));
            ASSERT_NEAR(map->GetLength(), 1, 1e-6);
            for (int key = 0; key < MappedKeyCount; ++key) // Up to 4e-5 a zone stays silent.
                ASSERT_NEAR(map->GetValueAt(position(key)), key >= first && key < next, 2e-5) << first << " " << next;
        }
    }
}

} // namespace
} // namespace kestrin
