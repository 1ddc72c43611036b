/*
 * Times blending one translucent gradient bitmap over another against pixman's OVER operator, with
 * both sides working on the same two bitmaps.
 */
#include "graphics/bitmap/DIB.h"
#include "support/Benchmark.h"

#include <pixman.h>

namespace kestrin {

TEST(Compositing, Over) {
    constexpr int Width = 800, Height = 500;
    TDIB source(Width, Height), dest(Width, Height);
    source.FillGradientV(source.GetBoundsRect(), TARGB(0x20101820), TARGB(0xE0C08040), FullOpacity);
    // The pixman image borrows the bitmap's pixels and frees just itself, so the bitmap has to
    // outlive it. The stride is in bytes: 800 * 4 = 3200.
    const auto wrap = [](const TDIB& bitmap) {
        auto* bits = reinterpret_cast<uint32_t*>(bitmap.GetBits());
        return std::shared_ptr<pixman_image_t>(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, Width, Height, bits, Width * 4), pixman_image_unref);
    };
    const auto from = wrap(source), to = wrap(dest);
    PrintRatio(
        "Compositing / pixman", 2, [&] { source.CompositeRectTo(dest, 0, 0, source.GetBoundsRect()); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, Width, Height);
        });
}

} // namespace kestrin
