/*
 * Finds, opens and closes a module's library with the Windows loader. A path passes through
 * ResolveModuleFile, which turns a bundle folder into the file inside it, and then to
 * OpenModuleLibrary, whose result CloseModuleLibrary takes back. A failed load shows as an empty
 * Handle, a missing entry as a null pointer for the caller to test.
 */
#include "tembrel/vst3/Module.h"

#include <cfenv>
#include <windows.h>

namespace kestrin::tembrel {

namespace {

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string BaseName(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

template <class TFunction>
TFunction Entry(HMODULE module, const char* name) {
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

std::u16string ResolveModuleFile(const std::u16string& given) {
    // Trailing separators go, or BaseName would find nothing after the last one; the limit of 3
    // keeps a root such as "C:\" whole.
    std::u16string path = given;
    while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
    const DWORD attributes = GetFileAttributesW(Wide(path));
    // A path that does not exist is returned too, and fails when it is opened.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
    // "D:\Echo.vst3" becomes "D:\Echo.vst3\Contents\x86_64-win\Echo.vst3".
    return path + u"\\Contents\\x86_64-win\\" + BaseName(path);
}

TModuleLibrary OpenModuleLibrary(const std::u16string& file) {
    TModuleLibrary library;
    // The module's own dependencies are looked for beside it; no box appears for a file that is no module, and the
    // floating-point state that some libraries change while they load is put back.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::fenv_t floatingPoint;
    std::fegetenv(&floatingPoint);
    const HMODULE module = LoadLibraryExW(Wide(file), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    std::fesetenv(&floatingPoint);
    SetErrorMode(oldMode);
    if (module == nullptr) return library;
    library.Handle = module;
    library.InitDll = Entry<TModuleLibrary::TStartFunction>(module, "InitDll");
    library.ExitDll = Entry<TModuleLibrary::TStartFunction>(module, "ExitDll");
    library.GetPluginFactory = Entry<TModuleLibrary::TFactoryFunction>(module, "GetPluginFactory");
    return library;
}

void CloseModuleLibrary(TModuleLibrary& library) {
    if (library.Handle != nullptr) FreeLibrary(static_cast<HMODULE>(library.Handle));
    // Emptied, so that closing it again does nothing.
    library = {};
}

} // namespace kestrin::tembrel
