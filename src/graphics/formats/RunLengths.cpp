/*
 * Reads the data as pairs of bytes: a count above 0 repeats the pixels in the second byte, and a
 * count of 0 makes that byte an escape or the length of a literal run.
 */
#include "graphics/formats/RunLengths.h"

#include "graphics/bitmap/PixelFormats.h"

#include <algorithm>

namespace kestrin {

void DecodeRunLengths(std::span<const uint8_t> runs, TDIBSharedImage& image) {
    enum TEscape { EndOfLine, EndOfBitmap, Delta };
    const int bits = image.Format().BitCount, perByte = 8 / bits;
    // `x` may run far past the right edge, where `put` still counts but no longer writes.
    int64_t x = 0;
    int y = image.Height() - 1;
    const auto put = [&](unsigned index) {
        if (x < image.Width()) WriteIndex(image.Row(y), int(x), bits, index);
        ++x;
    };
    while (runs.size() >= 2 && y >= 0) {
        const uint8_t count = runs[0], value = runs[1];
        runs = runs.subspan(2);
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(ReadIndex(&value, i % perByte, bits));
        } else if (value == EndOfLine) {
            x = 0;
            --y;
        } else if (value == EndOfBitmap || runs.size() < 2) {
            return;
        } else if (value == Delta) {
            x += runs[0];
            y -= runs[1];
            runs = runs.subspan(2);
        } else {
            const size_t pixels = std::min<size_t>(value, runs.size() * perByte);
            for (size_t i = 0; i < pixels; ++i) put(ReadIndex(runs.data(), int(i), bits));
            // Literal runs are padded to 16 bits: 5 pixels of 8 bits take 6 bytes.
            const size_t paddedBytes = (pixels * bits + 15) / 16 * 2;
            runs = runs.subspan(std::min(paddedBytes, runs.size()));
        }
    }
}

} // namespace kestrin
