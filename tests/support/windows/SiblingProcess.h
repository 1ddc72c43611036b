#pragma once

// The other processes of the tests and benchmarks: programs built beside the one that starts them.

#include "base/FileNames.h"
#include "base/windows/Win32.h"

namespace kestrin {

/// Starts `program`, which lies in the running program's folder, with `arguments`; its process handle, or null.
inline HANDLE StartBesideThisProgram(TStringView program, TStringView arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const TString path = ExtractFilePath(FromWide(self)) + TString(program);
    TString command = u"\"" + path + u"\" " + TString(arguments);
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(Wide(path), WideBuffer(command), nullptr, nullptr, false, 0, nullptr, nullptr, &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

} // namespace kestrin
