#include "hosting/StartUp.h"

#include "hosting/CrashGuard.h"
#include "hosting/formats/VST3Format.h"

namespace kestrin {

void StartUpHosting() {
    InstallCrashGuard();
    PluginFormats().Register(std::make_unique<TPluginFormatVST3>());
}

void ShutDownHosting() {
    PluginFormats().Remove(TPluginFormatVST3::FormatId);
    RemoveCrashGuard();
}

} // namespace kestrin
