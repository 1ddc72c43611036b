#include "support/Benchmark.h"
#include "support/windows/Sheet.h"

namespace kestrin {

TEST(Paint, AnEmptyRoot) {
    TSheet sheet(941, 388);
    sheet.Load();
    const HWND window = sheet.Root().Handle();
    TDIB bitmap(941, 388, 32, false);
    PrintRatio(
        "Repainting an empty root against a fill and a BitBlt", 1.5, [&] { sheet.Root().Repaint(); },
        [&] {
            bitmap.FillRect(bitmap.GetBoundsRect(), ToARGB(SheetColor));
            const HDC dc = GetDC(window);
            BitBlt(dc, 0, 0, 941, 388, bitmap.GetDC(), 0, 0, SRCCOPY);
            ReleaseDC(window, dc);
        });
}

} // namespace kestrin
