/*
 * Finds a plug-in module that is already loaded, by its path inside the bundle, and calls its
 * exported function for the probe; it loads nothing itself.
 */
#include "hosting/HostingFixture.h"

#include "base/windows/Win32.h"

#include <stdexcept>

namespace kestrin {

TTestProbe& ProbeOf(TStringView name) {
    const TString path = ModuleBundle(name) + u"\\Contents\\x86_64-win\\" + TString(name) + u".vst3";
    const HMODULE module = GetModuleHandleW(Wide(path));
    if (module == nullptr) throw std::runtime_error("the module is not loaded");
    auto probe = reinterpret_cast<TGetProbe>(reinterpret_cast<void*>(GetProcAddress(module, "KestrinTestProbe")));
    return *probe();
}

} // namespace kestrin
