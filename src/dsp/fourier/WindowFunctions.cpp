/*
 * Computes analysis windows for FillWindow, which picks a shape and then adds up what was written.
 * Most shapes are a function of the distance from the centre, evaluated for one half and mirrored
 * by FillSymmetric; Kaiser and Tukey start from a flat window and taper it.
 */
#include "dsp/fourier/WindowFunctions.h"

#include "base/Numbers.h"
#include "base/VectorTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace kestrin {

namespace {

using std::numbers::pi;

/// Fills both halves from `shape(u)`, where u runs from -1 at the first value to 0 at the centre.
void FillSymmetric(std::span<float> values, auto shape) {
    const double centre = (double(values.size()) - 1) / 2;
    // The loop includes the centre of an odd length: five values give u = -1, -0.5 and 0. The test
    // on centre keeps a single value from dividing by 0.
    for (std::size_t i = 0; 2 * i < values.size(); ++i)
        values[i] = values[values.size() - 1 - i] = centre > 0 ? float(shape((double(i) - centre) / centre)) : 1;
}

/// The sum of cos(k pi u) times the k-th weight.
void FillCosines(std::span<float> values, std::initializer_list<double> weights) {
    FillSymmetric(values, [weights](double u) {
        const double first = std::cos(pi * u);
        double sum = 0, current = 1, previous = first;
        // Each cosine comes from the two before it, as cos((k+1)x) = 2 cos(x) cos(kx) -
        // cos((k-1)x), so only one is computed per value. Starting previous at cos(-x) makes the
        // first step yield cos(x).
        for (const double weight : weights) {
            sum += weight * current;
            previous = std::exchange(current, 2 * first * current - previous);
        }
        return sum;
    });
}

void FillKaiser(std::span<float> values, double beta) {
    const int count = int(values.size());
    // The IPP call multiplies what is already there, hence the ones. Its parameter counts per
    // sample, so beta is spread over half the length: 8 over 1024 values gives 0.015625.
    std::ranges::fill(values, 1.0f);
    if (count > 0) IPPFunctions.ippsWinKaiser_32f_I(values.data(), count, float(2 * beta / count));
}

void FillTukey(std::span<float> values, double flatFraction) {
    const int count = int(values.size());
    // 1000 values with a flat fraction of 0.5 taper over 250 at each end. A taper of 0 skips the
    // loop and its division.
    const int taper = Round(count * 0.5 * (1 - flatFraction));
    std::ranges::fill(values, 1.0f);
    for (int k = 0; k < std::min(taper, count); ++k)
        values[k] = values[count - 1 - k] = float(0.5 - 0.5 * std::cos(pi * k / taper));
}

} // namespace

double FillWindow(std::span<float> values, TWindowFunction function, double parameter) {
    using enum TWindowFunction;
    switch (function) {
    case BlackmanHarris: FillCosines(values, {0.35875, 0.48829, 0.14128, 0.01168}); break;
    case BlackmanNuttall: FillCosines(values, {0.3635819, 0.4891775, 0.1365995, 0.0106411}); break;
    case Hann: FillCosines(values, {0.5, 0.5}); break;
    case Hamming: FillCosines(values, {0.53836, 0.46164}); break;
    case Triangle: FillSymmetric(values, [](double u) { return 1 + u; }); break;
    case Gaussian:
        // Divides by the parameter, so the default of 0 doesn't suit this shape. With 0.5 the
        // edges are exp(-2), about 0.135.
        FillSymmetric(values, [=](double u) { return std::exp(-u * u / (2 * parameter * parameter)); });
        break;
    case Kaiser: FillKaiser(values, parameter); break;
    case Tukey: FillTukey(values, parameter); break;
    case FlatTop: FillCosines(values, {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368}); break;
    case Blackman: FillCosines(values, {(1 - parameter) / 2, 0.5, parameter / 2}); break;
    }
    return float(std::accumulate(values.begin(), values.end(), 0.0));
}

} // namespace kestrin
