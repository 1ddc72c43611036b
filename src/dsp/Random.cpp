/*
 * Seeds generators from the steady clock and hands out one shared instance, built and seeded on
 * the first call.
 */
#include "dsp/Random.h"

#include <chrono>

namespace kestrin {

void SeedFromClock(Tmt19937& generator) {
    generator.Seed(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

Tmt19937& SharedRandom() {
    static Tmt19937 shared = [] {
        Tmt19937 generator;
        SeedFromClock(generator);
        return generator;
    }();
    return shared;
}

} // namespace kestrin
