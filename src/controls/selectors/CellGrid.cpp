/*
 * Turns a cell number into a rectangle and a pixel back into a cell number, both by way of a
 * column and a row.
 */
#include "controls/selectors/CellGrid.h"

#include "base/Numbers.h"

namespace kestrin {

TRect TCellGrid::CellRect(int index) const {
    if (index < 0) return {};
    // With 3 columns and 2 rows, index 3 counted by columns becomes place 1 + 1 * 3 = 4, which is
    // column 1, row 1.
    const int64_t place = ByColumns ? index / NumRows + int64_t{index % NumRows} * NumCols : index;
    const int64_t column = place % NumCols, row = place / NumCols;
    const auto edge = [&](int64_t line, int size, int count, int cellSize) {
        // Neighbours share a rounded edge, so no gap opens: width 10 in 3 columns gives 0, 3, 7,
        // 10.
        return MustFit ? Round(double(line) * size / count) : SaturateToInt(line * cellSize);
    };
    return {edge(column, Width, NumCols, CellWidth()), edge(row, Height, NumRows, CellHeight()),
            edge(column + 1, Width, NumCols, CellWidth()), edge(row + 1, Height, NumRows, CellHeight())};
}

int TCellGrid::CellAt(TPoint point) const {
    const auto line = [&](int pixel, int size, int count, int cellSize) {
        return ClampInt64(MustFit ? MulDiv64(pixel, count, size) : pixel / cellSize, 0, count - 1);
    };
    const int64_t column = line(point.X, Width, NumCols, CellWidth()),
                  row = line(point.Y, Height, NumRows, CellHeight());
    return SaturateToInt(ByColumns ? row + column * NumRows : column + row * NumCols);
}

} // namespace kestrin
