#include "forms/controls/Layout.h"

#include "base/Numbers.h"

#include <algorithm>

namespace kestrin {

int ScaleLength(int value, int m, int d) {
    return MulDivNearest(value, m, d);
}

TMargins TMargins::Scaled(int m, int d) const {
    return {ScaleLength(Left, m, d), ScaleLength(Top, m, d), ScaleLength(Right, m, d), ScaleLength(Bottom, m, d)};
}

void TSizeConstraints::Apply(int& width, int& height) const {
    if (MaxWidth > 0) width = std::min(width, MaxWidth);
    if (MaxHeight > 0) height = std::min(height, MaxHeight);
    width = std::max(width, MinWidth);
    height = std::max(height, MinHeight);
}

TSizeConstraints TSizeConstraints::Scaled(int m, int d) const {
    return {ScaleLength(MinWidth, m, d), ScaleLength(MinHeight, m, d), ScaleLength(MaxWidth, m, d),
            ScaleLength(MaxHeight, m, d)};
}

TAnchorRule TAnchorRule::Follow(int parentSize, bool anchoredNear, bool anchoredFar) const {
    const int growth = parentSize - ParentSize;
    if (anchoredNear) return {Start, anchoredFar ? std::max(Size + growth, 0) : Size, parentSize};
    if (anchoredFar) return {Start + growth, Size, parentSize};
    if (ParentSize <= 0) return {Start, Size, parentSize};
    // Tied to neither edge, the centre keeps its share of the parent.
    return {ScaleLength(Start + Size / 2, parentSize, ParentSize) - Size / 2, Size, parentSize};
}

} // namespace kestrin
