#pragma once

// The real FFT of N points, as a complex one of M = N/2 points over the pairs (even value, odd value), whose result is
// then untangled into the spectrum. The complex transform is a self-sorting (Stockham) one between two buffers. Its
// first pass has the radix of the vector width and transposes, after which every pass works on whole vectors.

#include "sarvok/signal/ComplexLanes.h"

#include <algorithm>
#include <complex>
#include <numbers>

namespace kestrin::sarvok {

/// The powers of exp(-2 pi i / 2^order), each the product of two table entries instead of a sine and a cosine.
class TUnitRoots {
public:
    static std::size_t TableSize(int order) { return 2 * sizeof(std::complex<double>) << FineBits(order); }

    TUnitRoots(int order, void* table)
        : FFineBits(FineBits(order)), FFine(static_cast<std::complex<double>*>(table)),
          FCoarse(FFine + (1 << FFineBits)) {
        const long double step = std::ldexp(-2 * std::numbers::pi_v<long double>, -order);
        for (int i = 0; i < 1 << FFineBits; ++i) {
            FFine[i] = std::polar(1.0L, step * i);
            FCoarse[i] = std::polar(1.0L, step * (i << FFineBits));
        }
    }

    /// For a power below 2^order.
    std::complex<double> operator[](std::ptrdiff_t power) const {
        const std::complex<double> a = FCoarse[power >> FFineBits], b = FFine[power & ((1 << FFineBits) - 1)];
        return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
    }

private:
    static int FineBits(int order) { return (order + 1) / 2; }

    int FFineBits;
    std::complex<double>*FFine, *FCoarse;
};

/// A view of the tables of one transform size. It needs at least `2 * Lanes * Lanes` points.
template <class T, int Lanes>
class TRealFFT {
public:
    using TBlock = TComplexLanes<T, Lanes>;

    static std::size_t TableSize(int order) { return (sizeof(T) << order) / Lanes * (2 * Lanes + 1); }
    static std::size_t WorkSize(int order) { return 2 * sizeof(T) << order; }

    TRealFFT(int order, void* tables)
        : FPoints(std::ptrdiff_t{1} << order), FBlocks(FPoints / 2 / Lanes),
          FFirstTwiddles(static_cast<TBlock*>(tables)), FUntangleTwiddles(FFirstTwiddles + FBlocks),
          FPassTwiddles(reinterpret_cast<std::complex<T>*>(FUntangleTwiddles + FBlocks)) {}

    void FillTables(const TUnitRoots& roots) const {
        const auto fill = [&](TBlock& block, std::ptrdiff_t firstLane, std::ptrdiff_t powerPerLane) {
            for (int lane = 0; lane < Lanes; ++lane) {
                const std::complex<double> root = roots[(firstLane + lane) * powerPerLane];
                block.re[lane] = T(root.real());
                block.im[lane] = T(root.imag());
            }
        };
        for (std::ptrdiff_t i = 0; i < FBlocks; ++i) {
            fill(FFirstTwiddles[i], i / Lanes * Lanes, 2 * (i % Lanes));
            fill(FUntangleTwiddles[i], i * Lanes, 1);
            FPassTwiddles[i] = std::complex<T>(roots[2 * Lanes * i]);
        }
    }

    /// Signal to packed spectrum, times `scale`. Source and target may be the same.
    void Forward(const T* source, T* target, T scale, void* work) const {
        TBlock* const buffer = static_cast<TBlock*>(work);
        FirstPass([=](std::ptrdiff_t i) { return TBlock::LoadPairs(source + 2 * Lanes * i); }, buffer);
        const TBlock* const z = LaterPasses(buffer, buffer + FBlocks);

        const auto bins = [=, this](std::ptrdiff_t i, const TBlock& upper) {
            return Untangle(z[i], TBlock::Descending(upper, z[FBlocks - 1 - i]), FUntangleTwiddles[i]) * (scale / 2);
        };
        for (std::ptrdiff_t i = 1; i < FBlocks; ++i) bins(i, z[FBlocks - i]).StorePairs(target + 2 * Lanes * i - 1);

        // The first and the last bin are real, and the packed layout leaves their imaginary parts out.
        T lowest[2 * Lanes];
        bins(0, z[0]).StorePairs(lowest);
        target[0] = lowest[0];
        std::copy(lowest + 2, lowest + 2 * Lanes, target + 1);
        target[FPoints - 1] = (z[0].re[0] - z[0].im[0]) * scale;
    }

    /// Packed spectrum to signal, times `scale`: the forward steps in reverse, on conjugates.
    void Inverse(const T* source, T* target, T scale, void* work) const {
        TBlock* const buffer = static_cast<TBlock*>(work);
        const auto tangle = [this](std::ptrdiff_t i, const T* rising, const T* falling) {
            return Untangle(TBlock::LoadPairs(rising).Conjugate(), TBlock::LoadPairs(falling).Reversed().Conjugate(),
                            FUntangleTwiddles[i]);
        };
        T lowest[2 * Lanes] = {source[0], 0}, highest[2 * Lanes] = {};
        std::copy(source + 1, source + 2 * Lanes - 1, lowest + 2);
        std::copy(source + FPoints + 1 - 2 * Lanes, source + FPoints, highest);
        buffer[0] = tangle(0, lowest, highest);
        for (std::ptrdiff_t i = 1; i < FBlocks; ++i)
            buffer[i] = tangle(i, source + 2 * Lanes * i - 1, source + FPoints + 1 - 2 * Lanes * (i + 1));

        FirstPass([=](std::ptrdiff_t i) { return buffer[i]; }, buffer + FBlocks);
        const TBlock* const z = LaterPasses(buffer + FBlocks, buffer);
        for (std::ptrdiff_t i = 0; i < FBlocks; ++i) (z[i].Conjugate() * scale).StorePairs(target + 2 * Lanes * i);
    }

private:
    /// Twice bin k of the real spectrum, from bins k and M - k of the complex one.
    static TBlock Untangle(const TBlock& bin, const TBlock& mirrored, const TBlock& twiddle) {
        const TBlock conjugate = mirrored.Conjugate();
        return bin + conjugate + ((bin - conjugate) * twiddle).TimesMinusI();
    }

    /// The transform of 1, 2, 4 or 8 points, in every lane.
    template <std::size_t Radix>
    static void Butterfly(std::array<TBlock, Radix>& x) {
        if constexpr (Radix > 1) {
            std::array<TBlock, Radix / 2> even, odd;
#pragma GCC unroll 4
            for (std::size_t k = 0; k < Radix / 2; ++k) {
                even[k] = x[2 * k];
                odd[k] = x[2 * k + 1];
            }
            Butterfly(even);
            Butterfly(odd);
#pragma GCC unroll 4
            for (std::size_t k = 0; k < Radix / 2; ++k) {
                const std::size_t eighthTurns = 8 * k / Radix;
                TBlock turned = odd[k];
                if (eighthTurns & 1) turned = (turned + turned.TimesMinusI()) * (std::numbers::sqrt2_v<T> / 2);
                if (eighthTurns & 2) turned = turned.TimesMinusI();
                x[k] = even[k] + turned;
                x[k + Radix / 2] = even[k] - turned;
            }
        }
    }

    template <class Load>
    void FirstPass(Load load, TBlock* target) const {
        const std::ptrdiff_t stride = FBlocks / Lanes;
        for (std::ptrdiff_t i = 0; i < stride; ++i) {
            std::array<TBlock, Lanes> x;
#pragma GCC unroll 8
            for (int k = 0; k < Lanes; ++k) x[k] = load(i + k * stride);
            Butterfly(x);
#pragma GCC unroll 8
            for (int k = 1; k < Lanes; ++k) x[k] = x[k] * FFirstTwiddles[i * Lanes + k];
            TBlock::Transpose(x);
#pragma GCC unroll 8
            for (int k = 0; k < Lanes; ++k) target[i * Lanes + k] = x[k];
        }
    }

    /// Splits each of the `done` interleaved transforms into `Radix` shorter ones.
    template <int Radix, bool Last>
    void Pass(const TBlock* __restrict source, TBlock* __restrict target, std::ptrdiff_t done) const {
        const std::ptrdiff_t stride = FBlocks / Radix;
        for (std::ptrdiff_t group = 0; group < stride; group += done) {
            std::array<std::complex<T>, Radix> twiddles;
            for (int k = 1; k < Radix; ++k) twiddles[k] = FPassTwiddles[k * group];
            for (std::ptrdiff_t i = 0; i < done; ++i) {
                std::array<TBlock, Radix> x;
#pragma GCC unroll 8
                for (int k = 0; k < Radix; ++k) x[k] = source[group + i + k * stride];
                Butterfly(x);
#pragma GCC unroll 8
                for (int k = 0; k < Radix; ++k)
                    target[Radix * group + i + k * done] =
                        Last || k == 0 ? x[k] : x[k].Times(twiddles[k].real(), twiddles[k].imag());
            }
        }
    }

    /// Finishes the transform and answers which of the two buffers holds it.
    TBlock* LaterPasses(TBlock* data, TBlock* spare) const {
        std::ptrdiff_t done = 1;
        for (; FBlocks / done > 8; done *= 4) {
            Pass<4, false>(data, spare, done);
            std::swap(data, spare);
        }
        switch (FBlocks / done) {
        case 8: Pass<8, true>(data, spare, done); return spare;
        case 4: Pass<4, true>(data, spare, done); return spare;
        case 2: Pass<2, true>(data, spare, done); return spare;
        default: return data;
        }
    }

    std::ptrdiff_t FPoints, FBlocks;
    TBlock *FFirstTwiddles, *FUntangleTwiddles;
    std::complex<T>* FPassTwiddles;
};

} // namespace kestrin::sarvok
