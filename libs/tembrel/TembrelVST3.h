#pragma once

#include "Export.h"

namespace kestrin::vst3 {
class IPluginFactory;
class IPluginFactory2;
class IEditController;
class IPlugView;
} // namespace kestrin::vst3

/// One opened VST3 module: its library, started, with the factory that it hands out.
class IVST3Module {
public:
    /// Releases the factories, lets the module finish and unloads it. The object is gone afterwards.
    virtual void Release() = 0;

    /// Asks a controller of this module for its view by name. Null when it has none.
    virtual kestrin::vst3::IPlugView* CreateView(kestrin::vst3::IEditController* controller, const char* name) = 0;

    /// One reference each, held by the module object. The second is null when the factory lacks it.
    kestrin::vst3::IPluginFactory* Factory = nullptr;
    kestrin::vst3::IPluginFactory2* Factory2 = nullptr;

protected:
    ~IVST3Module() = default;
};

/// Opens a VST3 module by the path of its file or of its bundle folder (zero-terminated UTF-16), starts it and takes
/// its factory. Null when the file is not a module, does not start or hands out no factory. The caller's thread must
/// be the one that later releases it.
KESTRIN_EXPORT IVST3Module* CreateVST3Instance(const char16_t* path);
