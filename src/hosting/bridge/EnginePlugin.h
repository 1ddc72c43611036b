#pragma once

// An engine library run as a plug-in of kind 0: its plain entries (Engine.h) behind the plug-in model, with one audio
// bus each way. The loader hosts engines through it. Every call into the engine is guarded, since its code is not ours.

#include "base/SharedLibrary.h"
#include "hosting/model/AudioPlugin.h"

#include <cstdint>
#include <vector>

namespace kestrin {

class TEnginePlugin : public TBaseAudioPlugin {
public:
    void* CodeModule() const override { return FLibrary.Handle(); }
    /// Loads the engine named by the info record: an absolute path, or a library name that is looked for among our
    /// own libraries, never in the current folder.
    TEnginePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup);
    ~TEnginePlugin() override;

    /// Where an engine of that name is loaded from; empty when it is found nowhere.
    static TString ResolveEnginePath(TStringView fileName);

    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override;
    void ProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames) override;
    void Reset() override;
    void SetParamValue(int32_t index, float value, bool flag, bool notify) override;
    float GetParamValue(int32_t index) override;
    TString GetParamName(int32_t index) override;
    TString GetParamDisplay(int32_t index) override;
    bool MatchesInfo(const TAudioPluginInfo& info) override;
    /// The engine's own operations; `data` is memory of this process.
    int64_t Dispatch(int32_t opcode, int32_t index, int64_t value, void* data);

private:
    struct TEntries {
        void* (*Create)(int32_t, int32_t) = nullptr;
        void (*Destroy)(void*) = nullptr;
        int32_t (*Info)(void*, int32_t) = nullptr;
        void (*SetParameter)(void*, int32_t, float) = nullptr;
        float (*GetParameter)(void*, int32_t) = nullptr;
        void (*Reset)(void*) = nullptr;
        int64_t (*Dispatch)(void*, int32_t, int32_t, int64_t, void*) = nullptr;
        void (*Process)(void*, const float* const*, float* const*, int32_t) = nullptr;
    };

    bool Load();
    bool BindEntries();

    TSharedLibrary FLibrary;
    TEntries FEntries;
    void* FEngine = nullptr;
    int32_t FInputs = 0, FOutputs = 0;
    std::vector<float> FAddBuffer;
};

} // namespace kestrin
