#include "analysis/TimeStretcher.h"
#include "support/Test.h"

namespace kestrin {

TEST(ClampStretchRatios, KeepsTheProductThenThePitchInBounds) {
    struct TCase {
        double Time, Pitch, ClampedTime, ClampedPitch;
    };
    const TCase cases[] = {
        {1, 1, 1, 1},       {0.5, 0.1, 0.5, 0.25},                 // 0.2 by the product, then 0.25 by the pitch bound
        {20, 1, 10, 1},     {0.01, 1, 0.1, 1},     {10, 2, 10, 1}, // the product bound
        {0.1, 0.5, 0.1, 1},                                        // the product bound raises it
        {0.1, 20, 0.1, 4},                                         // the pitch bound wins over the product
    };
    for (const TCase& c : cases) {
        double time = c.Time, pitch = c.Pitch;
        ClampStretchRatios(time, pitch);
        EXPECT_DOUBLE_EQ(time, c.ClampedTime) << c.Time << " " << c.Pitch;
        EXPECT_DOUBLE_EQ(pitch, c.ClampedPitch) << c.Time << " " << c.Pitch;
    }
}

} // namespace kestrin
