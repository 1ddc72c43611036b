// What the editor's portable pieces need of the window around them. The frame implements it; so do the tests.
#pragma once

#include "base/Text.h"
#include "forms/Input.h"

#include <optional>

namespace kestrin {

enum TAxis { axTime, axLevel };
using TAxes = TFlags<TAxis>;

/// The scroller of one axis: it holds the visible range and animates changes to it. Whenever the shown range changes,
/// also from inside these calls, it tells `TEditorView::ScrollerChanged`. Positions on the level axis are negated
/// levels, so that scrolling down shows lower values.
class IAxisScroller {
public:
    struct TSpan {
        double Start = 0;
        double Length = 0;

        double End() const { return Start + Length; }
    };

    /// Where the range is going, and where it is on its way there.
    virtual TSpan Target() const = 0;
    virtual TSpan Shown() const = 0;
    /// What the track stands for.
    virtual TSpan MoveRange() const = 0;

    /// The range can go anywhere within `limits`, of which the track covers `moveRange`.
    virtual void SetLimits(TSpan limits, TSpan moveRange, double shortestLength) = 0;
    virtual void SetSteps(double line, double page) = 0;

    // These three move smoothly.
    virtual void ScrollTo(double start) = 0;
    virtual void SetViewRange(double a, double b) = 0;
    /// `anchor`, 0..1 across the range, stays in place.
    virtual void ZoomAt(double factor, double anchor) = 0;

    virtual void StopSmoothing(bool notify) = 0;
    /// On, a zoom glides to its new length as the position does; off, the length jumps, for a view whose every step
    /// of a glide would cost a slow paint. A change waits until no glide runs, so the caller says it again.
    virtual void SetZoomSmoothing(bool on) = 0;
    /// The user is dragging the scroller itself.
    virtual bool HasMouse() const = 0;

protected:
    ~IAxisScroller() = default;
};

/// What the controls around the display have to catch up with.
enum TSurfaceNotice {
    snEnvelopeAttached, ///< Also after a reload.
    snPointsEdited,
    snSettingsEdited, ///< Enabled, tempo-based or global.
    snTimeGridUpdated,
    snTimeGridKindChanged,
    snColorsChanged,
    snPressedWhileFrozen,
    snSwitchesChanged, ///< A command changed the settings that the bar's switches show.
};

/// One step of a drag with the cursor hidden.
struct THiddenMove {
    int Right = 0;
    int Up = 0;
    bool ByFinger = false; ///< Or by a pen.
};

/// The menus of sample mode.
enum TSampleMenu { smSampleMenu, smRegionMenu };

/// Points and rectangles are in the display's own pixels.
class IEditorSurface {
public:
    virtual IAxisScroller& Scroller(TAxis axis) = 0;
    virtual void Notify(TSurfaceNotice notice) = 0;

    virtual void InvalidateDisplay(const TRect& area) = 0;
    /// The sample's overview on the time scroller has something new to show.
    virtual void InvalidateTimeScroller() = 0;
    /// Moves the pixels sideways and invalidates what that uncovers.
    virtual void ScrollDisplay(int dx) = 0;
    /// Paints what is invalid now.
    virtual void UpdateDisplay() = 0;

    virtual void SetDisplayCursor(TCursor cursor) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual TPoint PointerPosition() const = 0;
    virtual void MovePointerTo(TPoint position) = 0;
    /// Has the display sent a mouse move, because something else now lies under the pointer.
    virtual void RefreshMouseHover() = 0;
    virtual bool IsRightAltDown() const = 0;
    /// The user has said that fingers are the input device.
    virtual bool IsTouchScreen() const = 0;

    virtual void BeginHiddenDrag(TPoint position, TShiftState shift) = 0;
    virtual THiddenMove HiddenDragDelta(TPoint position) = 0;
    /// Shows the cursor again, there or where the drag began. Nothing when no such drag runs.
    virtual void EndHiddenDrag(std::optional<TPoint> position) = 0;

    /// The time scroller takes a press over: to pan with it, or as if it had been pressed itself.
    virtual void StartScrollerPan(TPoint position) = 0;
    virtual void HandToTimeScroller(TMouseButton button, TShiftState shift) = 0;
    /// Returns when the menu has closed. The whole editor may be gone by then.
    virtual void OpenPointMenu(TPoint position) = 0;
    /// The same for the menus of sample mode.
    virtual void OpenSampleMenu(TPoint, TSampleMenu) {}
    /// The region menu at a point of the display with one of its submenus open. Returns when the menu has closed and
    /// the item chosen in it has run; the whole editor may be gone by then.
    virtual void OpenRegionMenuAt(TPoint, TStringView /*submenu*/) {}
    /// The load dialog of the sample menu's "Load sample...". Returns when the dialog and the load are over.
    virtual void OpenLoadSampleDialog() {}
    virtual bool IsRightShiftDown() const { return false; }

protected:
    ~IEditorSurface() = default;
};

} // namespace kestrin
