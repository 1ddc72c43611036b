#include "editor/commands/SampleFileCommands.h"
#include "SampleEditorFixture.h"
#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/Files.h"
#include "base/Stream.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleViewOptions.h"
#include "editor/core/Settings.h"
#include "editor/core/UndoRing.h"
#include "editor/drop/SampleDrop.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/formats/PNGFormat.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

/// An editor over a short stereo sample, with its saves in the test's own folder too.
class SampleFileCommands : public TSampleEditorFixture {
protected:
    SampleFileCommands() : TSampleEditorFixture(Sine(2000, 500), 2, TSampleFormat::Int16) { MRUFiles().clear(); }
    ~SampleFileCommands() override { SetSampleToolLaunchers({}); }
};

// A load reads the file aside: one that fails, with undo kept or off for a large sample, leaves the unsaved audio, its
// history and its modified flag as they were.
TEST_F(SampleFileCommands, AFailedLoadLeavesTheUnsavedSampleAsItWas) {
    SaveFileSafely(Folder + u"damaged.wav",
                   [](TStream& file) { file.WriteBuffer("RIFF\xFF\xFF\xFF\x7FWAVEfmt ", 16); });
    TTestSample(Sine(600, 300), 1, TSampleFormat::Int16).SaveToFile(Folder + u"good.wav");
    // 2,300,000 frames of stereo floats: more than undo writes aside when it is off for large samples.
    TTestSample large(TSignal(2 * 2300000, 0.25f), 2);
    for (const bool undoOff : {false, true}) {
        SCOPED_TRACE(undoOff ? "large, undo off" : "undo on");
        Core.Settings.NoAudioUndo = undoOff;
        TWAVSample& edited = undoOff ? static_cast<TWAVSample&>(large) : Sample;
        Core.AttachSample(&edited);
        MRUFiles().clear();
        Core.Document.SetModified(true);
        const TSignal before = ValuesOf(edited);
        const int steps = Core.Undo.UndoCount();
        for (const TString& name : {Folder + u"missing.wav", Folder + u"damaged.wav"}) {
            EXPECT_FALSE(LoadFile(Core, name));
            EXPECT_EQ(Core.Document.EditDepth(), 0);
            EXPECT_EQ(Hint, u"Error while loading the file.");
            EXPECT_EQ(ValuesOf(edited), before);
            EXPECT_TRUE(Core.Document.Modified());
            EXPECT_EQ(Core.Undo.UndoCount(), steps);
            EXPECT_EQ(MRUFiles().front(), name); // Failed loads are remembered too.
        }
        EXPECT_EQ(MRUFiles().size(), 2u);
        // A load that works is taken in whole, not modified, and as one step while undo keeps it.
        ASSERT_TRUE(LoadFile(Core, Folder + u"good.wav"));
        EXPECT_EQ(edited.Length(), 600);
        EXPECT_EQ(edited.Channels(), 1);
        EXPECT_FALSE(Core.Document.Modified());
        EXPECT_EQ(Core.Undo.UndoCount(), undoOff ? steps : steps + 1);
        if (!undoOff) {
            Core.Undo.UndoToggle();
            EXPECT_EQ(ValuesOf(edited), before);
        }
    }
    Core.AttachSample(&Sample);
    // No loader knows the extension: nothing at all happens.
    const int steps = Core.Undo.UndoCount();
    EXPECT_FALSE(LoadFile(Core, Folder + u"notes.txt"));
    EXPECT_EQ(Core.Undo.UndoCount(), steps);
}

TEST_F(SampleFileCommands, SavesReportWhatHappened) {
    // The plain WAV becomes the sample's file; an export or a compressed format leaves it alone.
    EXPECT_TRUE(SaveSampleAs(Core, Folder + u"a.wav", 1));
    EXPECT_EQ(Sample.FileName(), Folder + u"a.wav");
    EXPECT_FALSE(Core.Document.Modified());
    EXPECT_EQ(Hint, u"Saved.");

    // Without the tools' option dialog, each compressed format is written with what its dialog offers first.
    for (const TStringView extension : {u".flac", u".wv", u".ogg"}) {
        const TString name = Folder + u"default" + TString(extension);
        EXPECT_TRUE(SaveSampleAs(Core, name, 1)) << ToUTF8(extension);
        TWAVSample loaded;
        ASSERT_EQ(LoadSampleFile(loaded, name), FileOK) << ToUTF8(extension);
        EXPECT_NEAR(loaded.Length(), 1000, 100) << ToUTF8(extension);
    }
    // Only the user cancels; a dialog that fails says so, and why, and writes nothing.
    SetSampleToolLaunchers(
        {.AskExportOptions = [](TEditorCore&, TSaveKind) -> std::optional<TExportChoice> { return std::nullopt; }});
    Hint.clear();
    EXPECT_FALSE(SaveSampleAs(Core, Folder + u"a.flac", 1));
    EXPECT_FALSE(FileExistsQuiet(Folder + u"a.flac"));
    EXPECT_EQ(Hint, u"");
    SetSampleToolLaunchers({.AskExportOptions = [](TEditorCore&, TSaveKind) -> std::optional<TExportChoice> {
        throw std::runtime_error("no display");
    }});
    EXPECT_FALSE(SaveSampleAs(Core, Folder + u"a.flac", 1));
    EXPECT_FALSE(FileExistsQuiet(Folder + u"a.flac"));
    EXPECT_EQ(Hint, u"Failed saving. The export options could not be asked: no display");
    SetSampleToolLaunchers({.AskExportOptions = [](TEditorCore&, TSaveKind) {
        return std::optional<TExportChoice>(TExportChoice{.Quality = 0.5f, .BitDepth = 16});
    }});
    EXPECT_TRUE(SaveSampleAs(Core, Folder + u"a.flac", 1));
    EXPECT_TRUE(FileExistsQuiet(Folder + u"a.flac"));
    EXPECT_EQ(Sample.FileName(), Folder + u"a.wav");
    EXPECT_FALSE(SaveSampleAs(Core, Folder + u"gone\\b.flac", 1));
    EXPECT_TRUE(Hint.starts_with(u"Failed saving. ")) << ToUTF8(Hint);

    EXPECT_FALSE(SaveSampleAs(Core, Folder + u"gone\\b.wav", 1));
    EXPECT_EQ(Hint, u"Failed saving.");
    EXPECT_FALSE(SaveSample24Bit(Core, Folder + u"gone\\b.wav"));
    EXPECT_EQ(Hint, u"Failed exporting.");
    EXPECT_TRUE(SaveSample24Bit(Core, Folder + u"24.wav"));
    EXPECT_EQ(Hint, u"Exported.");
    EXPECT_EQ(Sample.FileName(), Folder + u"a.wav");
}

TEST_F(SampleFileCommands, NewIsOneStep) {
    const int steps = Core.Undo.UndoCount();
    NewSample(Core);
    EXPECT_TRUE(Sample.IsEmpty());
    EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"new");
    EXPECT_FALSE(Core.Document.Modified());
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

TEST_F(SampleFileCommands, DropsAppendOrReplaceAndRecycleOnlyWhatWasTakenIn) {
    Sample.SetTitle(u"drums");
    Sample.AddRegion("Snare", 100, 199);
    EXPECT_EQ(SampleDropHint(Core, {.Shift = true}, u"C:\\x\\kick.wav"), u"Append kick to drums");
    EXPECT_EQ(SampleDropHint(Core, {}, u"kick.wav"), u"Replace drums by kick");
    EXPECT_EQ(SampleDropHint(Core, {.Region = 0}, u"kick.wav"), u"Replace Snare by kick");

    // A mono 22050 Hz file appended to the stereo 44100 Hz sample, behind a marker named after it.
    TTestSample mono(Sine(500, 300), 1, TSampleFormat::Int16);
    mono.SetSampleRate(22050);
    mono.SaveToFile(Folder + u"kick.wav");
    ASSERT_TRUE(DropFileOnSample(Core, Folder + u"kick.wav", {.Shift = true}));
    EXPECT_EQ(Sample.Channels(), 2);
    EXPECT_EQ(Sample.SampleRate(), 44100);
    EXPECT_NEAR(Sample.Length(), 2000, 2);
    EXPECT_EQ(Sample.GetRegionName(1), u"kick");
    EXPECT_EQ(Sample.Regions()[1].Start, 1000);
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"Append kick");
    EXPECT_TRUE(Core.Document.Selection().Exists());

    EXPECT_FALSE(DropFileOnSample(Core, Folder + u"gone.wav", {.Shift = true}));
    EXPECT_FALSE(DropFileOnSample(Core, Folder + u"gone.wav", {}));
    EXPECT_FALSE(RecycleDroppedFile(TDropEffect::Move, false));
    EXPECT_TRUE(RecycleDroppedFile(TDropEffect::Move, true));
    EXPECT_FALSE(RecycleDroppedFile(TDropEffect::Copy, true));
    EXPECT_TRUE(DropFileOnSample(Core, Folder + u"kick.wav", {}));
    EXPECT_EQ(Sample.Channels(), 1);
    // A region's replacement without the drum stretcher is refused.
    Core.View.SetSelection(0, 0.1);
    EXPECT_FALSE(DropFileOnSample(Core, Folder + u"kick.wav", {.Ctrl = true}, &ReplaceSelectionByFile));
}

// A file held over a region with Ctrl selects it and would replace it; off every region the selection goes again. The
// drop hands the file to the drum stretcher, whose answer says whether it was taken in.
TEST_F(SampleFileCommands, AFileHeldOverARegionSelectsItAndTheDropReplacesIt) {
    Sample.AddRegion("Snare", 400, 699);
    const auto pixelOf = [&](int frame) {
        return TPoint{Core.Viewport.TimeToPixel(Core.SampleEditor()->FramesToTime(frame)), 40};
    };
    TSampleDropState state{.Ctrl = true};
    TrackSampleDrop(Core, state, pixelOf(550));
    EXPECT_EQ(state.Region, 0);
    int start = 0, end = 0;
    ASSERT_TRUE(Core.SampleEditor()->GetSelection(start, end));
    EXPECT_EQ(start, 400);
    EXPECT_EQ(end, 699);
    EXPECT_EQ(SampleDropHint(Core, state, u"kick.wav"), u"Replace Snare by kick");
    TrackSampleDrop(Core, state, pixelOf(200));
    EXPECT_EQ(state.Region, NoRegion);
    EXPECT_FALSE(Core.Document.Selection().Exists());
    TSampleDropState appending{.Shift = true};
    TrackSampleDrop(Core, appending, pixelOf(550));
    EXPECT_EQ(appending.Region, NoRegion) << "Shift appends";

    TrackSampleDrop(Core, state, pixelOf(550));
    static TString handed;
    static bool answer = false;
    SetSampleToolLaunchers({.ReplaceSelectionByFile = [](TEditorCore&, const TString& file) {
        handed = file;
        return answer;
    }});
    const TFinally noTools([] { SetSampleToolLaunchers({}); });
    EXPECT_FALSE(DropFileOnSample(Core, u"kick.wav", state, &ReplaceSelectionByFile)) << "not taken in";
    EXPECT_EQ(handed, u"kick.wav");
    answer = true;
    EXPECT_TRUE(DropFileOnSample(Core, u"kick.wav", state, &ReplaceSelectionByFile));
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

TEST_F(SampleFileCommands, ViewOptionsBringTheWaveformBack) {
    Core.Settings.VisMode = 1;
    Core.SampleEditor()->Scope().FVisMode = 1;
    SetScopeChannels(Core, scMultichannel);
    EXPECT_EQ(Core.Settings.ScopeStereo, scMultichannel);
    EXPECT_EQ(Core.Settings.VisMode, 0);
    EXPECT_EQ(Core.SampleEditor()->Scope().FVisMode, 0);
    EXPECT_TRUE(Core.SampleEditor()->Scope().FSplitStereo);
    SetScopeFancy(Core, true);
    EXPECT_TRUE(Core.SampleEditor()->Scope().FFancy);
    SetSpectrumBands(Core, 2048);
    EXPECT_EQ(Core.Settings.SpecMaxBands, 2048);
}

TEST_F(SampleFileCommands, TheDisplayIsExportedWithTheDescriptionInAStripBelow) {
    Editor.Repaint();
    const TString name = Folder + u"display.png";
    ASSERT_TRUE(ExportDisplay(Core, name));
    const std::optional<TBytes> bytes = ReadFileBytes(name);
    ASSERT_TRUE(bytes);
    const TOwned<TDIB> picture = TDIB::CreateSized(1, 1, 32, true);
    picture->SetImage(DecodePNG(*bytes).Image);
    const TSize display = Core.Viewport.Size;
    ASSERT_EQ(picture->Width(), display.Width);
    ASSERT_EQ(picture->Height(), display.Height + 18);
    // The same pixels as on the screen above, and some light text on black below.
    const auto rgb = [](TARGB pixel) { return pixel.Value & 0xFFFFFF; };
    for (const TPoint at : {TPoint{display.Width / 2, display.Height / 2}, TPoint{10, 10}})
        EXPECT_EQ(rgb(picture->GetPixel(at.X, at.Y)), rgb(Editor.Screen.GetPixel(at.X, at.Y)));
    int lit = 0;
    for (int y = display.Height; y < display.Height + 18; ++y)
        for (int x = 0; x < display.Width; ++x) lit += picture->GetPixel(x, y).G() > 0x80;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(rgb(picture->GetPixel(display.Width - 1, display.Height + 17)), 0u);
    EXPECT_FALSE(ExportDisplay(Core, Folder + u"missing\\display.png"));
}

} // namespace
} // namespace kestrin
