#pragma once

#include "base/Memory.h"

#include <vector>

namespace kestrin {

/// A sample rate with the figures that follow from it. It belongs to the thread that uses its owner.
class TAudioRenderer {
public:
    static constexpr int ReferenceRate = 44100;

    /// At the rate of `model`, or at the reference rate.
    explicit TAudioRenderer(const TAudioRenderer* model = nullptr);

    int SampleRate() const { return FSampleRate; }
    void SetSampleRate(int rate);

    double InvRate() const { return FInvRate; }
    /// The reference rate over this one.
    double RateRatio() const { return FRateRatio; }
    /// The phase that 1 Hz advances in a frame.
    double RadPerFrame() const { return FRadPerFrame; }
    /// Just under half the rate.
    float NyquistLimit() const { return FNyquistLimit; }
    /// A thousandth of `RateRatio`, and two multiples of that.
    float MsFactor() const { return FMsFactor; }
    float MsFactor10() const { return FMsFactor * 10; }
    float MsFactor32768() const { return FMsFactor * 32768; }
    /// The coefficient of a one-pole smoother of 15 ms.
    float Smooth15ms() const { return FSmooth15ms; }

    double MsToFrames(double ms) const { return ms * 0.001 * FSampleRate; }

    /// Work memory for the users of this renderer.
    std::vector<TScratchBuffer>& ScratchBuffers() { return FScratchBuffers; }

private:
    int FSampleRate = 0;
    std::vector<TScratchBuffer> FScratchBuffers;
    double FInvRate = 0;
    double FRateRatio = 0;
    double FRadPerFrame = 0;
    float FNyquistLimit = 0;
    float FMsFactor = 0;
    float FSmooth15ms = 0;
};

} // namespace kestrin
