// What all popup menus of the process have in common. Main thread only.
#pragma once

#include "controls/menus/QuickMenuProp.h"

namespace kestrin {

/// The look that the first level of every menu starts with. It follows the display settings.
TQuickMenuProp& DefaultMenuProps();

enum TMenuAlphaMode {
    amOpaque,
    amTranslucent,
    amAnimated, ///< A level's opacity changes gradually.
};

TMenuAlphaMode MenuAlphaMode();
/// Works it out anew from the settings and the state of the desktop.
void UpdateMenuAlphaMode();

void StartUpMenus();
/// Closes the open menu and frees the rows that are still fading out.
void ShutDownMenus();

} // namespace kestrin
