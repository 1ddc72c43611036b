// The menu that all combos share, as only one can be open. Main thread only.
#pragma once

#include "controls/menus/QuickPopupMenu.h"

namespace kestrin {

/// Made on first use, owned by the application.
TQuickPopupMenu& NeedComboMenu();
/// Null while there is none.
TQuickPopupMenu* SharedComboMenu();
void SetComboItemBeingFilled(TQuickMenuItem* item);

} // namespace kestrin
