/*
 * Pins down exact results of the small value helpers: number conversion, text, colours, rectangles
 * and progress messages. Most are plain functions tested with inputs at their limits, where
 * rounding, overflow or broken encoding would show. Progress is the exception: it keeps a callback
 * and a text between calls, so its test has to clear them.
 */
#include "base/Progress.h"
#include "support/Test.h"

namespace kestrin {

TEST(Numbers, ConversionsRoundToEvenAndNeverOverflow) {
    EXPECT_EQ((std::array{Round(0.5), Round(1.5), Round(2.5), Round(-2.5)}), (std::array{0, 2, 2, -2}));
    // Values out of range stop at the nearest limit, and NaN gives MinInt.
    EXPECT_EQ((std::array{Round(1e20), Trunc(-1e20), Round(NAN)}), (std::array{MaxInt, MinInt, MinInt}));
    for (int whole = -40; whole <= 40; ++whole) {
        EXPECT_EQ(RoundDown(whole), whole);
        // Below zero this is a floor, not a truncation: -39.01 gives -40.
        EXPECT_EQ(RoundDown(whole + 0.99), whole);
        EXPECT_EQ(RoundUp(whole), whole);
    }
    // The product 6 * 2^62 does not fit in 64 bits, though the quotient 2^61 does.
    EXPECT_EQ(MulDiv64(1LL << 62, 6, 12), 1LL << 61);
    EXPECT_EQ(MulDivRound64(7, 1, 2), 4);
}

TEST(Text, EncodingsSurviveARoundTripAndAreCutBetweenCharacters) {
    const TString text = u"Bass \u00E9\u4F4E\U0001F3B9";
    EXPECT_EQ(FromUTF8(ToUTF8(text)), text);
    // The characters take 5 + 2 + 3 + 4 = 14 bytes. A limit of 13 would split the last one, so it
    // is left out whole.
    EXPECT_EQ(FromUTF8(ToUTF8(text, 13)), u"Bass \u00E9\u4F4E");
    // An overlong form, a surrogate, a cut sequence and a byte that UTF-8 never uses.
    for (const char* broken : {"\xC0\xAF", "\xED\xA0\x80", "\xF0\x9F", "\xFF"}) {
        EXPECT_FALSE(IsValidUTF8(broken));
        EXPECT_EQ(FromUTF8(broken).front(), u'\uFFFD');
    }
}

TEST(Text, NumbersAndTimesAsUsersSeeThem) {
    // Milliseconds are cut, not rounded: the fraction of 1.2 lies just below 0.2 in binary and
    // shows as 199. Padding counts digits without the sign, and a negative value that rounds to
    // zero loses its minus.
    const std::pair<TString, TStringView> cases[] = {
        {SecondsToTimeText(59.5), u"59:500"},
        {SecondsToTimeText(60), u"1:00:000"},
        {SecondsToTimeText(-1.25), u"-1:250"},
        {SecondsToTimeText(1.2), u"1:199"},
        {IntToStrPad(-5, 3), u"-005"},
        {IntToStrPad(1234, 3), u"1234"},
        {FloatToStr(0.1 + 0.2), u"0.3"},
        {FloatToFixed(-0.001, 2), u"0.00"},
        {KeyName(61), u"C#5"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Text, TypedValues) {
    // With the last argument true, 50 is read as a percentage, while 1 and -20 stay as they are. A
    // zero divisor is ignored, so 3/0 gives 3.
    const std::pair<TStringView, double> numbers[] = {{u"50", 0.5},   {u"50%", 0.5}, {u"1", 1},
                                                      {u"1/4", 0.25}, {u"3/0", 3},   {u"-20", -20}};
    double value = 0;
    for (const auto& [text, expected] : numbers) {
        EXPECT_TRUE(ParseNumberText(text, value, true));
        EXPECT_DOUBLE_EQ(value, expected);
    }
    const TString tooLong(64, u'1');
    for (const TStringView text :
         {TStringView(tooLong), {u""}, {u"%"}, {u"nan"}, {u"inf"}, {u"0x10"}, {u"1e999"}, {u"a/2"}})
        EXPECT_FALSE(ParseNumberText(text, value, true)) << ToUTF8(text);
}

TEST(Color, HueLightnessAndSaturationSurviveARoundTrip) {
    EXPECT_EQ(HLSToColor(0, 0.5, 1), clRed);
    // The step samples a few thousand colours from the whole 24-bit range; each must come back
    // exactly.
    for (uint32_t value = 0; value < 0x1000000; value += 4999) {
        float h, l, s;
        ColorToHLS(TColor(value), h, l, s);
        ASSERT_EQ(HLSToColor(h, l, s), TColor(value));
    }
    EXPECT_EQ(HLSToColorEvenLuma(2.0f / 3, 0.5, 1), TColor::FromRGB(0, 0, 255));
    // Each colour channel stops at 0 and the alpha of 0x80 is kept.
    EXPECT_EQ(ColorAddValue(TColor(0x80FF2010), -300), TColor(0x80000000));
}

TEST(Geometry, WhatChangesBetweenTwoRectangles) {
    TRect changed;
    // The rectangles differ in their right edge alone, so just the strip from 4 to 10 changed.
    // Otherwise the result is false and the rectangle encloses both.
    EXPECT_TRUE(UnionAdjacentRects(changed, {0, 0, 10, 10}, {0, 0, 4, 10}));
    EXPECT_EQ(changed, (TRect{4, 0, 10, 10}));
    EXPECT_FALSE(UnionAdjacentRects(changed, {0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_EQ(changed, (TRect{0, 0, 20, 20}));
    EXPECT_EQ(PointToRectDistance(-3, -4, {0, 0, 10, 10}), 5);
}

TEST(Geometry, AWindowSnapsToTheNearestEdge) {
    const TRect probe{104, 3, 154, 43};
    TRect moving = probe;
    // dx and dy carry the best distance from call to call. The first call snaps the left edge
    // across 4 pixels to 100; in the second the right edge, 154, is 6 away from 160 and loses.
    int dx = 8, dy = 8;
    SnapRectToRect(moving, probe, {0, 0, 100, 100}, dx, dy);
    SnapRectToRect(moving, probe, {160, 0, 200, 100}, dx, dy);
    EXPECT_EQ(moving, (TRect{100, 0, 150, 40}));
}

TEST(Progress, TheTextIsKeptOnlyForAListener) {
    ReportProgressText(nullptr, u"Unheard", 1, 2);
    EXPECT_EQ(ThreadProgress().StatusText(), u"");
    int heard = 0;
    ThreadProgress().Callback = [&heard](TObject*, int position, int) { heard = position; };
    ReportProgressText(nullptr, u"Loading", 7, 10);
    EXPECT_EQ(heard, 7);
    EXPECT_EQ(ThreadProgress().StatusText(), u"Loading");
    // The callback refers to a local variable, so it must go before the test returns.
    ThreadProgress() = {};
}

} // namespace kestrin
