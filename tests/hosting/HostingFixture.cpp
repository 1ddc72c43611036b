/*
 * Loads test modules by name: the name becomes a bundle path under the build folder, and an info
 * without a class id goes to the plug-in.
 */
#include "hosting/HostingFixture.h"

#include "support/Folders.h"

namespace kestrin {

TString ModuleBundle(TStringView name) {
    return BuildFolder() + u"vst3\\" + TString(name) + u".vst3";
}

TOwned<TVST3Plugin> LoadModule(TStringView name, TAudioPluginHostIf* host, const TAudioPluginSetup& setup) {
    TAudioPluginInfo info;
    info.Kind = pkVST3;
    SetInfoText(info.Name, name);
    SetInfoText(info.FileName, ModuleBundle(name));
    return Make<TVST3Plugin>(host, &info, setup);
}

} // namespace kestrin
