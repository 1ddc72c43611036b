/*
 * Checks that the script editor is write.exe in the system directory Windows reports, and that
 * EditScript returns false for an empty argument.
 */
#include "editor/commands/SampleProcessCommands.h"
#include "support/Test.h"

#include <windows.h>

namespace kestrin {
namespace {

TEST(ScriptEditor, IsTheSystemsOwnWriteWhateverTheSearchPathHolds) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    // On Windows wchar_t has 16 bits, so the cast keeps the units.
    const TString system(reinterpret_cast<const char16_t*>(folder), length);
    EXPECT_EQ(ScriptEditorPath(), system + u"\\write.exe");
    EXPECT_FALSE(EditScript({})); // No script has run.
}

} // namespace
} // namespace kestrin
