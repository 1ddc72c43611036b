#pragma once

#include "editor/core/EditorState.h"

namespace kestrin {

/// Moves the view: by dragging, by the wheel, by gestures, and by itself while a drag presses against an edge.
class TViewNavigator {
public:
    explicit TViewNavigator(TEditorState& editor) : FEditor(editor) {}
    ~TViewNavigator() { StopAutoScroll(); }
    TViewNavigator(const TViewNavigator&) = delete;
    TViewNavigator& operator=(const TViewNavigator&) = delete;

    bool IsActive() const { return FMouseAction != maNone; }

    /// A pan, or after a double click a zoom: 100 pixels down show twice as much.
    void BeginDrag(TPoint position, TShiftState shift);
    /// False when no such drag runs.
    bool Drag(TPoint position);
    /// Ends whatever runs.
    void End();

    /// Zooms around the pointer: the time axis, with Shift both, with Alt the levels alone; Ctrl makes it finer.
    /// `lines` is the number that the system scrolls for this turn of the wheel.
    void Wheel(TPoint position, TShiftState shift, double lines);
    /// False for a gesture that is left to the system.
    bool Gesture(const TGestureEventInfo& gesture);

    /// Keeps scrolling for as long as the position given last lies at or beyond an edge.
    void AutoScrollAt(TPoint position);
    void StopAutoScroll();

private:
    enum TMouseAction { maNone, maPan, maZoom, maTouchPan, maPinch, maZoomRectangle };

    /// Notes where an action starts. False when another one runs.
    bool Begin(TMouseAction action, TPoint position);
    void HidePoints();
    void PanTo(TAxis axis, TPoint position);
    void Pinch(const TGestureEventInfo& gesture);
    void PressAndTap(const TGestureEventInfo& gesture);
    void AutoScrollTick();

    template <class TAction>
    void ForScrollableAxes(TAction action) {
        for (const TAxis axis : {axTime, axLevel})
            if (FEditor.View.ScrollableAxes().Has(axis)) action(axis, FEditor.Surface.Scroller(axis));
    }
    double UnitsPerPixel(TAxis axis) const;

    TEditorState& FEditor;
    TMouseAction FMouseAction = maNone;
    TPoint FPress;
    std::array<IAxisScroller::TSpan, 2> FRangeAtPress;
    std::array<double, 2> FUnderPress{}; ///< As scroller positions.
    int FPinchDistance = 1;
    TPoint FAutoScroll;
    bool FAutoScrolling = false;
};

} // namespace kestrin
