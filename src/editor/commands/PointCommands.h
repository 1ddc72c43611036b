// The commands of the point menu. Each works on the point that the menu was opened on (`TPointerState::MenuPoint`),
// and does nothing when that point is gone. Main thread only.
#pragma once

#include "editor/EditorCore.h"
#include "editor/commands/EditorPrompts.h"

namespace kestrin {

/// The marker roles that a point can take in the point menu.
enum TADSRRole { arDecay, arLoopStart, arSustain };

void DeleteMenuPoint(TEditorCore& editor);
/// Points drawn later take the same kind. The first point has no curve.
void SetMenuPointCurve(TEditorCore& editor, TCurveKind kind);
void SetMenuPointArpBreak(TEditorCore& editor, TArpBreak arpBreak);
/// Gives the point the role, or with `on` false takes it away. A loop start that would not lie before the sustain
/// point goes.
void SetMenuPointRole(TEditorCore& editor, TADSRRole role, bool on);
void CopyMenuPointValue(const TEditorCore& editor, IEditorPrompts& prompts);
/// Values from the clipboard or typed in are clamped to 0..1, and one that is not a number is refused.
void SetMenuPointValue(TEditorCore& editor, TStringView undoName, double value);
void PasteMenuPointValue(TEditorCore& editor, IEditorPrompts& prompts);
/// Stores no undo step when the user cancels or keeps the value.
void TypeInMenuPointValue(TEditorCore& editor, IEditorPrompts& prompts);

} // namespace kestrin
