#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

/// Redirects one function that one module imports, by rewriting that module's import address table. Calls from
/// other modules are not affected. Unhooked when it dies.
class TApiHook {
public:
    /// A null module means the program itself.
    TApiHook(const char* dllName, const char* functionName, HMODULE module);
    ~TApiHook() { Unhook(); }
    TApiHook(const TApiHook&) = delete;
    TApiHook& operator=(const TApiHook&) = delete;

    /// False when the module does not import the function or its slot cannot be written.
    bool Hook(void* newProc);
    void Unhook();

    bool Hooked() const { return FHooked; }
    void** Entry() const { return FEntry; }

private:
    bool Store(void* proc);

    bool FHooked = false;
    void** FEntry = nullptr;
    HMODULE FModule = nullptr;
    void* FOriginal = nullptr;
};

} // namespace kestrin
