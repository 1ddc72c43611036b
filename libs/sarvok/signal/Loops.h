#pragma once

// The loops behind the signal entries. Each entry states what happens to one element; these templates check the
// arguments and compile the loop twice, for AVX2 and for any 64-bit processor.

#include "sarvok/SarvokSignal.h"

#include <cmath>
#include <cstddef>

namespace kestrin::sarvok {

template <class Body>
[[gnu::target("avx2"), gnu::flatten]] void RunWithAvx2(Body body) {
    body();
}

template <class Body>
[[gnu::flatten]] void RunWithSse2(Body body) {
    body();
}

/// Runs `body`, and all it calls, with the widest instructions of this processor. The results are the same either way.
template <class Body>
void RunVectorised(Body body) {
    if (__builtin_cpu_supports("avx2"))
        RunWithAvx2(body);
    else
        RunWithSse2(body);
}

/// What an entry answers to these arguments before it does any work.
template <class... Pointee>
TVectorStatus Check(int length, const Pointee*... pointers) {
    if ((... || (pointers == nullptr))) return vsNullPointer;
    return length > 0 ? vsOK : vsBadSize;
}

/// Runs `body` when the length and the pointers are valid.
template <class Body, class... Pointee>
TVectorStatus RunChecked(Body body, int length, const Pointee*... pointers) {
    const TVectorStatus status = Check(length, pointers...);
    if (status == vsOK) RunVectorised(body);
    return status;
}

/// target[i] = operation(sources[i]...). The target may be one of the sources.
template <class Target, class Operation, class... Source>
TVectorStatus Map(Target* target, int length, Operation operation, const Source*... sources) {
    return RunChecked(
        [=] {
#pragma GCC unroll 4
            for (std::ptrdiff_t i = 0; i < length; ++i) target[i] = operation(sources[i]...);
        },
        length, target, sources...);
}

/// The nearest whole number, halves to even, in a form that vectorises without a rounding instruction.
inline float NearestWhole(float x) {
    constexpr float NoFractionBits = 0x1p23f;
    const float magnitude = std::abs(x);
    return magnitude < NoFractionBits ? std::copysign(magnitude + NoFractionBits - NoFractionBits, x) : x;
}

} // namespace kestrin::sarvok
