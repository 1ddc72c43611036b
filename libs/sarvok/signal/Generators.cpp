// Entries that make a signal: ramps, noise and the Kaiser window.

#include "sarvok/signal/Loops.h"

using namespace kestrin::sarvok;

namespace {

template <class T>
TVectorStatus Slope(T* target, int length, double offset, double slope) {
    return RunChecked(
        [=] {
            for (int i = 0; i < length; ++i) target[i] = T(offset + slope * i);
        },
        length, target);
}

/// The next number of a sequence that is uniform over 0..1, both ends excluded. The state is a plain counter that a
/// hash scrambles, so every seed is a good one and neighbouring seeds give unrelated noise.
double NextUniform(uint32_t& state) {
    uint32_t bits = state += 0x9E3779B9u;
    bits = (bits ^ (bits >> 16)) * 0x21F0AAADu;
    bits = (bits ^ (bits >> 15)) * 0x735A2D97u;
    return ((bits ^ (bits >> 15)) + 0.5) * 0x1p-32;
}

/// Two independent normal numbers, by the polar method.
TComplex32 NextNormalPair(uint32_t& state) {
    for (;;) {
        const double u = 2 * NextUniform(state) - 1;
        const double v = 2 * NextUniform(state) - 1;
        const double squaredRadius = u * u + v * v;
        if (squaredRadius >= 1) continue;
        const double factor = std::sqrt(-2 * std::log(squaredRadius) / squaredRadius);
        return {float(u * factor), float(v * factor)};
    }
}

/// The modified Bessel function of the first kind and order 0.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (double k = 1; term > sum * 1e-17; ++k) {
        term *= x * x / (4 * k * k);
        sum += term;
    }
    return sum;
}

} // namespace

TVectorStatus ippsVectorSlope_32f(float* target, int length, float offset, float slope) {
    return Slope(target, length, offset, slope);
}

TVectorStatus ippsVectorSlope_64f(double* target, int length, double offset, double slope) {
    return Slope(target, length, offset, slope);
}

TVectorStatus ippsRandUniform_Direct_32f(float* target, int length, float low, float high, uint32_t* seed) {
    if (const TVectorStatus status = Check(length, target, seed); status != vsOK) return status;
    for (int i = 0; i < length; ++i) target[i] = float(low + (double(high) - low) * NextUniform(*seed));
    return vsOK;
}

TVectorStatus ippsRandGauss_Direct_32f(float* target, int length, float mean, float deviation, uint32_t* seed) {
    if (const TVectorStatus status = Check(length, target, seed); status != vsOK) return status;
    for (std::ptrdiff_t i = 0; i < length; i += 2) {
        const TComplex32 pair = NextNormalPair(*seed);
        target[i] = mean + deviation * pair.re;
        if (i + 1 < length) target[i + 1] = mean + deviation * pair.im;
    }
    return vsOK;
}

TVectorStatus ippsWinKaiser_32f_I(float* values, int length, float alpha) {
    constexpr double LargestBesselArgument = 700; // Beyond it the function overflows a double.
    if (const TVectorStatus status = Check(length, values); status != vsOK) return status;
    const double centre = (length - 1) / 2.0;
    if (!(std::abs(alpha) * centre <= LargestBesselArgument)) return vsBadArgument;

    const double peak = BesselI0(alpha * centre);
    for (int i = 0; i < length / 2; ++i) {
        const auto weight = float(BesselI0(alpha * std::sqrt(i * (2 * centre - i))) / peak);
        values[i] *= weight;
        values[length - 1 - i] *= weight;
    }
    return vsOK;
}
