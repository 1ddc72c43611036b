#pragma once

#include "controls/core/CustomSelector.h"
#include "controls/selectors/CellGrid.h"

#include <vector>

namespace kestrin {

enum TSelectorOption {
    seCanSlide,      ///< Dragging selects the cell under the pointer, and two values do not simply toggle.
    seNoAutoMax,     ///< `Max` does not follow the number of cells.
    seAnimate,       ///< The highlight fades from cell to cell.
    seEndless,       ///< The value wraps round.
    seAltOrder,      ///< The values run down each column instead of along each row.
    seMustFit,       ///< The cells share out the whole control instead of being of one size.
    seCacheCellRect, ///< The cells' rectangles are worked out once for each layout.
    seMultiImage,    ///< A new value repaints the whole control, not just two cells.
};
using TSelectorOptions = TFlags<TSelectorOption, uint8_t>;

struct TCellInfo {
    TRect Rect;
    float CellValue = 0; ///< The highlight, from 0 to 1.
};

/// A grid of cells, one for each value, that takes clicks, drags and the wheel, and draws nothing.
class TNoPaintSelector : public TCustomSelector {
public:
    static constexpr int NoCell = MaxInt;

    explicit TNoPaintSelector(TComponent* owner);

    int NumCols() const { return FNumCols; }
    int NumRows() const { return FNumRows; }
    void SetNumCols(int count);
    void SetNumRows(int count);
    int CellWidth() const { return Grid().CellWidth(); }
    int CellHeight() const { return Grid().CellHeight(); }
    TSelectorOptions Options() const { return FOptions; }
    /// Lays nothing out.
    virtual void SetOptions(TSelectorOptions options) { FOptions = options; }

    /// One line for each value, shown after the control's own hint while the pointer is over its cell.
    std::vector<TString>& Hints() { return FHints; }
    void SetHints(std::vector<TString> hints) { FHints = std::move(hints); }

    /// Works out `Max`, and the cells when they are kept.
    virtual void UpdateLayout();
    /// May be `NoCell` when the cells are kept.
    int CellAtPoint(int x, int y) const;
    TRect CalcCellRect(int index) const { return Grid().CellRect(index); }
    TRect GetCellRect(int index) const { return GetCellInfo(index).Rect; }
    TCellInfo GetCellInfo(int index) const;
    void InvalidateCell(int index);
    /// Shows the hint of the cell at a point, and with `select` chooses it as the user would.
    void TrackPointer(int x, int y, bool select);

    void SetValueEx(int value, bool notify) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    /// Rolling away from the user selects the previous value.
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void Loaded() override;

private:
    TCellGrid Grid() const;
    bool HasCell(int index) const { return index >= 0 && size_t(index) < FCells.size(); }
    bool Toggles() const { return int64_t{FMax} - FMin == 1 && !FOptions.Has(seCanSlide); }
    void SetCellLevel(int index, float level);
    void ShowCellHint(int index);
    void AnimTick();

    int FNumCols = 3;
    int FNumRows = 3;
    TSelectorOptions FOptions;
    std::vector<TString> FHints;
    std::vector<TCellInfo> FCells; ///< Kept from the first layout with `seAnimate` or `seCacheCellRect` on.
};

using TOnPaintCell_PaintBoxSelector = TDelegate<void(TObject* sender, int cellNum, float cellValue, const TRect& rect)>;

/// A selector whose owner draws it, into `DIB()`.
class TPaintBoxSelector : public TNoPaintSelector {
public:
    /// Before the cells.
    TNotifyEvent OnPaint;
    /// For each value, the selected one last.
    TOnPaintCell_PaintBoxSelector OnPaintCell;

    explicit TPaintBoxSelector(TComponent* owner);

    void Paint() override;
    void Resize() override;
};

} // namespace kestrin
