#include "support/Benchmark.h"
#include "support/PlugFixture.h"

namespace kestrin {

TEST(Note, ThroughSixteenCurvedZones) {
    constexpr int notes = 1000;
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    PrintRatio(
        "a note through 32 curved maps / 32 calls of exp", 3,
        [&] {
            for (int i = 0; i < notes; ++i) host.Play(*plug, float(i * 13));
        },
        [] {
            for (int i = 0; i < notes * 32; ++i) KeepAlive(std::exp(i * 1e-4));
        });
}

} // namespace kestrin
