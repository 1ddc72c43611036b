#pragma once

#include "editor/core/AxisTexts.h"
#include "editor/core/Colors.h"
#include "editor/core/Markers.h"
#include "editor/core/UndoRing.h"

namespace kestrin {

/// What lies under the pointer, or what a drag is doing.
enum THotKind {
    hkPoint,
    hkTension, ///< The handle of the segment that ends at the hot point.
    hkDraw,
    hkErase,
    hkLFOPhase,
};

/// What the mouse leaves behind for the painters and the menus. An index may have outlived its point: check it with
/// `TEditorDocument::HasPoint`.
struct TPointerState {
    int HotPoint = -1;
    THotKind HotKind = hkPoint;
    bool Dragging = false;
    /// The points are in the way of the drag that runs.
    bool PointsHidden = false;
    /// The point that the point menu works on.
    int MenuPoint = -1;
    /// The ADSR knob that is held down, whose setting the display previews.
    std::optional<TADSRIndex> HeldWheel;

    /// New points take after the last segment that was shaped.
    float NewPointTension = 0;
    TCurveKind NewPointKind = ckSingleCurve;

    /// The point or the handle of that kind that is being dragged, or -1.
    int Dragged(THotKind kind) const { return Dragging && HotKind == kind ? HotPoint : -1; }
};

/// The pieces of one editor that the painters, the mouse and the commands work on. Each knows only those before it.
struct TEditorState {
    TEditorState(IEditorSurface& surface, const TEditorEvents& events, TObject* sender)
        : Surface(surface), Document(surface, events, sender) {}
    TEditorState(const TEditorState&) = delete;
    TEditorState& operator=(const TEditorState&) = delete;

    IEditorSurface& Surface;
    TEditorDocument Document;
    TEditorSettings Settings;
    TEditorColors Colors;
    TViewport Viewport;
    TEditorGrids Grids{Surface, Document, Settings, Viewport};
    TAxisTexts Texts{Document, Grids};
    TEditorView View{Surface, Document, Settings, Viewport, Grids};
    TEditorMarkers Markers{Surface, Viewport};
    TUndoRing Undo{Surface, Document, View, Settings};
    TPointerState Pointer;

    /// Whether the points and the handles show.
    bool Editable() const { return !Settings.Frozen && !Pointer.PointsHidden; }
};

} // namespace kestrin
