/*
 * Steps the spring once per sample, keeps its motion between blocks, and zeroes position and
 * velocity once they have decayed to the denormal threshold.
 */
#include "dsp/filters/SpringHighPass.h"

#include "dsp/Constants.h"

#include <cmath>

namespace kestrin {

void TSpringHighPass::ProcessBlock(std::span<const float> source, std::span<float> target) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double x = source[i];
        const double move = Velocity + Gain * (x - Position);
        Position += move;
        Velocity = Damping * move;
        target[i] = float(x - Position);
    }
    // Checked once per block, which keeps the loop free of branches.
    if (std::abs(Velocity) <= DenormalThreshold) Velocity = 0;
    if (std::abs(Position) <= DenormalThreshold) Position = 0;
}

} // namespace kestrin
