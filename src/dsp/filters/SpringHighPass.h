#pragma once

#include <span>

namespace kestrin {

/// A two-pole high-pass: a damped mass on a spring follows the input, and the output is what it fails to follow.
struct TSpringHighPass {
    float Gain = 0;
    float Damping = 0;
    double Position = 0;
    double Velocity = 0;

    void Reset() { Position = Velocity = 0; }
    /// The target may be the source.
    void ProcessBlock(std::span<const float> source, std::span<float> target);
};

} // namespace kestrin
