// All that a button knows of the toolkit's popup menu. Portable.
#pragma once

#include "base/Color.h"
#include "base/Delegate.h"
#include "base/Geometry.h"

#include <optional>

namespace kestrin {

/// The side of a button on which its menu opens. `Popup_Normal` makes it an ordinary context menu.
enum TPopupAlign : uint8_t { Popup_Right, Popup_Bottom, Popup_Normal, Popup_Left, Popup_Top };

/// The colours that a button lends to its menu.
struct TButtonMenuColors {
    TColor Back;
    TColor Highlight;
    int TextFade = 0; ///< What to fade the texts by; 0 leaves them.
};

/// How a button wants its menu shown. Only `Align` outlasts the popup.
struct TButtonPopup {
    TPopupAlign Align = Popup_Right;
    bool TrackLeftButton = false; ///< Otherwise the right button.
    int MinWidth = 0;             ///< 0 keeps the menu's usual one.
    /// Applied to each window that opens, before the menu's own `OnOpenWindow` runs.
    std::optional<TButtonMenuColors> Colors;
};

/// A popup menu that also implements this is opened through it; any other by its plain `Popup`.
class IButtonMenu {
public:
    /// Returns when the menu has closed. The menu and the button may be gone by then.
    virtual void PopupForButton(TPoint screenPos, const TButtonPopup& popup) = 0;

protected:
    ~IButtonMenu() = default;
};

/// Closes the menu that is open, and answers whether there was one. The menus fill it in at start-up.
inline constinit TDelegate<bool()> CloseOpenMenu;

} // namespace kestrin
