// The small prompts for a name, its colours and icon, or a number. Each is modal. Main thread only.
#pragma once

#include "base/Flags.h"
#include "controls/dialogs/NameHistory.h"

namespace kestrin {

enum TNameEditFlag {
    neSearch,        ///< A magnifying glass stands before the name.
    neIconMenuOnly,  ///< Opens the icon menu at the pointer, and no dialog.
    nePresets,       ///< Offers the recent names and those of the presets file.
    neColorMenuOnly, ///< Opens the colour menu at the pointer, and no dialog.
    neSecondColor,
    neNoName,
};
using TNameEditFlags = TFlags<TNameEditFlag, uint8_t>;

/// As the `x` of a prompt, places it at the mouse pointer.
inline constexpr int AtPointer = -1;

/// Asks for a name, and for a colour and an icon unless they are `NoNameColor` and `NoNameIcon`. The screen point is
/// where the dialog's left edge meets the middle of the name. True when accepted; only then are the values written.
bool EditNameEx(int x, int y, const TString& title, TString& name, TColor& color1, TColor& color2, int& icon,
                int fontHeight = 0, TNameEditFlags flags = {});
bool EditNameWithColor(int x, int y, const TString& title, TString& name, TColor& color, int fontHeight = 0,
                       TNameEditFlags flags = {});
bool EditNameAt(int x, int y, const TString& title, TString& name, int fontHeight = 0, TNameEditFlags flags = {});

/// Asks for a number, which may be typed as "0.25", "25", "25%" or "1/4". Cancelling, or a text that is no number,
/// gives `value` back.
double EditFloatValue(double value);

} // namespace kestrin
