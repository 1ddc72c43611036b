#pragma once

// Keeps a hosted plug-in from disturbing the process it lives in: its own calls that change the error mode or pop up
// message boxes are redirected in its import table, and a loader process may end itself quietly on a null access.

namespace kestrin {

/// Redirects SetErrorMode and, with `hookMessageBoxes`, the four message-box functions that `module` imports. Calls
/// from other modules are not affected. The thread that loads plug-ins.
void InstallDllHooks(void* module, bool hookMessageBoxes);
/// Puts every redirected entry back.
void RemoveDllHooks();

/// Silences the system's fault boxes and, with `installHandler`, ends the process with exit code 0 on an access to
/// address 0, and with the fault's code on any other fault that nothing handles. Never taken back, so only a process
/// that exists to run plug-ins may use it; it installs it before the guard of plug-in calls (`InstallCrashGuard`), so
/// that a fault inside a guarded call still fails only that call.
void SetCrashGuard(bool installHandler);

/// The loaded module that holds an address, such as a plug-in object's table of functions; null when none does.
void* ModuleOfAddress(const void* address);

/// Whether this process exists to run plug-ins and may end itself for them. False unless its start-up says so.
bool IsLoaderProcess();
void SetLoaderProcess(bool loader);

} // namespace kestrin
