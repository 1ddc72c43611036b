/*
 * Lets the editor's portable pieces reach scrollers, display, mouse and menus through one
 * interface, without knowing the controls. Calls come in through the overrides, and notices go
 * back to the frame through a delegate. Each axis has a small adapter around its scroller, which
 * also holds back a change of smoothing until the scroller is still. The controls are referred to
 * and not owned, so their structure must outlive this object.
 */
#pragma once

#include "editor/windows/FrameControls.h"

namespace kestrin {

/// Serves an editor's portable pieces with the controls of its frame.
class TFrameSurface final : public IEditorSurface {
public:
    // The frame sets this while it builds, ahead of the display's and the bar's handlers.
    TDelegate<void(TSurfaceNotice)> OnNotice;

    /// The controls need not exist yet.
    explicit TFrameSurface(const TFrameControls& controls)
        : FControls(controls), FScrollers{TAxisScroller(controls.TimeScroller), TAxisScroller(controls.LevelScroller)} {
    }

    // The axis is the index, so the constructor's order, time and then level, must agree with the
    // values of `TAxis`.
    IAxisScroller& Scroller(TAxis axis) override { return FScrollers[axis]; }
    void Notify(TSurfaceNotice notice) override { OnNotice(notice); }

    void InvalidateDisplay(const TRect& area) override;
    void InvalidateTimeScroller() override { FControls.TimeScroller->Invalidate(); }
    void ScrollDisplay(int dx) override;
    void UpdateDisplay() override { Display().Update(); }

    void SetDisplayCursor(TCursor cursor) override { Display().SetCursor(cursor); }
    void CaptureMouse(bool capture) override;
    TPoint PointerPosition() const override;
    void MovePointerTo(TPoint position) override;
    void RefreshMouseHover() override;
    bool IsRightAltDown() const override;
    bool IsTouchScreen() const override;

    void BeginHiddenDrag(TPoint position, TShiftState shift) override;
    THiddenMove HiddenDragDelta(TPoint position) override;
    void EndHiddenDrag(std::optional<TPoint> position) override;

    void StartScrollerPan(TPoint position) override;
    void HandToTimeScroller(TMouseButton button, TShiftState shift) override;
    void OpenPointMenu(TPoint position) override;
    void OpenSampleMenu(TPoint position, TSampleMenu menu) override;
    void OpenRegionMenuAt(TPoint position, TStringView submenu) override;
    void OpenLoadSampleDialog() override;
    bool IsRightShiftDown() const override;

private:
    class TAxisScroller final : public IAxisScroller {
    public:
        // The argument must be the pointer member itself, since a reference to it is kept; one to
        // a temporary would dangle.
        explicit TAxisScroller(TQuickScroller* const& bar) : FBar(bar) {}

        // Where the scroller is set to be; `Shown` tells what it displays at the moment, which may
        // differ during a glide.
        TSpan Target() const override { return {FBar->Position(), FBar->SelLength()}; }
        TSpan Shown() const override { return {FBar->GetViewPos(), FBar->GetViewLength()}; }
        // The bar keeps two ends, a span a start and a length: ends of 2 and 10 give {2, 8}.
        TSpan MoveRange() const override { return {FBar->MoveMin(), FBar->MoveMax() - FBar->MoveMin()}; }
        void SetLimits(TSpan limits, TSpan moveRange, double shortestLength) override;
        void SetSteps(double line, double page) override;
        void ScrollTo(double start) override {
            ApplyZoomSmoothing();
            FBar->SetPositionEx(start, true);
        }
        void SetViewRange(double a, double b) override {
            ApplyZoomSmoothing();
            FBar->SetViewRange(a, b, true);
        }
        void ZoomAt(double factor, double anchor) override {
            ApplyZoomSmoothing();
            FBar->ZoomAt(factor, anchor);
        }
        void StopSmoothing(bool notify) override { FBar->StopSmoothing(notify); }
        void SetZoomSmoothing(bool on) override;
        bool HasMouse() const override { return FBar->IsDragging(); }

    private:
        void ApplyZoomSmoothing();

        // A reference to the pointer, because the scroller may be made after this adapter. A copy
        // taken at construction would stay null.
        TQuickScroller* const& FBar;
        // Empty when no change waits; otherwise the wanted state. A newer request replaces one
        // that still waits.
        std::optional<bool> FZoomSmoothing;
    };

    // Dereferenced without a test, so whatever uses it must wait until the controls have been
    // made.
    TQuickPaintBox& Display() const { return *FControls.EnvVisual; }
    TPoint ToPhysical(TPoint position) const;

    const TFrameControls& FControls;
    std::array<TAxisScroller, 2> FScrollers;
};

} // namespace kestrin
