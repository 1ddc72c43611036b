/*
 * Ties the bridged denoise engine to its host, which answers channel questions from the tool's
 * form.
 */
#include "tools/windows/BVPlugin.h"

#include "tools/windows/MEDenoiseToolForm.h"

namespace kestrin {

bool TBVPluginHost::IsChannelConnected(int32_t index, bool) {
    return FOwner ? FOwner->IsChannelConnected(index) : true;
}

TBridgedDenoiseEngine::TBridgedDenoiseEngine(const TMEDenoiseToolForm* owner, const TAudioPluginInfo& info,
                                             const TAudioPluginSetup& setup)
    : FHost(Make<TBVPluginHost>(owner)), FPlugin(Make<TBVPlugin>(FHost.get(), &info, setup)) {}

TBridgedDenoiseEngine::~TBridgedDenoiseEngine() {
    // The plug-in was given a raw pointer to the host, so it goes first.
    FPlugin.reset();
}

} // namespace kestrin
