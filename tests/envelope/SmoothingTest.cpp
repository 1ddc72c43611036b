/*
 * Smooths envelopes and derives them from a sample's level, then checks values, markers and point
 * counts. Smoothing times are in milliseconds while envelope times are in units of 500 ms, or in
 * beats when tempo-based. Each call replaces the envelope's points, so markers have to be found
 * again on the new curve.
 */
#include "support/Envelopes.h"
#include "support/Samples.h"

namespace kestrin {

using enum TEnvelopeSmoothing;

TEST(EnvelopeSmoothing, RoundsAStepAndKeepsItsMarkers) {
    const auto envelope = MakeEnvelope<TCustomMEnvelope>({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    envelope->SetSustainIndex(3);
    envelope->Points()[1].ArpBreak = abNext;
    envelope->SmoothFrom(AttackRelease, 100, 1, 100, 1, 0, nullptr, 1e-4);

    // A unit is 500 ms, and the attack covers 99 % in 100 ms.
    EXPECT_NEAR(envelope->GetValueAt(0.99), 0, 1e-3);
    // 100 ms is 0.2 units. Half of that leaves the square root of 1 %, so the rise stands at 0.9.
    EXPECT_NEAR(envelope->GetValueAt(1.1), 0.9, 0.01);
    // The release goes on past the old end at 2, and 0.2 units later 1 % is left.
    EXPECT_NEAR(envelope->GetValueAt(2.2), 0.01, 0.002);
    EXPECT_NEAR(envelope->GetPointTime(envelope->SustainIndex()), 2, 1e-4);
    EXPECT_EQ(std::ranges::count(envelope->Points(), abNext, &TMEnvPoint::ArpBreak), 1);
    EXPECT_LT(envelope->PointCount(), 300);
}

TEST(EnvelopeSmoothing, ConvolvesAboutTheCentreAndDelaysByTheOffset) {
    const auto envelope = MakeEnvelope<TCustomMEnvelope>({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    TTestSample flat(TSignal(101));
    envelope->SmoothFrom(Convolution, 101, 0, 0, 0, 50, &flat, 1e-4);
    // The offset of 50 ms moves the step from 1 to 1.1, and the window spreads it by 0.1 to each
    // side. The ramp therefore runs from 1.0 to 1.2, and the outer readings lie just beyond it.
    for (const auto& [time, value] : {std::pair{0.98, 0.0}, {1.1, 0.5}, {1.22, 1.0}})
        EXPECT_NEAR(envelope->GetValueAt(time), value, 0.02) << time;
}

TEST(EnvelopeSmoothing, LeavesACurveTooShortToRenderItsMarkers) {
    const auto envelope = MakeEnvelope<TCustomMEnvelope>({{0, 0}, {0.0001, 1}});
    envelope->SetSustainIndex(1);
    envelope->SmoothFrom(AttackRelease, 10, 1, 10, 1, 0, nullptr, 0);
    EXPECT_EQ(envelope->SustainIndex(), 1);
}

TEST(EnvelopeFromSample, FollowsTheLevelInSecondsOrInBeats) {
    TSignal steps(44100, -0.25f);
    std::fill(steps.begin() + 22050, steps.end(), 0.5f);
    TTestSample sample(steps, 1, TSampleFormat::Int16);
    const auto envelope = Make<TCustomMEnvelope>();

    // Without options the level is absolute and scaled to its peak, so -0.25 against 0.5 gives
    // 0.5. One second is 2 units, and the 100 ms release adds 0.2.
    envelope->FromSampleLevel(sample, 1, 100, {});
    EXPECT_NEAR(envelope->GetValueAt(0.5), 0.5, 0.01);
    EXPECT_NEAR(envelope->GetValueAt(1.5), 1, 0.01);
    EXPECT_NEAR(envelope->GetLength(), 2.2, 0.001);
    EXPECT_LT(envelope->PointCount(), 500);

    sample.SetTempo(240);
    // At 240 beats a minute the second is 4 beats, with no tail. Signed levels map -1 to 1 onto 0
    // to 1, so -0.25 becomes 0.375 and 0.5 becomes 0.75.
    envelope->FromSampleLevel(sample, 1, 100, {TSampleLevelOption::KeepLevel, TSampleLevelOption::Signed});
    EXPECT_NEAR(envelope->GetValueAt(1.99), 0.375, 0.01);
    EXPECT_NEAR(envelope->GetValueAt(3), 0.75, 0.01);
    EXPECT_NEAR(envelope->GetLength(), 4, 0.001);
    EXPECT_TRUE(envelope->ModeFlags().Has(emTempoBased));
    EXPECT_EQ(envelope->LoopStartIndex(), 0);
}

} // namespace kestrin
