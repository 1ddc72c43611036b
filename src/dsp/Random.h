#pragma once

#include <cstdint>
#include <random>

namespace kestrin {

/// The 32-bit Mersenne Twister, MT19937. One instance serves one thread at a time; drawing never allocates.
class Tmt19937 {
public:
    static constexpr uint32_t InitialSeed = 19650218;

    explicit Tmt19937(uint32_t seed = InitialSeed) : FEngine(seed) {}

    void Seed(uint32_t value) { FEngine.seed(value); }
    uint32_t NextUInt32() { return uint32_t(FEngine()); }
    /// From 0 up to, but without, 1.
    double NextFraction() { return NextUInt32() * 0x1p-32; }

private:
    std::mt19937 FEngine;
};

/// Seeds from the low bits of the system's finest clock.
void SeedFromClock(Tmt19937& generator);

/// The process's generator, seeded from the clock on first use. For the main thread.
Tmt19937& SharedRandom();

} // namespace kestrin
