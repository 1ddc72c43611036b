/*
 * Times repainting a window without controls against a bare window of the same size that fills
 * itself with the same colour, which shows what the root adds to a plain paint cycle.
 */
#include "support/Benchmark.h"
#include "support/windows/BarePaint.h"
#include "support/windows/Sheet.h"

namespace kestrin {

TEST(Paint, AnEmptyRoot) {
    constexpr int Width = 941, Height = 388;
    TSheet sheet(Width, Height);
    sheet.Load();
    TBarePaintWindow bare(TRect::Bounds(40, 60 + Height, Width, Height));
    PrintRatio(
        "Repainting an empty root / a bare fill and paint cycle", 1.5, [&] { sheet.Root().Repaint(); },
        [&] {
            bare.Paint({0, 0, Width, Height}, ToARGB(SheetColor));
        });
}

} // namespace kestrin
