#include "hosting/HostingFixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace kestrin {

TTestProbe& ProbeOf(TStringView name) {
    std::string path = ToUTF8(ModuleBundle(name) + u"\\Contents\\x86_64-linux\\" + TString(name) + u".vst3");
    for (char& c : path)
        if (c == '\\') c = '/';
    // The module is loaded already: this finds it and only counts one more user, whom it keeps for the process.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) throw std::runtime_error("the module is not loaded: " + path);
    auto probe = reinterpret_cast<TGetProbe>(dlsym(module, "KestrinTestProbe"));
    dlclose(module);
    return *probe();
}

} // namespace kestrin
