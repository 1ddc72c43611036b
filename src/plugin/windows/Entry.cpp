// The library's one export.

#include "Export.h"
#include "base/windows/IStreamToStream.h"
#include "editor/windows/PlugWindow.h"
#include "forms/application/Application.h"
#include "plugin/StartUp.h"
#include "plugin/TestPlug.h"

namespace kestrin {

namespace {

/// The plug-in as a host holds it: it speaks to COM streams, and keeps the layers running.
class THostedPlug final : public TTestPlug {
public:
    THostedPlug(int64_t hostTag, THostInterface& host) : TTestPlug(hostTag, host, CreatePlugWindow) {}

    void DisposePlugin() noexcept override {
        TTestPlug::DisposePlugin();
        ReleaseLayers();
    }

    void StreamState(IStream* source, int32_t save) noexcept override {
        if (!source) return;
        Guarded([&] {
            TIStreamToStream stream(source);
            if (save)
                SaveState(stream);
            else
                LoadState(stream);
        });
    }
};

} // namespace

/// Null when the plug-in cannot run, as when one of its libraries is missing.
KESTRIN_EXPORT TZestraPlug* CreatePlugInstance(THostInterface* host, int64_t hostTag) noexcept {
    if (!host || !AcquireLayers()) return nullptr;
    Application().SetHandle(reinterpret_cast<HWND>(host->ApplicationWindow));
    TZestraPlug* plug = nullptr;
    if (!Guarded([&] { plug = new THostedPlug(hostTag, *host); })) ReleaseLayers();
    return plug;
}

} // namespace kestrin
