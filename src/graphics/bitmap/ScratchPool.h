// Reusable 32-bit bitmaps to paint into before compositing. For the thread that paints the user interface.
#pragma once

#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// A bitmap of at least that size, clipped to it. Its pixels, origin and pixel operation are what the last user left.
/// A request for heap memory may get a DIB section.
TDIB* AcquireScratchDIB(int width, int height, bool heapOnly);
/// Gives a bitmap back; null is allowed.
void ReleaseScratchDIB(TDIB* bitmap);
/// Frees the pool's bitmaps: at once, or those in use when they come back.
void FreeScratchPool();

/// A scratch bitmap for a scope.
class [[nodiscard]] TScratchDIB {
public:
    TScratchDIB(int width, int height, bool heapOnly = true) : FBitmap(AcquireScratchDIB(width, height, heapOnly)) {}
    ~TScratchDIB() { ReleaseScratchDIB(FBitmap); }
    TScratchDIB(const TScratchDIB&) = delete;
    TScratchDIB& operator=(const TScratchDIB&) = delete;

    TDIB& operator*() const { return *FBitmap; }
    TDIB* operator->() const { return FBitmap; }

private:
    TDIB* FBitmap;
};

} // namespace kestrin
