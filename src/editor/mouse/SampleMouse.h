#pragma once

#include "editor/SampleEditor.h"
#include "editor/core/SampleRegions.h"
#include "editor/mouse/ViewNavigator.h"

namespace kestrin {

/// What a press over a sample started.
enum TSampleAction {
    saNone,
    saSelect,         ///< Drags one end of the selection.
    saPan,            ///< Shift: drags the view.
    saMoveSelection,  ///< Ctrl+Shift over a selection.
    saMoveEdge,       ///< A region's edge, or with Shift or sliding the whole region.
    saMoveEdgeZoomed, ///< The same zoomed in, with the right Shift key.
    saTuneTempo,      ///< The right Shift key: a beat dragged to where it is heard.
};

/// What the mouse does on the display over a sample while no amp envelope is edited.
///
/// | Where          | Left                       | Right       | With Shift             | With Ctrl          |
/// |----------------|----------------------------|-------------|------------------------|--------------------|
/// | a region's tab | move its edge              | region menu | move the whole region  | select the region  |
/// | elsewhere      | select; nearer end adjusts | sample menu | pan                    | select anew        |
///
/// The right Shift key zooms in on a dragged edge, and elsewhere tunes the tempo: the first press sets the downbeat,
/// later ones drag a beat.
class TSampleMouse {
public:
    TSampleMouse(TEditorState& editor, TSampleEditor& sample, TViewNavigator& navigator)
        : FEditor(editor), FSample(sample), FNavigator(navigator) {}

    void MouseDown(TMouseButton button, TShiftState shift, TPoint position);
    void MouseMove(TShiftState shift, TPoint position);
    void MouseUp(TShiftState shift);
    void CancelDrag();

    /// Finds the region edge under the pointer.
    void HitTestRegion(TPoint position);
    TSampleAction Action() const { return FAction; }

private:
    void PressOnNothing(TShiftState shift, TPoint position);
    void PressOnRegion(TShiftState shift, TPoint position);
    void BeginTempoTuning(TShiftState shift, TPoint position);
    void TuneTempo(TPoint position);
    void SelectRegion();
    void DragSelection(TShiftState shift, TPoint position);
    void DragEdge(TShiftState shift, TPoint position);
    void ShowHoverHint(TPoint position);
    void ShowSelectionHint();
    double TimeAt(TPoint position) const { return FEditor.Viewport.PixelToTime(position.X); }

    TEditorState& FEditor;
    TSampleEditor& FSample;
    TViewNavigator& FNavigator;
    TSampleAction FAction = saNone;
    double FDragOrigin = 0;
    TPoint FLastMouse;
    IAxisScroller::TSpan FSavedView;
    bool FRegionsMoved = false;
};

} // namespace kestrin
