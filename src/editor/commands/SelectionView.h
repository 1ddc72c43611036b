// What the user is told and shown of a selection that a command or a click has just made over a sample.
#pragma once

#include "editor/SampleEditor.h"

namespace kestrin {

/// The selection's length in bold, then where it starts and ends, as a hint. Nothing without a selection.
void ShowSelectionHint(TEditorState& editor, const TSampleEditor& mode);

/// Scrolls the selection into view: a selection that begins left of the view, or that ends right of it and fits in
/// it, then begins the view; a longer one that ends right of it ends the view. Nothing without a selection, nor while
/// the pointer drags a point or the time scroller, unless `force`.
void ScrollToSelection(TEditorState& editor, bool force);

} // namespace kestrin
