#include "tembrel/vst3/Module.h"

#include <dlfcn.h>
#include <filesystem>

namespace kestrin::tembrel {

namespace {

/// The project writes paths with backslashes on every system.
std::filesystem::path PathOf(std::u16string text) {
    for (char16_t& c : text)
        if (c == u'\\') c = u'/';
    return std::filesystem::path(text);
}

} // namespace

// The native build's modules are shared objects, named and laid out as the Windows ones are, under "x86_64-linux".
std::u16string ResolveModuleFile(const std::u16string& given) {
    std::filesystem::path path = PathOf(given);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return given;
    return (path / "Contents" / "x86_64-linux" / path.filename()).u16string();
}

TModuleLibrary OpenModuleLibrary(const std::u16string& file) {
    TModuleLibrary library;
    void* module = dlopen(PathOf(file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return library;
    library.Handle = module;
    library.InitDll = reinterpret_cast<TModuleLibrary::TStartFunction>(dlsym(module, "InitDll"));
    library.ExitDll = reinterpret_cast<TModuleLibrary::TStartFunction>(dlsym(module, "ExitDll"));
    library.GetPluginFactory = reinterpret_cast<TModuleLibrary::TFactoryFunction>(dlsym(module, "GetPluginFactory"));
    return library;
}

void CloseModuleLibrary(TModuleLibrary& library) {
    if (library.Handle != nullptr) dlclose(library.Handle);
    library = {};
}

} // namespace kestrin::tembrel
