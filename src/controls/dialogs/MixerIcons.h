// The icons that a name can carry, in the order and groups of their menu. Portable.
#pragma once

#include "base/Text.h"

#include <span>

namespace kestrin {

/// Positive: a glyph, drawn as `gcIcons` + code in the glyph font. 0 is no icon.
enum TMixerIconCode : int {
    MixerNoIcon = 0,
    MixerGroup = -1,      ///< A labelled separator that starts a new column.
    MixerSameColumn = -2, ///< A labelled separator within the column.
};

struct TMixerIcon {
    int Code = MixerNoIcon;
    TStringView Caption; ///< A group's begins with "-".

    bool IsGroup() const { return Code < 0; }
};

std::span<const TMixerIcon> MixerIcons();
/// The caption of the first icon with that code; empty for none.
TString IconName(int code);

} // namespace kestrin
