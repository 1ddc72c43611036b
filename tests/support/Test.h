#pragma once

// GoogleTest, able to print our own types.

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Text.h"

#include <gtest/gtest.h>

namespace kestrin {

inline void PrintTo(TPoint p, std::ostream* out) {
    *out << "(" << p.X << ", " << p.Y << ")";
}

template <class T, class TCorner>
void PrintTo(const TRectOf<T, TCorner>& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

template <class TTag, int RedShift>
void PrintTo(TPackedColor<TTag, RedShift> color, std::ostream* out) {
    *out << "$" << ToUTF8(IntToHex(color.Value, 8));
}

/// Starts a layer before the program's first test and shuts it down after its last; the base layer is always up.
/// A folder's Environment.cpp names the layers that it needs, lowest first:
///
///     static const TLayerInUse Graphics([] { StartUpGraphics(); }, [] { ShutDownGraphics(); });
struct TLayerInUse {
    TLayerInUse(void (*startUp)(), void (*shutDown)());
};

} // namespace kestrin
