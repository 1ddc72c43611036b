/*
 * Opens a script in the system folder's write.exe through the shell, and tells whether that
 * started.
 */
#include "editor/commands/SampleProcessCommands.h"

#include <windows.h>

#include <shellapi.h>

namespace kestrin {

TString ScriptEditorPath() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // The call answers 0 when it fails, and the size it needs when the buffer is too small; in
    // both cases the buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH) return {};
    return TString(reinterpret_cast<const char16_t*>(folder), length) + u"\\write.exe";
}

bool EditScript(const TString& scriptFile) {
    const TString program = ScriptEditorPath();
    if (scriptFile.empty() || program.empty()) return false;
    // The quotes keep a path with spaces together as one argument.
    const TString parameters = u"\"" + scriptFile + u"\"";
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(program.c_str()),
                      reinterpret_cast<const wchar_t*>(parameters.c_str()), nullptr, SW_SHOWNORMAL));
    // The shell answers a number above 32 when the program started.
    return result > 32;
}

} // namespace kestrin
