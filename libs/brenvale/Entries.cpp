// The engine's plain entries. None lets an exception out.

#include "Brenvale.h"
#include "Denoiser.h"

#include <new>

namespace {

// Does not check for null: the entries that call it test the engine first.
brenvale::TDenoiser& Of(void* engine) {
    return *static_cast<brenvale::TDenoiser*>(engine);
}

} // namespace

KESTRIN_EXPORT void* EngineCreate(int32_t sampleRate, int32_t) {
    // The rate is only checked for range, since the engine works in frames and bins and is never
    // told it; the block size is unused because input is gathered sample by sample.
    if (sampleRate < 8000 || sampleRate > 768000) return nullptr;
    return new (std::nothrow) brenvale::TDenoiser;
}

KESTRIN_EXPORT void EngineDestroy(void* engine) {
    delete static_cast<brenvale::TDenoiser*>(engine);
}

KESTRIN_EXPORT int32_t EngineInfo(void* engine, int32_t what) {
    if (!engine) return 0;
    switch (what) {
    case eiParameterCount: return BrenvaleParameterCount;
    case eiLatency: return BrenvaleLatency;
    case eiInputs:
    case eiOutputs: return brenvale::TDenoiser::Channels;
    default: return 0;
    }
}

KESTRIN_EXPORT void EngineSetParameter(void* engine, int32_t index, float value) {
    if (engine) Of(engine).SetParameter(index, value);
}

KESTRIN_EXPORT float EngineGetParameter(void* engine, int32_t index) {
    return engine ? Of(engine).Parameter(index) : 0.0f;
}

KESTRIN_EXPORT void EngineReset(void* engine) {
    if (engine) Of(engine).Reset();
}

KESTRIN_EXPORT int64_t EngineDispatch(void* engine, int32_t opcode, int32_t index, int64_t, void* data) {
    if (!engine) return 0;
    brenvale::TDenoiser& denoiser = Of(engine);
    auto* values = static_cast<float*>(data);
    switch (opcode) {
    case boGetProfileSize: return BrenvaleProfileSize;
    case boGetProfile:
        if (!values || index <= 0) return 0;
        // A larger buffer is filled only up to 1025 values, a smaller one gets the lowest bins:
        // 100 asks for bins 0 to 99.
        index = std::min(index, BrenvaleProfileSize);
        denoiser.GetProfile({values, static_cast<size_t>(index)});
        return index;
    case boSetProfile:
        // Only a whole profile is taken; SetProfile by itself would pad a short one with -120 dB.
        if (!values || index != BrenvaleProfileSize) return 0;
        denoiser.SetProfile({values, static_cast<size_t>(index)});
        return 1;
    // A learning run still open ends here and becomes the profile.
    case boPrepare: denoiser.Reset(); return 1;
    case boStartUp: return 1;
    default: return 0;
    }
}

KESTRIN_EXPORT void EngineProcess(void* engine, const float* const* inputs, float* const* outputs, int32_t frames) {
    // Null inputs are let through, as Process reads them as silence.
    if (engine && frames > 0) Of(engine).Process(inputs, outputs, frames);
}
