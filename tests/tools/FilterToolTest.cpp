/*
 * Checks the filter that smooths a map with an impulse curve, and the shared impulse that is
 * loaded from a file. A step at 0.5 is the input, because the filtered step shows the impulse's
 * width, centre and shape. The data path and the shared impulse outlive a test, so the tests that
 * change them set them again afterwards. A changed file is read once FreeFilterImpulse has dropped
 * the loaded impulse.
 */
#include "tools/envelope/FilterTool.h"
#include "base/Files.h"
#include "editor/core/Settings.h"
#include "support/Envelopes.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TOwned<TMMap> StepAtHalf() {
    return MakeEnvelope({{0, 0}, {0.5, 0, 0, ckHold}, {0.5, 1}, {1, 1}});
}

TEST(FilterEnvelope, SpreadsAStepOverTheWidthOfAFlatImpulse) {
    const auto flat = MakeEnvelope({{0, 1}, {1, 1}});
    const auto map = StepAtHalf();
    FilterEnvelope(*map, *flat, {});
    // The default width of 250 is 0.25 of the map, centred on the step, so the ramp runs from
    // 0.375 to 0.625. At 0.4375 that gives (0.4375 - 0.375) / 0.25 = 0.25.
    for (const auto& [x, level] : {std::pair{0.3, 0.0}, {0.4375, 0.25}, {0.5, 0.5}, {0.5625, 0.75}, {0.7, 1.0}})
        EXPECT_NEAR(map->GetValueAt(x), level, 0.01) << x;

    // The impulse's scale does not matter, and the offset delays the curve by a share of the impulse's width.
    const auto low = MakeEnvelope({{0, 0.2f}, {1, 0.2f}});
    const auto delayed = StepAtHalf();
    FilterEnvelope(*delayed, *low, {.OfsWheel = 1000});
    EXPECT_NEAR(delayed->GetValueAt(0.625), 0.5, 0.01);
}

TEST(FilterEnvelope, StillFiltersAtNoWidth) {
    EXPECT_EQ((TEnvFilterSettings{.WidthWheel = 0}).Width(), 3);
    EXPECT_EQ((TEnvFilterSettings{}).Width(), 250);
    const auto flat = MakeEnvelope({{0, 1}, {1, 1}});
    const auto map = StepAtHalf();
    FilterEnvelope(*map, *flat, {.WidthWheel = 0, .DecimateWheel = 0});
    // Three values a millisecond apart: the step takes about 3 ms.
    EXPECT_NEAR(map->GetValueAt(0.497), 0, 0.01);
    // Three equal weights move in thirds, so the middle may read 1/3 or 2/3; both lie within 0.2
    // of 0.5.
    EXPECT_NEAR(map->GetValueAt(0.5), 0.5, 0.2);
    EXPECT_NEAR(map->GetValueAt(0.503), 1, 0.01);
}

TEST(FilterImpulse, ComesFromTheFactoryFileOnceAndLastsUntilFreed) {
    const TString folder = FreshFolder();
    SetEnvEditorDataPath(folder);
    ForceFolder(folder + u"Maps");
    const auto bell = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
    ASSERT_TRUE(bell->SaveLoadFile(DefaultFilterImpulseFile(), true));

    FreeFilterImpulse();
    TMMap& impulse = FilterImpulse();
    EXPECT_EQ(impulse.PointCount(), 3);
    EXPECT_FALSE(impulse.Caps().Has(ecLoop));
    // The edit goes through the reference, and the next call must return this same map instead of
    // loading the file's three points again.
    SetPoints(impulse, {{0, 1}, {1, 1}});
    EXPECT_EQ(FilterImpulse().PointCount(), 2);

    // A missing file leaves the map's own default.
    FreeFilterImpulse();
    RemoveFile(DefaultFilterImpulseFile());
    EXPECT_TRUE(FilterImpulse().IsDefault());
    FreeFilterImpulse();
    SetEnvEditorDataPath(u"");
}

TEST(FilterImpulse, ShipsAsABell) {
    SetEnvEditorDataPath(StageFolder() + u"Data");
    const auto impulse = Make<TMMap>();
    ASSERT_TRUE(LoadDefaultFilterImpulse(*impulse));
    SetEnvEditorDataPath(u"");
    EXPECT_EQ(impulse->GetValueAt(0), 0);
    EXPECT_NEAR(impulse->GetValueAt(0.25), 0.5, 0.01);
    EXPECT_NEAR(impulse->GetValueAt(0.5), 1, 1e-6);
    EXPECT_NEAR(impulse->GetValueAt(1), 0, 1e-6);

    // A step filtered through it turns into an S of the same width.
    const auto map = StepAtHalf();
    FilterEnvelope(*map, *impulse, {});
    EXPECT_NEAR(map->GetValueAt(0.5), 0.5, 0.01);
    // A flat impulse gives exactly 0.25 here. The bell has less weight at its edges, so the curve
    // starts lower and, by symmetry, ends higher.
    EXPECT_LT(map->GetValueAt(0.4375), 0.25);
    EXPECT_GT(map->GetValueAt(0.5625), 0.75);
}

} // namespace
} // namespace kestrin
