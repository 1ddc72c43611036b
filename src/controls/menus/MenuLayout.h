// The rows and columns of one level of a menu, and the ways through them. Portable.
#pragma once

#include "controls/menus/QuickMenuItem.h"
#include "controls/menus/QuickMenuProp.h"

namespace kestrin {

/// The row of one sub-item.
struct TMenuInfo {
    TWeak<TMenuItem> Item; ///< Handlers may free items while their menu is open.
    TRect Rect;            ///< In the window, before scrolling; of no height for a hidden item.
    int Column = 0;
    float Nudge = 0; ///< The submenu arrow's animation, from 1 down to 0.
    float Hover = 0; ///< How far the highlight has pushed the text, in pixels.

    bool IsShown() const { return Item && !Rect.IsEmpty(); }
    bool IsSelectable() const { return IsShown() && kestrin::IsSelectable(*Item); }
};

struct TColumnInfo {
    int FirstItem = 0;
    int Left = 0;
    int Width = 0;
    int Gap = 0; ///< The space after the column, with its bar.
};

struct TMenuLayoutRules {
    int Level = 0;
    int ColumnHeight = MaxInt; ///< A row that would make a column higher starts the next one.
    bool HideGutter = false;   ///< These two, unless an item needs them.
    bool HideArrows = false;
    TCanvas* Canvas = nullptr; ///< For `OnMeasureItem`.
};

/// Rows are known by their items' indexes.
class TMenuLayout {
public:
    static constexpr int NoRow = -1;

    std::vector<TMenuInfo> Infos;
    std::vector<TColumnInfo> Columns;
    bool ShowGutter = true;
    bool ShowArrows = true;
    TSize Size; ///< Of all columns, with the border.

    explicit TMenuLayout(TQuickMenuProp& props) : FProps(props) {}

    /// Measures and arranges the sub-items of `parent`, and sets `IconWidth`.
    void Build(const TMenuItem& parent, const TMenuLayoutRules& rules);

    int GutterWidth() const { return ShowGutter ? FProps.GutterWidth : FProps.GutterWidthHidden; }
    int ArrowWidth() const { return ShowArrows ? FProps.ArrowWidth : FProps.ArrowWidthHidden; }
    /// Of a window for the widest column alone.
    int SingleColumnWidth() const;
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    std::span<const TMenuInfo> RowsOf(int column) const;

    int RowOf(const TMenuItem* item) const;
    TMenuItem* ItemOf(int row) const { return row == NoRow ? nullptr : Infos[row].Item.Get(); }
    /// These take unscrolled coordinates. -1 when there is none.
    int ColumnAt(int x) const;
    int RowAt(TPoint point) const;

    /// The default item, or else the checked one of a level of radio items.
    int InitialRow() const;
    /// The row `steps` selectable ones further down, or up when negative, wrapping round. `NoRow` starts at the ends.
    int Step(int from, int steps) const;
    /// The selectable row level with this one in the next column, or with -1 in the one before.
    int RowInAdjacentColumn(int row, int direction) const;

    struct TAccelMatch {
        int Row = NoRow;
        bool Ambiguous = false;
    };
    /// The next row after `from` that has this hot key; failing that, that has none and begins with the character.
    TAccelMatch FindAccel(char16_t character, int from) const;

private:
    void ChooseStrips(const TMenuItem& parent, const TMenuLayoutRules& rules);
    TSize MeasureItem(const TMenuItem& item);
    int LabelWidth(const TMenuItem& item) const;
    void StackRows(const TMenuLayoutRules& rules);
    void PlaceColumns();

    TQuickMenuProp& FProps;
};

} // namespace kestrin
