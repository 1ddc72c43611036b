/*
 * Keeps the control's bounds and calls Resize only when they differ from the stored ones.
 */
#include "WAVScopeBase.h"

namespace kestrin {

void TWAVScopeBase::SetBounds(int left, int top, int width, int height) {
    const TRect bounds = TRect::Bounds(left, top, width, height);
    if (bounds == FBounds) return;
    FBounds = bounds;
    Resize();
}

} // namespace kestrin
