#include "support/PlugFixture.h"
#include "support/Test.h"

#include <functional>
#include <limits>
#include <random>

namespace kestrin {
namespace {

/// A host that writes down which outputs get calls, and can act from inside the first of them.
class TEndingHost : public TTestHost {
public:
    void HostReleaseOutVoice(int64_t tag) override {
        TTestHost::HostReleaseOutVoice(tag);
        Called(tag);
    }
    int64_t HostOutVoiceMessage(int64_t tag, int64_t id, int64_t value, int64_t flags) override {
        const int64_t answer = TTestHost::HostOutVoiceMessage(tag, id, value, flags);
        Called(tag);
        return answer;
    }

    /// Ends the output voice that it started first.
    void EndFirst() {
        Plug->OutVoiceEnded(OutVoices.front().Handle);
        OutVoices.pop_front();
    }

    std::function<void()> DuringFirstCall;
    std::vector<int> Calls; ///< The outputs, in the order called.

private:
    /// After the call has been answered, since what it does may end the voice.
    void Called(int64_t tag) {
        Calls.push_back(FromHandle<TOutVoice>(tag)->Output);
        if (Calls.size() == 1 && DuringFirstCall) DuringFirstCall();
    }
};

class Notes : public TPlugTest<TEndingHost> {
protected:
    float LevelOf(float cents, float velocity) { return Host.Play(cents, 1, velocity).at(0).Level; }
};

TEST_F(Notes, KeysAndVelocitiesBeyondTheMapsPlayAtTheirEnds) {
    SetMap(*Zone(0).KeyMap, {{0, 0.1f}, {0.5, 0.5f}, {0.5, 0.9f}, {1, 0.7f, 0.3f}});
    SetMap(*Zone(0).VelocityMap, {{0, 0.2f}, {1, 0.8f, -0.4f}});
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lowKey = LevelOf(0, 0.5f), highKey = LevelOf(13200, 0.5f);
    for (const float cents : {nan, -infinity, -1e30f, -13201.0f, -13200.5f})
        EXPECT_EQ(LevelOf(cents, 0.5f), lowKey) << cents;
    for (const float cents : {13200.5f, 13201.0f, 1e30f, infinity}) EXPECT_EQ(LevelOf(cents, 0.5f), highKey) << cents;

    const float soft = LevelOf(6000, 0), loud = LevelOf(6000, 1);
    for (const float velocity : {nan, -infinity, -1e30f, -1.0001f, -1.0f}) EXPECT_EQ(LevelOf(6000, velocity), soft);
    for (const float velocity : {1.0001f, 1e30f, infinity}) EXPECT_EQ(LevelOf(6000, velocity), loud) << velocity;
}

// Whole keys and velocity steps have tables of their own, which never outlive the shape that they were taken from.
// The notes play a copy of the zones, which an edit brings up to date when it ends: until then the editor's maps may
// be half changed.
TEST_F(Notes, AMapChangedInTheEditorPlaysItsNewShapeOnWholeKeysOnceTheEditEnds) {
    SetMap(*Zone(0).KeyMap, {{0, 0.5f}, {1, 0.5f}});
    SetMap(*Zone(0).VelocityMap, {{0, 0.5f}, {1, 0.5f}});
    const float before = LevelOf(6000, VelocityOfStep(100));
    Instance->BeginEdit();
    SetPoints(*Zone(0).KeyMap, {{0, 0.8f}, {1, 0.8f}});
    SetPoints(*Zone(0).VelocityMap, {{0, 0.9f}, {1, 0.9f}});
    Instance->EndEdit();
    const float after = LevelOf(6000, VelocityOfStep(100));
    EXPECT_NE(after, before);
    EXPECT_EQ(after, LevelOf(6001, 0.5f)) << "flat maps play every input alike";

    SetPoints(*Zone(0).KeyMap, {{0, 0.2f}, {1, 0.2f}});
    EXPECT_EQ(LevelOf(6000, VelocityOfStep(100)), after) << "a change outside an edit waits for one";
    Edit([] {});
    EXPECT_LT(LevelOf(6000, VelocityOfStep(100)), after);
}

TEST_F(Notes, EachSoundingOutputGetsEachCallOnceWhileTheHostEndsOthers) {
    for (const int zone : {1, 2}) SetMap(*Zone(zone).KeyMap, {{0, 1}, {1, 1}});
    const int64_t note = Host.Start(6000).Handle;
    Host.DuringFirstCall = [&] { Host.EndFirst(); };
    EXPECT_EQ(Instance->VoiceMessage(note, 1, 40, 0), 41);
    EXPECT_EQ(Host.Calls, (std::vector<int>{2, 1}));

    Instance->EndVoice(note);
    Host.Calls.clear();
    const int64_t other = Host.Start(6000).Handle;
    Instance->ReleaseVoice(other);
    EXPECT_EQ(Host.Calls, (std::vector<int>{2, 1}));

    // Ending them all hands the voice back, and a new note may take its place at once: that note hears nothing.
    Instance->EndVoice(other);
    Host.Calls.clear();
    Host.OutVoices.clear();
    const int64_t last = Host.Start(6000).Handle;
    Host.DuringFirstCall = [&] {
        while (!Host.OutVoices.empty()) Host.EndFirst();
        EXPECT_EQ(Host.Start(6000).Handle, last);
    };
    Instance->ReleaseVoice(last);
    EXPECT_EQ(Host.Calls, (std::vector<int>{2}));
    for (const auto& voice : Host.OutVoices) EXPECT_FALSE(voice.Released);
}

// Sixteen zones of random curves of every kind, with vertical steps, and 20,000 random notes through them: the
// answers must stay those that the plug-in has always given, bit for bit.
TEST_F(Notes, RandomNotesKeepTheirAnswers) {
    std::mt19937 random(2024);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    Instance->BeginEdit();
    for (int zone = 0; zone < ZoneCount; ++zone) {
        for (TMMap* map : {Zone(zone).KeyMap.get(), Zone(zone).VelocityMap.get()}) {
            map->ClearPoints();
            map->AppendPointAfter(0, uniform(0, 1), 0);
            for (double time = 0; time < 0.9;) {
                time += random() % 4 == 0 ? 0 : uniform(0.01f, 0.3f); // Now and then a vertical step.
                map->AppendPointAfter(std::min(time, 1.0), uniform(0, 1), uniform(-1, 1));
                map->Points().back().Kind = TCurveKind(random() % CurveKindCount);
            }
            map->AppendPointAfter(1, uniform(0, 1), uniform(-1, 1));
            map->Changed();
        }
        Zone(zone).KeyOffset = int(random() % 25) - 12;
        Zone(zone).AbsoluteVelocity = random() % 2;
    }
    Instance->EndEdit();

    // The answers are kept as hashes of every output, level and pitch, taken from the code before it was sped up:
    // one of notes anywhere, between keys and beyond the ends, and one of notes as MIDI gives them, on whole keys
    // with velocities in 127 steps.
    const auto hashOf = [&](int notes, auto note) {
        uint64_t hash = 14695981039346656037u;
        const auto mix = [&](uint64_t bits) { hash = (hash ^ bits) * 1099511628211u; };
        int voices = 0;
        for (int i = 0; i < notes; ++i) {
            const auto [cents, velocity] = note();
            for (const TPlayed& played : Host.Play(cents, 1, velocity)) {
                mix(uint64_t(played.Output)), mix(std::bit_cast<uint32_t>(played.Level));
                mix(std::bit_cast<uint32_t>(played.Pitch));
                ++voices;
            }
        }
        return std::pair(voices, hash);
    };
    EXPECT_EQ(hashOf(20000,
                     [&] {
                         const float cents = uniform(-1000, 14000);
                         return std::pair(cents, uniform(-0.1f, 1.1f));
                     }),
              std::pair(319999, uint64_t{0x3158e888ef501b49u}));
    EXPECT_EQ(hashOf(20000,
                     [&] {
                         const auto key = float(random() % MappedKeyCount * 100);
                         return std::pair(key, float(random() % 128) / 127);
                     }),
              std::pair(320000, uint64_t{0x5df2d93e4ff4e253u}));
}

} // namespace
} // namespace kestrin
