// What the menus' `OnPopup` handlers change of an item they may not have: each does nothing for null.
#pragma once

#include "forms/menus/MenuItem.h"

namespace kestrin {

inline void Show(TMenuItem* item, bool visible) {
    if (item) item->SetVisible(visible);
}

inline void Enable(TMenuItem* item, bool enabled) {
    if (item) item->SetEnabled(enabled);
}

inline void Check(TMenuItem* item, bool checked) {
    if (item) item->SetChecked(checked);
}

} // namespace kestrin
