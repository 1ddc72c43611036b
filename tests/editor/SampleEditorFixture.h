// What the tests of sample mode's commands share: an editor over a sample of their own, with its undo files in the
// test's own folder and its hints kept.
#pragma once

#include "base/Files.h"
#include "editor/SampleEditor.h"
#include "support/Folders.h"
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

} // namespace kestrin
