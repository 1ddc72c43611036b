/*
 * Draws the same random spans twice, batched through TSpanAdder and one at a time with
 * DrawAAVSpan, and demands equal pixels at both depths. The generator has its default seed, so a
 * failure repeats.
 */
#include "graphics/drawing/SpanAdder.h"
#include "support/Test.h"

#include <random>

namespace kestrin {

TEST(SpanAdder, GivesWhatSpansAddedOneByOneGive) {
    std::minstd_rand random;
    // Eighths from -5 to 44.875, exact in a float, so spans overhang both ends of the 40 rows.
    const auto edge = [&] { return float(random() % 400) / 8 - 5; };
    for (const int depth : {24, 32}) {
        TDIB batched(37, 40, depth), plain(37, 40, depth);
        for (TDIB* bitmap : {&batched, &plain}) bitmap->SetClipRect({2, 3, 35, 38});
        plain.SetPixelOp(pxAdd);
        TSpanAdder adder(batched, 1);
        for (int i = 0; i < 200; ++i) {
            const TSpanEdges edges{edge(), edge(), edge(), edge()};
            const TARGB color(uint32_t(random()) & 0x7F3F1F0F);
            for (int x = int(random() % 40) - 3, end = x + int(random() % 5); x <= end; ++x) {
                adder.Add(x, edges, color);
                DrawAAVSpan(plain, x, edges.TopFrom, edges.TopTo, edges.BottomFrom, edges.BottomTo, color, 1, 256);
            }
            if (i == 50) adder.Flush();
        }
        // Spans may still be waiting in the adder, so the comparison has to follow this.
        adder.Flush();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(batched.GetPixel(x, y), plain.GetPixel(x, y)) << x << ", " << y;
    }
}

} // namespace kestrin
