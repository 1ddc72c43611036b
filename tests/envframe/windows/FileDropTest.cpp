/*
 * Drops files on the editor frame with real mouse drags and checks the effect shown to the source,
 * what was loaded and whether the file is still there. The fixture writes a whole and a truncated
 * state file into a fresh folder and holds a two-point map, and one helper carries out each drag
 * from press to release. The rule behind most checks is that a copied file stays, while a moved
 * one goes only after it has been taken in. One test skips the mouse and asks the drop target for
 * its decision directly.
 */
#include "audio/Hooks.h"
#include "base/Files.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/StateFiles.h"
#include "forms/application/Screen.h"
#include "forms/dragdrop/CustomDropFileSource.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/FrameHarness.h"

namespace kestrin {
namespace {

class FileDrop : public testing::Test {
protected:
    // Folder and Map are declared further down but are initialized before this body runs, so the
    // files can be written here. The frame that saves them is gone again before a test opens its
    // own.
    FileDrop() {
        const auto bell = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
        TFrameHarness saver(*bell);
        EXPECT_TRUE(SaveStateFile(saver.Editor->Core(), Folder + u"bell.znv"));
        const TBytes bytes = *ReadFileBytes(Folder + u"bell.znv");
        // Three bytes short, so that the file has the right name and beginning but fails while
        // loading.
        SaveFileSafely(Folder + u"cut.znv", [&](TStream& file) { file.Write(bytes.data(), bytes.size() - 3); });
    }

    /// Drags the file from the source, pressed on the frame's bar, onto the display with the real mouse, and answers
    /// what the source saw.
    std::pair<TDragResult, DWORD> DragOntoDisplay(const TFrameHarness& frame, const TString& file, TDragTypes types,
                                                  bool shift = false, std::optional<TPoint> over = {}) {
        auto* source = Own<TCustomDropFileSource>(frame.Editor);
        source->Files = {file};
        source->DragTypes = types;
        // Starts as a refusal and keeps the last effect reported, so a drag that gets no feedback
        // reads as refused.
        DWORD seen = DROPEFFECT_NONE;
        source->OnFeedback = [&seen](TObject*, DWORD effect, bool&) { seen = effect; };
        const TPoint display = over.value_or(TFrameHarness::Middle(*frame.Editor->EnvVisual));
        const TWinControl& bar = *frame.Editor->GlobalPanel;
        MoveMouse(bar.ClientToScreen({bar.Width() / 2, 2}));
        PressMouse();
        if (shift) PressKey(VK_SHIFT);
        // The drag loop must not find the press still waiting.
        PumpMessages();
        TScript script;
        // These steps run inside the drag loop of Execute below. Each one changes the mouse
        // position, because setting it where it already is would give the loop no new move; the
        // last move ends on the wanted point before the button is released, which ends the drag.
        script.Then([&] {
                  MoveMouse(display + TPoint{4, 0});
              })
            .Then([&] { MoveMouse(display); })
            .Then([&] {
                MoveMouse(display + TPoint{0, 4});
            })
            .Then([&] { MoveMouse(display); })
            .Then([] { ReleaseMouse(); });
        const TDragResult result = source->Execute();
        if (shift) ReleaseKey(VK_SHIFT);
        // The feedback handler refers to the local `seen`, so the source must not outlive this
        // call.
        delete source;
        return {result, seen};
    }

    TString Folder = FreshFolder();
    TOwned<TMMap> Map = MakeEnvelope({{0, 0}, {1, 1}});
};

TEST_F(FileDrop, AStateFileIsCopiedInEvenWithShift) {
    TFrameHarness frame(*Map);
    const auto [result, seen] = DragOntoDisplay(frame, Folder + u"bell.znv", {dtCopy, dtMove}, true);
    // Shift conventionally asks for a move, yet with both effects offered the state file is
    // copied.
    EXPECT_EQ(seen, DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(result, drDropCopy);
    // The dropped bell has three points where the map began with two.
    EXPECT_EQ(Map->PointCount(), 3);
    EXPECT_TRUE(FileExistsQuiet(Folder + u"bell.znv"));
    EXPECT_EQ(frame.Editor->Core().Undo.GetUndoRedoNames().first, u"Undo load state");
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(FileDrop, AMovedFileGoesOnlyAfterItLoadedAndTheNewWindowStillTakesDrops) {
    TFrameHarness frame(*Map);
    const TBytes original = BytesOf(*Map);
    const HWND old = frame.Editor->Handle();
    // A drop target is registered for one window handle, so a recreated window has to be
    // registered anew before it can take drops.
    frame.Editor->RecreateWnd();
    EXPECT_NE(frame.Editor->Handle(), old);
    frame.Sheet.Render();
    ASSERT_NE(frame.Editor->DropTarget().Target()->Receiver(), nullptr);

    const auto refused = DragOntoDisplay(frame, Folder + u"notes.txt", {dtCopy, dtMove});
    EXPECT_EQ(refused.second, DWORD{DROPEFFECT_NONE});

    // Only a move is offered, and the load fails: neither the file nor the map may change.
    DragOntoDisplay(frame, Folder + u"cut.znv", {dtMove});
    EXPECT_TRUE(FileExistsQuiet(Folder + u"cut.znv"));
    EXPECT_EQ(BytesOf(*Map), original);

    const auto [result, seen] = DragOntoDisplay(frame, Folder + u"bell.znv", {dtMove});
    EXPECT_EQ(seen, DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(Map->PointCount(), 3);
    // The target disposes of the file itself, so the source must leave it be.
    EXPECT_NE(result, drDropMove);
    EXPECT_FALSE(FileExistsQuiet(Folder + u"bell.znv"));
}

TEST_F(FileDrop, TheFramesOwnDragAndDropsWhileADialogIsOpenAreRefused) {
    TFrameHarness frame(*Map);
    TFrameDropTarget& target = frame.Editor->DropTarget();
    const std::vector<TString> state{Folder + u"bell.znv"};
    const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target.DecideEffect(state, both, DROPEFFECT_MOVE), DWORD{DROPEFFECT_COPY});
    // Set by hand in place of a drag that the frame itself started.
    target.OwnDragRunning = true;
    EXPECT_EQ(target.DecideEffect(state, both, DROPEFFECT_MOVE), DWORD{DROPEFFECT_NONE});
    EXPECT_EQ(target.DecideEffect({}, both, DROPEFFECT_MOVE), DWORD{DROPEFFECT_NONE});
    target.OwnDragRunning = false;

    // As while a tool's dialog is open.
    const HWND root = GetAncestor(frame.Editor->Handle(), GA_ROOT);
    // A modal dialog disables its owner's top-level window, which is what the target has to
    // notice.
    EnableWindow(root, false);
    EXPECT_EQ(target.DecideEffect(state, both, DROPEFFECT_MOVE), DWORD{DROPEFFECT_NONE});
    EnableWindow(root, true);
    EXPECT_EQ(target.DecideEffect(state, both, DROPEFFECT_MOVE), DWORD{DROPEFFECT_COPY});
}

TEST_F(FileDrop, AnAudioFileShapesTheMapAndABrokenOneLeavesNoWaitCursor) {
    TSignal fadeIn(88200);
    // A 441 Hz tone, 100 frames to a cycle, whose level rises evenly from 0 to 1 over two seconds:
    // at frame 44100 it is 0.5. The level at time x is therefore about x.
    for (size_t i = 0; i < fadeIn.size(); ++i)
        fadeIn[i] = float(std::sin(double(i) * 2 * Pi * 441 / 44100) * double(i) / double(fadeIn.size()));
    TTestSample(fadeIn).SaveToFile(Folder + u"fade.wav");
    // The length is given because the text holds zero bytes: 4 for RIFF, 4 for the size and 8 for
    // the rest make 16. The file ends before the format chunk has any content.
    SaveFileSafely(Folder + u"broken.wav", [](TStream& stream) { stream.Write("RIFF\x10\0\0\0WAVEfmt ", 16); });
    // How many are showing, and how many ever were.
    static std::pair<int, int> counts;
    // The counts are static so that the hooks can reach them without a capture, hence the reset by
    // hand. The two names below are references and follow the hooks.
    counts = {};
    auto& [waiting, waits] = counts;
    AudioHooks.BeginWaitCursor = [] { ++counts.first, ++counts.second; };
    AudioHooks.EndWaitCursor = [] { --counts.first; };

    TFrameHarness frame(*Map);
    const TBytes original = BytesOf(*Map);
    DragOntoDisplay(frame, Folder + u"broken.wav", {dtMove});
    EXPECT_TRUE(FileExistsQuiet(Folder + u"broken.wav"));
    EXPECT_EQ(BytesOf(*Map), original);
    // The cursor was put up at least once, and zero still waiting means that each begin met its
    // end, even on the failing path.
    EXPECT_GT(waits, 0);
    EXPECT_EQ(waiting, 0);

    EXPECT_EQ(DragOntoDisplay(frame, Folder + u"fade.wav", {dtCopy, dtMove}).first, drDropCopy);
    for (const double x : {0.1, 0.3, 0.5, 0.7, 0.9}) EXPECT_NEAR(Map->GetValueAt(x), x, 0.05) << x;
    EXPECT_TRUE(FileExistsQuiet(Folder + u"fade.wav"));
    EXPECT_EQ(frame.Editor->Core().Undo.GetUndoRedoNames().first, u"Undo analyze audio file");
    EXPECT_EQ(waiting, 0);
    AudioHooks.BeginWaitCursor = AudioHooks.EndWaitCursor = nullptr;
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

TEST_F(FileDrop, ASampleKeepsTheDragsEffectAndRecyclesOnlyWhatItTookIn) {
    // 4410 values in two channels are 2205 frames, so a later length of 1000 can only come from
    // the dropped file.
    TTestSample sample(Sine(4410, 441), 2);
    TFrameHarness frame(sample);
    TTestSample(Sine(1000, 300)).SaveToFile(Folder + u"kick.wav");
    SaveFileSafely(Folder + u"broken.wav", [](TStream& stream) { stream.Write("RIFF\x10\0\0\0WAVEfmt ", 16); });

    // A copy replaces the sample and leaves the file.
    const auto [copied, copySeen] = DragOntoDisplay(frame, Folder + u"kick.wav", {dtCopy});
    EXPECT_EQ(copySeen, DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(sample.Length(), 1000);
    EXPECT_TRUE(FileExistsQuiet(Folder + u"kick.wav"));

    // A file that fails to load stays where it is, even when moved, and so does the sample with its modified flag.
    frame.Editor->Core().Document.SetModified(true);
    const auto [broken, brokenSeen] = DragOntoDisplay(frame, Folder + u"broken.wav", {dtMove});
    // The effect is settled while the file hovers, before loading is tried, so a broken file still
    // shows a move.
    EXPECT_EQ(brokenSeen, DWORD{DROPEFFECT_MOVE});
    EXPECT_TRUE(FileExistsQuiet(Folder + u"broken.wav"));
    EXPECT_EQ(sample.Length(), 1000);
    EXPECT_TRUE(frame.Editor->Core().Document.Modified());

    const auto [moved, movedSeen] = DragOntoDisplay(frame, Folder + u"kick.wav", {dtMove});
    EXPECT_EQ(movedSeen, DWORD{DROPEFFECT_MOVE});
    EXPECT_NE(moved, drDropMove); // The target disposes of the file itself.
    EXPECT_EQ(sample.Length(), 1000);
    EXPECT_FALSE(FileExistsQuiet(Folder + u"kick.wav"));
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

// The region whose tab the file is held over is selected, and the drop hands the file to the drum stretcher, which
// replaces the selection; a moved file goes only once it has.
TEST_F(FileDrop, AFileDroppedOnARegionsTabReplacesIt) {
    TTestSample sample(Sine(44100, 441), 1);
    sample.AddRegion("Snare", 11025, 33074);
    TFrameHarness frame(sample);
    TTestSample(Sine(1000, 300)).SaveToFile(Folder + u"kick.wav");
    static TString handed;
    static bool answer = false;
    static int selectedStart = -1;
    handed.clear();
    // Stands in for the drum stretcher: it notes the file and the selection at the moment of the
    // call, and its answer tells the drop whether the file was taken in.
    SetSampleToolLaunchers({.ReplaceSelectionByFile = [](TEditorCore& editor, const TString& file) {
        handed = file;
        int end = 0;
        editor.SampleEditor()->GetSelection(selectedStart, end);
        return answer;
    }});
    const TFinally noTools([] { SetSampleToolLaunchers({}); });
    TSampleEditor& mode = *frame.Editor->Core().SampleEditor();
    const auto tab =
        std::ranges::find_if(mode.VisRegions(), [](const TWAVVisRegion& place) { return place.Index == 0; });
    // Stops here if the region has no visible place, since the iterator is dereferenced next.
    ASSERT_NE(tab, mode.VisRegions().end());
    const TPoint onTab = frame.Editor->EnvVisual->ClientToScreen(tab->StartRect.Center());

    DragOntoDisplay(frame, Folder + u"kick.wav", {dtMove}, false, onTab);
    EXPECT_EQ(handed, Folder + u"kick.wav");
    EXPECT_EQ(selectedStart, 11025) << "the region was selected";
    EXPECT_TRUE(FileExistsQuiet(Folder + u"kick.wav")) << "not taken in";
    EXPECT_EQ(sample.Length(), 44100);

    // Same drop, but now reported as taken in, so the moved file has to go.
    answer = true;
    DragOntoDisplay(frame, Folder + u"kick.wav", {dtMove}, false, onTab);
    EXPECT_FALSE(FileExistsQuiet(Folder + u"kick.wav"));
}

} // namespace
} // namespace kestrin
