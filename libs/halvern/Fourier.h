#pragma once

// The real FFT of the library's own buffers: the vector library's transform, compiled in here.

#include "sarvok/signal/Loops.h"
#include "sarvok/signal/RealFFT.h"

#include <memory>
#include <new>

namespace halvern {

/// An aligned array of floats that is made once and then only reused.
class TFloats {
public:
    TFloats() = default;
    explicit TFloats(std::size_t count) { Resize(count); }
    void Resize(std::size_t count) {
        FData.reset(new (std::align_val_t{64}) float[count]());
        FSize = count;
    }
    float* Data() { return FData.get(); }
    const float* Data() const { return FData.get(); }
    float& operator[](std::size_t i) { return FData[i]; }
    float operator[](std::size_t i) const { return FData[i]; }
    std::size_t Size() const { return FSize; }
    void Zero() { std::fill_n(FData.get(), FSize, 0.0f); }

private:
    struct TDelete {
        void operator()(float* values) const { ::operator delete[](values, std::align_val_t{64}); }
    };
    std::unique_ptr<float[], TDelete> FData;
    std::size_t FSize = 0;
};

/// 2^order real points (at least 128), to and from the packed spectrum R0, R1, I1, ... R(N/2-1), I(N/2-1), R(N/2).
class TFourier {
public:
    explicit TFourier(int order)
        : FOrder(order), FTables(TTransform::TableSize(order) / sizeof(float)),
          FWork(TTransform::WorkSize(order) / sizeof(float)) {
        TFloats roots(kestrin::sarvok::TUnitRoots::TableSize(order) / sizeof(float));
        Transform().FillTables(kestrin::sarvok::TUnitRoots(order, roots.Data()));
    }

    int Size() const { return 1 << FOrder; }

    /// The target may be the source.
    void Forward(const float* signal, float* spectrum) {
        kestrin::sarvok::RunVectorised([&] { Transform().Forward(signal, spectrum, 1.0f, FWork.Data()); });
    }
    /// Times `scale`: 1 / N undoes `Forward`.
    void Inverse(const float* spectrum, float* signal, float scale) {
        kestrin::sarvok::RunVectorised([&] { Transform().Inverse(spectrum, signal, scale, FWork.Data()); });
    }

private:
    using TTransform = kestrin::sarvok::TRealFFT<float, 8>;
    TTransform Transform() { return TTransform(FOrder, FTables.Data()); }

    int FOrder;
    TFloats FTables, FWork;
};

} // namespace halvern
