/*
 * Runs the table's in-place add and subtract of a constant colour over random pixels, and compares
 * the whole buffer with a result worked out byte by byte.
 */
#include "base/VectorTable.h"
#include "support/Test.h"

#include <algorithm>
#include <random>
#include <vector>

namespace kestrin {
namespace {

/// Adding or subtracting a colour saturates every byte, and leaves the bytes between rows alone, at any width: narrow
/// areas such as one key's column end in partial vectors.
TEST(VectorImage, AddingAndSubtractingAColourSaturatesAtEveryWidth) {
    const TVectorTable& table = IPPFunctions;
    const uint8_t value[4] = {9, 200, 0, 77};
    // The fixed seed gives the same bytes in each run, so a failure repeats.
    std::mt19937 random(5);
    for (const int channels : {3, 4})
        for (const bool subtract : {false, true})
            for (int width = 1; width <= 41; ++width) {
                SCOPED_TRACE(testing::Message()
                             << channels << " channels, width " << width << (subtract ? ", minus" : ""));
                // Seven spare bytes end each row: 5 pixels of 3 channels take 15 bytes, with a
                // step of 22.
                const int height = 3, step = channels * width + 7;
                std::vector<uint8_t> pixels(size_t(step) * height);
                std::generate(pixels.begin(), pixels.end(), [&] { return uint8_t(random()); });
                // Copied whole, so the spare bytes keep their random values here and a write past
                // a row's end shows in the comparison.
                std::vector<uint8_t> expected = pixels;
                for (int y = 0; y < height; ++y)
                    for (int i = 0; i < channels * width; ++i) {
                        uint8_t& byte = expected[size_t(y) * step + i];
                        // The bytes widen to int before the clamp, so 100 + 200 gives 255 and 100
                        // - 200 gives 0 instead of wrapping.
                        byte = uint8_t(
                            std::clamp(subtract ? byte - value[i % channels] : byte + value[i % channels], 0, 255));
                    }
                const auto entry = channels == 4 ? (subtract ? table.ippiSubC_8u_C4IRSfs : table.ippiAddC_8u_C4IRSfs)
                                                 : (subtract ? table.ippiSubC_8u_C3IRSfs : table.ippiAddC_8u_C3IRSfs);
                // The last argument is the scale factor; 0 leaves the results unscaled.
                ASSERT_EQ(entry(value, pixels.data(), step, {width, height}, 0), 0);
                ASSERT_EQ(pixels, expected);
            }
}

} // namespace
} // namespace kestrin
