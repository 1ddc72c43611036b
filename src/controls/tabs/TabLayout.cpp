/*
 * Computes where each tab of a row stands, how wide it is and which corners it gets, from plain
 * data and without touching a control. The visible tabs are counted first, and then up to three
 * passes run over them with the same arithmetic; the early ones only measure, for equal widths and
 * for filling, and the last one writes the places. In each pass a slanted or pointed tab is
 * widened by its shape and pulls the next one back, so that neighbours interlock.
 */
#include "controls/tabs/TabLayout.h"

#include "base/Numbers.h"

#include <algorithm>

namespace kestrin {
namespace {

/// The largest double below a half: rounds down without moving a whole number.
constexpr double DoubleRoundingBias = 0.49999999999999994;

// `First` and `Last` are indexes into the whole list, but `Count` leaves hidden tabs out, so the
// three need not agree.
struct TRowShape {
    TBtnCornerStyle Slant; ///< The outer slant of an italic row.
    TBtnCornerStyle Joint; ///< Where two shaped tabs meet.
    int First = 0;
    int Last = 0;
    int Count = 0;
};

// Lets the shapes be written for tabs that stand on their bottom edge. For a row that hangs down,
// top and bottom are swapped here; the setters for a whole side are the same both ways.
class TCornerSetter {
public:
    TCornerSetter(TBtnCorners& corners, bool bottomUp) : FCorners(corners), FBottomUp(bottomUp) {}

    void TopLeft(TBtnCornerStyle style) { FCorners[FBottomUp ? bcBottomLeft : bcTopLeft] = style; }
    void TopRight(TBtnCornerStyle style) { FCorners[FBottomUp ? bcBottomRight : bcTopRight] = style; }
    void BottomLeft(TBtnCornerStyle style) { FCorners[FBottomUp ? bcTopLeft : bcBottomLeft] = style; }
    void Left(TBtnCornerStyle style) { FCorners[bcTopLeft] = FCorners[bcBottomLeft] = style; }
    void Right(TBtnCornerStyle style) { FCorners[bcTopRight] = FCorners[bcBottomRight] = style; }

private:
    TBtnCorners& FCorners;
    bool FBottomUp;
};

/// The style that one tab takes: the alternating styles shape only their end tabs.
TTabSelectorStyle StyleOfTab(TTabSelectorStyle style, int index, const TRowShape& shape) {
    if (style == tsAltNormalLeft && index == shape.Last) return tsHybridLeft;
    if (style == tsAltNormalRight && index == shape.First) return tsHybridRight;
    return style;
}

/// Gives the tab its corners and returns how much wider it gets; `x` is where the next tab starts.
int ShapeTab(const TTabRow& row, const TRowShape& shape, int index, TTabPlace& tab, int& x, bool& shaped) {
    // The slants run between the borders, so a row 22 high with a border of 1 has a depth of 20.
    const double depth = row.Height - 2.0 * tab.Border;
    TCornerSetter corners(tab.Corners, row.Options.Has(tsBottomUp));
    const bool first = index == shape.First;
    const bool last = index == shape.Last;

    switch (StyleOfTab(row.Style, index, shape)) {
    case tsRoundEnds:
        if (first) corners.Left(BC_Rounded_Rel_Light);
        if (last) corners.Right(BC_Rounded_Rel_Light);
        return 0;
    case tsItalic:
    case tsAltItalic: {
        shaped = true;
        const double half = depth * 0.5;
        // At a depth of 20 this is 10 * 0.6 + 1 = 7 for a tab that slants on one side, and 14 for
        // every tab but the first.
        double extra = half * 0.6 + 1;
        if (!first) {
            corners.BottomLeft(shape.Joint);
            extra *= 2;
        }
        if (!last) {
            // Pulls the next tab back over the slant. At a depth of 20 and a line of 1 that is 10
            // - 1.33 = 8.67, rounded down to 8. The tab's own left is not affected, since the
            // caller has read `x` before.
            x -= Round(half - 4.0 / 3.0 * row.LineWidth - DoubleRoundingBias);
            corners.TopRight(shape.Joint);
        } else {
            corners.TopRight(shape.Slant);
        }
        return Round(extra);
    }
    case tsClassic:
    case tsClassicClipped:
    case tsAltClassic: {
        shaped = true;
        const bool clipped = row.Style == tsClassicClipped;
        if (!(clipped && first)) corners.TopLeft(shape.Joint);
        if (!(clipped && last)) corners.TopRight(shape.Joint);
        // Both sides lean, also at a clipped end: a depth of 20 adds 13 + 2 = 15.
        return Round(depth * 2 / 3) + 2;
    }
    case tsHybridLeft:
    case tsHybrid2Left:
        shaped = true;
        corners.TopRight(BC_AltSkew_H);
        if (row.Style == tsHybridLeft) corners.TopLeft(BC_Rounded_Medium);
        // The half depth is rounded down first: 21 gives 10, then 6, and 7 in all.
        return Round(Round(depth * 0.5 - DoubleRoundingBias) * 0.6) + 1;
    case tsHybridRight:
    case tsHybrid2Right:
        shaped = true;
        corners.TopLeft(BC_Skew_H);
        if (row.Style == tsHybridRight) corners.TopRight(BC_Rounded_Medium);
        return Round(Round(depth * 0.5 - DoubleRoundingBias) * 0.6) + 1;
    case tsArrow:
    case tsArrowEndless: {
        shaped = true;
        // At a depth of 40 the point is 20: a middle tab grows by 7 for the notch and 5 for the
        // tip, and the next tab starts 5 earlier, so that the tip lies in its notch. The last tab
        // of an endless row has a tip but nothing to pull back.
        const double point = depth * 0.5;
        double extra = 0;
        if (!first) {
            corners.Left(BC_Arrow_In_H);
            extra = Round(point * 0.371);
        }
        if (!last || row.Style == tsArrowEndless) {
            corners.Right(BC_Arrow_Out_H);
            extra += point * 0.25;
            if (!last) x -= Round(point * 0.25);
        }
        return Round(extra);
    }
    default: return 0;
    }
}

std::optional<TRowShape> MeasureRow(const TTabRow& row, std::span<const TTabPlace> tabs) {
    TRowShape shape;
    shape.First = -1;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (!tabs[i].Visible) continue;
        if (shape.First < 0) shape.First = i;
        shape.Last = i;
        ++shape.Count;
    }
    // Leaving here also protects the division by `Count` in the layout.
    if (shape.Count == 0) return std::nullopt;
    shape.Slant = row.Style == tsAltItalic ? BC_AltSkew_H : BC_Skew_H;
    switch (row.Style) {
    case tsClassic:
    case tsClassicClipped: shape.Joint = BC_Skew_H; break;
    case tsAltClassic: shape.Joint = BC_AltSkew_H; break;
    default: shape.Joint = row.Sharp ? BC_SharpSkew_H : shape.Slant;
    }
    return shape;
}

} // namespace

std::optional<int> LayOutTabs(const TTabRow& row, std::span<TTabPlace> tabs) {
    const std::optional<TRowShape> shape = MeasureRow(row, tabs);
    if (!shape) return std::nullopt;

    const bool fixedWidth = row.Options.Has(tsFixedWidth);
    const bool fillWidth = row.Options.Has(tsFillWidth);
    // Three quarters of the height, rounded down: 22 gives 16. It keeps a tab with a short caption
    // or none wide enough to hit.
    const int minWidth = (3 * row.Height) >> 2;
    bool shaped = false;
    int maxWidth = 0;
    int fill = 0;
    int x = 0;

    // A pass that finds the widest tab, one that finds how much the row must grow, and the one that places the tabs.
    for (int pass = 0; pass < 3; ++pass) {
        if ((pass == 0 && !fixedWidth) || (pass == 1 && !fillWidth)) continue;
        x = 0;
        int met = 0;
        for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
            TTabPlace& tab = tabs[i];
            if (!tab.Visible) continue;
            ++met;
            const int left = x;
            int width = std::max(minWidth, tab.CaptionWidth + 2 * tab.Border + row.TextSpacing +
                                               (row.Style == tsAltItalic ? 1 : 0));
            // Called in every pass, also when the width is replaced below, because it moves `x`
            // back and sets the corners too.
            width += ShapeTab(row, *shape, i, tab, x, shaped);
            if (pass > 0 && fixedWidth)
                width = maxWidth;
            else
                maxWidth = std::max(maxWidth, width);
            if (pass == 2 && fillWidth)
                width += static_cast<int>(int64_t{met + 1} * fill / shape->Count - int64_t{met} * fill / shape->Count);
            x += width + row.Gap;
            if (pass == 2) {
                tab.Left = left;
                tab.Width = width;
                tab.Shaped = shaped;
            }
        }
        if (pass == 1) {
            // The gap after the last tab does not count. In a client width of 300, a row that ends
            // at 290 leaves 10 to share.
            fill = (row.MaxWidth > 0 ? row.MaxWidth : row.ClientWidth) - (x - row.Gap);
            // A maximum width can only shrink the row; one that already fits keeps its size.
            if (row.MaxWidth > 0) fill = std::min(fill, 0);
        }
    }
    return x - row.Gap;
}

} // namespace kestrin
