/*
 * Checks the scale, decimate and smooth functions directly on envelopes, then the run object that
 * the tools use to preview such a function in the editor. A run is given a process flag, an undo
 * flag, a style and the step to carry out. Each preview has to start from the original values, so
 * that turning a wheel back and forth does not pile up changes. Accepting leaves one undo step,
 * cancelling leaves the original, and an editor bracket opened by Apply must be closed on every
 * path tested.
 */
#include "tools/envelope/LevelTools.h"
#include "envelope/MEnvelope.h"
#include "support/Envelopes.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

std::vector<float> ValuesOf(const TCustomMEnvelope& envelope) {
    std::vector<float> values;
    for (const TMEnvPoint& point : envelope.Points()) values.push_back(point.Value);
    return values;
}

void ExpectValues(const TCustomMEnvelope& envelope, std::vector<float> expected) {
    // The size check comes first because the loop indexes the points by the expected count. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(envelope.PointCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(envelope.Points()[i].Value, expected[i], 1e-6f) << i;
}

TOwned<TMMap> ThreeLevels() {
    return MakeEnvelope({{0, 0.25f}, {0.5, 0.6f}, {1, 0.9f}});
}

TEST(ScaleLevels, MapsValuesThroughCentreMultiplierOffsetAndTension) {
    struct TCase {
        TScaleLevelsSettings Settings;
        std::vector<float> Expected;
    };
    // Without tension a value becomes (value - centre) * multiplier + centre + offset, with 8192
    // wheel units to 1, kept within 0 to 1. In the first row 0.9 gives 1.3 and ends at 1; in the
    // third, offset -2048 is -0.25 and takes 0.25 to 0.
    const TCase cases[] = {
        {{.CenterWheel = 4096, .MulWheel = 16384}, {0, 0.7f, 1}},
        {{.CenterWheel = 4096, .MulWheel = -8192}, {0.75f, 0.4f, 0.1f}},
        {{.CenterWheel = 0, .MulWheel = 8192, .OfsWheel = -2048}, {0, 0.35f, 0.65f}},
        // The full tension pushes every distance from the centre towards the end of its range.
        {{.CenterWheel = 0, .TensionWheel = 8192}, {0.823f, 0.9851f, 0.999f}},
        {{.CenterWheel = 0, .TensionWheel = -8192}, {0.00462f, 0.0621f, 0.5006f}},
    };
    for (const TCase& c : cases) {
        const auto map = ThreeLevels();
        ScaleLevels(*map, c.Settings);
        const std::vector<float> values = ValuesOf(*map);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.Expected[i], 0.001f) << c.Settings.CenterWheel << " " << c.Settings.TensionWheel;
    }
}

TEST(ScaleLevels, LeavesUnipolarAndBipolarEnvelopesAsTheyAreByDefault) {
    for (const bool bipolar : {false, true}) {
        const auto map = ThreeLevels();
        map->SetBipolar(bipolar);
        const TScaleLevelsSettings settings = TScaleLevelsSettings::ForEnvelope(*map);
        EXPECT_EQ(settings.CenterWheel, bipolar ? 4096 : 0);
        ScaleLevels(*map, settings);
        // Compared exactly, not nearly: the default settings must not add even a rounding error.
        EXPECT_EQ(ValuesOf(*map), (std::vector{0.25f, 0.6f, 0.9f}));
    }
}

TEST(DecimationThreshold, RisesFromNothingToOneAndAQuarter) {
    EXPECT_EQ(DecimationThreshold(0), 0);
    // Half way the threshold is about 1/320 of its end value, which leaves much of the range for
    // fine amounts.
    EXPECT_NEAR(DecimationThreshold(0.5), 0.0039, 0.0001);
    EXPECT_NEAR(DecimationThreshold(1), 1.25, 0.001);
}

TEST(DecimatePoints, RemovesOnlyPointsOnTheLineAtNoThreshold) {
    const auto map = MakeEnvelope({{0, 0}, {0.25, 0.25f}, {0.5, 0.5f}, {0.75, 0.76f}, {1, 1}});
    DecimatePoints(*map, {.AmtWheel = 0});
    // The point at 0.25 lies on the line from 0 to 0.5 and goes. The one at 0.75 is 0.01 above its
    // line, which also keeps the point at 0.5 off the line from its neighbours.
    EXPECT_EQ(map->PointCount(), 4);
    DecimatePoints(*map, {.AmtWheel = 1000});
    EXPECT_EQ(map->PointCount(), 2);
}

TEST(SmoothUp, LinksAttackAndReleaseWhileTheLinkIsDown) {
    TSmoothUpSettings settings;
    settings.AttWheel = 700;
    // Link takes the field that was just changed, copies its value to the partner field and
    // returns that partner. It returns null, and copies nothing, when the field has no partner or
    // LinkBox is off.
    EXPECT_EQ(settings.Link(&TSmoothUpSettings::AttWheel), &TSmoothUpSettings::DecWheel);
    settings.DecSlopeWheel = 100;
    settings.Link(&TSmoothUpSettings::DecSlopeWheel);
    EXPECT_EQ(settings.DecWheel, 700);
    EXPECT_EQ(settings.AttSlopeWheel, 100);
    EXPECT_EQ(settings.Link(&TSmoothUpSettings::OfsWheel), nullptr);

    settings.LinkBox = false;
    settings.AttWheel = 200;
    EXPECT_EQ(settings.Link(&TSmoothUpSettings::AttWheel), nullptr);
    EXPECT_EQ(settings.DecWheel, 700);
}

TEST(SmoothUp, RoundsAStepWithTheDefaultTimes) {
    // An envelope's unit is half a second; the default 250 ms attack runs half forward and half backward.
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 0}, {1, 1}, {3, 1}});
    SmoothUp(*envelope, {});
    // 250 ms is 0.5 units, so the rise should lie between about 0.75 and 1.25.
    EXPECT_LT(envelope->GetValueAt(0.75), 0.1);
    EXPECT_GT(envelope->GetValueAt(1), 0.2);
    EXPECT_LT(envelope->GetValueAt(1), 0.8);
    EXPECT_GT(envelope->GetValueAt(1.25), 0.9);
    EXPECT_NEAR(envelope->GetValueAt(2.5), 1, 0.01);
    EXPECT_LT(envelope->PointCount(), 40);
}

TEST(ClampToControls, KeepsLoadedValuesInTheirRanges) {
    TSmoothUpSettings settings{.DecimateWheel = -5, .OfsWheel = 4000, .AttWheel = 300};
    ClampToControls(settings, TSmoothUpSettings::Controls);
    EXPECT_EQ(settings, (TSmoothUpSettings{.DecimateWheel = 0, .OfsWheel = 1000, .AttWheel = 300}));
}

class ToolRun : public testing::Test {
protected:
    ToolRun() { Core.SetEnvelope(Map.get()); }

    TOwned<TMMap> Map = ThreeLevels();
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

TEST_F(ToolRun, PreviewsLiveThenCancelsOrAcceptsWithOneUndoStep) {
    const TScaleLevelsSettings doubled{.CenterWheel = 4096, .MulWheel = 16384};
    const TScaleLevelsSettings halved{.CenterWheel = 4096, .MulWheel = 4096};
    const auto apply = [&](TEnvelopeToolRun& run, bool process, bool saveUndo, TScaleLevelsSettings settings) {
        run.Apply(process, saveUndo, ScaleLevelsStyle, [&](TCustomMEnvelope& e) { ScaleLevels(e, settings); });
    };
    {
        TEnvelopeToolRun run(Core);
        apply(run, true, false, doubled);
        apply(run, true, false, halved);
        // Halved from the original: (0.25 - 0.5) * 0.5 + 0.5 = 0.375. Applied on top of the
        // doubled preview, which had taken the point to 0, it would be 0.25.
        EXPECT_NEAR(Map->Points()[0].Value, 0.375f, 1e-6);
        apply(run, false, false, halved);
        EXPECT_EQ(ValuesOf(*Map), (std::vector{0.25f, 0.6f, 0.9f}));
    }
    const int stepsBefore = Core.Undo.UndoCount();
    {
        TEnvelopeToolRun run(Core);
        apply(run, true, false, halved);
        apply(run, true, false, doubled);
        apply(run, true, true, doubled);
    }
    ExpectValues(*Map, {0, 0.7f, 1});
    EXPECT_EQ(Core.Undo.UndoCount(), stepsBefore + 1);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo scale levels");
    Core.Undo.UndoToggle();
    EXPECT_EQ(ValuesOf(*Map), (std::vector{0.25f, 0.6f, 0.9f}));
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(ToolRun, DoesNothingOnceTheEditorShowsAnotherEnvelope) {
    TEnvelopeToolRun run(Core);
    const auto other = ThreeLevels();
    Core.SetEnvelope(other.get());
    // Inverting would turn the values into 0.75, 0.4 and 0.1. The run belongs to the envelope it
    // was made for, so it must skip the step and leave the newly shown one alone.
    run.Apply(true, true, DecimateStyle, [](TCustomMEnvelope& e) { e.InvertValues(); });
    EXPECT_EQ(ValuesOf(*other), (std::vector{0.25f, 0.6f, 0.9f}));
    EXPECT_EQ(run.Envelope(), nullptr);
}

TEST_F(ToolRun, ClosesItsBracketWhenTheStepThrows) {
    TEnvelopeToolRun run(Core);
    // The exception has to reach the caller, yet the bracket must be closed on the way out, or the
    // editor's count would stay above 0.
    EXPECT_THROW(run.Apply(true, false, DecimateStyle, [](auto&) { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

} // namespace
} // namespace kestrin
