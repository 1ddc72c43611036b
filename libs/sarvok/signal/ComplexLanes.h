#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kestrin::sarvok {

/// `Lanes` complex numbers with the real parts in one vector register and the imaginary parts in another, so that
/// complex arithmetic needs no shuffling. At full width it is exactly one cache line.
template <class T, int Lanes>
struct TComplexLanes {
    typedef T TVector __attribute__((vector_size(sizeof(T) * Lanes)));

    TVector re, im;

    /// From pairs of real and imaginary part, at any alignment.
    static TComplexLanes LoadPairs(const T* pairs) {
        TVector first, second;
        std::memcpy(&first, pairs, sizeof first);
        std::memcpy(&second, pairs + Lanes, sizeof second);
        TComplexLanes z;
        Pick<[](int lane) { return 2 * lane; }>(z.re, first, second);
        Pick<[](int lane) { return 2 * lane + 1; }>(z.im, first, second);
        return z;
    }

    void StorePairs(T* pairs) const {
        TVector first, second;
        Zip(first, second, re, im);
        std::memcpy(pairs, &first, sizeof first);
        std::memcpy(pairs + Lanes, &second, sizeof second);
    }

    TComplexLanes operator+(const TComplexLanes& z) const { return {re + z.re, im + z.im}; }
    TComplexLanes operator-(const TComplexLanes& z) const { return {re - z.re, im - z.im}; }
    TComplexLanes operator*(T factor) const { return {re * factor, im * factor}; }
    TComplexLanes operator*(const TComplexLanes& z) const { return {re * z.re - im * z.im, re * z.im + im * z.re}; }
    /// Every lane times the same complex number.
    TComplexLanes Times(T zRe, T zIm) const { return {re * zRe - im * zIm, re * zIm + im * zRe}; }
    TComplexLanes TimesMinusI() const { return {im, -re}; }
    TComplexLanes Conjugate() const { return {re, -im}; }

    /// The lanes in reverse order.
    TComplexLanes Reversed() const {
        return Picked<[](int lane) { return Lanes - 1 - lane; }>(*this, *this);
    }

    /// Lane 0 of `upper`, then the lanes of `lower` from the last down to lane 1.
    static TComplexLanes Descending(const TComplexLanes& upper, const TComplexLanes& lower) {
        return Picked<[](int lane) { return lane == 0 ? 0 : 2 * Lanes - lane; }>(upper, lower);
    }

    /// Exchanges rows and lanes.
    static void Transpose(std::array<TComplexLanes, Lanes>& rows) { TransposeBlocks<Lanes / 2>(rows); }

private:
    /// Lane i of the result is lane `Source(i)` of `a` and `b` laid end to end.
    template <auto Source>
    static void Pick(TVector& result, const TVector& a, const TVector& b) {
        [&]<int... Lane>(std::integer_sequence<int, Lane...>) {
            result = __builtin_shufflevector(a, b, Source(Lane)...);
        }
        (std::make_integer_sequence<int, Lanes>{});
    }

    template <auto Source>
    static TComplexLanes Picked(const TComplexLanes& a, const TComplexLanes& b) {
        TComplexLanes z;
        Pick<Source>(z.re, a.re, b.re);
        Pick<Source>(z.im, a.im, b.im);
        return z;
    }

    static void Zip(TVector& first, TVector& second, const TVector& a, const TVector& b) {
        Pick<[](int lane) { return lane / 2 + lane % 2 * Lanes; }>(first, a, b);
        Pick<[](int lane) { return (lane + Lanes) / 2 + (lane + Lanes) % 2 * Lanes; }>(second, a, b);
    }

    /// Exchanges the off-diagonal squares of side `Size`, then those inside them.
    template <int Size>
    static void TransposeBlocks(std::array<TComplexLanes, Lanes>& rows) {
        if constexpr (Size > 0) {
#pragma GCC unroll 8
            for (int row = 0; row < Lanes; ++row) {
                if (row & Size) continue;
                const TComplexLanes a = rows[row], b = rows[row + Size];
                rows[row] = Picked<[](int lane) { return lane & Size ? Lanes + lane - Size : lane; }>(a, b);
                rows[row + Size] = Picked<[](int lane) { return lane & Size ? Lanes + lane : lane + Size; }>(a, b);
            }
            TransposeBlocks<Size / 2>(rows);
        }
    }
};

} // namespace kestrin::sarvok
