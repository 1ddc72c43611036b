#include "support/Benchmark.h"
#include "support/PlugFixture.h"

#include <string>

namespace kestrin {

namespace {

constexpr int Notes = 1000;

/// A thousand notes through every zone, each through two curved maps, against 32 calls of exp a note. On Windows the
/// yardstick is the C runtime's exp, which costs several times glibc's: judge the native ratio, and the time a note
/// takes on both.
void MeasureNotes(std::string_view title, double aim, auto note) {
    TIdleHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    const TTimings timings = TimeBoth(
        [&] {
            for (int i = 0; i < Notes; ++i) note(host, *plug, i);
        },
        [] {
            for (int i = 0; i < Notes * 32; ++i) KeepAlive(std::exp(i * 1e-4));
        });
    PrintRatio(title, aim, timings, std::to_string(int(timings.Ours / Notes * 1e9)) + " ns a note");
}

} // namespace

// What MIDI plays: whole keys, and velocities in 127 steps.
TEST(Note, ThroughSixteenCurvedZones) {
    MeasureNotes("a note through 32 curved maps / 32 calls of exp", 3, [](TIdleHost& host, TTestPlug& plug, int i) {
        host.Play(plug, float(i * 13 % 128 * 100), float(1 + i * 7 % 127) / 127);
    });
}

// A tuned or bent note, or a velocity finer than MIDI's, takes the full computation: no slower than every note did
// before whole keys and velocity steps had their tables.
TEST(Note, BetweenKeysThroughSixteenCurvedZones) {
    MeasureNotes("a note between keys through 32 curved maps / 32 calls of exp", 5.5,
                 [](TIdleHost& host, TTestPlug& plug, int i) { host.Play(plug, float(i * 13), 0.7f); });
}

} // namespace kestrin
