// The FFT entries: sizes, set-up in the caller's memory, and the choice of vector width.

#include "sarvok/signal/Loops.h"
#include "sarvok/signal/RealFFT.h"

#include <cstdint>
#include <memory>
#include <new>

using namespace kestrin::sarvok;

namespace {
// The sizes reported to the caller include this much slack for each block of memory, because
// Aligned may skip up to 63 bytes at its start.
constexpr std::size_t Alignment = 64;
}

/// Stands at the start of the caller's memory; the tables follow it.
template <class T>
struct alignas(Alignment) TFFTSpec {
    // The alignment pads the struct to 64 bytes, so the tables at `spec + 1` are aligned as well.
    // The order is kept because Run must pick the same transform type as Init did.
    int order;
    T forwardScale, inverseScale;
};

namespace {

enum class TDirection { Forward, Inverse };

// Rounds up to the next multiple of 64: for an address ending in 0x10 the negated low bits give
// 48, which leads to 0x40. An address already aligned gets 0 added.
void* Aligned(uint8_t* memory) {
    return memory + (-reinterpret_cast<std::uintptr_t>(memory) & (Alignment - 1));
}

/// Calls `use` with the type of transform that serves this order: one lane for sizes too small to fill the vectors.
template <class T, class Use>
void WithTransformType(int order, Use use) {
    // 8 lanes for float and 4 for double, so the vector form starts at 128 points (order 7) or 32
    // points (order 5). The table layout depends on the lane count, so GetSize, Init and Run must
    // all choose through this function.
    constexpr int Lanes = 32 / sizeof(T);
    if (1 << order >= 2 * Lanes * Lanes)
        use(std::type_identity<TRealFFT<T, Lanes>>{});
    else
        use(std::type_identity<TRealFFT<T, 1>>{});
}

// A bad order is reported before a bad scaling. The scaling is compared with each known value, so
// any other number cast to the enum is refused.
TVectorStatus CheckSetUp(int order, TFFTScaling scaling) {
    if (order < 0 || order > MaxFFTOrder) return vsBadFFTOrder;
    const bool known = scaling == fsDivideForward || scaling == fsDivideInverse || scaling == fsDivideBothByRoot ||
                       scaling == fsNoDivision;
    return known ? vsOK : vsBadFFTScaling;
}

template <class T>
std::size_t WorkSize(int order) {
    // The work size does not depend on the lane count, so the one-lane type answers for both. It
    // covers two buffers of N/2 complex numbers: for float and order 10, 8192 bytes plus 64 of
    // slack.
    return TRealFFT<T, 1>::WorkSize(order) + Alignment;
}

// For float and order 10 the spec takes 64 bytes of slack, 64 for the struct and 8704 for tables,
// 8832 in all. On an error none of the three outputs is written.
template <class T>
TVectorStatus GetSize(int order, TFFTScaling scaling, int* specSize, int* initSize, int* workSize) {
    if (!specSize || !initSize || !workSize) return vsNullPointer;
    if (const TVectorStatus status = CheckSetUp(order, scaling); status != vsOK) return status;
    WithTransformType<T>(order, [=]<class Transform>(std::type_identity<Transform>) {
        *specSize = int(Alignment + sizeof(TFFTSpec<T>) + Transform::TableSize(order));
    });
    *initSize = int(Alignment + TUnitRoots::TableSize(order));
    *workSize = int(WorkSize<T>(order));
    return vsOK;
}

// The spec handed back lies inside specMemory, perhaps not at its start, so specMemory must live
// as long as the spec is used, and it is specMemory that the caller releases.
template <class T>
TVectorStatus Init(TFFTSpec<T>** spec, int order, TFFTScaling scaling, uint8_t* specMemory, uint8_t* initMemory) {
    if (!spec || !specMemory || !initMemory) return vsNullPointer;
    if (const TVectorStatus status = CheckSetUp(order, scaling); status != vsOK) return status;

    // 1/N, exact as a power of two. For order 10 it is 1/1024, and the root in the next line is
    // 1/32. The two scales multiply to 1/N in every mode except fsNoDivision, where both are 1.
    const double divided = std::ldexp(1.0, -order);
    const double otherwise = scaling == fsDivideBothByRoot ? std::sqrt(divided) : 1.0;
    *spec = new (Aligned(specMemory)) TFFTSpec<T>{order, T(scaling == fsDivideForward ? divided : otherwise),
                                                  T(scaling == fsDivideInverse ? divided : otherwise)};
    WithTransformType<T>(order, [=]<class Transform>(std::type_identity<Transform>) {
        // The unit roots live in initMemory only while the tables are filled, so the caller may
        // reuse that memory once Init returns.
        Transform(order, *spec + 1).FillTables(TUnitRoots(order, Aligned(initMemory)));
    });
    return vsOK;
}

template <TDirection Direction, class T>
TVectorStatus Run(const T* source, T* target, const TFFTSpec<T>* spec, uint8_t* work) {
    // A null `work` is no error: it asks for a buffer of its own, further down.
    if (!source || !target || !spec) return vsNullPointer;
    // One point is its own transform and has no pairs for the complex FFT to work on. No scale is
    // needed, as 1/N is 1 here.
    if (spec->order == 0) {
        *target = *source;
        return vsOK;
    }

    std::unique_ptr<uint8_t[]> ownWork;
    if (!work) {
        // The nothrow form lets a failed allocation come back as a status instead of an exception.
        // The buffer is freed on return, so passing `work` spares an allocation per call.
        ownWork.reset(new (std::nothrow) uint8_t[WorkSize<T>(spec->order)]);
        if (!ownWork) return vsNoMemory;
        work = ownWork.get();
    }
    WithTransformType<T>(spec->order, [=]<class Transform>(std::type_identity<Transform>) {
        RunVectorised([=] {
            // The cast only satisfies the constructor; Forward and Inverse just read the tables.
            // Calls may thus share a spec at the same time, provided each has its own work memory
            // and target.
            const Transform transform(spec->order, const_cast<TFFTSpec<T>*>(spec + 1));
            if constexpr (Direction == TDirection::Forward)
                transform.Forward(source, target, spec->forwardScale, Aligned(work));
            else
                transform.Inverse(source, target, spec->inverseScale, Aligned(work));
        });
    });
    return vsOK;
}

} // namespace

TVectorStatus ippsFFTGetSize_R_32f(int order, TFFTScaling scaling, TVectorHint, int* specSize, int* initSize,
                                   int* workSize) {
    return GetSize<float>(order, scaling, specSize, initSize, workSize);
}

TVectorStatus ippsFFTInit_R_32f(TFFTSpec<float>** spec, int order, TFFTScaling scaling, TVectorHint,
                                uint8_t* specMemory, uint8_t* initMemory) {
    return Init(spec, order, scaling, specMemory, initMemory);
}

// The packed spectrum has as many values as the signal. For 8 points it is re0, re1, im1, re2,
// im2, re3, im3, re4.
TVectorStatus ippsFFTFwd_RToPack_32f(const float* source, float* target, const TFFTSpec<float>* spec, uint8_t* work) {
    return Run<TDirection::Forward>(source, target, spec, work);
}

// In place works because Forward and Inverse read the whole source into the work memory before
// they write to the target.
TVectorStatus ippsFFTFwd_RToPack_32f_I(float* values, const TFFTSpec<float>* spec, uint8_t* work) {
    return Run<TDirection::Forward>(values, values, spec, work);
}

TVectorStatus ippsFFTInv_PackToR_32f(const float* source, float* target, const TFFTSpec<float>* spec, uint8_t* work) {
    return Run<TDirection::Inverse>(source, target, spec, work);
}

TVectorStatus ippsFFTInv_PackToR_32f_I(float* values, const TFFTSpec<float>* spec, uint8_t* work) {
    return Run<TDirection::Inverse>(values, values, spec, work);
}

TVectorStatus ippsFFTGetSize_R_64f(int order, TFFTScaling scaling, TVectorHint, int* specSize, int* initSize,
                                   int* workSize) {
    return GetSize<double>(order, scaling, specSize, initSize, workSize);
}

TVectorStatus ippsFFTInit_R_64f(TFFTSpec<double>** spec, int order, TFFTScaling scaling, TVectorHint,
                                uint8_t* specMemory, uint8_t* initMemory) {
    return Init(spec, order, scaling, specMemory, initMemory);
}

TVectorStatus ippsFFTFwd_RToPack_64f(const double* source, double* target, const TFFTSpec<double>* spec,
                                     uint8_t* work) {
    return Run<TDirection::Forward>(source, target, spec, work);
}

TVectorStatus ippsFFTFwd_RToPack_64f_I(double* values, const TFFTSpec<double>* spec, uint8_t* work) {
    return Run<TDirection::Forward>(values, values, spec, work);
}

TVectorStatus ippsFFTInv_PackToR_64f(const double* source, double* target, const TFFTSpec<double>* spec,
                                     uint8_t* work) {
    return Run<TDirection::Inverse>(source, target, spec, work);
}

TVectorStatus ippsFFTInv_PackToR_64f_I(double* values, const TFFTSpec<double>* spec, uint8_t* work) {
    return Run<TDirection::Inverse>(values, values, spec, work);
}
