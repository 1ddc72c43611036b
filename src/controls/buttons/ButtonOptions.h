// The choices that buttons offer. Portable.
#pragma once

#include "base/Flags.h"
#include "controls/core/HighlightOptions.h"

namespace kestrin {

enum TTransBtnOption {
    tbDirectClick,  ///< Clicks at the press, not at the release.
    tbNoRelease,    ///< A press does nothing while the button is down.
    tbNoLostFocus,  ///< Stays pressed when the pointer is dragged off it.
    tbShowPressed,  ///< The content moves while the button is down.
    tbShowDisabled, ///< Looks disabled, and works.
    tbOnOver,       ///< Hovering repaints, and a release leaves the button down.
    tbHasDownGlyph, ///< These three name the cells that follow the button's first in the strip.
    tbHasDisabledGlyph,
    tbHasOnOverGlyph,
    tbAutoOnOverGlyph,
    tbAutoDisabledGlyph,
    tbAutoSize, ///< An `FS_Bitmap` button takes the size of its glyph.
    tbBorder,   ///< A classic style gets its border.
    tbFocusParent,
    tbTransparent,
    tbOwnPopupProp,       ///< The menu takes the button's colours.
    tbFlatCornersOnPopup, ///< The corners that face an open menu are square.
    tbHiddenAnim,         ///< Animates also while it cannot be seen.
    tbDownArrow,
    tbHighlight, ///< The caption lights up while down or hovered.

    // For combo buttons
    tbCanEdit,
    tbSplitList,
    tbGlyphFromValue,
    tbNoText,
    tbLeftPopupAlign,

    tbTextFillWidth,
    tbTextCenterUpper, ///< Centres the capitals instead of the line.
    tbTextCenterGlyph, ///< Centres the ink.
    tbTextMidEllipsis,
    tbNoAutoMargins, ///< The caption may run over the frame.
    tbTrashGlyph,
    tbLightenCaption, ///< A caption in the button's colour is lightened by the effect instead of blended.
};
using TTransBtnOptions = TFlags<TTransBtnOption>;

enum TTransBtnOption2 {
    tbStayDown, ///< Each click toggles.
    tbSorted,   ///< These two are for combo buttons.
    tbNoTree,
    tbKeepStateOnPopup, ///< The button does not go down while its menu is open.
};
using TTransBtnOptions2 = TFlags<TTransBtnOption2, uint8_t>;

/// Where the caption stands. The glyph takes the opposite side; `ttaBitmapRight` is a caption right next to it.
enum TTextAlign : uint8_t {
    ttaTopLeft,
    ttaTop,
    ttaTopRight,
    ttaRight,
    ttaBottomRight,
    ttaBottom,
    ttaBottomLeft,
    ttaLeft,
    ttaCenter,
    ttaBitmapLeft,
    ttaBitmapRight,
    ttaBitmapTop,
    ttaBitmapBottom,
};

/// What the effect's level changes.
enum TFXType : uint8_t {
    FX_None,
    FX_Blend,        ///< The frame and the glyph fade to their pressed look.
    FX_Color,        ///< Only the caption and the arrow.
    FX_HRasterBlend, ///< A band of the pressed glyph wipes downward.
};

/// The level of an effect that is fully on.
inline constexpr int FullFXLevel = 12288;

} // namespace kestrin
