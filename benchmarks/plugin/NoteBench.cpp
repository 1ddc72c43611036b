#include "support/Benchmark.h"
#include "support/PlugFixture.h"

#include <string>

namespace kestrin {

// On Windows the yardstick is the C runtime's exp, which costs several times glibc's: judge the native ratio, and the
// time a note takes on both.
TEST(Note, ThroughSixteenCurvedZones) {
    constexpr int notes = 1000;
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    const TTimings timings = TimeBoth(
        [&] {
            for (int i = 0; i < notes; ++i) host.Play(*plug, float(i * 13));
        },
        [] {
            for (int i = 0; i < notes * 32; ++i) KeepAlive(std::exp(i * 1e-4));
        });
    PrintRatio("a note through 32 curved maps / 32 calls of exp", 3, timings,
               std::to_string(int(timings.Ours / notes * 1e9)) + " ns a note");
}

} // namespace kestrin
