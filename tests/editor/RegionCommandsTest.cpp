/*
 * Checks how regions of a sample get their keys, names and places. The key layouts are tested as a
 * plain function, and the commands by clicking menu items found by name, after which the sample's
 * regions are read. Commands that ask about one region after another open the region menu through
 * the test editor, whose DuringRegionMenu hook plays the user's choice. The undo names are
 * compared too, as a series of choices has to end up as a single step.
 */
#include "editor/commands/RegionCommands.h"
#include "editor/SampleEditorFixture.h"
#include "editor/commands/SampleMenus.h"
#include "editor/core/Settings.h"
#include "forms/menus/Menu.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

TEST(KeyLayouts, EachLayoutGivesTheRegionsTheirKeysInOrder) {
    struct TCase {
        TKeyLayout Layout;
        int Count, First;
        std::vector<int> Keys;
    };
    // The white and black layouts begin at the first fitting key from the given one: 61 is black,
    // so the white keys start at 62. The default layout gives -1 and the C5 layout gives 60
    // throughout, whatever key is asked for. The last case shows 124 as the upper limit.
    const TCase cases[] = {
        {klWholeKeyboard, 3, 60, {60, 61, 62}},
        {klWhiteNotes, 4, 61, {62, 64, 65, 67}},
        {klBlackNotes, 3, 60, {61, 63, 66}},
        {klDefault, 2, 60, {-1, -1}},
        {klC5, 2, 36, {60, 60}},
        // Past the pads' sixteen keys, whose highest is 57, the keys go on from two above it.
        {klTriggerFingerPads, 18, 60, {36, 38, 40, 37, 50, 48, 45, 41, 56, 39, 42, 46, 49, 57, 51, 53, 59, 60}},
        {klPadKontrolPads, 17, 60, {48, 52, 54, 58, 49, 51, 68, 56, 60, 59, 57, 55, 61, 70, 65, 63, 72}},
        {klWholeKeyboard, 2, 123, {123, 124}},
        {klWholeKeyboard, 1, 200, {124}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.Layout) << " from " << test.First);
        EXPECT_EQ(LayoutKeys(test.Layout, test.Count, test.First), test.Keys);
    }
    std::vector<bool> named;
    // The optional last argument tells which keys belong to a pad. The 64 pads are marked, and the
    // keys that continue after them, from two above the highest pad key, are not.
    const std::vector<int> mpc = LayoutKeys(klMPCPads, 66, 60, &named);
    EXPECT_EQ(mpc[0], 37);
    EXPECT_EQ(mpc[63], 98);
    EXPECT_EQ(mpc[64], 100) << "past 64 pads";
    EXPECT_TRUE(named[63]);
    EXPECT_FALSE(named[64]);
}

// The menus are built in the constructor body, when the popup menus declared last already exist.
// Prompts stands before Menus because Menus is given a reference to it.
class RegionCommands : public TSampleEditorFixture {
protected:
    RegionCommands() : TSampleEditorFixture(Sine(44100, 441, 44100, 0.5)) {
        Menus.BuildSampleMenu(SampleMenu->Items());
        Menus.BuildRegionMenu(RegionMenu->Items());
    }

    TRecordingPrompts Prompts;
    TSampleMenus Menus{Core, Prompts};
    TOwned<TPopupMenu> SampleMenu = Make<TPopupMenu>(nullptr), RegionMenu = Make<TPopupMenu>(nullptr);

    void Click(TStringView name) {
        TMenuItem* item = Menus.Item(name);
        // A failed ASSERT leaves only this function, so the test goes on after a missing item, but
        // without calling through a null pointer.
        ASSERT_TRUE(item) << ToUTF8(name);
        item->Click();
    }
};

TEST_F(RegionCommands, AssignAllToNamesUnnamedPadsAndIsOneStep) {
    Sample.AddRegion("kick", 0, 999);
    Sample.AddRegion("", 1000, 1999);
    Click(u"RegionsToTFMenu");
    // 36 and 38 are the first two keys of the pad layout tested above.
    EXPECT_EQ(Sample.Regions()[0].Key, 36);
    EXPECT_EQ(Sample.Regions()[1].Key, 38);
    EXPECT_EQ(Sample.Regions()[0].Name, "kick");
    // The number is the region's place counted from 1, not a count of the unnamed ones.
    EXPECT_EQ(Sample.Regions()[1].Name, "Pad #2");
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo assign all regions to notes");
}

// Each region is offered in turn; the one chosen names it, "Cancel all" ends the series, and all of it is one step.
TEST_F(RegionCommands, QuickRenameAllOpensTheQuickNamesOnEachRegionUntilCancelled) {
    for (const int start : {0, 10000, 20000, 30000}) Sample.AddRegion("x", start, start + 4999);
    const int steps = Core.Undo.UndoCount();
    std::vector<std::pair<int, TString>> shown;
    // Runs in place of the opened menu, once for each region offered. The click made here is what
    // moves the series on to the next region or ends it.
    Editor.DuringRegionMenu = [&](TPoint at, TStringView submenu) {
        const int hot = Core.SampleEditor()->FHotRegion;
        shown.emplace_back(hot, TString(submenu));
        // The menu opens one pixel to the right of the region's start.
        EXPECT_EQ(at.X, Core.Viewport.TimeToPixel(Core.SampleEditor()->FramesToTime(Sample.Regions()[hot].Start)) + 1);
        // The cancel item is shown or hidden by this update, so it has to run while the series is
        // going on.
        Menus.UpdateRegionMenu();
        EXPECT_TRUE(Menus.Item(u"RgnQSetNameCancelMenu")->Visible());
        Click(hot == 0 ? u"RgnQName2Menu" : hot == 1 ? u"RgnQName1Menu" : u"RgnQSetNameCancelMenu");
    };
    Click(u"QuickRenameRegionsMenu");
    // The fourth region is never offered, because the third answer cancels. Names given before
    // that stay.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, u"RgnQuickSetNameMenu");
    EXPECT_EQ(Sample.Regions()[0].Name, "Snare");
    EXPECT_EQ(Sample.Regions()[1].Name, "Kick");
    EXPECT_EQ(Sample.Regions()[2].Name, "x");
    EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo quick rename regions");
    // The series has to clear its flag and selection even when cancelled, or later clicks would
    // still count as part of it.
    EXPECT_FALSE(Core.SampleEditor()->FQuickNaming);
    EXPECT_FALSE(Core.Document.Selection().Exists());
    // A single command works on the hot region, so the test sets it by hand as the pointer would.
    Core.SampleEditor()->FHotRegion = 0;
    Menus.UpdateRegionMenu();
    EXPECT_FALSE(Menus.Item(u"RgnQSetNameCancelMenu")->Visible());

    // Alone, a quick name is a step of its own.
    Click(u"RgnQName3Menu");
    EXPECT_EQ(Sample.Regions()[0].Name, "HiHat");
    // The step carries the name the region had before, not the new one.
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo rename Snare");

    Editor.DuringRegionMenu = [&](TPoint, TStringView submenu) {
        EXPECT_EQ(submenu, u"RgnSetNoteMenu");
        // Key 40 plus the region's index, so a region that was skipped or offered twice would show
        // in the keys below.
        Click(u"RgnNote" + IntToStr(40 + Core.SampleEditor()->FHotRegion) + u"Menu");
    };
    Click(u"AssignRegionsMenu");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Sample.Regions()[size_t(i)].Key, 40 + i);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo assign all regions");
}

TEST_F(RegionCommands, TheRegionMenuNamesTheDrumsOfTheStagedList) {
    SetEnvEditorDataPath(StageFolder() + u"Data");
    // The data path is global. It is reset on every way out, including an ASSERT that returns
    // early, so that later tests do not see the staged list.
    const TFinally noData([] { SetEnvEditorDataPath(u""); });
    Sample.AddRegion("x", 0, 999);
    Core.SampleEditor()->FHotRegion = 0;
    Menus.UpdateRegionMenu();
    EXPECT_EQ(Menus.Item(u"RgnNote38Menu")->Caption(), u"D3 (Acoustic Snare)");
    // Key 20 has no entry in the list and keeps the bare note name.
    EXPECT_EQ(Menus.Item(u"RgnNote20Menu")->Caption(), u"G#1");
    TMenuItem* first = Menus.Item(u"RgnDrumName0Menu");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent(), Menus.Item(u"RgnQuickSetNameMenu"));
    first->Click();
    // Captions are wide text while region names are stored as UTF-8, so the caption is converted
    // first.
    EXPECT_EQ(Sample.Regions()[0].Name, ToUTF8(first->Caption()));
}

// Small, medium and large take the grid's three spacings; a step longer than the selection leaves one marker.
TEST_F(RegionCommands, GridSlicingPutsAMarkerEveryGridStepFromTheSelectionsStart) {
    Sample.AddRegion("beat", 3000);
    Core.SampleEditor()->SelectFrames(2000, 9999);
    Click(u"GridSmallMenu");
    const TEditorGrid& grid = Core.Grids[axTime];
    // Read after the click, since the click is what sets the spacing.
    const double frames = Core.SampleEditor()->TimeToFrames(grid.LineStep);
    ASSERT_GT(frames, 1);
    std::vector<int> starts;
    for (const TWAVRegion& region : Sample.Regions()) starts.push_back(region.Start);
    // 7999 is the distance from the first selected frame to the last, and the extra one is the
    // marker on the start itself. A step of 1000 frames would give 7 + 1 markers, from 2000 to
    // 9000.
    ASSERT_EQ(starts.size(), size_t(std::floor(7999 / frames)) + 1) << "the old beat went";
    // Each place is rounded from the start and not from the marker before, so the rounding errors
    // do not add up.
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], Round(2000 + double(i) * frames));
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo grid-slice");

    Core.SampleEditor()->SelectFrames(100, 110);
    Click(u"GridLargeMenu");
    // Frames 100 and 105 lie in the same region, so no second marker was set inside the short
    // selection.
    EXPECT_EQ(Sample.RegionIndexAt(105, AllKindsButLoop), Sample.RegionIndexAt(100, AllKindsButLoop));
    EXPECT_EQ(Sample.Regions()[0].Start, 100);
}

TEST_F(RegionCommands, TheZeroCrossCheckAndTheFirstDownbeatMoveWhatTheySay) {
    // The same signal as the fixture's sample, to look up the levels at the moved borders.
    const TSignal wave = Sine(44100, 441, 44100, 0.5);
    Sample.AddRegion("a", 1030, 5020);
    Click(u"ZXCheckRegionsMenu");
    const TWAVRegion& region = Sample.Regions()[0];
    // At 441 Hz the sine crosses zero every 50 frames and changes by about 0.031 a frame there, so
    // the frame nearest to a crossing lies within 0.016.
    EXPECT_LT(std::abs(wave[size_t(region.Start)]), 0.02f);
    // End is the region's last frame, so the cut, and with it the crossing, is at the frame after
    // it.
    EXPECT_LT(std::abs(wave[size_t(region.End) + 1]), 0.02f);
    EXPECT_NEAR(region.Start, 1030, 60);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo zero-cross check all regions");

    Core.SampleEditor()->SelectFrames(7000, 8000);
    Click(u"AddDownbeatMenu");
    // The downbeat takes the start of the selection; its end plays no part.
    EXPECT_EQ(Sample.GetDownbeatPos(), 7000);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo set first downbeat");
}

} // namespace
} // namespace kestrin
