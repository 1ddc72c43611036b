// The history submenus that both options menus share: the steps of the undo ring, oldest first.
#pragma once

#include "editor/core/UndoRing.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// Fills a submenu as it opens, after a titled line "-Undo history" when `titled`: one item a step, captioned with its
/// name, hinted with its time, its Tag the level that `UndoTo` takes, and bold where the editor stands. An empty
/// history gives one disabled item, which keeps the submenu a submenu.
void FillUndoHistory(TMenuItem& submenu, const TUndoRing& undo, TNotifyEvent click, bool titled = false);

/// The undo item and "Undo backwards", wherever they sit: named by the steps they would take, the first disabled
/// and the second hidden while there is none.
void UpdateUndoItems(const TUndoRing& undo, TMenuItem* undoItem, TMenuItem* backItem);

} // namespace kestrin
