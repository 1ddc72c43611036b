/*
 * Loads the stretch library from the module's own folder and hands out its handle and context,
 * returning 1 only if this call brought it into the process.
 */
#include "tembrel/TembrelStretch.h"

#include "base/SharedLibrary.h"
#include "base/windows/Win32.h"

#include <cfenv>

int32_t LoadSharedElastiqueDll(void** module, void** context) {
    *module = *context = nullptr;
    const kestrin::TString path = kestrin::GetModuleFolder() + u"Halvern_x64.dll";
    // Asked before loading, since afterwards the answer would always be yes.
    const bool loadedBefore = GetModuleHandleW(kestrin::Wide(path)) != nullptr;

    std::fenv_t floatingPoint;
    // A library's start-up code may change the floating-point state, so the caller's is put back.
    std::fegetenv(&floatingPoint);
    const HMODULE library = LoadLibraryExW(kestrin::Wide(path), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    std::fesetenv(&floatingPoint);
    if (!library) return 0;

    const auto getContext =
        reinterpret_cast<void* (*)()>(reinterpret_cast<void*>(GetProcAddress(library, "Halvern_GetContext")));
    if (!getContext) {
        FreeLibrary(library);
        return 0;
    }
    *context = getContext();
    *module = library;
    return loadedBefore ? 0 : 1;
}
