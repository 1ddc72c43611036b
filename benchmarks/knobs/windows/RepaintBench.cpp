/*
 * Times small repaints in a window of fifty knobs: moving one knob and touching a speck of
 * background, each against a bare paint cycle, and the one knob against repainting everything.
 */
#include "controls/knobs/VectorWheel.h"
#include "support/Benchmark.h"
#include "support/windows/BarePaint.h"
#include "support/windows/Sheet.h"

namespace kestrin {

TEST(Knobs, MovingOneOfFifty) {
    TSheet sheet(600, 300);
    TVectorWheel* knob = nullptr;
    for (int i = 0; i < 50; ++i) {
        // Ten columns and five rows, 60 pixels apart; the last knob lies at 548, 248. The pointer
        // is left on that one, which the timings move.
        knob = sheet.Add<TVectorWheel>({i % 10 * 60 + 8, i / 10 * 60 + 8, 44, 44});
        knob->SetMax(32);
    }
    sheet.Load();
    TBarePaintWindow bare(TRect::Bounds(40, 360, 600, 300));
    const auto moveOne = [&] {
        // Steps through 1 to 32 and back to 1, so each call really changes the value.
        knob->SetValue(knob->Value() % 32 + 1);
        sheet.Root().Update();
    };
    const auto touchBackground = [&] {
        sheet.Root().InvalidateRect({0, 0, 2, 2});
        sheet.Root().Update();
    };
    // What the system charges for any painting at all.
    const auto barePaint = [&] { bare.Paint({0, 0, 2, 2}, ToARGB(SheetColor)); };
    const auto repaintAll = [&] { sheet.Root().Repaint(); };
    PrintRatio("One knob of 50 / a bare paint cycle of 2x2 pixels", 2, moveOne, barePaint);
    PrintRatio("A speck of background / a bare paint cycle of 2x2 pixels", 1.5, touchBackground, barePaint);
    PrintRatio("One knob of 50 / the whole window", 0.1, moveOne, repaintAll);
}

} // namespace kestrin
