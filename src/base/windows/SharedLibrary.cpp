#include "base/SharedLibrary.h"

#include "base/FileNames.h"
#include "base/windows/Win32.h"

#include <cfenv>

namespace kestrin {

TSharedLibrary TSharedLibrary::Load(TStringView path) {
    // Asked for in the call, since the process's own DLL folder is the host's to set. A bare name is never looked for
    // in the current folder.
    const bool hasFolder = !ExtractFilePath(path).empty();
    const DWORD search = hasFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

    const TQuietErrors quiet;
    std::fenv_t floatingPoint;
    std::fegetenv(&floatingPoint);
    const HMODULE module = LoadLibraryExW(Wide(ReplaceAll(path, u"/", u"\\")), nullptr, search);
    std::fesetenv(&floatingPoint);
    return TSharedLibrary(module);
}

void* TSharedLibrary::FindEntry(const char* name) const {
    return FModule ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle()), name)) : nullptr;
}

void TSharedLibrary::TUnload::operator()(void* module) const {
    FreeLibrary(static_cast<HMODULE>(module));
}

TString GetModuleFolder() {
    return ExtractFilePath(GetModulePath(ThisModule()));
}

TString GetExecutableFolder() {
    return ExtractFilePath(GetModulePath(nullptr));
}

} // namespace kestrin
