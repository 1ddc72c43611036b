/*
 * Wraps the vector library's real FFT in single or double precision. Setup asks the library for
 * sizes, then builds a spec inside FSpecMemory. Forward and Inverse choose the routine for their
 * value type, and Transform chooses between in-place and copying. Only the spec of the precision
 * set up is filled in, so a transform of the other type does nothing.
 */
#include "dsp/fourier/FFT.h"

#include "base/VectorTable.h"

#include <bit>
#include <type_traits>

namespace kestrin {

int Log2Ceil(int count) {
    // 1000 and 1024 both give 10, and 1025 gives 11. Counts up to 2, zero and negative ones
    // included, give 1 before the subtraction could wrap.
    return count <= 2 ? 1 : int(std::bit_width(unsigned(count - 1)));
}

TFFT::TFFT() {
    BindVectorLibrary();
}

bool TFFT::Setup(int order, TPrecision precision, TVectorHint hint, TFFTScaling scaling) {
    if (precision != TPrecision::Single && precision != TPrecision::Double) return false;
    // The call is virtual: setting up a TFFTBankFFT again also clears its window.
    FreeSpec();

    const auto build = [&](auto getSize, auto init, auto& spec) {
        int specSize = 0, initSize = 0, workSize = 0;
        if (!getSize || getSize(order, scaling, hint, &specSize, &initSize, &workSize) != vsOK) return false;
        FSpecMemory.resize(specSize);
        std::vector<uint8_t> initMemory(initSize);
        // The spec points into FSpecMemory, which must not be resized while the spec is in use.
        // The init memory is needed for this call only.
        if (init(&spec, order, scaling, hint, FSpecMemory.data(), initMemory.data()) != vsOK) return false;
        // Stored only on success, so after a refused order, Order and Size still tell the former
        // one.
        FOrder = order;
        FPrecision = precision;
        FWorkSize = workSize;
        return true;
    };
    return precision == TPrecision::Single
               ? build(IPPFunctions.ippsFFTGetSize_R_32f, IPPFunctions.ippsFFTInit_R_32f, FSingleSpec)
               : build(IPPFunctions.ippsFFTGetSize_R_64f, IPPFunctions.ippsFFTInit_R_64f, FDoubleSpec);
}

void TFFT::FreeSpec() {
    FSingleSpec = nullptr;
    FDoubleSpec = nullptr;
    FWorkSize = 0;
    // Assigning an empty vector gives the memory back, where clear would keep the capacity.
    for (auto* memory : {&FSpecMemory, &FDefaultBuffer, &FWorkBuffer}) *memory = std::vector<uint8_t>();
}

void* TFFT::WorkBuffer() {
    FWorkBuffer.resize(FWorkSize);
    return FWorkBuffer.data();
}

namespace {

template <class T>
void Transform(auto inPlace, auto copying, const T* source, T* target, const TFFTSpec<T>* spec, void* work) {
    if (!spec) return;
    if (source == target)
        inPlace(target, spec, static_cast<uint8_t*>(work));
    else
        copying(source, target, spec, static_cast<uint8_t*>(work));
}

} // namespace

template <class T>
void TFFT::Forward(const T* source, T* target, void* work) const {
    const auto& f = IPPFunctions;
    if constexpr (std::is_same_v<T, float>)
        Transform(f.ippsFFTFwd_RToPack_32f_I, f.ippsFFTFwd_RToPack_32f, source, target, FSingleSpec, work);
    else
        Transform(f.ippsFFTFwd_RToPack_64f_I, f.ippsFFTFwd_RToPack_64f, source, target, FDoubleSpec, work);
}

template <class T>
void TFFT::Inverse(const T* source, T* target, void* work) const {
    const auto& f = IPPFunctions;
    if constexpr (std::is_same_v<T, float>)
        Transform(f.ippsFFTInv_PackToR_32f_I, f.ippsFFTInv_PackToR_32f, source, target, FSingleSpec, work);
    else
        Transform(f.ippsFFTInv_PackToR_64f_I, f.ippsFFTInv_PackToR_64f, source, target, FDoubleSpec, work);
}

// The bodies are visible only here, so the two supported types are instantiated for callers
// elsewhere.
template void TFFT::Forward(const float*, float*, void*) const;
template void TFFT::Forward(const double*, double*, void*) const;
template void TFFT::Inverse(const float*, float*, void*) const;
template void TFFT::Inverse(const double*, double*, void*) const;

} // namespace kestrin
