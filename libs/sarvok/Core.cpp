/*
 * Allocates blocks aligned to cache lines and switches the calling thread's denormal handling in
 * the SSE control register.
 */
#include "sarvok/SarvokCore.h"

#include <new>
#include <pmmintrin.h>

namespace {
constexpr std::align_val_t CacheLine{64};
}

void* ippMalloc(int length) {
    return length > 0 ? operator new(static_cast<std::size_t>(length), CacheLine, std::nothrow) : nullptr;
}

// Takes only blocks from ippMalloc, as the alignment must match; null does nothing.
void ippFree(void* block) {
    operator delete(block, CacheLine);
}

// The old mask is read before the change. Switching off leaves underflow masked.
TVectorStatus ippSetFlushToZero(int on, unsigned* oldUnderflowMask) {
    if (oldUnderflowMask) *oldUnderflowMask = _mm_getcsr() & _MM_MASK_UNDERFLOW;
    // Flushing works only while underflow raises no exception.
    _mm_setcsr(on ? _mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_MASK_UNDERFLOW : _mm_getcsr() & ~_MM_FLUSH_ZERO_ON);
    return vsOK;
}

TVectorStatus ippSetDenormAreZeros(int on) {
    _MM_SET_DENORMALS_ZERO_MODE(on ? _MM_DENORMALS_ZERO_ON : _MM_DENORMALS_ZERO_OFF);
    return vsOK;
}
