#include "graphics/cursors/WaitDots.h"

namespace kestrin {

void DrawWaitDots(TDIB& bitmap, int elapsedMs, float dotRadius, TColor color) {
    constexpr int Dots = 6, FadeInMs = 500;
    constexpr double TurnsPerMs = 0.0011219973762820689, TurnsPerPulse = 4;

    const double fade = Clamp(elapsedMs, 0, FadeInMs) / double{FadeInMs};
    const double turns = elapsedMs * TurnsPerMs - 2.0 / 3;
    const double pulse = (std::sin(2 * Pi * turns / TurnsPerPulse) + 1) / 2;
    const double spread = (0.85 * pulse + 0.15) * 2 * Pi / Dots;
    const double weakening = (1 - pulse) / Dots;
    const double centre = (bitmap.Width() - 1) / 2.0;
    const double orbit = (centre - dotRadius + 0.5) * (0.25 * pulse + 0.75);

    bitmap.FillRect(bitmap.GetBoundsRect(), TARGB());
    for (int i = 0; i < Dots; ++i) {
        const double angle = i * spread - 2 * Pi * Frac(turns);
        bitmap.FillAACircle(centre + std::sin(angle) * orbit, centre + std::cos(angle) * orbit, 0,
                            dotRadius * (1 - i * weakening / 3) + 0.5, ToARGB(color), (1 - i * weakening) * fade);
    }
}

} // namespace kestrin
