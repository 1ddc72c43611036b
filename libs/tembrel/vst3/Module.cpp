/*
 * Loads a VST3 module and hands its factories to the caller in one object. CreateVST3Instance
 * finds and opens the library, then Start runs its entry and asks for the factories. Release
 * undoes whatever was done, also after a Start that failed, and deletes the object, which must not
 * be used afterwards.
 */
#include "tembrel/vst3/Module.h"

#include "tembrel/VST3Interfaces.h"

#include <new>

namespace kestrin::tembrel {

using namespace kestrin::vst3;

namespace {

class TModule final : public IVST3Module {
public:
    explicit TModule(TModuleLibrary library) : FLibrary(library) {}

    bool Start() {
        if (FLibrary.InitDll != nullptr && !FLibrary.InitDll()) return false;
        FStarted = true;
        Factory = FLibrary.GetPluginFactory();
        if (Factory == nullptr) return false;
        void* second = nullptr;
        // A module without this interface still starts.
        if (Factory->queryInterface(IPluginFactory2_iid.Bytes, &second) == kResultOk)
            Factory2 = static_cast<IPluginFactory2*>(second);
        return true;
    }

    void Release() override {
        // The factories' code lies in the library, so they go before ExitDll, and the library
        // last.
        if (Factory2 != nullptr) Factory2->release();
        if (Factory != nullptr) Factory->release();
        // FStarted keeps ExitDll from running after an InitDll that returned false.
        if (FStarted && FLibrary.ExitDll != nullptr) FLibrary.ExitDll();
        CloseModuleLibrary(FLibrary);
        delete this;
    }

    IPlugView* CreateView(IEditController* controller, const char* name) override {
        return controller != nullptr ? controller->createView(name) : nullptr;
    }

private:
    TModuleLibrary FLibrary;
    bool FStarted = false;
};

} // namespace

} // namespace kestrin::tembrel

KESTRIN_EXPORT IVST3Module* CreateVST3Instance(const char16_t* path) {
    using namespace kestrin::tembrel;
    if (path == nullptr || *path == 0) return nullptr;
    try {
        TModuleLibrary library = OpenModuleLibrary(ResolveModuleFile(path));
        if (library.Handle == nullptr) return nullptr;
        if (library.GetPluginFactory == nullptr) {
            CloseModuleLibrary(library);
            return nullptr;
        }
        auto* module = new TModule(library);
        if (module->Start()) return module;
        module->Release();
    } catch (...) {}
    return nullptr;
}
