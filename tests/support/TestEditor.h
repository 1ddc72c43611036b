#pragma once

#include "editor/EditorCore.h"
#include "support/Envelopes.h"

#include <functional>

namespace kestrin {

/// An editor on a bitmap instead of a window. Its scrollers arrive at once.
class TTestEditor : public TEditorEvents, private IEditorSurface {
    class TScroller final : public IAxisScroller {
    public:
        TScroller(TTestEditor& owner, TAxis axis) : FOwner(owner), FAxis(axis) {}

        TSpan Target() const override { return FRange; }
        TSpan Shown() const override { return FRange; }
        TSpan MoveRange() const override { return FMoveRange; }
        void SetLimits(TSpan limits, TSpan moveRange, double shortestLength) override;
        void SetSteps(double, double) override {}
        void ScrollTo(double start) override { Show({start, FRange.Length}); }
        void SetViewRange(double a, double b) override { Show({std::min(a, b), std::abs(b - a)}); }
        void ZoomAt(double factor, double anchor) override;
        void StopSmoothing(bool) override {}
        void SetZoomSmoothing(bool on) override { ZoomSmoothing = on; }
        bool HasMouse() const override { return false; }

        bool ZoomSmoothing = true;

    private:
        void Show(TSpan range);

        TTestEditor& FOwner;
        TAxis FAxis;
        TSpan FRange, FLimits{0, 1}, FMoveRange{0, 1};
        double FShortest = 0;
    };
    TScroller FScrollers[2] = {{*this, axTime}, {*this, axLevel}};

public:
    explicit TTestEditor(TSize size = {925, 240}, float scale = 1);
    virtual ~TTestEditor() = default;

    /// The grids that the plug-in sets.
    void UseKeyGrid();
    void UseVelocityGrid();

    TPoint At(double time, double level) const {
        return {Core.Viewport.TimeToPixel(time), Core.Viewport.LevelToPixel(level)};
    }
    void Click(TPoint at, TMouseButton button = mbLeft, TShiftState shift = {}) { Drag(at, at, button, shift); }
    void Drag(TPoint from, TPoint to, TMouseButton button = mbLeft, TShiftState shift = {});

    /// Paints what is invalid, as a window would, and returns how many pixels that was.
    int Repaint();
    /// Whether the screen, once repainted, is what painting all of it anew gives.
    bool ScreenIsCurrent();

    IAxisScroller& Scroller(TAxis axis) override { return FScrollers[axis]; }
    /// Whether a zoom of the time axis would glide to its new length.
    bool TimeZoomSmoothing() const { return FScrollers[axTime].ZoomSmoothing; }

    /// Stands for the editor's window, as the sender of its events, and goes with it.
    TObject Window;
    TEditorCore Core{*this, *this, &Window};
    TDIB Screen;
    TString Hint;
    int OpenBrackets = 0;
    TCursor Cursor = crDefault;
    TPoint Pointer;
    bool RightShift = false; ///< What the right Shift key is said to be.
    bool CursorHidden = false;
    bool Captured = false;
    int ScrollerPans = 0;
    /// How often the time scroller's overview was to be repainted.
    int ScrollerRepaints = 0;
    /// How often some of the display was, each a round trip to the window system in a window.
    int DisplayInvalidations = 0;
    std::function<void()> DuringPointMenu;
    /// Plays the user while the region menu opens with a submenu, at a point of the display.
    std::function<void(TPoint, TStringView)> DuringRegionMenu;
    /// The sample-mode menus opened, in order, and how often the load dialog was.
    std::vector<TSampleMenu> SampleMenus;
    int LoadDialogs = 0;

private:
    void Notify(TSurfaceNotice) override {}
    void InvalidateDisplay(const TRect& area) override;
    void InvalidateTimeScroller() override { ++ScrollerRepaints; }
    void ScrollDisplay(int dx) override;
    void UpdateDisplay() override {}
    void SetDisplayCursor(TCursor cursor) override { Cursor = cursor; }
    void CaptureMouse(bool capture) override { Captured = capture; }
    TPoint PointerPosition() const override { return Pointer; }
    void MovePointerTo(TPoint position) override { Pointer = position; }
    void RefreshMouseHover() override {}
    bool IsRightAltDown() const override { return false; }
    bool IsRightShiftDown() const override { return RightShift; }
    bool IsTouchScreen() const override { return false; }
    void BeginHiddenDrag(TPoint position, TShiftState) override;
    THiddenMove HiddenDragDelta(TPoint position) override;
    void EndHiddenDrag(std::optional<TPoint> position) override;
    void StartScrollerPan(TPoint) override { ++ScrollerPans; }
    void HandToTimeScroller(TMouseButton, TShiftState) override {}
    void OpenPointMenu(TPoint) override;
    void OpenRegionMenuAt(TPoint position, TStringView submenu) override {
        if (const auto action = DuringRegionMenu) action(position, submenu);
    }
    void OpenSampleMenu(TPoint, TSampleMenu menu) override { SampleMenus.push_back(menu); }
    void OpenLoadSampleDialog() override { ++LoadDialogs; }

    std::vector<TRect> FInvalid;
    TPoint FHiddenAt;
};

} // namespace kestrin
