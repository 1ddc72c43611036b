// The places and shapes of a row of tabs. Portable.
#pragma once

#include "controls/frames/BtnFrames.h"

#include <optional>
#include <span>
#include <vector>

namespace kestrin {

enum TTabSelectorStyle : uint8_t {
    tsNormal,
    tsRoundEnds,
    tsAltNormalLeft,  ///< Only the last tab is slanted.
    tsAltNormalRight, ///< Only the first.
    tsItalic,
    tsAltItalic,
    tsClassic,
    tsClassicClipped, ///< The row's outer edges are upright.
    tsAltClassic,
    tsHybridLeft, ///< These four are slanted on one side; the first two are rounded on the other.
    tsHybridRight,
    tsHybrid2Left,
    tsHybrid2Right,
    tsArrow,
    tsArrowEndless, ///< The last tab is pointed too.
};

enum TTabSelectorOption {
    tsFixedWidth, ///< All tabs are as wide as the widest.
    tsFillWidth,  ///< The row fills the client width, or shrinks into `MaxWidth`.
    tsShowPressed,
    tsLeftAlign,
    tsRightAlign,
    tsStayDown, ///< The active tab is shown down.
    tsBottomUp, ///< The tabs hang instead of standing.
    tsActiveUp, ///< With `tsStayDown`: all but the active tab are down.
    tsActiveNoBorder,
    tsInactiveNoBorder,
    tsConnectToPanel, ///< The active tab's lower border lies outside the selector.
    tsEnlargeActive,
    tsAltZOrder,    ///< Later tabs lie on top of earlier ones.
    tsRoughHitTest, ///< Shaped tabs take the mouse in all their bounds.
    tsFadeAnim,     ///< Without effect.
};
using TTabSelectorOptions = TFlags<TTabSelectorOption, uint16_t>;

/// One tab: what is known of it, and then where it goes.
struct TTabPlace {
    bool Visible = true;
    int CaptionWidth = 0;
    int Border = 0;        ///< In pixels.
    TBtnCorners Corners{}; ///< Those that the style does not shape stay as they are.

    int Left = 0;
    int Width = 0;
    bool Shaped = false; ///< It, or a tab anywhere in the row, is not a plain box.
};

struct TTabRow {
    TTabSelectorStyle Style = tsNormal;
    TTabSelectorOptions Options;
    int Height = 0; ///< The client height, and one line more with `tsConnectToPanel`.
    int TextSpacing = 0;
    int Gap = 0;         ///< Negative where neighbours share their border.
    bool Sharp = true;   ///< The tabs lie so close that slanted ones meet with sharp corners.
    float LineWidth = 1; ///< Of the tabs' own metrics.
    int ClientWidth = 0;
    int MaxWidth = 0;
};

/// Places and shapes the visible tabs, and returns the row's width; nothing when no tab is visible.
std::optional<int> LayOutTabs(const TTabRow& row, std::span<TTabPlace> tabs);

} // namespace kestrin
