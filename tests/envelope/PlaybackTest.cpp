/*
 * Plays envelopes, LFOs and maps and checks the values they give over time. Envelope and LFO tests
 * start a play state, advance it by steps and read its value, stage or phase; the envelope itself
 * holds the shape and settings. Settings are changed before the player is made, with Changed
 * called after them. The scan and map tests read values by position instead, with and without a
 * sampled table.
 */
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Envelopes.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// Keeps a reference to the envelope, which must outlive it. The constructor starts the play state,
// so later changes to the state, such as the arpeggiator's, have to follow it.
struct TPlayer {
    explicit TPlayer(const TCustomMEnvelope& envelope) : Envelope(envelope) { Envelope.StartPlayState(State); }

    // The step counts from the previous call, not from the start: After(0.5) and then After(1)
    // reads time 1.5.
    float After(double step) {
        Envelope.AdvancePlayState(State, step);
        return State.Value;
    }
    void Release() { Envelope.ReleasePlayState(State); }

    const TCustomMEnvelope& Envelope;
    TMEnvPlayState State;
};

// Attack climbs to 1 in one unit, decay falls to 0.5 in the next, and release takes two more units
// to reach 0. With -1 as loop start, point 2 is a plain sustain point.
TOwned<TMEnvelope> MakeADSR() {
    auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}, {2, 0.5f}, {4, 0}});
    envelope->SetDecayIndex(1);
    envelope->SetLoop(-1, 2);
    envelope->Changed();
    return envelope;
}

TEST(Playback, HoldsAtTheSustainPointUntilReleased) {
    const auto envelope = MakeADSR();
    TPlayer player(*envelope);
    EXPECT_FLOAT_EQ(player.After(0.5), 0.5f);
    EXPECT_FLOAT_EQ(player.After(1), 0.75f);
    EXPECT_FLOAT_EQ(player.After(100), 0.5f);
    player.Release();
    // Release runs from 0.5 to 0 in two units, so one unit leaves 0.25.
    EXPECT_FLOAT_EQ(player.After(1), 0.25f);
    EXPECT_FLOAT_EQ(player.After(5), 0);
    EXPECT_EQ(player.State.Stage, esFinished);
}

TEST(Playback, AnEarlyReleaseStartsFromTheCurrentValue) {
    const auto envelope = MakeADSR();
    TPlayer player(*envelope);
    player.After(0.8);
    player.Release();
    // A step of 0 reads the value without moving. The release starts at 0.8 in place of 0.5 and
    // still takes two units, so half of 0.8 is left after one.
    EXPECT_NEAR(player.After(0), 0.8, 1e-6);
    EXPECT_NEAR(player.After(1), 0.4, 1e-6);
}

TEST(Playback, SettingsScaleTheSectionsAndOffsetTheSustain) {
    const auto envelope = MakeADSR();
    // 128 is the neutral setting. Attack and release take half their time, decay twice its time,
    // and 32 lifts the sustain by 32 / 128 to 0.75. One unit into the two-unit decay is thus
    // halfway from 1 to 0.75, which is 0.875.
    envelope->SetSetting(aiAttack, 64);
    envelope->SetSetting(aiDecay, 256);
    envelope->SetSetting(aiSustain, 32);
    envelope->SetSetting(aiRelease, 64);
    envelope->Changed();
    TPlayer player(*envelope);
    EXPECT_FLOAT_EQ(player.After(0.5), 1);
    EXPECT_FLOAT_EQ(player.After(1), 0.875f);
    EXPECT_FLOAT_EQ(player.After(9), 0.75f);
    player.Release();
    EXPECT_FLOAT_EQ(player.After(0.5), 0.375f);
}

TEST(Playback, LoopsAndSeeksIntoTheLoop) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 1}, {10, 0}, {10.5, 1}, {11, 0}});
    envelope->SetLoop(1, 3);
    // The loop runs from 10 to 11, so whole units drop out and 1e7 + 0.25 reads time 10.25,
    // halfway up the climb. Times before the loop, such as 2.5, stay as they are.
    EXPECT_FLOAT_EQ(TPlayer(*envelope).After(1e7 + 0.25), 0.5f);
    EXPECT_DOUBLE_EQ(envelope->WrapLoopTime(2.5), 2.5);
    EXPECT_DOUBLE_EQ(envelope->WrapLoopTime(13.25), 10.25);

    TMEnvPlayState state;
    envelope->SeekPlayState(state, 20.5);
    EXPECT_FLOAT_EQ(state.Value, 1);
    // A negative position counts as waiting time: 7 units after -2 is time 5, halfway down the
    // first segment.
    envelope->SeekPlayState(state, -2);
    envelope->AdvancePlayState(state, 7);
    EXPECT_FLOAT_EQ(state.Value, 0.5f);
}

TEST(Playback, ALoopWithoutTimeHolds) {
    const auto onLastPoint = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 0.7f}});
    // The loop starts on the last point, so it has no length to wrap by.
    onLastPoint->SetLoop(1, -1);
    EXPECT_FLOAT_EQ(TPlayer(*onLastPoint).After(5), 0.7f);

    // Before the decay point the loop runs at the attack's factor.
    const auto noAttack = MakeEnvelope<TMEnvelope>({{0, 0.2f}, {1, 1}, {2, 0.2f}, {3, 0}});
    noAttack->SetDecayIndex(3);
    // A factor of 0 leaves the loop no time, although its points lie two units apart.
    noAttack->SetSetting(aiAttack, 0);
    noAttack->SetLoop(0, 2);
    EXPECT_FLOAT_EQ(TPlayer(*noAttack).After(5), 0.2f);
}

TEST(Playback, ADisabledEnvelopeFinishesAtOnce) {
    const auto envelope = MakeADSR();
    envelope->SetEnabled(false);
    TPlayer player(*envelope);
    EXPECT_EQ(player.After(1), 0);
    EXPECT_EQ(player.State.Stage, esFinished);
}

TEST(Playback, ArpeggiatorVoicesTakeTurnsAndReleaseAtABreak) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}, {2, 0}, {3, 0}});
    envelope->Points()[2].ArpBreak = abNext;
    envelope->SetLoop(0, 2);
    TPlayer player(*envelope);
    // Two voices share the loop of two units. This one sounds in the first pass (time 1), is
    // silent in the second (time 3) and sounds again in the third (time 5). A release in mid-pass
    // stays pending until the break on point 2, which time 6.5 has passed.
    player.State.ArpPos = player.State.ArpTarget = 0;
    player.State.ArpCount = 2;
    EXPECT_EQ(player.After(1), 1);
    EXPECT_EQ(player.After(2), 0);
    EXPECT_EQ(player.After(2), 1);
    player.Release();
    EXPECT_EQ(player.State.Stage, esReleasePending);
    player.After(1.5);
    EXPECT_EQ(player.State.Stage, esReleased);
}

TEST(LFO, WaitsOutItsDelayThenRunsAtItsSpeed) {
    // The point's time of 2 is the delay. The phase then leaves MidPhase, so a quarter of the
    // 100-unit period later, at time 27, the output is at its top, and half a period on at its
    // bottom.
    const auto lfo = MakeEnvelope<TMLFO>({{2, 1}});
    lfo->SetSetting(lsSpeed, Round(LFOSpeedFromPeriod(100)));
    lfo->Changed();
    EXPECT_NEAR(LFOPeriodFromSpeed(lfo->Setting(lsSpeed)), 100, 0.01);

    TPlayer player(*lfo);
    player.After(1.5);
    EXPECT_EQ(player.State.LfoPhase, lfo->Wave().MidPhase());
    player.After(25.5);
    EXPECT_NEAR(player.State.LfoOutput, 0.5, 1e-3);
    player.After(50);
    EXPECT_NEAR(player.State.LfoOutput, -0.5, 1e-3);

    lfo->SetModeFlags(emFrozen);
    lfo->Changed();
    TPlayer frozen(*lfo);
    frozen.After(27);
    EXPECT_EQ(frozen.State.LfoPhase, lfo->Wave().MidPhase());
    // Freezing stops the phase while playing, but a seek still sets it from the position.
    lfo->SeekPlayState(frozen.State, 25);
    EXPECT_NE(frozen.State.LfoPhase, lfo->Wave().MidPhase());
}

TEST(Scan, ALittleBeforeTheStartIsTheFirstValue) {
    const auto map = MakeEnvelope({{0, 0.1f}, {0.5, 0.5f}, {1, 0.9f}});
    EXPECT_FLOAT_EQ(map->GetValueAt(-0.001), 0.1f);
    EXPECT_FLOAT_EQ(map->GetValueAt(1.5), 0.9f);
}

TEST(Scan, RendersOverTheWholeLength) {
    const auto map = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
    std::vector<float> buffer(5);
    map->RenderSingles(buffer);
    // Five values cover both ends, so they stand a quarter apart. RenderFrom below gives the same
    // shape one place later.
    EXPECT_EQ(buffer, (std::vector<float>{0, 0.5f, 1, 0.5f, 0}));
    map->RenderFrom(buffer, 2, 4);
    EXPECT_EQ(buffer, (std::vector<float>{0, 0, 0.5f, 1, 0.5f}));
}

TEST(Map, ASampledTableFoldsItsLevelEnds) {
    const auto map = MakeEnvelope({{0, 0}, {0.25, 0}, {0.75, 1}, {1, 1}});
    map->SetTableSize(9);
    map->Changed();
    // Nine entries stand 1/8 apart. The level ends reach to index 2 (0.25) and from index 6
    // (0.75), so entries 2 to 6 are kept, and inputs outside them take the end values.
    EXPECT_EQ(map->FirstIndex(), 2);
    EXPECT_EQ(map->Table().size(), 5u);
    for (const double x : {-1.0, 0.1, 0.3, 0.6, 0.9, 2.0})
        EXPECT_NEAR(map->GetValueAt(x), Clamp(2 * x - 0.5, 0, 1), 1e-6);
}

TEST(Map, ACurvedMapHoldsItsEndsForAnyInputBeyondThem) {
    // No table: every input goes through the scan.
    const auto map = MakeEnvelope({{0, 0.1f}, {0.5, 0.5f}, {0.5, 0.9f}, {1, 0.7f, 0.3f}});
    ASSERT_TRUE(map->Table().empty());
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Includes values one rounding step beyond -1 and 1, and NaN, which has to give the first
    // value.
    for (const double x : {std::nan(""), -infinity, -1e30, -1.0000758, -1 - 0x1p-52, -1e-9})
        EXPECT_EQ(map->GetValueAt(x), 0.1f) << x;
    for (const double x : {1 + 0x1p-52, 1.0000758, 1e30, infinity}) EXPECT_EQ(map->GetValueAt(x), 0.7f) << x;
}

TEST(Map, ResetsToItsDefaultShapeAlsoAsAClone) {
    const auto map = MakeEnvelope({{0, 0}, {1, 1, 0.5f}});
    map->StoreDefaultShape();
    map->SetFlat(1);
    map->Changed();
    EXPECT_FALSE(map->IsDefault());
    EXPECT_TRUE(map->IsFlatAtDefault());
    // The clone is flat like its source, so the curve seen after Reset shows that the default
    // shape was copied too.
    const auto clone = map->Clone();
    clone->Reset();
    clone->Changed();
    EXPECT_NEAR(clone->GetValueAt(0.5), 0.969347, 1e-6);
}

} // namespace
} // namespace kestrin
