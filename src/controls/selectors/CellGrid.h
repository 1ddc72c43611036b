#pragma once

#include "base/Geometry.h"

namespace kestrin {

/// An area divided into numbered cells. Portable.
struct TCellGrid {
    int Width = 0;
    int Height = 0;
    int NumCols = 1;
    int NumRows = 1;
    bool ByColumns = false; ///< The numbers run down each column instead of along each row.
    bool MustFit = false;   ///< The cells share out the whole area instead of being of one size.

    int CellWidth() const { return std::max(Width / NumCols, 1); }
    int CellHeight() const { return std::max(Height / NumRows, 1); }
    TRect CellRect(int index) const;
    /// A point outside the cells gives the nearest one.
    int CellAt(TPoint point) const;
};

} // namespace kestrin
