#include "base/Processor.h"

#include <algorithm>
#include <pmmintrin.h>
#include <thread>

namespace kestrin {
namespace {

constexpr uint16_t X87RoundNearest = 0x033F;
constexpr uint16_t X87RoundDown = 0x073F;

void LoadX87ControlWord(uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

TProcessorFeatures DetectFeatures() {
    __builtin_cpu_init();
    return {
        .SSE3 = __builtin_cpu_supports("sse3") != 0,
        .SSSE3 = __builtin_cpu_supports("ssse3") != 0,
        .SSE41 = __builtin_cpu_supports("sse4.1") != 0,
        .AVX = __builtin_cpu_supports("avx") != 0,
        .AVX2 = __builtin_cpu_supports("avx2") != 0,
        .FMA = __builtin_cpu_supports("fma") != 0,
        .DenormalsAreZero = true, // Only 32-bit processors ever lacked it.
    };
}

} // namespace

const TProcessorFeatures& ProcessorFeatures() {
    static const TProcessorFeatures features = DetectFeatures();
    return features;
}

int ProcessorCount() {
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

void ResetFPU() {
    asm volatile("fnclex");
    SetFPURoundNearest();
}

void SetFPURoundNearest() {
    LoadX87ControlWord(X87RoundNearest);
}

void SetFPURoundDown() {
    LoadX87ControlWord(X87RoundDown);
}

void ResetSSE() {
    _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | (ProcessorFeatures().DenormalsAreZero ? _MM_DENORMALS_ZERO_ON : 0));
}

} // namespace kestrin
