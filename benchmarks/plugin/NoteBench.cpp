#include "dsp/FastExp.h"
#include "support/Benchmark.h"
#include "support/PlugFixture.h"

#include <algorithm>
#include <string>

namespace kestrin {

namespace {

constexpr int Notes = 1000;

/// A host that does as little as it can, and counts what it is asked, so that its own part of a note can be timed
/// apart from the plug-in's.
class TCountingHost final : public THostInterface {
public:
    /// A note's whole life.
    void Play(TZestraPlug& plug, float cents, float velocity) {
        FVelocity = velocity;
        TVoiceParams params{{{.Level = 1, .Pitch = cents}, {.Level = 1, .Pitch = cents}}};
        FOutCount = 0;
        plug.ReleaseVoice(plug.StartVoice(&params, 1));
        for (int i = 0; i < std::min(FOutCount, 16); ++i) plug.OutVoiceEnded(FOutVoices[i]);
    }

    int64_t HostDispatch(int64_t, int32_t, int64_t, int64_t) override { return 0; }
    void HostShowHint(int64_t, const char*) override {}
    void HostVoiceDone(int64_t, int64_t) override {}
    int64_t HostVoiceQuery(int64_t, int64_t, int64_t, int64_t) override {
        ++Queries;
        return std::bit_cast<uint32_t>(FVelocity);
    }
    void HostNotifyEdit() override {}
    void HostNotifyZones() override {}
    int32_t HostPromptText(int32_t, int32_t, const char*, char*, int32_t*) override { return 0; }
    int64_t HostStartOutVoice(TVoiceParams* params, int64_t output, int64_t outVoice) override {
        ++Starts;
        KeepAlive(params->Sets[0].Level);
        FOutVoices[FOutCount++ & 15] = outVoice;
        return output;
    }
    void HostReleaseOutVoice(int64_t) override {}
    void HostEndOutVoice(int64_t) override {}
    int64_t HostOutVoiceMessage(int64_t, int64_t, int64_t, int64_t) override { return 0; }

    int Queries = 0, Starts = 0;

private:
    int64_t FOutVoices[16] = {};
    float FVelocity = 0;
    int FOutCount = 0;
};

/// What the host does for a note without the plug-in: the calls that the plug-in made of it, and the note's own
/// bookkeeping.
struct THostPart {
    int Queries = 0, Starts = 0;
};

/// The yardstick's exp: our own, compiled into the program, so that it costs the same on every build; the C
/// runtime's costs several times more on Windows than glibc's does. Not inlined, as a library's is not.
[[gnu::noinline]] double CompiledExp(double x) {
    return FastExp(x);
}

/// A thousand notes through every zone, each through two curved maps, against 32 calls of exp a note. The host's
/// callbacks are timed apart, and the ratio is the plug-in's share alone.
void MeasureNotes(std::string_view title, double aim, auto note) {
    TCountingHost host;
    const TOwnedPlug plug(new TTestPlug(1, host));
    CurveEveryMap(*plug);
    std::vector<THostPart> parts(Notes);
    for (int i = 0; i < Notes; ++i) {
        host.Queries = host.Starts = 0;
        note(host, *plug, i);
        parts[size_t(i)] = {host.Queries, host.Starts};
    }

    THostInterface* const callee = &host;
    KeepAlive(callee);
    const auto hostAlone = [&] {
        THostInterface* to = callee;
        asm volatile("" : "+r"(to)); // Called through the interface, as the plug-in calls it.
        for (int i = 0; i < Notes; ++i) {
            TVoiceParams params{{{.Level = 1, .Pitch = float(i)}, {.Level = 1, .Pitch = float(i)}}};
            for (int q = 0; q < parts[size_t(i)].Queries; ++q) KeepAlive(to->HostVoiceQuery(1, 0, 0, 0));
            for (int s = 0; s < parts[size_t(i)].Starts; ++s) KeepAlive(to->HostStartOutVoice(&params, s, s));
        }
    };
    const auto seconds = TimeInTurns({[&] {
                                          for (int i = 0; i < Notes; ++i) note(host, *plug, i);
                                      },
                                      hostAlone,
                                      [] {
                                          for (int i = 0; i < Notes * 32; ++i) KeepAlive(CompiledExp(i * 1e-4));
                                      }});
    if (seconds.empty()) return;
    std::vector<double> plugAlone;
    for (size_t r = 0; r < seconds[0].size(); ++r) plugAlone.push_back(seconds[0][r] - seconds[1][r]);
    const TTimings whole = FromRounds(seconds[0], seconds[2]), hostPart = FromRounds(seconds[1], seconds[0]);
    const TTimings timings = FromRounds(plugAlone, seconds[2]);
    PrintRatio(title, aim, timings,
               std::to_string(int(timings.Ours / Notes * 1e9)) + " ns a note; with the host's callbacks " +
                   std::to_string(int(whole.Ours / Notes * 1e9)) + " ns, of which they are " +
                   std::to_string(int(100 * hostPart.Ours / hostPart.Yardstick + 0.5)) + "%");
}

} // namespace

// What MIDI plays: whole keys, and velocities in 127 steps.
TEST(Note, ThroughSixteenCurvedZones) {
    MeasureNotes("a note through 32 curved maps, the plug-in alone / 32 calls of exp", 3,
                 [](TCountingHost& host, TTestPlug& plug, int i) {
                     host.Play(plug, float(i * 13 % 128 * 100), float(1 + i * 7 % 127) / 127);
                 });
}

// A tuned or bent note, or a velocity finer than MIDI's, takes the full computation: no slower than every note did
// before whole keys and velocity steps had their tables.
TEST(Note, BetweenKeysThroughSixteenCurvedZones) {
    MeasureNotes("a note between keys through 32 curved maps, the plug-in alone / 32 calls of exp", 5.5,
                 [](TCountingHost& host, TTestPlug& plug, int i) { host.Play(plug, float(i * 13), 0.7f); });
}

} // namespace kestrin
