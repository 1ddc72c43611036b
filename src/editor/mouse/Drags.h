// The ways in which holding a mouse button changes the envelope.
#pragma once

#include "editor/mouse/ViewNavigator.h"

#include <memory>

namespace kestrin {

/// A drag lives from the press to the release, and no longer than the envelope stays attached. Its undo step is saved
/// before it starts; each move is an edit bracket of its own.
class TDrag {
public:
    explicit TDrag(TEditorState& editor) : FEditor(editor) {}
    virtual ~TDrag() = default;

    virtual void Move(TPoint position, TShiftState shift) = 0;
    /// The button has come up. A drag that is cut short does not get here.
    virtual void Finish(TShiftState) {}

protected:
    TCustomMEnvelope& Envelope() const { return *FEditor.Document.Envelope(); }

    TEditorState& FEditor;
};

/// The level of a row, within the envelope's range.
double LevelAtRow(const TEditorState& editor, int y);

/// Moves the hot point, which the pointer holds at column `anchorX`. Ctrl keeps its time and Shift its level; both
/// together only switch snapping off.
std::unique_ptr<TDrag> DragPoint(TEditorState& editor, TViewNavigator& navigator, int anchorX);

/// Bends the segment that ends at the hot point, with the cursor hidden. Ctrl makes it finer.
std::unique_ptr<TDrag> DragTension(TEditorState& editor);

/// Shifts the LFO's wave sideways; in eighths of a cycle while snapping.
std::unique_ptr<TDrag> DragLFOPhase(TEditorState& editor, int anchorX);

/// Draws a point in each column or grid step that the pointer crosses, or erases the points there.
std::unique_ptr<TDrag> DragSteps(TEditorState& editor, bool erase);

} // namespace kestrin
