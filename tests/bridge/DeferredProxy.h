#pragma once

#include "hosting/bridge/BridgedPlugin.h"

namespace kestrin {

/// A proxy for a VST3 plug-in whose bridge is open but whose loader has not started: the test starts one of its own
/// with `LoadPluginWith`.
inline TOwned<TBridgedPlugin> MakeDeferredProxy(TAudioPluginHostIf* host) {
    TAudioPluginInfo info;
    info.Kind = pkVST3;
    return Make<TBridgedPlugin>(host, &info, TAudioPluginSetup{}, TBridgedPlugin::TNotify{}, TBridgedPlugin::TNotify{},
                                true);
}

} // namespace kestrin
