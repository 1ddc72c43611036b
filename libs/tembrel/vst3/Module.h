#pragma once

#include "tembrel/TembrelVST3.h"

#include <string>

namespace kestrin::tembrel {

/// The parts of a module object that depend on the system: its library and three entries.
struct TModuleLibrary {
    using TStartFunction = bool (*)();
    using TFactoryFunction = kestrin::vst3::IPluginFactory* (*)();

    void* Handle = nullptr;
    TStartFunction InitDll = nullptr;
    TStartFunction ExitDll = nullptr;
    TFactoryFunction GetPluginFactory = nullptr;
};

/// The module's own file: a bundle folder leads to the image inside it for this system.
std::u16string ResolveModuleFile(const std::u16string& path);

/// Empty Handle on failure.
TModuleLibrary OpenModuleLibrary(const std::u16string& file);
void CloseModuleLibrary(TModuleLibrary& library);

} // namespace kestrin::tembrel
