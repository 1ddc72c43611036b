#include "audio/resampling/Interpolator.h"

#include "base/Processor.h"
#include "base/VectorTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

// The vectors of eight floats pass only between functions of this file, which are all inlined into one, so that the
// calling convention that GCC warns about never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kestrin {

namespace {

/// `s(k)` is the value k frames after the point's own.
float Linear(auto s, float x) {
    return s(0) + x * (s(1) - s(0));
}

/// The six-point, fifth-order Hermite polynomial, about the middle of the interval.
float Hermite(auto s, float x) {
    const float e1 = s(0) + s(1), e2 = s(-1) + s(2), e3 = s(-2) + s(3);
    const float o1 = s(0) - s(1), o2 = s(-1) - s(2), o3 = s(-2) - s(3);
    const float c5 = -1 / 24.f * o3 + 5 / 24.f * o2 - 5 / 12.f * o1;
    const float c4 = 1 / 48.f * e3 - 1 / 16.f * e2 + 1 / 24.f * e1;
    const float c3 = 5 / 48.f * o3 - 11 / 16.f * o2 + 37 / 24.f * o1;
    const float c2 = -5 / 96.f * e3 + 13 / 32.f * e2 - 17 / 48.f * e1;
    const float c1 = -3 / 128.f * o3 + 61 / 384.f * o2 - 87 / 64.f * o1;
    const float c0 = 3 / 256.f * e3 - 25 / 256.f * e2 + 75 / 128.f * e1;
    const float z = x - 0.5f;
    return ((((c5 * z + c4) * z + c3) * z + c2) * z + c1) * z + c0;
}

using TFloats8 = float __attribute__((vector_size(32)));
using TInt16s8 = int16_t __attribute__((vector_size(16)));
constexpr int Lanes = 8;

/// Eight stored values from `values`, as floats.
template <class T>
[[gnu::always_inline]] inline TFloats8 LoadEight(const T* values) {
    if constexpr (std::is_integral_v<T>) {
        TInt16s8 stored;
        std::memcpy(&stored, values, sizeof stored);
        return __builtin_convertvector(stored, TFloats8);
    } else {
        TFloats8 loaded;
        std::memcpy(&loaded, values, sizeof loaded);
        return loaded;
    }
}

/// Sums of the frames times their weights, for each channel, in eight lanes of taps. `weight(k)` gives the weights
/// of taps k to k + 7 at once, and `weightAt(k)` that of one tap. The lanes are added up in their order, and the taps
/// left over after them: the order of the additions is part of the result.
template <int Channels, class T>
[[gnu::always_inline]] inline void WeightedSums(const T* frames, int count, auto weight, auto weightAt, float* sums) {
    TFloats8 lanes[Channels] = {};
    int i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        const TFloats8 weights = weight(i);
        if constexpr (Channels == 1) {
            lanes[0] += LoadEight(frames + i) * weights;
        } else {
            lanes[0] += LoadEight(frames + 2 * i) * __builtin_shufflevector(weights, weights, 0, 0, 1, 1, 2, 2, 3, 3);
            lanes[1] +=
                LoadEight(frames + 2 * i + Lanes) * __builtin_shufflevector(weights, weights, 4, 4, 5, 5, 6, 6, 7, 7);
        }
    }
    for (int c = 0; c < Channels; ++c) {
        float sum = 0;
        for (int lane = 0; lane < Lanes; ++lane) {
            const int k = lane * Channels + c;
            sum += lanes[k / Lanes][k % Lanes];
        }
        for (int rest = i; rest < count; ++rest) sum += float(frames[rest * Channels + c]) * weightAt(rest);
        sums[c] = sum * LoadValue(T{1});
    }
}

/// The sums of the frames of one channel times each row of weights, as a dot product does them: in two sets of eight
/// lanes of taps, which take turns so that one set's additions need not wait for the other's.
template <class T, size_t Rows>
[[gnu::always_inline]] inline void RowSums(const T* frames, int count, const std::array<const float*, Rows>& rows,
                                           std::array<float, Rows>& sums) {
    TFloats8 lanes[2][Rows] = {};
    const auto add = [&](TFloats8* to, int tap) {
        const TFloats8 values = LoadEight(frames + tap);
        for (size_t row = 0; row < Rows; ++row) to[row] += values * LoadEight(rows[row] + tap);
    };
    int i = 0;
    for (; i + 2 * Lanes <= count; i += 2 * Lanes) add(lanes[0], i), add(lanes[1], i + Lanes);
    for (; i + Lanes <= count; i += Lanes) add(lanes[0], i);

    for (size_t row = 0; row < Rows; ++row) {
        const TFloats8 all = lanes[0][row] + lanes[1][row];
        float sum = 0;
        for (int lane = 0; lane < Lanes; ++lane) sum += all[lane];
        for (int rest = i; rest < count; ++rest) sum += float(frames[rest]) * rows[row][rest];
        sums[row] = sum * LoadValue(T{1});
    }
}

/// The distance from the nearest frame, never quite 0: the sinc divides by it.
double OffsetFromNearest(double fraction) {
    return fraction > 0.5 ? std::min(fraction - 1, -1e-25) : std::max(fraction, 1e-25);
}

[[gnu::target("avx2"), gnu::flatten]] void RunWithAvx2(auto body) {
    body();
}

} // namespace

void TInterpolator::TRotations::Setup(double step, int halfLength) {
    const size_t size = 2 * halfLength + 1;
    if (step == Step && size == Sin.size()) return;
    Sin.resize(size);
    Cos.resize(size);
    Step = step;
    const double stepSin = std::sin(step), stepCos = std::cos(step);
    double sine = 0, cosine = 1;
    for (int k = 0; k <= halfLength; ++k) {
        Sin[halfLength - k] = float(-sine);
        Sin[halfLength + k] = float(sine);
        Cos[halfLength - k] = Cos[halfLength + k] = float(cosine);
        std::tie(sine, cosine) = std::pair(sine * stepCos + cosine * stepSin, cosine * stepCos - sine * stepSin);
    }
}

void TInterpolator::Setup(int halfLength, double cutoff) {
    if (halfLength == FHalfLength && cutoff == FCutoff) return;
    if (halfLength >= MinSincHalfLength) {
        FWindow.Setup(Pi / halfLength, halfLength);
        FSinc.Setup(Pi * cutoff, halfLength);
        FSincTable.resize(size_t(SincTableRows) * 2 * halfLength);
    }
    FHalfLength = halfLength;
    FCutoff = cutoff;
    FSincTableFilled = false;
    FPointsWithoutTable = 0;
}

// Every tap needs the window and the sine at its distance from the point. Both follow from the angle-difference rules,
// the tables and four sines a point, so that no tap depends on another. Distances are taken from the nearest frame,
// which keeps the one tap that divides by almost nothing exact. `use(i, weight, weightAt)` gets the weights of point i
// in the order of its frames, as `WeightedSums` takes them.
void TInterpolator::ForEachSincPoint(int count, auto fractionOf, auto use) const {
    struct TAngles {
        double WindowSin, WindowCos, SincSin, SincCos;
    };
    for (int start = 0; start < count; start += MaxPoints) {
        const int points = std::min(MaxPoints, count - start);
        std::array<TAngles, MaxPoints> angles{};
        for (int i = 0; i < points; ++i) {
            const double x = OffsetFromNearest(fractionOf(start + i));
            angles[i] = {FWindow.Step * x, FWindow.Step * x + Pi / 2, FSinc.Step * x, FSinc.Step * x + Pi / 2};
        }
        auto* const sines = reinterpret_cast<double*>(angles.data());
        IPPFunctions.ippsSin_64f_A50(sines, sines, 4 * points);

        for (int i = 0; i < points; ++i) {
            const auto x = float(OffsetFromNearest(fractionOf(start + i)));
            const int row = x < 0 ? 0 : 1, firstTap = row - FHalfLength;
            const float *wSin = &FWindow.Sin[row], *wCos = &FWindow.Cos[row], *sSin = &FSinc.Sin[row],
                        *sCos = &FSinc.Cos[row];
            const auto windowSin = float(angles[i].WindowSin), windowCos = float(angles[i].WindowCos);
            const auto sincSin = float(angles[i].SincSin / Pi), sincCos = float(angles[i].SincCos / Pi);
            // The same steps for one tap and for eight, so that both give the same weights.
            const auto weightOf = [&](auto wc, auto ws, auto sc, auto ss, auto tap) {
                const auto w = windowCos * wc + windowSin * ws;
                const auto blackman = 0.18f + w * (0.5f + 0.32f * w);
                return blackman * (sincSin * sc - sincCos * ss) / (x - tap);
            };
            const auto weight = [&](int k) {
                constexpr TFloats8 steps{0, 1, 2, 3, 4, 5, 6, 7};
                return weightOf(LoadEight(wCos + k), LoadEight(wSin + k), LoadEight(sCos + k), LoadEight(sSin + k),
                                float(firstTap + k) + steps);
            };
            const auto weightAt = [&](int k) {
                return weightOf(wCos[k], wSin[k], sCos[k], sSin[k], float(firstTap + k));
            };
            use(start + i, weight, weightAt);
        }
    }
}

template <class T, int Channels>
void TInterpolator::RunSinc(std::span<const TInterpolationPoint> points, float* target) const {
    ForEachSincPoint(
        int(points.size()), [&](int i) { return points[i].Fraction; },
        [&](int i, auto weight, auto weightAt) {
            const T* first = static_cast<const T*>(points[i].Frame) - (FHalfLength - 1) * Channels;
            WeightedSums<Channels>(first, 2 * FHalfLength, weight, weightAt, target + i * Channels);
        });
}

void TInterpolator::FillSincTable() {
    const int taps = 2 * FHalfLength;
    const auto row = [&](int index) { return FSincTable.data() + size_t(index) * taps; };
    ForEachSincPoint(
        SincPhases + 1, [](int phase) { return double(phase) / SincPhases; },
        [&](int phase, auto weight, auto weightAt) {
            float* const weights = row(phase + 1);
            int k = 0;
            for (; k + Lanes <= taps; k += Lanes) {
                const TFloats8 eight = weight(k);
                std::memcpy(weights + k, &eight, sizeof eight);
            }
            for (; k < taps; ++k) weights[k] = weightAt(k);
        });
    // A fraction one frame on is the same row one frame along, and the tap that comes in lies beyond the window.
    std::copy(row(SincPhases) + 1, row(SincPhases) + taps, row(0));
    row(0)[taps - 1] = 0;
    std::copy(row(2), row(2) + taps - 1, row(SincPhases + 2) + 1);
    row(SincPhases + 2)[0] = 0;
    FSincTableFilled = true;
}

template <class T, int Channels>
void TInterpolator::RunSincTable(std::span<const TInterpolationPoint> points, float* target) const {
    const int taps = 2 * FHalfLength;
    for (size_t i = 0; i < points.size(); ++i) {
        const double position = points[i].Fraction * SincPhases;
        const int phase = position >= 0 && position <= SincPhases ? int(position + 0.5) : 0;
        const float* const low = &FSincTable[size_t(phase) * taps];
        const float *const middle = low + taps, *const high = middle + taps;
        const T* first = static_cast<const T*>(points[i].Frame) - (FHalfLength - 1) * Channels;
        // Lagrange's parabola through the phases before, at and after the nearest.
        const auto t = float(position - phase);
        const float before = t * (t - 1) / 2, at = (1 - t) * (1 + t), after = t * (t + 1) / 2;
        if constexpr (Channels == 1) {
            // Three products a tap, as three dot products of the rows.
            std::array<float, 3> sums;
            RowSums(first, taps, std::array{low, middle, high}, sums);
            target[i] = before * sums[0] + at * sums[1] + after * sums[2];
        } else {
            // The weights once for both channels.
            const auto weightOf = [&](auto l, auto m, auto h) { return before * l + at * m + after * h; };
            const auto weight = [&](int k) {
                return weightOf(LoadEight(low + k), LoadEight(middle + k), LoadEight(high + k));
            };
            const auto weightAt = [&](int k) { return weightOf(low[k], middle[k], high[k]); };
            WeightedSums<Channels>(first, taps, weight, weightAt, target + i * Channels);
        }
    }
}

template <class T, int Channels>
void TInterpolator::RunKernel(std::span<const TInterpolationPoint> points, float* target) const {
    if (IsSinc()) {
        const auto sinc = [&] {
            if (FSincTableFilled)
                RunSincTable<T, Channels>(points, target);
            else
                RunSinc<T, Channels>(points, target);
        };
        return ProcessorFeatures().AVX2 ? RunWithAvx2(sinc) : sinc();
    }
    for (const TInterpolationPoint& point : points) {
        for (int c = 0; c < Channels; ++c) {
            const auto s = [&](int k) { return LoadValue(static_cast<const T*>(point.Frame)[k * Channels + c]); };
            *target++ = FHalfLength == 1 ? Linear(s, float(point.Fraction)) : Hermite(s, float(point.Fraction));
        }
    }
}

void TInterpolator::Run(std::span<const TInterpolationPoint> points, int channels, TSampleFormat format,
                        float* target) {
    static constexpr decltype(&TInterpolator::RunKernel<float, 1>) Kernels[2][2] = {
        {&TInterpolator::RunKernel<int16_t, 1>, &TInterpolator::RunKernel<float, 1>},
        {&TInterpolator::RunKernel<int16_t, 2>, &TInterpolator::RunKernel<float, 2>}};
    if (points.empty()) return;
    if (IsSinc() && !FSincTableFilled) {
        if (FPointsWithoutTable < SincTableRows) {
            FPointsWithoutTable += int(points.size());
        } else {
            const auto fill = [&] { FillSincTable(); };
            ProcessorFeatures().AVX2 ? RunWithAvx2(fill) : fill();
        }
    }
    (this->*Kernels[channels - 1][int(format)])(points, target);
}

} // namespace kestrin
