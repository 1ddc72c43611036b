#pragma once

#include "base/Flags.h"

namespace kestrin {

/// The options of wallpaper controls and of framed forms.
enum TWPControlOption {
    wpPlainBackground, ///< A wallpaper form fills its client area with its colour.
    wpNoFlickerSizing, ///< Sizing is painted step by step, and whole.
    wpWheelOnCapture,  ///< The wheel works also while the mouse is captured.
    wpSnapChildren,    ///< Child forms that touch an edge of the control stay attached to it.
    wpNoBorderAnimOnShow,
    wpNoFocusAnim,
    wpNoGlass,
    wpNoBlur,
    wpNoMaximizedBorder,
    wpSnapHResize, ///< These two let an attached child form grow with its parent.
    wpSnapVResize,
    wpMovable,
    wpNoMoveFromClient, ///< Only the caption bar moves the form.
};
using TWPControlOptions = TFlags<TWPControlOption, uint16_t>;

} // namespace kestrin
