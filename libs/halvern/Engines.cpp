// The entries that make the two engines, each a table of slots in front of the one core.

#include "halvern/Halvern.h"
#include "halvern/Stretcher.h"

#include <memory>
#include <new>

using namespace halvern;

namespace {

/// Runs a slot's body; an exception, which only a lack of memory can raise, leaves the answer at `fallback`.
template <class TResult, class TBody>
TResult Guard(TResult fallback, TBody body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

bool ValidArguments(uint32_t maxFrames, uint32_t channels, float rate) {
    return maxFrames >= 1 && maxFrames <= 8192 && channels >= 1 && channels <= 8 && rate >= 4000 && rate <= 768000;
}

/// The slots that both tables have, each passed to the one core. `TSelf` is the engine made, which `Release` deletes:
/// the tables have no virtual destructor.
template <class TInterface, class TSelf>
class TCoreEngine : public TInterface {
public:
    TCoreEngine(int maxFrames, int channels, float rate, int mode)
        : FCore(MakeStretchCore(maxFrames, channels, rate, mode)) {}

    void Release() override { delete static_cast<TSelf*>(this); }
    int32_t Process(float** inputs, int32_t frames, float** outputs) override {
        FCore->Process(inputs, frames, outputs);
        return FCore->BlockSize();
    }
    int32_t FramesNeeded() override { return FCore->FramesNeeded(); }
    void SetStretchPitch(float time, const float* pitch, int32_t) override {
        FCore->SetStretchPitch(time, pitch ? *pitch : 1.0f);
    }
    void SetFormantFactor(float factor) override { FCore->SetFormantFactor(factor); }
    void SetEnvelopeOrder(int32_t order) override { FCore->SetEnvelopeOrder(order); }
    void Reset() override { FCore->Reset(); }
    int32_t Flush(float** outputs) override { return FCore->Flush(outputs); }

protected:
    std::unique_ptr<TStretchCore> FCore;
};

class TElProEngine final : public TCoreEngine<IElProEngine, TElProEngine> {
public:
    using TCoreEngine::TCoreEngine;
};

class TElProV3Engine final : public TCoreEngine<IElProV3Engine, TElProV3Engine> {
public:
    using TCoreEngine::TCoreEngine;

    void SetModeFlag(int32_t on, int32_t) override { FCore->SetNoisePhases(on != 0); }
};

template <class TEngine>
TEngine* MakeEngine(uint32_t maxFrames, uint32_t channels, float rate, int32_t mode) {
    if (!ValidArguments(maxFrames, channels, rate)) return nullptr;
    return Guard<TEngine*>(nullptr, [&] { return new TEngine(int(maxFrames), int(channels), rate, mode); });
}

} // namespace

IElProEngine* ElPro_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate, int32_t mode) {
    return MakeEngine<TElProEngine>(maxFrames, channels, rate, mode);
}

IElProEngine* ElProDirect_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate, int32_t mode) {
    return MakeEngine<TElProEngine>(maxFrames, channels, rate, mode);
}

IElProV3Engine* ElProV3_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate, int32_t mode, float) {
    return MakeEngine<TElProV3Engine>(maxFrames, channels, rate, mode);
}

IElProV3Engine* ElProV3Direct_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate, int32_t mode, float) {
    return MakeEngine<TElProV3Engine>(maxFrames, channels, rate, mode);
}
