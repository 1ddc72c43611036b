#include "Repairs.h"

#include <algorithm>
#include <cmath>

namespace brenvale {
namespace {

constexpr int LongestClip = 160;

} // namespace

void BridgeGap(std::span<float> x, int first, int last) {
    const int a = first - 1, b = last + 1;
    const double p0 = x[a], p1 = x[b];
    const double d = b - a;
    const double m0 = (x[a] - x[a - 1]) * d, m1 = (x[b + 1] - x[b]) * d;
    for (int t = first; t <= last; ++t) {
        const double s = (t - a) / d, s2 = s * s, s3 = s2 * s;
        x[t] = static_cast<float>((2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (3 * s2 - 2 * s3) * p1 +
                                  (s3 - s2) * m1);
    }
}

int Declip(std::span<float> x, std::span<uint8_t> repaired, int from, int to, float level) {
    const int size = static_cast<int>(x.size());
    // A sample a hair below the level is part of the run: clipping by a converter rarely lands exactly on it.
    const float edge = level * 0.999f;
    const auto side = [&](int i) { return x[i] >= edge ? 1 : x[i] <= -edge ? -1 : 0; };
    int count = 0;
    for (int i = std::max(from, 2); i < to; ++i) {
        const int sign = side(i);
        if (sign == 0 || repaired[i] || side(i - 1) == sign) continue;
        int last = i;
        while (last + 1 < size && side(last + 1) == sign && last - i < LongestClip) ++last;
        if (last + 2 >= size || side(last + 1) == sign) continue; // Too long, or its end is not yet in view.
        BridgeGap(x, i, last);
        std::fill(repaired.begin() + i, repaired.begin() + last + 1, uint8_t(1));
        ++count;
        i = last;
    }
    return count;
}

TDeclicker::TDeclicker(int bufferSize)
    : FCoefficients(Order + 1), FCorrelation(Order + 1), FWork(Order + 1), FResidual(bufferSize), FSorted(bufferSize) {}

bool TDeclicker::Predict(std::span<const float> x) {
    // Autocorrelation and Levinson's recursion: the predictor that whitens this buffer.
    const int n = static_cast<int>(x.size());
    for (int lag = 0; lag <= Order; ++lag) {
        double sum = 0;
        for (int i = lag; i < n; ++i) sum += double(x[i]) * x[i - lag];
        FCorrelation[lag] = sum;
    }
    if (FCorrelation[0] <= 1e-20) return false;
    FCorrelation[0] *= 1 + 1e-6; // A little white noise keeps the recursion stable on pure tones.
    std::fill(FCoefficients.begin(), FCoefficients.end(), 0.0);
    FCoefficients[0] = 1;
    double error = FCorrelation[0];
    for (int m = 1; m <= Order; ++m) {
        double acc = FCorrelation[m];
        for (int k = 1; k < m; ++k) acc += FCoefficients[k] * FCorrelation[m - k];
        const double reflection = -acc / error;
        std::copy(FCoefficients.begin(), FCoefficients.end(), FWork.begin());
        for (int k = 1; k < m; ++k) FCoefficients[k] = FWork[k] + reflection * FWork[m - k];
        FCoefficients[m] = reflection;
        error *= 1 - reflection * reflection;
        if (error <= 0) return false;
    }
    for (int i = 0; i < n; ++i) {
        double e = x[i];
        for (int k = 1; k <= Order && k <= i; ++k) e += FCoefficients[k] * x[i - k];
        FResidual[i] = i < Order ? 0.0f : static_cast<float>(std::abs(e));
    }
    return true;
}

int TDeclicker::Run(std::span<float> x, std::span<uint8_t> repaired, int from, int to, float sensitivity) {
    const int size = static_cast<int>(x.size());
    if (!Predict(x)) return 0;
    // The typical miss, robustly: the median ignores the clicks themselves. A floor relative to the level keeps the
    // rounding of a pure tone from passing for clicks.
    std::copy(FResidual.begin() + Order, FResidual.begin() + size, FSorted.begin());
    const auto middle = FSorted.begin() + (size - Order) / 2;
    std::nth_element(FSorted.begin(), middle, FSorted.begin() + (size - Order));
    double power = 0;
    for (const float v : x) power += double(v) * v;
    const double floor = 1e-4 * std::sqrt(power / size) + 1e-7;
    const double typical = std::max(*middle / 0.6745, floor);
    const double limit = typical * (4 + 36 / std::clamp(sensitivity, 1.0f, 10.0f));

    int count = 0;
    for (int i = std::max(from, Order + 2); i < to; ++i) {
        if (FResidual[i] <= limit || repaired[i]) continue;
        // A click spreads over the predictions after it: misses within one predictor length belong to it.
        int last = i;
        for (int j = i + 1; j < size && j <= last + Order; ++j)
            if (FResidual[j] > limit) last = j;
        if (last + 2 >= size || last - i >= LongestClick) {
            i = last;
            continue;
        }
        BridgeGap(x, i, last);
        std::fill(repaired.begin() + i, repaired.begin() + last + 1, uint8_t(1));
        ++count;
        i = last;
    }
    return count;
}

} // namespace brenvale
