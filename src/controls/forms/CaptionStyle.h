#pragma once

namespace kestrin {

/// The looks of caption bars and menu bars.
enum TNewCaptionStyle {
    CS_Normal,
    CS_OwnerDraw,
    CS_Sober,       ///< A caption bar without a background, which fades while its form is inactive.
    CS_SoberAlt,    ///< The same, changing its text colour instead.
    CS_Transparent, ///< A menu bar without a background.
};

} // namespace kestrin
