/*
 * Times an opaque fill of a whole 800 by 500 bitmap against a memset over the same pixel memory.
 */
#include "graphics/bitmap/DIB.h"
#include "support/Benchmark.h"

#include <cstring>

namespace kestrin {

TEST(Fills, Opaque) {
    TDIB bitmap(800, 500);
    PrintRatio(
        "Opaque fill / memset", 1.5, [&] { bitmap.FillRect(bitmap.GetBoundsRect(), TARGB(0xFF204060)); },
        [&] { KeepAlive(std::memset(bitmap.GetBits(), 0x40, bitmap.GetSize())); });
}

} // namespace kestrin
