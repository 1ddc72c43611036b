/*
 * Edits envelopes and maps point by point and compares the resulting times, values and marker
 * indices. Markers are stored as point indices, so each insertion or removal before one has to
 * shift it. Maps follow stricter rules than envelopes, as their first and last points keep their
 * times. The later tests cover edits of the whole curve: fitting, truncating, rescaling and
 * thinning out.
 */
#include "envelope/MEnvelope.h"
#include "support/Envelopes.h"
#include "support/Test.h"

namespace kestrin {
namespace {

using TTimes = std::vector<double>;

TTimes TimesOf(const TCustomMEnvelope& envelope) {
    TTimes times;
    for (int i = 0; i < envelope.PointCount(); ++i) times.push_back(envelope.GetPointTime(i));
    return times;
}

TEST(Editing, MarkersStayOnTheirPoints) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}, {2, 0.5f}, {4, 0}});
    envelope->SetDecayIndex(1);
    envelope->SetLoop(-1, 2);
    // The new point takes index 1, moving the decay marker from 1 to 2 and sustain from 2 to 3.
    // Adding at time 3 gives index 4, and adding there again returns the same point.
    EXPECT_EQ(envelope->InsertPointAt(0, 0.3f, 0), 1);
    EXPECT_EQ(envelope->AddPointAt(3), 4);
    EXPECT_EQ(envelope->AddPointAt(3), 4);
    EXPECT_EQ(envelope->Points()[4].Value, 0.25f);
    EXPECT_EQ(envelope->DecayIndex(), 2);

    // Deleting the decay point clears its marker and moves sustain from 3 to 2. The first point
    // can't be deleted, so five points remain of six.
    envelope->DeletePoint(2);
    envelope->DeletePoint(0);
    EXPECT_EQ(TimesOf(*envelope), (TTimes{0, 0, 2, 3, 4}));
    EXPECT_EQ(envelope->DecayIndex(), -1);
    EXPECT_EQ(envelope->SustainIndex(), 2);
}

TEST(Editing, AMapsEndsStayInPlace) {
    const auto map = MakeEnvelope({{0, 0}, {0.25, 1}, {0.5, 0}, {1, 1}});
    // Without the last flag, a point stops at its neighbour, here 0.5. With it, the points after
    // it move along, except the end at 1.
    map->SetPoint(1, 0.9, 1, false);
    EXPECT_EQ(TimesOf(*map), (TTimes{0, 0.5, 0.5, 1}));
    map->SetPoint(1, 0.25, 1, true);
    EXPECT_EQ(TimesOf(*map), (TTimes{0, 0.25, 0.25, 1}));
    map->SetPoint(1, 7, 1, true);
    map->SetPoint(3, 5, 0.5f, true);
    map->DeletePoint(3);
    EXPECT_EQ(TimesOf(*map), (TTimes{0, 1, 1, 1}));
    EXPECT_EQ(map->Points().back().Value, 0.5f);
}

TEST(Editing, TheEndsOfALoopShareAValue) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1}});
    envelope->LoopWhole();
    ASSERT_EQ(envelope->GetLoopEndIndex(), 2);
    EXPECT_EQ(envelope->Points()[2].Kind, ckHold);
    envelope->SetPoint(0, 0, 0.4f, false);
    EXPECT_EQ(envelope->Points()[2].Value, 0.4f);
}

// Sustain is on point 4, so its neighbours 3 and 5 stay although they lie on the flat line. Points
// 1 and 2 go, and the marker drops from 4 to 2.
TEST(Editing, RedundantPointsGoUnlessAMarkerIsNear) {
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    envelope->SetLoop(-1, 4);
    envelope->RemoveRedundantPoints();
    EXPECT_EQ(TimesOf(*envelope), (TTimes{0, 3, 4, 5}));
    EXPECT_EQ(envelope->SustainIndex(), 2);
}

TEST(Editing, FitsAndTruncatesToTheLength) {
    // A length of 4 shrinks to 1, so time 1 becomes 0.25, where the result has two points.
    const auto late = MakeEnvelope({{1, 0.3f}, {4, 1}});
    late->FitToLength();
    EXPECT_EQ(TimesOf(*late), (TTimes{0.25, 0.25, 1}));

    // The cut at 1 falls halfway along the climb from 0 to 1, so the new end has the value 0.5.
    const auto cut = MakeEnvelope({{0, 0}, {2, 1}, {3, 0}});
    cut->TruncateToLength();
    EXPECT_EQ(TimesOf(*cut), (TTimes{0, 1}));
    EXPECT_EQ(cut->Points()[1].Value, 0.5f);
}

TEST(Editing, RescalesValuesAndSpreadsJumps) {
    const auto map = MakeEnvelope({{0, 0.2f}, {0.5, 0.2f}, {0.5, 0.6f}, {1, 0.4f}});
    // The values span 0.2 to 0.6, so 0.4 becomes (0.4 - 0.2) / 0.4 = 0.5.
    map->ScaleValuesTo(0, 1);
    EXPECT_NEAR(map->Points()[3].Value, 0.5, 1e-6);
    map->SpreadClosePoints();
    EXPECT_NEAR(map->GetPointTime(1), 0.46, 1e-6);
    EXPECT_NEAR(map->GetPointTime(2), 0.5, 1e-6);
}

TEST(Decimation, KeepsCornersAndStaysWithinTheThreshold) {
    const auto sampled = [](auto function) {
        auto map = Make<TMMap>();
        map->ClearPoints();
        // AppendPoint takes the time since the previous point, so the first adds 0 and the 4097th
        // lands on 1.
        for (int i = 0; i <= 4096; ++i) map->AppendPoint(i ? 1.0 / 4096 : 0, float(function(i / 4096.0)), 0);
        return map;
    };
    const auto triangle = sampled([](double x) { return std::abs(2 * x - 1); });
    triangle->Decimate(0, -1, 0);
    EXPECT_EQ(TimesOf(*triangle), (TTimes{0, 0.5, 1}));

    const auto arch = sampled([](double x) { return std::sin(x * Pi); });
    arch->Decimate(0.01, -1, 0);
    EXPECT_LT(arch->PointCount(), 100);
    for (int i = 0; i <= 200; ++i) EXPECT_NEAR(arch->GetValueAt(i / 200.0), std::sin(i * Pi / 200), 0.01);

    const auto ramp = sampled([](double x) { return x; });
    ramp->Decimate(0, 0, 0.5);
    // The straight ramp would need just two points, but here half of the 4096 steps stay: 2048 + 1
    // points.
    EXPECT_EQ(ramp->PointCount(), 2049);
}

} // namespace
} // namespace kestrin
