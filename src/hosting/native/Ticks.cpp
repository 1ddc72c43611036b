/*
 * Counts milliseconds on a steady clock, wrapping to 0 after 2^32, about 49.7 days.
 */
#include "hosting/Ticks.h"

#include <chrono>

namespace kestrin {

uint32_t MillisecondTicks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace kestrin
