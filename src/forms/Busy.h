// Our handlers and modal loops call the host, which may then destroy the last plug-in and unload the library, all
// while they are still on the stack. Main thread only.
#pragma once

namespace kestrin {

/// Marks a window procedure or a modal loop as running. These nest.
class [[nodiscard]] TBusyScope {
public:
    TBusyScope();
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

/// False when no such scope is open. Otherwise the library stays in memory for good, as there is code left to return
/// to, and `shutDown` is called when the outermost scope ends.
bool PutOffWhileBusy(void (*shutDown)());

} // namespace kestrin
