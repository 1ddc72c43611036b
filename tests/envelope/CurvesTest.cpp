/*
 * Checks the curve shapes, their tension texts, the fast exponential and the LFO's triangle
 * against known values. The curve tests build small envelopes and read them through GetValueAt, so
 * they cover the segment lookup along with the formulas. The LFO test calls SetupLFOWave again
 * before each new shape and reads the wave by its 32-bit phase.
 */
#include "envelope/Curves.h"
#include "envelope/LFOWave.h"
#include "support/Envelopes.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// With one segment from (0, 0) to (1, 1), the value at u is the curve's own shape. Tension and
// kind belong to the point that ends the segment.
float Shape(TCurveKind kind, float tension, double u) {
    return MakeEnvelope({{0, 0}, {1, 1, tension, kind}})->GetValueAt(u);
}

TEST(Curves, FollowTheirFormulas) {
    // Many rows can be checked by hand. Opposite tensions mirror: 0.969347 + 0.030653 = 1. A
    // double curve is two half-size single curves, so at 0.25 it gives 0.969347 / 2. Stairs round
    // to the nearest step: 0.5003 * 1001 is about 500.8, hence 501 / 1001. An unknown kind gives
    // 0.
    const struct {
        TCurveKind Kind;
        float Tension;
        double U, Expected;
    } cases[] = {
        {ckSingleCurve, 0.5f, 0.5, 0.969347},
        {ckSingleCurve, -0.5f, 0.5, 0.030653},
        {ckDoubleCurve, 0.5f, 0.25, 0.4846735},
        {ckDoubleCurve, 0.5f, 0.75, 0.5153265},
        {ckHold, 0.3f, 0.99, 0},
        {ckStairs, 0, 0.5003, 501.0 / 1001},
        {ckStairs, 1, 0.49, 0},
        {ckStairs, 1, 0.51, 1},
        {ckSmoothStairs, 1, 0.25, 0.0625},
        {ckSmoothStairs, -1, 0.25, 0.4375},
        {ckPulse, 1, 0.25, 0},
        {ckPulse, 1, 0.75, 1},
        {ckWave, 1, 0.3, 0.3},
        {ckWave, -1, 1.0 / 3, 0.25},
        {ckSingleCurve2, 0.5f, 0.5, 0.7421875},
        {ckDoubleCurve2, 0.5f, 0.25, 0.37109375},
        {ckHalfSine, 1, 1.0 / 3, 0.5},
        {ckHalfSine, -1, 2.0 / 3, 0.5},
        {ckSmooth, 0, 0.25, 0.15625},
        {ckSmooth, 1, 0.25, 0.25},
        {ckSingleCurve3, 0.5f, 0.5, 0.857357},
        {ckSingleCurve3, -0.5f, 0.5, 0.142643},
        {ckDoubleCurve3, 0.5f, 0.25, 0.428679},
        {TCurveKind(99), 0, 0.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Shape(c.Kind, c.Tension, c.U), c.Expected, 2e-6) << int(c.Kind) << " at " << c.Tension;
}

TEST(Curves, BendableLinesClimbFromEndToEndAtAnyTension) {
    for (int kind = 0; kind < CurveKindCount; ++kind) {
        if (!IsBendableLine(TCurveKind(kind))) continue;
        EXPECT_FLOAT_EQ(Shape(TCurveKind(kind), 0, 0.3), 0.3f);
        for (const float tension : {-1.0f, -0.2f, 0.2f, 1.0f}) {
            const auto map = MakeEnvelope({{0, 0}, {1, 1, tension, TCurveKind(kind)}});
            EXPECT_NEAR(map->GetValueAt(0), 0, 1e-4);
            // Read just short of the end, to test the climb of the segment and not the last
            // point's stored value.
            EXPECT_NEAR(map->GetValueAt(1 - 1e-9), 1, 1e-4);
            for (int i = 0; i < 50; ++i) EXPECT_LE(map->GetValueAt(i / 50.0), map->GetValueAt((i + 1) / 50.0) + 1e-5);
        }
    }
}

TEST(Curves, SmoothSegmentsMeetWithoutAKink) {
    const auto map = MakeEnvelope({{0, 0}, {0.3, 0.2f, 0, ckSmooth}, {1, 1, 0, ckSmooth}});
    const double before = map->GetValueAt(0.3) - map->GetValueAt(0.299);
    const double after = map->GetValueAt(0.301) - map->GetValueAt(0.3);
    // Both differences span 0.001, so near equality means equal slopes. This bound rules out a
    // join that is smooth merely because both sides are flat there.
    EXPECT_GT(before, 0.0005);
    EXPECT_NEAR(before, after, 1e-5);
}

TEST(Curves, TheirExponentialIsAsGoodAsTheLibrarys) {
    // Within 705 either way std::exp stays finite and normal, so the ratio is a fair relative
    // error.
    for (double x = -705; x < 705; x += 0.173) EXPECT_NEAR(FastExp(x) / std::exp(x), 1, 4e-16) << x;
    EXPECT_TRUE(std::isnan(FastExp(NAN)));
}

TEST(Curves, TensionTextsCountSteps) {
    EXPECT_EQ(GetTensionText({.Tension = -0.45f}), u"45.00%");
    EXPECT_EQ(GetTensionText({.Kind = ckPulse}), u"1001 steps / 0.00%");
    EXPECT_EQ(GetTensionText({.Tension = 1, .Kind = ckWave}), u"1 step / 100.00%");
}

// The phase covers one cycle in 32 bits: 1 at zero, -1 at half, and MidPhase at three quarters,
// where the rising line crosses 0. The plain triangle gives -0.5 at both 0xA0000000 and
// 0x60000000; widths of 0.5 and -0.5 turn these into 1 and -1. The last loop checks that extreme
// arguments keep the wave within about -1 to 1.
TEST(LFOWave, IsATriangleThatPulseWidthOpens) {
    TLFOWave wave;
    SetupLFOWave(wave, 0, 0, 0, false);
    EXPECT_EQ(wave.ValueAt(0), 1);
    EXPECT_EQ(wave.ValueAt(0x80000000), -1);
    EXPECT_EQ(wave.MidPhase(), 0xC0000000);
    SetupLFOWave(wave, 0, 0, 0.5f, false);
    EXPECT_EQ(wave.ValueAt(0xA0000000), 1);
    SetupLFOWave(wave, 0, 0, -0.5f, false);
    EXPECT_EQ(wave.ValueAt(0x60000000), -1);
    for (const float width : {-1.0f, 1.0f}) {
        SetupLFOWave(wave, 1e18f, 0.5f, width, true);
        for (const uint32_t phase : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) EXPECT_NEAR(wave.ValueAt(phase), 0, 1.001);
    }
}

} // namespace
} // namespace kestrin
