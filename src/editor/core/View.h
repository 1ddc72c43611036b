#pragma once

#include "editor/core/Grids.h"

namespace kestrin {

/// Keeps the viewport in step with the two scrollers, and the scrollers' limits with what is edited.
class TEditorView {
public:
    using TSpan = IAxisScroller::TSpan;

    TEditorView(IEditorSurface& surface, TEditorDocument& document, const TEditorSettings& settings,
                TViewport& viewport, TEditorGrids& grids)
        : FSurface(surface), FDocument(document), FSettings(settings), FViewport(viewport), FGrids(grids) {}

    /// Whether the attached envelope asks for that scroller, and the view scrolls at all.
    bool ScrollerShown(TAxis axis) const;
    /// The axes along which the mouse may pan and zoom.
    TAxes ScrollableAxes() const { return MovableAxes(FSettings.ShowPanels); }
    TAxes GetWheelAxes() const { return MovableAxes(FSettings.WheelZoom); }

    /// These move smoothly, and take their ends in either order. A first end of -1 shows all that the scroller's
    /// track stands for.
    void ZoomTo(double start, double end);
    void ZoomLevels(double low, double high);
    void ZoomOutFull(TAxis axis);
    /// The shortest span that the time scroller shows.
    double ShortestTime() const { return FShortestTime; }
    /// Zooms while what lies at that place of the display stays there.
    void ZoomAround(TAxis axis, double factor, TPoint position);
    /// An envelope without a time scroller is always shown whole.
    void ZoomFullEnvelope();

    /// These two arrive at once.
    void ResetView();
    void JumpTo(TAxis axis, TSpan range);

    /// The scroller position of a place on the display.
    double PositionAt(TAxis axis, TPoint position) const;
    /// The pixels over which the visible time is spread.
    int TimeAxisWidth() const;

    void ScrollerChanged(TAxis axis);
    void UpdateScrollRanges();
    /// After a change of the display's size, margins or scale.
    void DisplayResized();

    /// Repaints only the columns that change.
    void SetSelection(double a, double b);
    /// The selected columns, at least one wide, over the whole height; empty without a selection.
    TRect GetSelectionRect() const;

    bool ViewMoving() const { return FViewMoving; }
    void SetViewMoving(bool moving);

private:
    TAxes MovableAxes(bool allowed) const;
    TSpan SettledRange(TAxis axis, int pixels);
    void TimeScrollerChange();
    void LevelScrollerChange();
    void UpdateTimeLimits(const TCustomMEnvelope& envelope);
    void UpdateLevelLimits(const TCustomMEnvelope& envelope);
    void UpdateSampleLimits(const ISampleMode& sample);

    IEditorSurface& FSurface;
    TEditorDocument& FDocument;
    const TEditorSettings& FSettings;
    TViewport& FViewport;
    TEditorGrids& FGrids;
    bool FViewMoving = false;
    bool FUpdatingRanges = false;
    double FShortestTime = 0;
};

} // namespace kestrin
