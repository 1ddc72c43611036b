#pragma once

#include "base/Files.h"
#include "editor/commands/Imports.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {

/// The level of a linear fade-in, read from a file that another program wrote, is the straight line, and the file
/// stays where it is.
inline void ExpectFadeFollowed(TStringView extension) {
    const TString file = BuildFolder() + u"fades\\fade." + TString(extension);
    TTestEditor editor;
    const auto map = MakeEnvelope({{0, 1}, {1, 1}});
    editor.Core.SetEnvelope(map.get());
    ASSERT_TRUE(AnalyzeAudioFileCommand(editor.Core, file)) << ToUTF8(extension);
    for (const double x : {0.1, 0.3, 0.5, 0.7, 0.9})
        EXPECT_NEAR(map->GetValueAt(x), x, 0.05) << ToUTF8(extension) << " " << x;
    EXPECT_TRUE(FileExistsQuiet(file));
    EXPECT_EQ(editor.OpenBrackets, 0);
}

} // namespace kestrin
