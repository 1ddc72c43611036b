// What the tests of sample mode share: an editor over a sample, with its undo files in the test's own folder.
#pragma once

#include "base/Files.h"
#include "editor/SampleEditor.h"
#include "support/Folders.h"
#include "support/QuietPrompts.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {

class TSampleEditorFixture : public testing::Test {
protected:
    explicit TSampleEditorFixture(const TSignal& values, int channels = 1,
                                  TSampleFormat format = TSampleFormat::Float32)
        : Sample(values, channels, format) {
        ForceFolder(Folder);
        Core.Undo.SetTempPath(Folder);
        Core.AttachSample(&Sample);
        Editor.OnShowHint = [this](TObject*, const TString& text) { Hint = text; };
    }

    TTestEditor Editor{{600, 160}};
    TEditorCore& Core = Editor.Core;
    TString Folder = FreshFolder();
    TTestSample Sample;
    /// The last hint that the editor showed.
    TString Hint;
};

/// Answers every name prompt with `Answer`, and keeps its title and the last tool asked for.
struct TRecordingPrompts final : TQuietPrompts {
    TString Answer, Title;
    std::optional<TEnvelopeToolKind> Tool;
    void RunTool(TEnvelopeToolKind tool, TEditorCore&) override { Tool = tool; }
    std::optional<TString> EditName(const TString& title, const TString&) override {
        Title = title;
        return Answer;
    }
};

/// An editor to which a test attaches samples of its own, one after another, with the undo files in the test's own
/// folder.
class TAttachingEditorFixture : public testing::Test {
protected:
    TTestEditor Editor{{600, 160}};
    TString UndoFolder = FreshFolder();

    void Attach(TWAVSample& sample) {
        ForceFolder(UndoFolder);
        Editor.Core.Undo.SetTempPath(UndoFolder);
        Editor.Core.AttachSample(&sample);
        Editor.Repaint();
    }
    TSampleEditor& Mode() { return *Editor.Core.SampleEditor(); }
};

} // namespace kestrin
