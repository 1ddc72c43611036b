/*
 * Plays notes through the plug-in against a test host and checks which outputs sound, at what
 * level and pitch, and what the host is told. Maps turn key and velocity into a weight per zone;
 * the host starts a note, the plug-in starts one output voice for each zone that sounds, and calls
 * then pass both ways until the last of them ends. The remaining tests save, load and damage the
 * state, and follow progress texts to the right host. Zone settings go through Edit, because
 * playing notes see a change when an edit ends.
 */
#include "base/Progress.h"
#include "support/PlugFixture.h"
#include "support/Test.h"

#include <cstring>
#include <thread>

namespace kestrin {
namespace {

class Plug : public TPlugTest<> {
protected:
    // Two equal end points make the map flat, so the zone has this weight on every key.
    void SetKeyWeight(int zone, float weight) { SetMap(*Zone(zone).KeyMap, {{0, weight}, {1, weight}}); }
};

TEST_F(Plug, MapsScaleOrReplaceTheLevel) {
    SetMap(*Zone(0).KeyMap, {{0, 0}, {1, 1}});
    Edit([&] { Zone(0).KeyOffset = 12; });
    const TPlayed played = Host.Play(6600, 0.8f).at(0);
    // Key 6600 is half of the map's 13200, a weight of 0.5. The figures here fit a factor of (11^w
    // - 1) / 10, which is 0.23166 for 0.5, and 0.8 * 0.23166 = 0.18533. The velocity map
    // multiplies by the same factor again.
    EXPECT_NEAR(played.Level, 0.185330, 1e-6);
    // Twelve keys of 100 each are added to 6600.
    EXPECT_EQ(played.Pitch, 7800);
    EXPECT_TRUE(Host.Play(0).empty());

    SetMap(*Zone(0).VelocityMap, {{0, 0}, {1, 1}});
    EXPECT_NEAR(Host.Play(6600, 0.8f, 0.5f).at(0).Level, 0.042934, 1e-6);
    EXPECT_NEAR(Host.Play(6600, 0.8f, 3).at(0).Level, 0.185330, 1e-6);
    Edit([&] { Zone(0).AbsoluteVelocity = true; });
    // An absolute velocity replaces the note's own level of 0.8, which leaves 0.23166 * 0.23166.
    EXPECT_NEAR(Host.Play(6600, 0.8f, 0.5f).at(0).Level, 0.053668, 1e-6);
}

TEST_F(Plug, RandomZonesShareNotesByWeight) {
    // By the factor (11^w - 1) / 10 these weights come to 0.25 and 0.75, so zone 1 should win a
    // quarter of the notes.
    SetKeyWeight(1, 0.522443f);
    SetKeyWeight(2, 0.892477f);
    // Key 6000 lies at 0.45 of the map, where this zone still weighs 0, so it must not be chosen.
    SetMap(*Zone(3).KeyMap, {{0, 0}, {0.9, 0}, {1, 1}});
    Edit([&] {
        for (const int zone : {1, 2, 3}) Zone(zone).RandomGroup = true;
    });

    constexpr int notes = 20000;
    int chosen[ZoneCount] = {};
    for (int i = 0; i < notes; ++i) {
        const std::vector<TPlayed> played = Host.Play(6000);
        ASSERT_EQ(played.size(), 2u);
        // Within the group the weight decides the chance alone: the chosen zone plays at full
        // level.
        ASSERT_EQ(played[1].Level, 1);
        for (const TPlayed& voice : played) ++chosen[voice.Output];
    }
    EXPECT_EQ(chosen[0], notes);
    EXPECT_NEAR(chosen[1], notes / 4, 400); // Over six standard deviations.
    EXPECT_EQ(chosen[3], 0);
}

TEST_F(Plug, AVoiceIsHandedBackOnceAfterItsLastOutput) {
    SetKeyWeight(5, 1);
    TTestHost::TNote& note = Host.Start(6000);
    Instance->ReleaseVoice(note.Handle);
    for (const auto& voice : Host.OutVoices) {
        EXPECT_TRUE(voice.Released);
        EXPECT_EQ(note.TimesHandedBack, 0);
        Instance->OutVoiceEnded(voice.Handle);
    }
    // Ending an output twice, or releasing a note already handed back, must not hand it back
    // again.
    Instance->OutVoiceEnded(Host.OutVoices.back().Handle);
    Instance->ReleaseVoice(note.Handle);
    EXPECT_EQ(note.TimesHandedBack, 1);
}

TEST_F(Plug, EndedAndRefusedVoicesAreNotHandedBack) {
    TTestHost::TNote& ended = Host.Start(6000);
    Instance->EndVoice(ended.Handle);
    EXPECT_TRUE(Host.OutVoices.empty());
    // Zone 0 is the one that sounds by default, so refusing its output leaves the note without a
    // voice.
    Host.RefusedOutput = 0;
    TTestHost::TNote& refused = Host.Start(6000);
    EXPECT_EQ(refused.Handle, NoVoice);
    EXPECT_EQ(ended.TimesHandedBack + refused.TimesHandedBack, 0);
}

TEST_F(Plug, SoundingVoicesFollowTheHostAndPassMessages) {
    SetKeyWeight(0, 0.5f);
    SetKeyWeight(4, 1);
    Edit([&] { Zone(4).KeyOffset = -1; });
    TTestHost::TNote& note = Host.Start(6000);
    for (int i = 0; i < 300; ++i) Host.Start(100); // The pool grows, and the first voices must not move.
    const auto& quiet = Host.OutVoices.front();
    const auto& full = *std::next(Host.OutVoices.begin());

    note.Params.Sets[1].Pitch = 6250;
    Instance->RefreshOutVoices();
    // The host's new pitch is 6250, and zone 4 plays one key lower.
    EXPECT_EQ(full.Params->Sets[1].Pitch, 6150);
    EXPECT_EQ(Instance->VoiceMessage(note.Handle, 1, 40, 0), 40);

    TNoteInfo info{.Velocity = 9};
    EXPECT_EQ(Instance->OutVoiceMessage(full.Handle, vmGetNoteInfo, ToHandle(&info), 0), 0xFFFFFFFF);
    // At full weight the host's note info passes through untouched; for the quieter voice below
    // the velocity is scaled by its weight of 0.5.
    EXPECT_EQ(info.Velocity, 9);
    Instance->OutVoiceMessage(quiet.Handle, vmGetNoteInfo, ToHandle(&info), 0);
    EXPECT_NEAR(info.Velocity, 0.5 * 0.78125, 1e-6);
}

TEST_F(Plug, NamesFitTheHostsBuffer) {
    EXPECT_EQ(Host.OutputName(3), "Zone 4");
    EXPECT_EQ(Host.OutputName(ZoneCount), "");
    Zone(1).Name = TString(300, u'é');
    // The name has 300 letters of two bytes each. It is cut to 127 whole letters, 254 bytes, and
    // not in the middle of one.
    EXPECT_EQ(Host.OutputName(1), ToUTF8(TString(127, u'é')));

    EXPECT_FALSE(Instance->RenameZone(1, {}));
    EXPECT_EQ(Host.PromptedText, Host.OutputName(1));
    Host.PromptAnswer = std::string(999, 'x'); // Leaves the buffer without a zero.
    EXPECT_TRUE(Instance->RenameZone(1, {}));
    // With no zero to end it, the answer has to stop at the size of the buffer.
    EXPECT_EQ(Zone(1).Name.size(), HostTextSize);
    EXPECT_EQ(Host.Messages.back(), hmNamesChanged);
}

TEST_F(Plug, StateCarriesEveryZone) {
    EXPECT_EQ(StateOf(*Instance).size(), 2677u);
    CurveEveryMap(*Instance);
    Zone(2).Name = TString(254, u'a');
    Zone(3).Name = TString(255, u'b');
    Zone(15).KeyOffset = -7;
    Zone(15).AbsoluteVelocity = true;
    Instance->Model().CurrentMap = mcVelocity;
    const TBytes state = StateOf(*Instance);
    // A name takes two bytes a letter. Up to 254 letters the length fits the byte that is there
    // for an empty name; from 255 on, four more bytes hold it.
    EXPECT_EQ(state.size(), 2677u + 2 * 254 + 4 + 2 * 255);

    TTestHost host;
    const TOwnedPlug other(new TTestPlug(1, host));
    host.Plug = other.get();
    ASSERT_TRUE(LoadState(*other, state));
    EXPECT_EQ(host.Messages.back(), hmNamesChanged);
    EXPECT_EQ(StateOf(*other), state);
    EXPECT_EQ(host.Play(6000).at(15).Pitch, 5300);
}

TEST_F(Plug, OlderStatesLoad) {
    TBytes unversioned = StateOf(*Instance);
    const TBytes fresh = unversioned;
    // Builds the older layout from a current state: byte 2 is zero and the byte at index 4 is
    // absent.
    unversioned[2] = 0;
    unversioned.erase(unversioned.begin() + 4);
    CurveEveryMap(*Instance);
    Instance->Model().CurrentMap = mcVelocity;

    ASSERT_TRUE(LoadState(*Instance, TBytes(4, 0)));
    EXPECT_EQ(Instance->Model().CurrentMap, mcKey);
    // A state of four zero bytes resets the current map but leaves the zones alone: all sixteen
    // still sound, where by default one would.
    EXPECT_EQ(Host.Play(6000).size(), 16u);
    ASSERT_TRUE(LoadState(*Instance, unversioned));
    EXPECT_EQ(StateOf(*Instance), fresh);
}

TEST_F(Plug, ANewerOrCutStateChangesNothing) {
    TBytes fresh = StateOf(*Instance);
    CurveEveryMap(*Instance);
    const TBytes before = StateOf(*Instance);
    Host.Messages.clear();
    for (size_t size = 0; size < fresh.size(); size += 7) EXPECT_FALSE(LoadState(*Instance, {fresh.data(), size}));

    TBytes hugeName = fresh;
    // The state ends with the length byte of the last name. 255 announces a four-byte length, here
    // 0x7FFFFFFF letters with none following.
    hugeName.back() = 255;
    hugeName.insert(hugeName.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_FALSE(LoadState(*Instance, hugeName));
    fresh[0] = 4;
    EXPECT_FALSE(LoadState(*Instance, fresh));

    EXPECT_EQ(StateOf(*Instance), before);
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(Plug, AnAbsurdWeightStaysSilent) {
    SetKeyWeight(0, 1e30f);
    // The points of zone 1 lie in range, but the third number of its second point does not; that
    // silences it just as the huge weight silences zone 0.
    SetMap(*Zone(1).KeyMap, {{0, 0}, {1, 1, 1e30f}});
    EXPECT_TRUE(Host.Play(6000).empty());
}

TEST_F(Plug, ProgressReachesAHostThatIsStillThere) {
    ReportProgressText(nullptr, u"Loading", 1, 2);
    ReportProgress(nullptr, 9, 2);
    ReportProgress(nullptr, 0, 0);
    // Progress runs in twenty steps from a to u: 1 of 2 is step 10, k, and 9 of 2 is clamped to u.
    // A total of 0 sends the text alone. The later calls reuse the last text.
    EXPECT_EQ(Host.StatusTexts, (std::vector<std::string>{"^.kLoading", "^.uLoading", "Loading"}));

    TTestHost host;
    TOwnedPlug other(new TTestPlug(1, host));
    // The second plug-in is made on this thread but destroyed on another. Afterwards a report from
    // this thread has to reach the first host again, not the one that is gone.
    std::thread([&] { other.reset(); }).join();
    ReportProgress(nullptr, -1, 2);
    EXPECT_EQ(Host.StatusTexts.back(), "^.aLoading");
    Instance.reset();
    EXPECT_FALSE(ThreadProgress().Callback);
}

} // namespace
} // namespace kestrin
