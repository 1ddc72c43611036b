/*
 * Checks how panel knobs, mode switches and dropped files act on whichever envelope the core
 * holds. The tests attach a note envelope, an LFO or a map with Core.SetEnvelope, call the command
 * functions directly, then read back settings, mode flags, points or bytes. Undo names and counts
 * are compared beside the result, because a command that stores one step too many still leaves the
 * right envelope. Where OpenBrackets is compared with 0 at the end, it shows that the edits begun
 * by the test were closed again.
 */
#include "base/Files.h"
#include "editor/commands/EnvelopeCommands.h"
#include "editor/commands/StateFiles.h"
#include "editor/drop/FileDrop.h"
#include "editor/panels/EnvelopeSettings.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/TestEditor.h"

#include <functional>

namespace kestrin {
namespace {

// The order of the members matters. Core is a reference into Editor, so Editor must be declared
// before it. The envelopes come before both and are therefore destroyed after them, which keeps
// the raw pointers given to SetEnvelope valid while the editor is torn down.
class Panels : public testing::Test {
protected:
    // The first name is what the next UndoToggle would do, so it starts with "Undo" after an edit
    // and with "Redo" after a toggle back.
    TString NewestStep() const { return Core.Undo.GetUndoRedoNames().first; }

    TOwned<TMEnvelope> Envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}, {2, 0.5f}});
    TOwned<TMLFO> LFO = MakeEnvelope<TMLFO>({{0, 1}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

TEST_F(Panels, KnobTextsReadAsPercentagesAndPeriods) {
    Core.SetEnvelope(Envelope.get());
    // 128 stands for 100%, so 256 reads 200%, -64 reads -50% and 127, which is 99.2%, reads 99%.
    // The pulse width has a scale of its own: 56 reads 50%, where 56/128 would give 44%.
    const std::pair<TPanelKnob, int> cases[] = {{pkAttack, 128},      {pkAttack, 256},  {pkDecay, 0},
                                                {pkSustain, -64},     {pkSustain, 127}, {pkLFOTension, -127},
                                                {pkLFOPulseWidth, 56}};
    // Paired with the cases by index, so a case added above needs its text at the same place here.
    const TStringView texts[] = {u"100.00%", u"200.00%", u"0.00%", u"-50%", u"99%", u"-99%", u"50%"};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PanelKnobText(Core, cases[i].first, cases[i].second), texts[i]) << i;

    // Counted from 0, rounded to the nearest tick, and short of a thousand bars.
    EXPECT_EQ(BarsBeatsTicks(0.25, 4, 96), u"000:00:024");
    // 5.5 beats are one bar of 4, one beat and half of 96 ticks.
    EXPECT_EQ(BarsBeatsTicks(5.5, 4, 96), u"001:01:048");
    // 7.999 beats are 767.9 ticks. Rounding has to come before the split into bars and beats, so
    // that 768 carries to two whole bars instead of showing 96 ticks.
    EXPECT_EQ(BarsBeatsTicks(7.999, 4, 96), u"002:00:000");
    EXPECT_EQ(BarsBeatsTicks(1e9, 4, 96), u"999:00:000");

    // The flags are changed before the LFO is attached again. The same knob position then reads as
    // bars and beats with the tempo flag, and through the axis format without it.
    LFO->SetModeFlags({emTempoBased});
    Core.SetEnvelope(LFO.get());
    // The knob holds whole numbers, so the speed for a period of 4 is rounded here, and the text
    // must still come out as exactly 4.
    const int speed = Round(LFOSpeedFromPeriod(4));
    EXPECT_EQ(PanelKnobText(Core, pkLFOSpeed, speed),
              u"Phase: " + BarsBeatsTicks(4, Core.Grids[axTime].BeatsPerBar(), 96));
    LFO->SetModeFlags({});
    Core.SetEnvelope(LFO.get());
    EXPECT_EQ(PanelKnobText(Core, pkLFOSpeed, speed), u"Phase: " + Core.Texts.FormatValue(axTime, 4, true));
}

TEST_F(Panels, KnobsChangeTheSettingsWithoutAnUndoStepAndEnable) {
    Envelope->SetEnabled(false);
    Core.SetEnvelope(Envelope.get());
    const int steps = Core.Undo.UndoCount();
    SetPanelSetting(Core, pkAttack, 256);
    EXPECT_EQ(Envelope->Setting(aiAttack), 256);
    // The factor is the setting over 128, here 256/128.
    EXPECT_FLOAT_EQ(Envelope->Factor(aiAttack), 2);
    EXPECT_TRUE(Envelope->Enabled());
    // Enabling is the one step; the knob itself stores none.
    const int enabled = Core.Undo.UndoCount();
    EXPECT_GT(enabled, steps);
    EXPECT_EQ(NewestStep(), u"Undo change enabled");
    SetPanelSetting(Core, pkSustain, 999);
    // Sustain stops at 128, while attack took 256 above: the upper limit belongs to the knob and
    // not to the panel.
    EXPECT_EQ(Envelope->Setting(aiSustain), 128);
    EXPECT_EQ(Core.Undo.UndoCount(), enabled);
    // An LFO's knob does nothing to a note envelope.
    SetPanelSetting(Core, pkLFOSkew, 20);
    EXPECT_EQ(PanelSetting(*Envelope, pkLFOSkew), 0);

    Core.SetEnvelope(LFO.get());
    SetPanelSetting(Core, pkLFOSkew, -40);
    EXPECT_EQ(LFO->Setting(lsSkew), -40);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Panels, SyncSwitchesKeepOnlyWhatTheKindAllows) {
    Envelope->SetModeFlags({emBipolarTension, emFrozen});
    Core.SetEnvelope(Envelope.get());
    // The first switch is tempo and the second global. A note envelope loses bipolar tension and
    // frozen on the way, so the tempo flag is left alone in the set.
    SetSyncModes(Core, true, false);
    EXPECT_EQ(Envelope->ModeFlags(), TEnvelopeModes{emTempoBased});
    EXPECT_TRUE(Core.Document.TempoBased());
    EXPECT_EQ(NewestStep(), u"Undo change sync");

    LFO->SetModeFlags({emBipolarTension, emFrozen});
    // Switched off on purpose: the sync command then also enables the LFO, which stores a step
    // beside its own.
    LFO->SetEnabled(false);
    Core.SetEnvelope(LFO.get());
    SetSyncModes(Core, false, true);
    EXPECT_EQ(LFO->ModeFlags(), (TEnvelopeModes{emGlobal, emBipolarTension, emFrozen}));
    EXPECT_TRUE(LFO->Enabled());
    // UndoTo counts back from the newest state, so 2 passes over both the sync change and the
    // enabling.
    Core.Undo.UndoTo(2);
    EXPECT_EQ(LFO->ModeFlags(), (TEnvelopeModes{emBipolarTension, emFrozen}));
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

/// The menu's LFO switches store one step each; enabling the LFO on the way adds one only when it was off.
TEST_F(Panels, LFOModeItemsAreOneUndoStepOnAnEnabledLFO) {
    const std::pair<TStringView, std::function<void()>> items[] = {
        {u"Undo change frozen LFO", [this] { SetLFOFrozen(Core, true); }},
        {u"Undo change bipolar LFO tension", [this] { SetLFOBipolarTension(Core, true); }},
    };
    for (const auto& [name, click] : items) {
        // Attaching starts a new history, and an LFO that is already enabled adds no enabling
        // step, so the count below can be compared exactly.
        LFO->SetModeFlags({});
        LFO->SetEnabled(true);
        Core.SetEnvelope(LFO.get());
        const int steps = Core.Undo.UndoCount();
        click();
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1) << ToUTF8(name);
        EXPECT_EQ(NewestStep(), name);
        // One toggle has to bring back the empty flags. If the command had stored two steps, part
        // of the change would remain.
        Core.Undo.UndoToggle();
        EXPECT_EQ(LFO->ModeFlags(), TEnvelopeModes{}) << ToUTF8(name);
        EXPECT_TRUE(LFO->Enabled());
    }
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Panels, DetentsFollowTempo) {
    EXPECT_EQ(DecayKnobPauses(*Envelope), std::vector<int>{128});
    Envelope->SetModeFlags({emTempoBased});
    // In tempo mode the pauses are an eighth, a quarter, a half and the whole of 128.
    EXPECT_EQ(DecayKnobPauses(*Envelope), (std::vector<int>{16, 32, 64, 128}));

    EXPECT_TRUE(LFOSpeedPauses(*LFO).empty());
    LFO->SetModeFlags({emTempoBased});
    const std::vector<int> pauses = LFOSpeedPauses(*LFO);
    // Stops the test on a wrong size, because back() on an empty vector is undefined.
    ASSERT_EQ(pauses.size(), 10u);
    EXPECT_TRUE(std::is_sorted(pauses.begin(), pauses.end()));
    // The period of 0.25 gives the highest of the ten knob positions.
    EXPECT_EQ(pauses.back(), Round(LFOSpeedFromPeriod(0.25)));
}

using Drops = Panels;

TEST_F(Drops, FilesAreTakenByExtensionAndKind) {
    const auto map = MakeEnvelope({{0, 0}, {1, 1}});
    // A score needs an envelope without a length limit. The same envelope is refused further down
    // once its limit is 4.
    Envelope->SetMaxLength(UnlimitedLength);
    Core.SetEnvelope(Envelope.get());
    // The extension decides, whatever its case, and these paths need not exist.
    EXPECT_EQ(ClassifyDroppedFile(Core, u"C:\\a\\Bell.ZNV"), dfStateFile);
    EXPECT_EQ(ClassifyDroppedFile(Core, u"C:\\a\\song.mid"), dfScore);
    EXPECT_EQ(ClassifyDroppedFile(Core, u"C:\\a\\take.FLAC"), dfAudio);
    EXPECT_EQ(ClassifyDroppedFile(Core, u"C:\\a\\notes.txt"), dfRefused);
    // A MIDI file on a map or an LFO is no audio file either.
    for (TCustomMEnvelope* other : std::initializer_list<TCustomMEnvelope*>{map.get(), LFO.get()}) {
        Core.SetEnvelope(other);
        EXPECT_EQ(ClassifyDroppedFile(Core, u"song.mid"), dfRefused);
        EXPECT_EQ(ClassifyDroppedFile(Core, u"bell.znv"), dfStateFile);
    }
    // A bounded note envelope takes no score.
    Envelope->SetMaxLength(4);
    Core.SetEnvelope(Envelope.get());
    EXPECT_EQ(ClassifyDroppedFile(Core, u"song.mid"), dfRefused);
    // With no envelope attached even a state file has nowhere to go.
    Core.SetEnvelope(nullptr);
    EXPECT_EQ(ClassifyDroppedFile(Core, u"bell.znv"), dfRefused);
    EXPECT_EQ(ClassifyDroppedFile(Core, u"take.wav"), dfRefused);
}

TEST_F(Drops, AStateFileLoadsWholeOrChangesNothing) {
    const TString folder = FreshFolder();
    const auto bell = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
    const auto map = MakeEnvelope({{0, 0}, {1, 1}});
    Core.SetEnvelope(bell.get());
    ASSERT_TRUE(SaveStateFile(Core, folder + u"bell.znv"));
    const TBytes bytes = *ReadFileBytes(folder + u"bell.znv");
    // Three bytes short, so the file opens and begins correctly but ends too early. A loader that
    // changed the map while reading would leave it half replaced, which the byte comparison below
    // would show.
    SaveFileSafely(folder + u"cut.znv", [&](TStream& file) { file.Write(bytes.data(), bytes.size() - 3); });

    Core.SetEnvelope(map.get());
    const TBytes original = BytesOf(*map);
    const int steps = Core.Undo.UndoCount();
    // One file is incomplete, one does not exist, and one has an extension that is not taken.
    for (const TStringView name : {u"cut.znv", u"missing.znv", u"bell.txt"}) {
        EXPECT_FALSE(DropFileOnEnvelope(Core, folder + TString(name))) << ToUTF8(name);
        EXPECT_EQ(BytesOf(*map), original);
    }
    // A refused drop must not leave an empty step in the history either.
    EXPECT_EQ(Core.Undo.UndoCount(), steps);
    ASSERT_TRUE(DropFileOnEnvelope(Core, folder + u"bell.znv"));
    // The map had two points and the saved envelope has three, so the count shows whose points
    // these are.
    EXPECT_EQ(map->PointCount(), 3);
    EXPECT_EQ(NewestStep(), u"Undo load state");
    EXPECT_TRUE(FileExistsQuiet(folder + u"bell.znv"));
    Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(*map), original);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Drops, AScoreBecomesPointsAsOneStep) {
    // One track: a note on the first channel at the start, off a quarter note later.
    const TBytes midi{'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   0,  0,    1,  0, 96, 'M',  'T',  'r',
                      'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0,  0xFF, 0x2F, 0};
    // The capital extension also takes the drop through the comparison that ignores case.
    const TString file = FreshFolder() + u"tune.MID";
    SaveFileSafely(file, [&](TStream& stream) { stream.WriteBytes(midi); });
    Envelope->SetMaxLength(UnlimitedLength);
    Core.SetEnvelope(Envelope.get());
    ASSERT_TRUE(DropFileOnEnvelope(Core, file));
    EXPECT_EQ(NewestStep(), u"Undo translate score");
    // The translated envelope counts its time in beats, so the tempo flag has to come with the
    // points.
    EXPECT_TRUE(Envelope->ModeFlags().Has(emTempoBased));
    EXPECT_FLOAT_EQ(Envelope->GetValueAt(0), 1);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

} // namespace
} // namespace kestrin
