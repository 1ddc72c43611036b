#pragma once

// Starting the loader process, which runs a plug-in for the bridge's client end. The loader lives in a sub-folder of
// the folder that holds this library, never of the current folder, and every path on its command line is absolute and
// quoted.

#include "base/Text.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace kestrin {

/// The loaders of the two bitnesses, below the loader folder. Only the 64-bit one can run here.
inline constexpr TStringView Loader32Name = u"32bit\\ovbridge.exe", Loader64Name = u"64bit\\ovbridge.exe";

/// The folder of the loaders, with a trailing backslash: the folder of this module, unless one was set.
TString LoaderFolder();
/// Makes the loaders be looked for in another folder (absolute, with its trailing backslash), for programs that run
/// outside the folder where the loaders are installed, such as tests and harnesses; empty goes back. Main thread.
void SetLoaderFolder(TStringView folder);

/// A word of a command line as a program's start-up code reads it back, quoted where it must be.
TString QuoteArgument(TStringView argument);

/// What the loader is given: -wrapper, -address and the bridge's name, -processid and ours, and -dpiaware when asked.
TString LoaderArguments(TStringView bridgeName, uint32_t processId, bool dpiAware);

/// The whole command line: the loader's quoted path, a blank and the arguments.
TString LoaderCommandLine(TStringView exePath, TStringView arguments);

/// Starts the loaders of this process, one at a time.
class TBridgeLoaderQueue {
public:
    /// Told of each process that starts: its path and its handle, which the callee then owns.
    using TCallback = std::function<void(TStringView exePath, void* process)>;

    /// Starts the loader at once. The handle, or nothing when the process could not be created.
    std::optional<void*> Start(TStringView exePath, TStringView arguments, const TCallback& callback);

private:
    std::mutex FLock;
};

/// The process-wide queue.
TBridgeLoaderQueue& LoaderQueue();

} // namespace kestrin
