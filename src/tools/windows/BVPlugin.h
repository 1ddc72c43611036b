// The denoise engine as the denoise tool drives it: a plug-in that runs in the loader process, behind the bridge.
#pragma once

#include "hosting/bridge/BridgedPlugin.h"
#include "tools/audio/DenoiseTool.h"

namespace kestrin {

class TMEDenoiseToolForm;

/// The engine's host: it tells the engine which channels the tool's sample has.
class TBVPluginHost final : public TBaseAudioPluginHost {
public:
    /// `owner` is not owned; without one every channel counts as connected.
    explicit TBVPluginHost(const TMEDenoiseToolForm* owner) : FOwner(owner) {}

    bool IsChannelConnected(int32_t index, bool flag) override;

private:
    const TMEDenoiseToolForm* FOwner = nullptr;
};

/// The bridged engine, loaded at once.
class TBVPlugin final : public TBridgedPlugin {
public:
    TBVPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
        : TBridgedPlugin(host, info, setup, {}, {}, false) {}
};

/// The bridged engine with its host, as the tool asks for engines; the engine goes before its host.
class TBridgedDenoiseEngine final : public IDenoiseEngine {
public:
    TBridgedDenoiseEngine(const TMEDenoiseToolForm* owner, const TAudioPluginInfo& info,
                          const TAudioPluginSetup& setup);
    ~TBridgedDenoiseEngine() override;

    bool Loaded() const override { return FPlugin->Loaded(); }
    bool Answering() const override { return FPlugin->Bridge().Connected(); }
    int32_t Latency() const override { return FPlugin->Latency(); }
    void SetParameter(int32_t index, float value) override { FPlugin->SetParamValue(index, value, false, false); }
    void Reset() override { FPlugin->Reset(); }
    bool Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        return FPlugin->TryProcess(inputs, outputs, frames);
    }
    int64_t Dispatch(int32_t opcode, int32_t index, int64_t value, void* data) override {
        return FPlugin->CallDispatcher(opcode, index, value, data);
    }

    TBVPlugin& Plugin() const { return *FPlugin; }

private:
    TOwned<TBVPluginHost> FHost;
    TOwned<TBVPlugin> FPlugin;
};

} // namespace kestrin
