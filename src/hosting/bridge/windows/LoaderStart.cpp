#include "hosting/bridge/LoaderQueue.h"

#include "base/windows/Win32.h"

namespace kestrin {

std::optional<void*> TBridgeLoaderQueue::Start(TStringView exePath, TStringView arguments, const TCallback& callback) {
    std::lock_guard guard(FLock);
    const TString program(exePath);
    TString command = LoaderCommandLine(exePath, arguments);
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    // The application is named as well, so that no part of a path with blanks can be taken for a program.
    if (!CreateProcessW(Wide(program), WideBuffer(command), nullptr, nullptr, false, 0, nullptr, nullptr, &startup,
                        &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    if (callback) callback(exePath, process.hProcess);
    return process.hProcess;
}

} // namespace kestrin
