/*
 * Runs a table of sample commands and measures the wait cursor count around each. Every pass
 * attaches a fresh noise sample, lets the case prepare its state, restarts the count and then runs
 * the command. Run returns whether the command had its effect, so a command that returns without
 * working can't pass on a balanced count alone. The cases share one file path and a few lambdas,
 * and no case uses the sample of another.
 */
#include "editor/SampleEditorFixture.h"
#include "editor/commands/SampleCommands.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/SampleSlicing.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/WaitCursorCount.h"

namespace kestrin {
namespace {

using WaitCursor = TAttachingEditorFixture;

// Each command shows the wait cursor over its work, reports its progress only while it shows, and leaves the count
// as it found it.
TEST_F(WaitCursor, LongSampleCommandsWaitOverTheirWorkAndEndBalanced) {
    struct TCase {
        const char* Name;
        // May be left empty, as in the "edit" case; the loop tests it before calling, since
        // calling an empty std::function throws.
        std::function<void(TEditorCore&, TSampleEditor&)> Prepare;
        /// Whether the command did its work.
        std::function<bool(TEditorCore&, TSampleEditor&)> Run;
    };
    const TString file = UndoFolder + u"saved.wav";
    const auto clear = [](TEditorCore& core, TSampleEditor&) { RunSampleEdit(core, seClear); };
    // Tells from the name of the next undo that a command has pushed its step. For "clear" the
    // first name has to be "Undo clear".
    const auto named = [](TEditorCore& core, TStringView step) {
        return core.Undo.GetUndoRedoNames().first == u"Undo " + TString(step);
    };
    const auto quieter = [](TEditorCore&, TSampleEditor& mode) {
        mode.FEditVol.Maps[aeVolume]->SetFlat(0.25f);
        mode.FEditVol.Maps[aeVolume]->Changed();
    };
    // Makes the map fall from 1 to 0, the reverse of a climb from start to end. It writes points 0
    // and 1 directly, so the map must already have both, and Changed follows the edit.
    const auto backwards = [](TEditorCore&, TSampleEditor& mode) {
        TVolMap& map = *mode.FEditVol.Maps[aeAllPurpose];
        map.Points()[0].Value = 1, map.Points()[1].Value = 0;
        map.Changed();
    };
    const TCase cases[] = {
        {"edit",
         {},
         [&](TEditorCore& core, TSampleEditor&) { return RunSampleEdit(core, seClear), named(core, u"clear"); }},
        {"format",
         {},
         [&](TEditorCore& core, TSampleEditor& mode) {
             ChangeSampleFormat(core, 2, TSampleFormat::Int16);
             return mode.Sample().Channels() == 2;
         }},
        {"undo step", {}, [](TEditorCore& core, TSampleEditor&) { return core.Undo.SaveSampleUndo(u"step"); }},
        {"undo to a level",
         [](TEditorCore& core, TSampleEditor&) { RunSampleEdit(core, seClear), ReverseSample(core); },
         [](TEditorCore& core, TSampleEditor&) {
             // Prepare has pushed two steps, the clear and the reverse, so level 2 lies behind
             // both.
             core.Undo.UndoTo(2);
             return core.Undo.UndoBack() == 2;
         }},
        {"undo mix", clear,
         [&](TEditorCore& core, TSampleEditor&) {
             // Mixing with an undo step needs one to exist, which is why this case prepares with a
             // clear.
             UndoMix(core, 1, false);
             return named(core, u"Undo mix (envelope)");
         }},
        {"mixdown", quieter,
         [&](TEditorCore& core, TSampleEditor& mode) {
             mode.MixdownAmpEnvelopes(true);
             return named(core, u"mixdown amp envelopes");
         }},
        {"scratch", backwards,
         [&](TEditorCore& core, TSampleEditor& mode) {
             mode.ScratchWithEnvelope();
             return named(core, u"scratch (envelope)");
         }},
        {"save", quieter, [&](TEditorCore& core, TSampleEditor&) { return SaveSample24Bit(core, file); }},
        {"load", [&](TEditorCore& core, TSampleEditor&) { SaveSample24Bit(core, file); },
         [&](TEditorCore& core, TSampleEditor&) { return LoadFile(core, file); }},
        {"auto-slice",
         {},
         [&](TEditorCore& core, TSampleEditor&) {
             AutoSliceCommand(core, ssMedium);
             return named(core, u"auto-slice");
         }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestSample sample(Noise(30000));
        Attach(sample);
        TWaitCursorCount count;
        if (test.Prepare) test.Prepare(Editor.Core, Mode());
        // Prepare may run commands that wait too. Their count has to be back at zero before the
        // restart, or the depth after Run would say nothing about Run.
        ASSERT_EQ(count.Depth, 0);
        count.Restart();
        EXPECT_TRUE(test.Run(Editor.Core, Mode()));
        // A lower bound, because a command may call others that raise the count again.
        EXPECT_GE(count.MostSeen, 1);
        EXPECT_EQ(count.Depth, 0);
        EXPECT_EQ(count.WorkWithoutCursor, 0);
    }
}

} // namespace
} // namespace kestrin
