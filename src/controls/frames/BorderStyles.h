// The borders that controls can have: as a set of flags, and as the named combinations of those.
#pragma once

#include "base/Flags.h"

namespace kestrin {

enum TQuickBorderFlag {
    bsxSingle,
    bsxDouble,        ///< Twice the room, for a soft shadow.
    bsxDoubleAlt,     ///< The same with a longer shadow.
    bsxDoubleOutline, ///< The same with a light outer line instead.
    bsxRoom,          ///< Leaves the room of a border, and draws none.
    bsxOpaque,        ///< A darker shade of the background instead of translucent black.
    bsxColor,         ///< A darker shade of the face.
    bsxMiter,         ///< Sharp corners stay sharp.
    bsxBlackFill,
    bsxGradient, ///< An opaque border is lighter at the top.
    bsxOldRaised,
    bsxOldFlat,
    bsxOldRounded,
};
using TQuickBorderStyleEx = TFlags<TQuickBorderFlag, uint16_t>;

inline constexpr TQuickBorderStyleEx DoubleBorders = {bsxDouble, bsxDoubleAlt, bsxDoubleOutline};

enum TQuickBorderStyle : uint8_t {
    bsNone,
    bsUnknown, ///< Flags that have no name.
    bsRaised,
    bsRounded,
    bsBlack,
    bsSingle,
    bsFlatSingle,
    bsOpaqueSingle,
    bsMiterSingle,
    bsOpaqueMiterSingle,
    bsColorSingle,
    bsColorMiterSingle,
    bsRoomSingle,
    bsDouble,
    bsFlatDouble,
    bsOpaqueDouble,
    bsMiterDouble,
    bsColorDouble,
    bsOutlineDouble,
    bsOpaqueDoubleAlt,
};

TQuickBorderStyleEx BorderStyleToEx(TQuickBorderStyle style);
TQuickBorderStyle BorderExToStyle(TQuickBorderStyleEx flags);

/// In line widths.
constexpr int BorderExWidth(TQuickBorderStyleEx flags) {
    return flags.Has(bsxSingle) ? 1 : flags.HasAny(DoubleBorders) ? 2 : 0;
}

} // namespace kestrin
