/*
 * Turns a filter's type and design values into coefficients, then runs one channel through them.
 * DesignBiquad picks zeros and poles for the type and hands them to SetResponse, for shelves by
 * way of SetShelf. BiquadBlock only reads the coefficients and keeps its history in the state, so
 * a redesign between blocks carries on with the same signal.
 */
#include "dsp/filters/Biquad.h"

#include "dsp/buffers/Blocks.h"

namespace kestrin {

namespace {

using TPolynomial = std::array<double, 3>;

void SetResponse(TBiquad& filter, const TPolynomial& zeros, const TPolynomial& poles) {
    // Dividing by the first pole coefficient makes it 1, so BiquadBlock needs no division per
    // sample.
    filter.B0 = zeros[0] / poles[0];
    filter.B1 = zeros[1] / poles[0];
    filter.B2 = zeros[2] / poles[0];
    filter.A1 = poles[1] / poles[0];
    filter.A2 = poles[2] / poles[0];
}

/// A high shelf is a low shelf mirrored about a quarter of the rate: `side` is 1 for low and -1 for high.
void SetShelf(TBiquad& filter, double a, double beta, double cosW0, double side) {
    const double c = side * cosW0;
    const double zeroBase = (a + 1) - (a - 1) * c, poleBase = (a + 1) + (a - 1) * c;
    SetResponse(filter, {a * (zeroBase + beta), side * 2 * a * ((a - 1) - (a + 1) * c), a * (zeroBase - beta)},
                {poleBase + beta, side * -2 * ((a - 1) + (a + 1) * c), poleBase - beta});
}

} // namespace

void DesignBiquad(TBiquad& filter, double a, double alpha, double twoSqrtA, double cosW0) {
    using enum TBiquadType;
    const double c = cosW0;
    const TPolynomial poles{1 + alpha, -2 * c, 1 - alpha};
    switch (filter.FilterType) {
    case None: break;
    case LowPass: SetResponse(filter, {(1 - c) / 2, 1 - c, (1 - c) / 2}, poles); break;
    case BandPass: SetResponse(filter, {alpha, 0, -alpha}, poles); break;
    case Notch: SetResponse(filter, {1, -2 * c, 1}, poles); break;
    case HighPass: SetResponse(filter, {(1 + c) / 2, -(1 + c), (1 + c) / 2}, poles); break;
    case AllPass: SetResponse(filter, {1 - alpha, -2 * c, 1 + alpha}, poles); break;
    case LowShelf: SetShelf(filter, a, alpha * twoSqrtA, c, 1); break;
    case Peaking:
        // The gain widens the zeros and narrows the poles. With a = 1 both are equal and the
        // signal passes unchanged.
        SetResponse(filter, {1 + alpha * a, -2 * c, 1 - alpha * a}, {1 + alpha / a, -2 * c, 1 - alpha / a});
        break;
    case HighShelf: SetShelf(filter, a, alpha * twoSqrtA, c, -1); break;
    }
}

void BiquadBlock(const TBiquad& filter, TBiquadState& state, std::span<const float> source, std::span<float> target) {
    double &x1 = state[0], &x2 = state[2], &y1 = state[4], &y2 = state[6];
    for (std::size_t i = 0; i < source.size(); ++i) {
        // x is read before target[i] is written, which lets the target be the source.
        const double x = source[i];
        const double y = filter.B0 * x + filter.B1 * x1 + filter.B2 * x2 - filter.A1 * y1 - filter.A2 * y2;
        target[i] = float(y);
        // The older value moves first; the other way round, both would hold the newest.
        x2 = x1, x1 = x;
        y2 = y1, y1 = y;
    }
    FlushTinyValues(state);
}

} // namespace kestrin
