#pragma once

#include "sarvok/SarvokSignal.h"

#include <cstddef>
#include <vector>

namespace kestrin {

/// The smallest n of at least 1 with 2^n >= count.
int Log2Ceil(int count);

enum class TPrecision : uint8_t { Single = 1, Double = 2 };

/// The vector library's FFT of 2^order real values, with the memory it needs. A spectrum is packed into as many values
/// as the signal has: R0, R1, I1, ... R(N/2-1), I(N/2-1), R(N/2). Source and target may be the same.
class TFFT {
public:
    TFFT();
    TFFT(const TFFT&) = delete;
    TFFT& operator=(const TFFT&) = delete;
    virtual ~TFFT() = default;

    /// False for an unknown precision, which changes nothing, and for an order that the library refuses.
    bool Setup(int order, TPrecision precision = TPrecision::Single, TVectorHint hint = vhAccurate,
               TFFTScaling scaling = fsDivideInverse);
    /// Gives all memory back. Transforms then do nothing until the next `Setup`.
    virtual void FreeSpec();

    int Order() const { return FOrder; }
    int Size() const { return 1 << FOrder; }
    TPrecision Precision() const { return FPrecision; }
    /// The bytes of work memory that a transform needs.
    int GetBufferSize() const { return FWorkSize; }

    /// Transforms in the caller's work memory, so several threads can run them at once.
    /// T is float or double, as set up.
    template <class T>
    void Forward(const T* source, T* target, void* work) const;
    template <class T>
    void Inverse(const T* source, T* target, void* work) const;

    /// Transforms in this object's work memory. A null source or target stands for `DefaultBuffer`.
    template <class T>
    void Forward(const T* source, T* target) {
        Forward(source ? source : DefaultBuffer<T>(), target ? target : DefaultBuffer<T>(), WorkBuffer());
    }
    template <class T>
    void Inverse(const T* source, T* target) {
        Inverse(source ? source : DefaultBuffer<T>(), target ? target : DefaultBuffer<T>(), WorkBuffer());
    }

    /// Room for one signal, made on first use.
    template <class T>
    T* DefaultBuffer() {
        FDefaultBuffer.resize(sizeof(T) << FOrder);
        return reinterpret_cast<T*>(FDefaultBuffer.data());
    }

private:
    void* WorkBuffer();

    int FOrder = 0;
    TPrecision FPrecision = TPrecision::Single;
    int FWorkSize = 0;
    TFFTSpec<float>* FSingleSpec = nullptr;
    TFFTSpec<double>* FDoubleSpec = nullptr;
    std::vector<uint8_t> FSpecMemory, FDefaultBuffer, FWorkBuffer;
};

} // namespace kestrin
