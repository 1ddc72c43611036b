#pragma once

#include "editor/mouse/Drags.h"

namespace kestrin {

/// The editor's own cursors, which the frame makes.
enum TEditorCursor : TCursor { crEditorFree = 100, crEditorDraw, crEditorPoint, crEditorTension };

/// What the mouse does on the display while an envelope is edited.
///
/// | Where         | Left                      | Right                  | With Alt                      |
/// |---------------|---------------------------|------------------------|-------------------------------|
/// | a point       | move it                   | its menu               | right: delete it              |
/// | a handle      | bend the segment          | straighten it          | left: straighten it           |
/// | elsewhere     | an LFO's phase; Shift pan | add a point            | left: pan; right: reset phase |
/// | step editing  | draw                      | erase                  | snapping turned round         |
class TEnvelopeMouse : public TObject {
public:
    TEnvelopeMouse(TEditorState& editor, TViewNavigator& navigator) : FEditor(editor), FNavigator(navigator) {}

    void MouseDown(TMouseButton button, TShiftState shift, TPoint position);
    void MouseMove(TShiftState shift, TPoint position);
    void MouseUp(TShiftState shift);

    /// Ends whatever the mouse is doing, without another change to the envelope.
    void CancelDrag();

    /// Finds the hot point or handle and shows the cursor that goes with it.
    void HitTestPoint(TPoint position);
    void ShowPointHint();

private:
    struct TPress {
        TMouseButton Button;
        TShiftState Shift;
        TPoint Position;

        bool IsDoubleTap() const { return Button == mbLeft && Shift.HasAll({ssDouble, ssTouch}); }
    };

    bool PressToPan(const TPress& press);
    void PressToStep(const TPress& press);
    void PressOnNothing(const TPress& press);
    void PressOnPoint(const TPress& press);
    void PressOnHandle(const TPress& press);
    void PressOnLFO(const TPress& press);
    void AddPoint(const TPress& press);
    void OpenPointMenu();

    /// Without a drag the press is spent, and the mouse does nothing until the release.
    void StartDrag(const TPress& press, std::unique_ptr<TDrag> drag);
    TPoint PixelOfHotPoint() const;
    TCustomMEnvelope& Envelope() const { return *FEditor.Document.Envelope(); }

    TEditorState& FEditor;
    TViewNavigator& FNavigator;
    /// Shared with a move in progress, during which an owner may attach another envelope.
    std::shared_ptr<TDrag> FDrag;
    TPoint FDragPos; ///< Where the hot point or handle was hit.
};

} // namespace kestrin
