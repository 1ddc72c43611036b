// A border is kept in a TRect whose four members are the widths of its sides.
#pragma once

#include "forms/controls/Layout.h"

namespace kestrin {

inline TMargins AsMargins(const TRect& border) {
    return {border.Left, border.Top, border.Right, border.Bottom};
}
inline TRect InsideBorder(const TRect& rect, const TRect& border) {
    return AsMargins(border).Inside(rect);
}
inline TRect AroundBorder(const TRect& rect, const TRect& border) {
    return AsMargins(border).Around(rect);
}

/// What the border adds to a width and to a height.
inline TPoint BorderSize(const TRect& border) {
    return border.TopLeft() + border.BottomRight();
}

} // namespace kestrin
