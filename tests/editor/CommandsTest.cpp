/*
 * Drives the editor commands on an attached envelope and checks the envelope's points or bytes,
 * the undo steps, and the count of open brackets. The fixture supplies an editor with its core, a
 * four-point envelope and prompts that answer from fields, so no dialog is needed. A test attaches
 * an envelope first, then sets the menu point or a prompt's answer, and then runs the command. The
 * file tests compare bytes to show that no part of a damaged file stays in the envelope.
 */
#include "base/Files.h"
#include "editor/commands/EnvelopeCommands.h"
#include "editor/commands/Imports.h"
#include "editor/commands/PointCommands.h"
#include "editor/commands/StateFiles.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Folders.h"
#include "support/QuietPrompts.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/TestEditor.h"

#include <cmath>

namespace kestrin {
namespace {

// Set Typed or Clipboard before a command to choose the answer; left empty, they stand for no
// answer. The other fields record what a command passed.
class TTestPrompts : public TQuietPrompts {
public:
    std::optional<double> EditFloatValue(double value) override {
        Asked = value;
        return Typed;
    }
    void CopyNumber(double value) override { Copied = value; }
    std::optional<double> PasteUnitValue() override { return Clipboard; }
    void ShowError(const TString& text) override { Error = text; }
    void RunTool(TEnvelopeToolKind tool, TEditorCore&) override { Tool = tool; }

    std::optional<double> Typed, Clipboard, Copied, Asked;
    TString Error;
    std::optional<TEnvelopeToolKind> Tool;
};

class Commands : public testing::Test {
protected:
    void Attach(TCustomMEnvelope& envelope) { Core.SetEnvelope(&envelope); }
    // Attaching an envelope leaves this at 1, so a test counts its own changes from there.
    int Steps() const { return Core.Undo.UndoCount(); }
    TString NewestStep() const { return Core.Undo.GetUndoRedoNames().first; }

    TOwned<TMEnvelope> Envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 0.5f}, {2, 1}, {3, 0.25f}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
    TTestPrompts Prompts;
};

TEST_F(Commands, ChangeTheMenuPointsCurveArpBreakAndRoles) {
    Attach(*Envelope);
    Core.Pointer.MenuPoint = 0;
    SetMenuPointCurve(Core, ckHold);
    EXPECT_EQ(Steps(), 1) << "the first point has no curve";

    Core.Pointer.MenuPoint = 2;
    SetMenuPointCurve(Core, ckHalfSine);
    EXPECT_EQ(Envelope->Points()[2].Kind, ckHalfSine);
    EXPECT_EQ(Core.Pointer.NewPointKind, ckHalfSine);
    EXPECT_EQ(NewestStep(), u"Undo change point curve");
    SetMenuPointArpBreak(Core, abSame);
    EXPECT_EQ(Envelope->Points()[2].ArpBreak, abSame);

    Core.Pointer.MenuPoint = 1;
    SetMenuPointRole(Core, arLoopStart, true);
    Core.Pointer.MenuPoint = 3;
    SetMenuPointRole(Core, arSustain, true);
    EXPECT_EQ(Envelope->LoopStartIndex(), 1);
    EXPECT_EQ(Envelope->SustainIndex(), 3);
    // Without a sustain point the loop runs to the last point; a loop start must lie before the sustain point.
    SetMenuPointRole(Core, arSustain, false);
    EXPECT_EQ(Envelope->SustainIndex(), -1);
    EXPECT_EQ(Envelope->GetLoopEndIndex(), 3);
    Core.Pointer.MenuPoint = 1;
    SetMenuPointRole(Core, arSustain, true);
    Core.Pointer.MenuPoint = 2;
    SetMenuPointRole(Core, arLoopStart, true);
    // Point 1 is the sustain point now, so neither the earlier loop start at 1 nor the one asked
    // for at 2 lies before it, and no loop start is left.
    EXPECT_EQ(Envelope->LoopStartIndex(), -1);
    Core.Pointer.MenuPoint = 3;

    DeleteMenuPoint(Core);
    EXPECT_EQ(Envelope->PointCount(), 3);
    EXPECT_EQ(NewestStep(), u"Undo delete point");
    // The menu's point is gone now.
    SetMenuPointArpBreak(Core, abNext);
    EXPECT_EQ(NewestStep(), u"Undo delete point");
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Commands, ClampTypedAndPastedValuesAndRefuseWhatIsNoNumber) {
    Attach(*Envelope);
    Core.Pointer.MenuPoint = 1;
    struct TCase {
        std::optional<double> Typed;
        float Expected;
        bool Stored;
    };
    // The rows run in order on the same point, so the 0.75 stored by the third is what the rows
    // after it must find. The first two are clamped: 5000 to 1 and -3 to 0.
    const TCase cases[] = {
        {5000, 1, true},
        {-3, 0, true},
        {0.75, 0.75f, true},
        {0.75, 0.75f, false}, // the same value again
        {std::nullopt, 0.75f, false},
        {NAN, 0.75f, false},
        {INFINITY, 0.75f, false},
    };
    for (const TCase& c : cases) {
        const int before = Steps();
        Prompts.Typed = c.Typed;
        TypeInMenuPointValue(Core, Prompts);
        EXPECT_EQ(Envelope->Points()[1].Value, c.Expected) << c.Typed.value_or(-1);
        // Stored counts as 0 or 1, so a refused or repeated value must add no undo step.
        EXPECT_EQ(Steps(), before + c.Stored) << c.Typed.value_or(-1);
    }
    EXPECT_EQ(Prompts.Asked, 0.75);

    Prompts.Clipboard = 0.3;
    PasteMenuPointValue(Core, Prompts);
    EXPECT_FLOAT_EQ(Envelope->Points()[1].Value, 0.3f);
    EXPECT_EQ(NewestStep(), u"Undo paste point value");
    CopyMenuPointValue(Core, Prompts);
    EXPECT_FLOAT_EQ(float(*Prompts.Copied), 0.3f);
}

TEST_F(Commands, ChangeLevelsAndShapesAsOneUndoStepEach) {
    const auto map = MakeEnvelope({{0, 0.2f}, {0.5, 0.6f}, {1, 0.4f}});
    Attach(*map);
    NormalizeLevels(Core);
    // The lowest level goes to 0 and the highest to 1: 0.4 becomes (0.4 - 0.2) / (0.6 - 0.2) =
    // 0.5.
    EXPECT_NEAR(map->Points()[1].Value, 1, 1e-6);
    EXPECT_NEAR(map->Points()[2].Value, 0.5, 1e-6);
    FlipVertically(Core);
    EXPECT_NEAR(map->Points()[0].Value, 1, 1e-6);
    MakePointsSmooth(Core);
    EXPECT_EQ(map->Points()[2].Kind, ckSmooth);
    EXPECT_EQ(Core.Pointer.NewPointKind, ckSmooth);
    // One step from attaching, then one each for normalizing, flipping and smoothing.
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(NewestStep(), u"Undo turn all points smooth");
    ResetEnvelope(Core);
    EXPECT_TRUE(map->IsDefault());
    Core.Undo.UndoToggle();
    EXPECT_EQ(map->Points()[2].Kind, ckSmooth);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Commands, PrepareForSmoothEditingFollowsTheOldCurveAtEveryBeat) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {4, 1}});
    Attach(*envelope);
    const double beat = Core.Grids[axTime].BeatSpan;
    // A beat longer than a quarter of the envelope's length of 4 is too coarse to follow it, and
    // the base step is expected instead.
    const double step = beat > 4 * 0.25 ? Core.Grids[axTime].BaseStep : beat;
    ASSERT_GT(step, 0);
    PrepareForSmoothEditing(Core);

    // An unbounded envelope gets its points over its own length, not over its unlimited maximum.
    ASSERT_EQ(envelope->PointCount(), CeilToInt(4 / step));
    EXPECT_EQ(envelope->Points()[0].Value, 1) << "the start takes the default value";
    for (int i = 1; i < envelope->PointCount(); ++i) {
        EXPECT_NEAR(envelope->GetPointTime(i), i * step, 1e-5);
        EXPECT_NEAR(envelope->Points()[i].Value, i * step / 4, 1e-5);
        EXPECT_EQ(envelope->Points()[i].Kind, ckSmooth);
    }
}

TEST_F(Commands, SwitchTheLFOsModesAndEnableIt) {
    const auto lfo = Make<TMLFO>();
    // Disabled first, so that being enabled below can only come from the freezing command.
    lfo->SetEnabled(false);
    Attach(*lfo);
    SetLFOFrozen(Core, true);
    EXPECT_TRUE(lfo->ModeFlags().Has(emFrozen));
    EXPECT_TRUE(lfo->ModeFlags().Has(emGlobal));
    EXPECT_TRUE(lfo->Enabled());
    SetLFOFrozen(Core, false);
    EXPECT_FALSE(lfo->ModeFlags().Has(emFrozen));
    // Freezing made it global as well, and unfreezing does not take that back.
    EXPECT_TRUE(lfo->ModeFlags().Has(emGlobal));
    SetLFOBipolarTension(Core, true);
    EXPECT_TRUE(lfo->ModeFlags().Has(emBipolarTension));
    EXPECT_TRUE(lfo->Wave().BipolarTension);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Commands, PasteStateOnlyIntoAnEnvelopeOfTheSameKind) {
    const auto lfo = Make<TMLFO>();
    Attach(*lfo);
    CopyState(Core);
    const auto map = MakeEnvelope({{0, 0.2f}, {1, 0.4f}});
    Attach(*map);
    EXPECT_FALSE(CanPasteState(Core));
    PasteState(Core);
    EXPECT_EQ(Steps(), 1);

    // Five points first and two after: if the clipboard were not emptied between the copies, the
    // tail of the longer state would still follow the shorter one.
    const auto longer = MakeEnvelope({{0, 0}, {0.25, 1}, {0.5, 0}, {0.75, 1}, {1, 0}});
    Attach(*longer);
    CopyState(Core);
    Attach(*map);
    CopyState(Core);
    EXPECT_EQ(StateClipboard().Bytes(), BytesOf(*map)) << "a longer state copied before leaves nothing behind";
    const auto other = MakeEnvelope({{0, 1}, {1, 1}});
    Attach(*other);
    EXPECT_TRUE(CanPasteState(Core));
    PasteState(Core);
    EXPECT_EQ(BytesOf(*other), BytesOf(*map));
    EXPECT_EQ(NewestStep(), u"Undo paste state");
}

TEST_F(Commands, OpenStateFilesWholeOrNotAtAll) {
    const TString folder = FreshFolder();
    const auto saved = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
    const auto map = MakeEnvelope({{0, 0.3f}, {1, 0.3f}});
    Attach(*saved);
    ASSERT_TRUE(SaveStateFile(Core, folder + u"bell.znv"));
    const TBytes bell = *ReadFileBytes(folder + u"bell.znv");
    // This file lacks its last three bytes, while bell.txt holds the complete state, so for that
    // one just the extension can be the ground for refusal.
    SaveFileSafely(folder + u"cut.znv", [&](TStream& file) { file.Write(bell.data(), bell.size() - 3); });
    SaveFileSafely(folder + u"bell.txt", [&](TStream& file) { file.WriteBytes(bell); });
    EXPECT_FALSE(SaveStateFile(Core, folder + u"missing\\folder\\x.znv"));
    EXPECT_NE(StateFileSaveError(u"x.znv").find(u'|'), TString::npos);

    Attach(*map);
    const TBytes original = BytesOf(*map);
    {
        TStateFileOpening opening(Core);
        EXPECT_FALSE(opening.Preview(folder + u"cut.znv"));
        EXPECT_FALSE(opening.Preview(folder + u"bell.txt"));
        EXPECT_EQ(BytesOf(*map), original);
        // A preview changes the attached envelope itself, which is why cancelling has to restore
        // the bytes from before it.
        EXPECT_TRUE(opening.Preview(folder + u"bell.znv"));
        EXPECT_EQ(map->PointCount(), 3);
        opening.Cancel();
        EXPECT_EQ(BytesOf(*map), original);
    }
    {
        TStateFileOpening opening(Core);
        opening.Preview(folder + u"bell.znv");
        // A damaged file with the right extension drops the preview too and brings the original
        // back, unlike the wrong extension in the next block.
        EXPECT_FALSE(opening.Accept(folder + u"cut.znv"));
        EXPECT_EQ(BytesOf(*map), original);
    }
    {
        TStateFileOpening opening(Core);
        opening.Preview(folder + u"bell.znv");
        EXPECT_FALSE(opening.Accept(folder + u"bell.txt"));
        EXPECT_EQ(map->PointCount(), 3) << "another kind of file keeps the last preview";
        opening.Cancel();
    }
    {
        TStateFileOpening opening(Core);
        EXPECT_TRUE(opening.Accept(folder + u"bell.znv"));
    }
    EXPECT_EQ(map->PointCount(), 3);
    EXPECT_EQ(NewestStep(), u"Undo load state");
    Core.Undo.UndoToggle();
    EXPECT_EQ(BytesOf(*map), original);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

/// A Standard MIDI File of one track with these events, each a delta time and three bytes.
TBytes MidiFile(int format, std::initializer_list<std::array<uint8_t, 4>> events) {
    // Each delta time is a single byte, so it must stay below 128; larger ones take several bytes
    // in the format.
    TBytes track;
    for (const auto& event : events) track.insert(track.end(), event.begin(), event.end());
    // A delta time of 0 and the end-of-track event, which every track must close with.
    for (const uint8_t byte : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(byte);
    // The header gives one track and 96 ticks to a quarter note. Just the lowest byte of the track
    // length is filled in, so a track may hold at most 62 events: 62 * 4 + 4 = 252 bytes fit, one
    // more makes 256.
    TBytes file{'M', 'T', 'h', 'd', 0,   0,   0, 6, 0, uint8_t(format),      0, 1,
                0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

TEST_F(Commands, ImportTheNotesOfTheFirstMidiChannel) {
    const TString file = FreshFolder() + u"notes.mid";
    // Only the two notes on the first channel with a velocity count.
    const TBytes bytes = MidiFile(1, {{0, 0x90, 60, 100},
                                      {96, 0x80, 60, 0},
                                      {0, 0x91, 64, 100},
                                      {0, 0x90, 67, 0},
                                      {0, 0x90, 72, 90},
                                      {96, 0x80, 72, 0}});
    SaveFileSafely(file, [&](TStream& stream) { stream.WriteBytes(bytes); });
    Attach(*Envelope);

    ASSERT_TRUE(ImportMIDIFile(Core, file));
    std::vector<std::pair<double, float>> points;
    for (int i = 0; i < Envelope->PointCount(); ++i)
        points.emplace_back(Envelope->GetPointTime(i), Envelope->Points()[i].Value);
    // 96 ticks are one quarter note, so the second counted note starts at time 1, where two points
    // share the time and form a jump from 0 to 1.
    EXPECT_EQ(points, (std::vector<std::pair<double, float>>{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(Envelope->ModeFlags().Has(emTempoBased));

    // On a note axis each note is held at its pitch.
    Core.Grids.SetGrid(axLevel, {.MajorCount = 12});
    ASSERT_TRUE(ImportMIDIFile(Core, file));
    // One point for each counted note now, the second at pitch 72, or 72 / 120 = 0.6.
    ASSERT_EQ(Envelope->PointCount(), 2);
    EXPECT_FLOAT_EQ(Envelope->Points()[1].Value, 0.6f);
    EXPECT_EQ(Envelope->Points()[1].Kind, ckHold);

    const TBytes before = BytesOf(*Envelope);
    EXPECT_FALSE(ImportMIDIFile(Core, file + u".missing"));
    EXPECT_EQ(BytesOf(*Envelope), before);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(Commands, AnalyzeTheLevelOfAnAudioFileAndKeepTheFile) {
    const TString folder = FreshFolder();
    // Two seconds at 44100 Hz whose peaks rise in a straight line from 0 to 1, so the level
    // expected at a fraction x of the file is x itself.
    TSignal fadeIn(88200);
    for (size_t i = 0; i < fadeIn.size(); ++i)
        fadeIn[i] = float(std::sin(i * 2 * Pi * 441 / 44100) * double(i) / double(fadeIn.size()));
    TTestSample sample(fadeIn);
    sample.SaveToFile(folder + u"fade.wav");
    SaveFileSafely(folder + u"broken.wav", [](TStream& stream) { stream.Write("RIFF\x10\0\0\0WAVEfmt ", 16); });

    const auto map = MakeEnvelope({{0, 1}, {1, 1}});
    Attach(*map);
    EXPECT_FALSE(AnalyzeAudioFileCommand(Core, folder + u"broken.wav"));
    EXPECT_TRUE(map->IsDefault());
    ASSERT_TRUE(AnalyzeAudioFileCommand(Core, folder + u"fade.wav"));
    for (const double x : {0.1, 0.3, 0.5, 0.7, 0.9}) EXPECT_NEAR(map->GetValueAt(x), x, 0.05) << x;
    EXPECT_TRUE(FileExistsQuiet(folder + u"fade.wav"));
    EXPECT_EQ(NewestStep(), u"Undo analyze audio file");

    // Shorter than 50 ms, one period of a sine is followed as it swings, at its own level.
    TSignal period(1764);
    for (size_t i = 0; i < period.size(); ++i) period[i] = float(0.8 * std::sin(i * 2 * Pi / double(period.size())));
    TTestSample(period).SaveToFile(folder + u"period.wav");
    ASSERT_TRUE(AnalyzeAudioFileCommand(Core, folder + u"period.wav"));
    // A swing from -1 to 1 is laid over levels 0 to 1, so the peak of 0.8 gives 0.5 + 0.8 / 2 =
    // 0.9 and the trough 0.1.
    for (const auto& [x, level] : {std::pair{0.25, 0.9}, {0.5, 0.5}, {0.75, 0.1}})
        EXPECT_NEAR(map->GetValueAt(x), level, 0.05) << x;
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

} // namespace
} // namespace kestrin
