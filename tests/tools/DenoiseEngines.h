// Engines for the denoise tool's tests: the real denoise engine loaded into the test through its plain entries, and
// a small one that delays its input and writes down what it was asked.
#pragma once

#include "brenvale/Brenvale.h"
#include "support/EngineLibrary.h"
#include "tools/audio/DenoiseTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace kestrin {

/// The denoise engine in the test's own process.
class TLocalDenoiseEngine final : public IDenoiseEngine {
public:
    explicit TLocalDenoiseEngine(int rate) {
        EXPECT_TRUE(FLibrary.Bound());
        if (FLibrary.Bound()) FEngine = FLibrary.Create(rate, DenoiseBlockFrames);
    }
    ~TLocalDenoiseEngine() override {
        if (FEngine) FLibrary.Destroy(FEngine);
    }

    bool Loaded() const override { return FEngine != nullptr; }
    int32_t Latency() const override { return FLibrary.Info(FEngine, eiLatency); }
    void SetParameter(int32_t index, float value) override { FLibrary.SetParameter(FEngine, index, value); }
    void Reset() override { FLibrary.Reset(FEngine); }
    bool Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        FLibrary.Process(FEngine, inputs, outputs, frames);
        return true;
    }
    int64_t Dispatch(int32_t opcode, int32_t index, int64_t value, void* data) override {
        return FLibrary.Dispatch(FEngine, opcode, index, value, data);
    }

private:
    TEngineLibrary FLibrary{u"Brenvale"};
    void* FEngine = nullptr;
};

/// Delays both channels by its latency, halved so that a pass-through is told from a run; records every call.
class TDelayEngine final : public IDenoiseEngine {
public:
    int32_t LatencyFrames = 0;
    int32_t ProfileSize = 4;
    /// The number of blocks after which it stops answering; -1 never.
    int FailAfter = -1;
    /// Goes away after the last block, before the profile is read back.
    bool GoneAfterBlocks = false;
    /// The number of blocks after which it answers every block as not processed, while it stays; -1 never.
    int RefuseAfter = -1;
    std::vector<TEngineParameter> Parameters;
    std::vector<int> Blocks;
    std::vector<float> Profile = std::vector<float>(4, -50.0f);
    std::vector<float> ProfileTaken;
    int Resets = 0, Dispatches = 0;

    bool Loaded() const override { return true; }
    bool Answering() const override { return !GoneAfterBlocks && !FStopped; }
    int32_t Latency() const override { return LatencyFrames; }
    void SetParameter(int32_t index, float value) override { Parameters.push_back({index, value}); }
    void Reset() override {
        ++Resets;
        for (auto& line : FLines) line.assign(size_t(LatencyFrames), 0.0f);
    }
    bool Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        if (FailAfter >= 0 && int(Blocks.size()) >= FailAfter) {
            // A lost loader's answer: zeros.
            for (int c = 0; c < 2; ++c) std::fill_n(outputs[c], frames, 0.0f);
            FStopped = true;
            return false;
        }
        if (RefuseAfter >= 0 && int(Blocks.size()) >= RefuseAfter) {
            // A plug-in that failed inside its block: the loader says so, and its outputs are zeros.
            for (int c = 0; c < 2; ++c) std::fill_n(outputs[c], frames, 0.0f);
            return false;
        }
        Blocks.push_back(frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i) {
                FLines[c].push_back(inputs[c][i]);
                outputs[c][i] = FLines[c].front() * 0.5f;
                FLines[c].pop_front();
            }
        return true;
    }
    int64_t Dispatch(int32_t opcode, int32_t index, int64_t, void* data) override {
        ++Dispatches;
        auto* values = static_cast<float*>(data);
        switch (opcode) {
        case boGetProfileSize: return ProfileSize;
        case boGetProfile:
            std::copy_n(Profile.begin(), std::min<size_t>(size_t(index), Profile.size()), values);
            return index;
        case boSetProfile: ProfileTaken.assign(values, values + index); return 1;
        default: return 0;
        }
    }

private:
    std::deque<float> FLines[2];
    bool FStopped = false;
};

} // namespace kestrin
