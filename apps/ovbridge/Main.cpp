// The bridge's loader: started by a host with the name of a wrapper bridge, it connects to it as the client, loads the
// plug-in that the host asks for and runs it until the host closes it, goes away or ends.
//
//     ovbridge.exe -wrapper -address "NAME" -processid 4242 [-dpiaware]

#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/SharedLibrary.h"
#include "base/StartUp.h"
#include "base/windows/Win32.h"
#include "controls/StartUp.h"
#include "forms/StartUp.h"
#include "graphics/StartUp.h"
#include "hosting/StartUp.h"
#include "hosting/bridge/BridgeWindow.h"
#include "hosting/bridge/LoaderEnd.h"
#include "hosting/hooks/DllHooks.h"

#include <shellapi.h>

#include <cwchar>
#include <optional>

namespace kestrin {
namespace {

struct TArguments {
    TString Address;
    uint32_t ProcessId = 0;
    bool Wrapper = false;
    bool DpiAware = false;
};

std::optional<TArguments> ParseArguments(int count, wchar_t** words) {
    TArguments arguments;
    for (int i = 1; i < count; ++i) {
        const std::wstring word = words[i];
        if (word == L"-wrapper") {
            arguments.Wrapper = true;
        } else if (word == L"-dpiaware") {
            arguments.DpiAware = true;
        } else if (word == L"-address" && i + 1 < count) {
            arguments.Address = FromWide(words[++i]);
        } else if (word == L"-processid" && i + 1 < count) {
            wchar_t* end = nullptr;
            const unsigned long id = std::wcstoul(words[++i], &end, 10);
            if (!end || *end != 0) return std::nullopt;
            arguments.ProcessId = static_cast<uint32_t>(id);
        } else {
            return std::nullopt;
        }
    }
    if (!arguments.Wrapper || arguments.Address.empty() || arguments.ProcessId == 0) return std::nullopt;
    return arguments;
}

/// The loader lives in a sub-folder of the folder that holds our libraries.
void FindLibraries() {
    InitSharedFolders();
    TSharedFolders& folders = SharedFolders();
    const TString parent = ExtractFilePath(WithoutTrailingBackslash(GetExecutableFolder()));
    if (FileExistsQuiet(parent + u"Tembrel_x64.dll")) folders.SharedDLLs = parent;
}

int Run(const TArguments& arguments) {
    void* host = OpenProcessToWatch(arguments.ProcessId);
    if (!host) return 3;
    int result = 0;
    {
        TLoaderEnd loader(arguments.Address, TLoaderEnd::CreatePlugin, host);
        loader.Connect();
        // The bridge's window delivers the host's requests for the main thread through this loop.
        MSG message;
        while (!loader.Finished()) {
            if (ProcessHasEnded(host)) break;
            if (MsgWaitForMultipleObjects(1, reinterpret_cast<HANDLE*>(&host), false, 100, QS_ALLINPUT) ==
                WAIT_OBJECT_0)
                break;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) result = int(message.wParam);
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    CloseProcessHandle(host);
    return result;
}

int Main(int count, wchar_t** words) {
    const std::optional<TArguments> arguments = ParseArguments(count, words);
    if (!arguments) return 1;
    if (arguments->DpiAware) SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    FindLibraries();
    if (!StartUpBase()) {
        ShutDownBase();
        return 2;
    }
    StartUpForms();
    StartUpGraphics();
    StartUpControls();
    // This process exists to run one plug-in: a fault of the plug-in that no guarded call catches ends it quietly,
    // and the host sees a loader that has gone. Installed before the hosting layer's guard, which turns a crash
    // inside a call of ours into a failed call and so must see the fault first.
    SetLoaderProcess(true);
    SetCrashGuard(true);
    StartUpHosting();
    const int result = Run(*arguments);
    ShutDownHosting();
    ShutDownControls();
    ShutDownGraphics();
    ShutDownForms();
    ShutDownBase();
    return result;
}

} // namespace
} // namespace kestrin

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    const int result = kestrin::GuardedOr(5, [&] { return kestrin::Main(count, words); });
    LocalFree(words);
    return result;
}
