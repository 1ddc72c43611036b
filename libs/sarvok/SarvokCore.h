#pragma once

#include "Export.h"

/// What an entry answers: 0 for success, below 0 for an error. No entry throws, and all may run on any thread.
enum TVectorStatus : int {
    vsOK = 0,
    vsBadArgument = -5,
    vsBadSize = -6,
    vsNullPointer = -8,
    vsNoMemory = -9,
    vsBadFFTOrder = -15,
    vsBadFFTScaling = -16,
};

/// A block aligned to 64 bytes, or null.
KESTRIN_EXPORT void* ippMalloc(int length);
KESTRIN_EXPORT void ippFree(void* block);

/// Switch the calling thread's handling of denormal results and operands. `oldUnderflowMask` may be null.
KESTRIN_EXPORT TVectorStatus ippSetFlushToZero(int on, unsigned* oldUnderflowMask);
KESTRIN_EXPORT TVectorStatus ippSetDenormAreZeros(int on);

#define SARVOK_CORE_ENTRIES(X) X(ippMalloc) X(ippFree) X(ippSetFlushToZero) X(ippSetDenormAreZeros)
