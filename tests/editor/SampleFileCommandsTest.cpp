#include "editor/commands/SampleFileCommands.h"
#include "base/Files.h"
#include "base/Stream.h"
#include "editor/SampleEditor.h"
#include "editor/core/Settings.h"
#include "editor/core/UndoRing.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

/// An editor over a short stereo sample, with its undo files and its saves in the test's own folder.
class SampleFileCommands : public testing::Test {
protected:
    TTestEditor Editor{{600, 160}};
    TEditorCore& Core = Editor.Core;
    TString Folder = FreshFolder();
    TTestSample Sample{Sine(2000, 500), 2, TSampleFormat::Int16};
    TString Hint;

    SampleFileCommands() {
        ForceFolder(Folder);
        Core.Undo.SetTempPath(Folder);
        Core.AttachSample(&Sample);
        Editor.OnShowHint = [this](TObject*, const TString& text) { Hint = text; };
        MRUFiles().clear();
    }
    ~SampleFileCommands() override { SetSampleToolLaunchers({}); }
};

TEST_F(SampleFileCommands, AFailedLoadLeavesAnEmptySampleAndClosesItsBracket) {
    SaveFileSafely(Folder + u"damaged.wav",
                   [](TStream& file) { file.WriteBuffer("RIFF\xFF\xFF\xFF\x7FWAVEfmt ", 16); });
    for (const TString& name : {Folder + u"missing.wav", Folder + u"damaged.wav"}) {
        const int steps = Core.Undo.UndoCount();
        LoadFile(Core, name);
        EXPECT_EQ(Core.Document.EditDepth(), 0);
        EXPECT_EQ(Hint, u"Error while loading the file.");
        EXPECT_TRUE(Sample.IsEmpty());
        EXPECT_EQ(Sample.Channels(), 2);
        EXPECT_EQ(Sample.Format(), TSampleFormat::Float32);
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
        EXPECT_EQ(MRUFiles().front(), name); // Failed loads are remembered too.
    }
    EXPECT_EQ(MRUFiles().size(), 2u);
    Core.Undo.UndoTo(2);
    EXPECT_EQ(Sample.Length(), 1000);
    // No loader knows the extension: nothing at all happens.
    const int steps = Core.Undo.UndoCount();
    LoadFile(Core, Folder + u"notes.txt");
    EXPECT_EQ(Core.Undo.UndoCount(), steps);
}

TEST_F(SampleFileCommands, SavesReportWhatHappened) {
    // The plain WAV becomes the sample's file; an export or a compressed format leaves it alone.
    EXPECT_TRUE(SaveSampleAs(Core, Folder + u"a.wav", 1));
    EXPECT_EQ(Sample.FileName(), Folder + u"a.wav");
    EXPECT_FALSE(Core.Document.Modified());
    EXPECT_EQ(Hint, u"Saved.");

    // Without an option dialog, as when it was cancelled, nothing is written.
    EXPECT_FALSE(SaveSampleAs(Core, Folder + u"a.flac", 1));
    EXPECT_FALSE(FileExistsQuiet(Folder + u"a.flac"));
    SetSampleToolLaunchers({.AskExportOptions = [](TEditorCore&, TSaveKind) {
        return std::optional<TExportChoice>(TExportChoice{.Quality = 0.5f, .BitDepth = 16});
    }});
    EXPECT_TRUE(SaveSampleAs(Core, Folder + u"a.flac", 1));
    EXPECT_TRUE(FileExistsQuiet(Folder + u"a.flac"));
    EXPECT_EQ(Sample.FileName(), Folder + u"a.wav");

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
