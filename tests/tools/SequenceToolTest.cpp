/*
 * Checks how a step pattern becomes envelope points, and how its rows are edited by function call
 * and by mouse drag. The CreateSequence tests flatten the result with TimedPoints and compare
 * times, values and arpeggiator breaks. Unswung steps last 0.125 in the map test and 0.5 in the
 * TMEnvelope tests, so the eight steps that are on by default end at 1 and at 4. The drag tests
 * press, move and release in that order, then read the same pattern object the drag was built on.
 */
#include "tools/envelope/SequenceTool.h"
#include "envelope/MEnvelope.h"
#include "support/Envelopes.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// One envelope point with its time resolved through GetPointTime, so a test can compare plain
// numbers.
struct TTimedPoint {
    double Time;
    float Value;
    TArpBreak ArpBreak;
};

// Copies the points in envelope order. Points that share a time stay separate and in sequence,
// which the tests need to tell a step's zero from its peak.
std::vector<TTimedPoint> TimedPoints(const TCustomMEnvelope& envelope) {
    std::vector<TTimedPoint> points;
    for (int i = 0; i < envelope.PointCount(); ++i)
        points.push_back({envelope.GetPointTime(i), envelope.Points()[i].Value, envelope.Points()[i].ArpBreak});
    return points;
}

TEST(CreateSequence, FillsAMapWithEightStepsOfAnEighth) {
    const auto map = MakeEnvelope({{0, 0.5f}, {1, 0.5f}});
    CreateSequence(*map, DefaultSequencePattern(), {}, false);
    // Eight steps of four points make 32, and one closing point at zero makes 33. The check stops
    // the test on failure because the loop below indexes up to 31.
    ASSERT_EQ(map->PointCount(), 33);
    EXPECT_TRUE(map->ModeFlags().Has(emTempoBased));
    EXPECT_TRUE(map->ModeFlags().Has(emGlobal));
    EXPECT_NEAR(map->GetLength(), 1, 1e-6);
    const std::vector<TTimedPoint> points = TimedPoints(*map);
    for (int step = 0; step < 8; ++step) {
        // A zero and the peak at the start, the sustain a quarter step on, the release after 0.775 of a step.
        const double start = step * 0.125;
        // Step 3 starts at 0.375, so its four points are expected at 0.375, 0.375, 0.4375 and
        // 0.471875; the last offset is 0.775 * 0.125 = 0.096875.
        const std::pair<double, float> expected[] = {
            {start, 0.0f}, {start, 1.0f}, {start + 0.0625, 0.8f}, {start + 0.096875, 0.0f}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(points[4 * step + k].Time, expected[k].first, 1e-6) << step << " " << k;
            EXPECT_NEAR(points[4 * step + k].Value, expected[k].second, 1e-6) << step << " " << k;
        }
    }
    EXPECT_EQ(points.back().Value, 0);
}

TEST(CreateSequence, MarksEveryStepWithItsArpeggiatorBreak) {
    const auto envelope = Make<TMEnvelope>();
    TSequencePattern pattern = DefaultSequencePattern();
    // Increment 1 means two steps back and 5 two steps forward, so steps 2 and 7, at times 1 and
    // 3.5, each need a pair of breaks.
    pattern[2].Increment = 1;
    pattern[7].Increment = 5;
    CreateSequence(*envelope, pattern, {}, true);

    // Every step starts at a zero that says where the arpeggiator goes; two steps away takes two of them.
    const std::vector<TTimedPoint> points = TimedPoints(*envelope);
    std::vector<std::pair<double, TArpBreak>> breaks;
    // Points without a break are dropped but repeats at one time are kept, so the comparison also
    // checks how many breaks share a moment.
    for (const TTimedPoint& point : points)
        if (point.ArpBreak != abNone) breaks.emplace_back(point.Time, point.ArpBreak);
    // Compared exactly, which works because multiples of 0.5 have exact binary values. Step 7 ends
    // at 4, where the closing points are expected to carry two breaks as well.
    const std::vector<std::pair<double, TArpBreak>> expected{
        {0, abNext},   {0.5, abNext}, {1, abPrevious}, {1, abPrevious}, {1.5, abNext}, {2, abNext},
        {2.5, abNext}, {3, abNext},   {3.5, abNext},   {3.5, abNext},   {4, abNext},   {4, abNext}};
    EXPECT_EQ(breaks, expected);
    EXPECT_NEAR(envelope->GetLength(), 4, 1e-6);
    EXPECT_EQ(envelope->LoopStartIndex(), 0);
    EXPECT_EQ(envelope->GetLoopEndIndex(), envelope->LastPointIndex());
}

TEST(CreateSequence, LeavesTheDefaultPointWhenAllStepsAreOff) {
    // Starts with two points whose values differ from 1, so the single point of value 1 found
    // afterwards can't be a leftover.
    const auto envelope = MakeEnvelope<TMEnvelope>({{0, 0.3f}, {1, 0.7f}});
    TSequencePattern pattern = DefaultSequencePattern();
    for (TSequenceStep& step : pattern) step.State = ssOff;
    CreateSequence(*envelope, pattern, {}, true);
    ASSERT_EQ(envelope->PointCount(), 1);
    EXPECT_EQ(envelope->Points()[0].Value, 1);
}

TEST(CreateSequence, PlaysPingPongOverTwiceTheStepsAndSwingsInPairs) {
    const auto envelope = Make<TMEnvelope>();
    CreateSequence(*envelope, DefaultSequencePattern(), {.ModeSel = smPingPong}, false);
    EXPECT_NEAR(envelope->GetLength(), 8, 1e-5);

    // The first step grows by the swing and the second shrinks, so the third starts on time.
    CreateSequence(*envelope, DefaultSequencePattern(), {.SwingWheel = 1000}, false);
    std::vector<double> starts;
    // A default step peaks at exactly 1 right at its start, so the times of those peaks are the
    // step starts.
    for (const TTimedPoint& point : TimedPoints(*envelope))
        if (point.Value == 1) starts.push_back(point.Time);
    ASSERT_GE(starts.size(), 3u);
    // The swing lengthens the first step from 0.5 to 0.875 and leaves 0.125 for the second; the
    // pair still lasts 1, so the total stays 4.
    EXPECT_NEAR(starts[1], 0.5 + 0.375, 1e-6);
    EXPECT_NEAR(starts[2], 1, 1e-6);
    EXPECT_NEAR(envelope->GetLength(), 4, 1e-5);
}

TEST(CreateSequence, StickingStepsJoinTheNextStep) {
    const auto envelope = Make<TMEnvelope>();
    TSequencePattern pattern = DefaultSequencePattern();
    pattern[0].State = ssStick;
    // Half of the full level 65536, so the second step's own level can be told from the held level
    // of the first.
    pattern[1].AttackLevel = 32768;
    CreateSequence(*envelope, pattern, {}, false);

    // No release, zero or attack between the two: the level holds, then the second step's decay starts.
    const std::vector<TTimedPoint> points = TimedPoints(*envelope);
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points[1].Value, 1);
    // The second step starts at 0.5 and reaches its sustain 0.25 later. Its value is the usual 0.8
    // scaled by the attack level: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(points[2].Time, 0.75, 1e-6);
    EXPECT_NEAR(points[2].Value, 0.4f, 1e-6);
    EXPECT_EQ(points[3].Value, 0);
}

TEST(SequencePattern, EditsRowsWithinTheirRanges) {
    TSequencePattern pattern = DefaultSequencePattern();
    Tmt19937 random;
    RandomizeRows(pattern, AllSequenceRows, random);
    for (int i = 0; i < SequenceStepCount; ++i) {
        const TSequenceStep& step = pattern[i];
        // Randomizing must not switch steps on or off: the first eight stay in use and the rest
        // stay off.
        EXPECT_EQ(step.State == ssOff, i >= 8);
        EXPECT_TRUE(step.Increment == 2 || step.Increment == 3 || step.Increment == 4) << step.Increment;
        // A fifth of 65536, rounded down, is the lowest level expected. Bounds are checked rather
        // than values, so the test doesn't depend on the numbers the generator gives.
        EXPECT_GE(step.AttackLevel, 13107);
        EXPECT_LE(step.AttackLevel, 65536);
    }
    // One below the maximum, so that an upward change of more than one has to be limited.
    pattern[0].DecaySlope = 65535;
    HumanizeRow(pattern, srDecaySlope, random);
    for (const TSequenceStep& step : pattern) EXPECT_LE(step.DecaySlope, 65536);
    ResetRow(pattern, srDecaySlope);
    EXPECT_EQ(pattern[5].DecaySlope, 32768);

    // The states form a ring of off, on, hold and stick: forwards from the last comes the first,
    // and backwards from the first comes the last.
    EXPECT_EQ(NextStepState(ssStick, true), ssOff);
    EXPECT_EQ(NextStepState(ssOff, false), ssStick);
    // Left of the pattern the result is -1. Plain integer division would give -1 / 16 = 0 and hit
    // the first step.
    EXPECT_EQ(StepAt(-1, 16), -1);
    EXPECT_EQ(StepAt(31, 16), 1);
    // The top of a row's range is its maximum, the bottom 0, and beyond them the value stays at the end.
    EXPECT_EQ(RowValueAt(srAttackLevel, 2, 2, 101), 65536);
    EXPECT_EQ(RowValueAt(srAttackLevel, 102, 2, 101), 0);
    // With margin 2 and height 101 the values span y = 2 to 102, so y = 52 is 50 of 100 pixels up
    // and gives half of 65536.
    EXPECT_EQ(RowValueAt(srAttackLevel, 52, 2, 101), 32768);
    // Height 96 puts the bottom at 2 + 95 = 97, and the increments run from 5 at the top to 0
    // there.
    EXPECT_EQ(RowValueAt(srIncrement, 2, 2, 96), 5);
    EXPECT_EQ(RowValueAt(srIncrement, 97, 2, 96), 0);
    EXPECT_EQ(RowValueAt(srIncrement, 500, 2, 96), 0);
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

TEST(SequencePattern, ShowsEachIncrementWithTheStepItTakes) {
    EXPECT_EQ(IncrementGlyph(0), 0);
    const TGlyphChar glyphs[] = {gcTwoBack, gcOneBack, gcSameStep, gcOneForward, gcTwoForward};
    for (int increment = 1; increment <= 5; ++increment)
        EXPECT_EQ(IncrementGlyph(increment), glyphs[increment - 1]) << increment;
}

TEST(PatternDrag, SpreadsAStateOverTheStepsItPasses) {
    TSequencePattern pattern = DefaultSequencePattern();
    TPatternDrag drag(pattern, 16);
    // A press left of the pattern is refused. The next one, at x = 163 with steps 16 pixels wide,
    // lands on step 163 / 16 = 10.
    EXPECT_FALSE(drag.PressState(-3, true));
    EXPECT_TRUE(drag.PressState(16 * 10 + 3, true));
    EXPECT_EQ(pattern[10].State, ssOn);
    // x = 208 is step 13. Steps 11 and 12 got no event of their own, yet must take the pressed
    // state too, as a fast mouse skips steps.
    EXPECT_TRUE(drag.MoveState(16 * 13));
    drag.Release();
    EXPECT_FALSE(drag.MoveState(16 * 20));
    // Looks one step beyond both ends of the drag, so spreading too far is noticed as well.
    for (int i = 9; i <= 14; ++i) EXPECT_EQ(pattern[i].State, i >= 10 && i <= 13 ? ssOn : ssOff) << i;

    // Another button cycles backwards.
    drag.PressState(0, false);
    EXPECT_EQ(pattern[0].State, ssOff);
    // The hint counts steps from one, so x = 0 names step 1.
    EXPECT_EQ(StepHint(0, srState), u"^^Step 1^Off / on / hold / stick");
    EXPECT_EQ(StepHint(32, srState), u"^^^Off / on / hold / stick") << "a captured drag beyond the pattern";
    EXPECT_EQ(StepHint(-1, srSustainLevel), u"^^^Arpeggiator increment");
}

TEST(PatternDrag, DrawsLevelsFreeHandOrAsALine) {
    constexpr int margin = 2, height = 101;
    const auto level = [](int y) { return RowValueAt(srSustainLevel, y, margin, height); };
    TSequencePattern pattern = DefaultSequencePattern();
    TPatternDrag drag(pattern, 16);

    // A right drag draws a straight line from the press, from the top at step 0 to the bottom at step 4.
    drag.PressLevel(srSustainLevel, {5, margin + 1}, margin, height, {ssRight});
    // x = 69 is step 4. The press and this point set the ends of the line, and the steps between
    // are filled from it.
    drag.MoveLevel(srSustainLevel, {16 * 4 + 5, margin + 101}, margin, height, {ssRight});
    drag.Release();
    EXPECT_EQ(pattern[0].SustainLevel, 65536);
    // Drag positions lie one pixel below those of RowValueAt: margin + 1 already gives the
    // maximum. Halfway down the line is margin + 51, hence level(margin + 50).
    EXPECT_EQ(pattern[2].SustainLevel, level(margin + 50));
    EXPECT_EQ(pattern[4].SustainLevel, 0);

    // With Alt the steps go back to the default; with Shift only the pressed step changes.
    drag.PressLevel(srSustainLevel, {5, 30}, margin, height, {ssLeft, ssAlt});
    drag.Release();
    EXPECT_EQ(pattern[0].SustainLevel, 32768);
    drag.PressLevel(srSustainLevel, {16 * 2 + 5, margin + 1}, margin, height, {ssLeft, ssShift});
    // The pointer has moved on to step 4, but with Shift held that step must keep its 0 from the
    // line drawn before.
    drag.MoveLevel(srSustainLevel, {16 * 4 + 5, margin + 1}, margin, height, {ssLeft, ssShift});
    EXPECT_EQ(pattern[2].SustainLevel, 65536);
    EXPECT_EQ(pattern[4].SustainLevel, 0);
}

} // namespace
} // namespace kestrin
