// The toolkit's scroll bar.
#pragma once

#include "controls/core/BorderedControl.h"
#include "controls/core/Orientation.h"
#include "controls/scrollers/ScrollModel.h"
#include "controls/scrollers/ScrollerParts.h"

namespace kestrin {

enum TQuickScrollerStyle : uint8_t {
    ssDefault,           ///< A dark track in a black outline.
    ssSimple,            ///< A flat, slightly translucent fill.
    ssSimpleOpaque,      ///< The same, opaque.
    ssSimpleTransparent, ///< No fill.
    ssSober,             ///< A pressed frame of the buttons' style.
    ssSoberOpaque,       ///< A striped track.
    ssArrowEnds,         ///< `ssSober` with pointed arrow buttons.
    ssRoundedEnds,       ///< `ssSober` with round ones.
};

/// What `OnPaintKnob` is to draw. The last five are the `Tag`s of the buttons.
enum TScrollerPart : int { spKnob = -2, spTrack, spLeftArrow, spRightArrow, spUpArrow, spDownArrow };

using TSetKnobWidth = TDelegate<void(TObject* sender, int& knobLength)>;
/// The canvas is the part's `TQuickControlCanvasEx`. `state` is 1 for a button that is down or a track with the focus.
using TOnPaintEvent = TDelegate<void(TObject* sender, TCanvas& canvas, TRect& rect, int drawWhat, int state)>;

/// A scroll bar over real numbers, whose knob can stand for a range that is dragged and zoomed. `TScrollModel` explains
/// the values. A view draws from `GetViewPos` and `GetViewLength`, in `OnChange`:
///
///     scroller->SetOptions({nbCanSelect, nbSlideKnob});
///     scroller->SetLimits(0, length, shortestView);
///     scroller->SetSmoothingTime(-200);
///     scroller->OnChange = Method<&TEditor::ViewChanged>(this);
///
/// `OnChange` and `OnRelease` may free the scroller.
class TQuickScroller : public TQuickBorderedControl, private IScrollView {
public:
    /// What is shown has changed, through the user or an animation.
    TNotifyEvent OnChange;
    /// The user has ended a move.
    TNotifyEvent OnRelease;
    TSetKnobWidth OnSetKnobWidth;
    /// Draws the parts that the `nbPaint_` options name. `Loaded` adds the arrows and the knob to those.
    TOnPaintEvent OnPaintKnob;

    explicit TQuickScroller(TComponent* owner);

    // The limits. The scroller is enabled exactly when `Max` exceeds `Min`.

    double Min() const { return FModel.Min(); }
    double Max() const { return FModel.Max(); }
    double SelMin() const { return FModel.SelMin(); }
    void SetLimits(double min, double max, double selMin);
    void SetRange(double min, double max) { SetLimits(min, max, SelMin()); }
    void SetMin(double min);
    void SetMax(double max);
    void SetSelMin(double selMin) { FModel.SetSelMin(selMin, IsLoading()); }

    /// Where the knob travels, and an elastic position comes to rest. Setting one end alone resets the other.
    double MoveMin() const { return FModel.MoveMin(); }
    double MoveMax() const { return FModel.MoveMax(); }
    void SetMoveRange(double low, double high);
    void SetMoveMin(double low) { SetMoveRange(low, Max()); }
    void SetMoveMax(double high) { SetMoveRange(Min(), high); }

    // The range

    double Position() const { return FModel.Position(); }
    /// Fires nothing and stops no animation.
    void SetPosition(double position) { FModel.SetPosition(position); }
    double SelLength() const { return FModel.SelLength(); }
    void SetSelLength(double length) { SetViewRange(Position(), Position() + length, true, sfSmooth); }
    void SetPositionEx(double position, bool notify, TScrollFlags flags = sfSmooth) {
        FModel.SetPositionEx(position, notify, flags);
    }
    void SetRangeEx(double position, double length, bool notify, TScrollFlags flags = sfSmooth) {
        FModel.SetRangeEx(position, length, notify, flags);
    }
    void SetViewRange(double a, double b, bool notify, TScrollFlags flags = sfSmooth) {
        FModel.SetViewRange(a, b, notify, flags);
    }
    void ZoomAt(double factor, double anchor) { FModel.ZoomAt(factor, anchor); }

    // The view

    double GetViewPos() const { return FModel.GetViewPos(); }
    double GetViewLength() const { return FModel.GetViewLength(); }
    bool IsSmoothing() const { return FModel.IsSmoothingPosition(); }
    bool IsSmoothingLength() const { return FModel.IsSmoothingLength(); }
    int SmoothingTime() const { return FModel.SmoothingTime(); }
    void SetSmoothingTime(int time) { FModel.SetSmoothingTime(time); }
    void StopSmoothing(bool notify) { FModel.StopSmoothing(notify); }
    int InertiaTime() const { return FModel.InertiaTime(); }
    void SetInertiaTime(int time) { FModel.SetInertiaTime(time); }
    void StopInertia() { FModel.StopInertia(); }
    bool IsOverscrolled() const { return FModel.IsOverscrolled(); }
    void EndMove() { FModel.EndMove(); }

    // Input

    TNumBarOptions Options() const { return FModel.Options(); }
    virtual void SetOptions(TNumBarOptions options);
    /// The step of an arrow, a key or a line of the wheel. A negative one makes a notch of the wheel one line.
    double LineSize() const { return FLineSize; }
    void SetLineSize(double size) { FLineSize = size; }
    double PageSize() const { return FModel.PageSize; }
    void SetPageSize(double size) { FModel.PageSize = size; }
    /// Units for each pixel of a pan.
    float MoveSpeed() const { return FMoveSpeed; }
    void SetMoveSpeed(float speed) { FMoveSpeed = speed; }
    /// The scroller that a pan moves across this one's direction. Without one, that movement zooms.
    TQuickScroller* LinkedScroller() const { return FLinkedScroller; }
    void SetLinkedScroller(TQuickScroller* scroller) { FLinkedScroller = scroller; }

    /// Takes a press in another control over as the start of a pan.
    void StartPanFrom(const TControl& source, int x, int y);
    /// A press in the scroller's coordinates.
    void MouseDownEx(TMouseButton button, TShiftState shift, int x, int y, TKnobZone zone = kzNone);
    bool IsDragging() const { return FDrag.Mode != TDragMode::None; }

    // Geometry and look

    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation orientation);
    bool IsVertical() const { return FOrientation == trVertical; }
    /// In pixels, between the arrows.
    int TrackLength() const { return FTrackLen; }
    int ArrowsWidth() const { return FArrowsWidth; }
    void SetArrowsWidth(int width);
    /// Between positions and pixels along the track. Without any travel, all pixels stand for `MoveMin`.
    int PosToPixel(double position) const;
    double PixelToPos(int pixel) const;

    TQuickScrollerStyle Style() const { return FStyle; }
    void SetStyle(TQuickScrollerStyle style);
    TBtnFrameStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnFrameStyle style);
    /// Shown on the knob. `SetOptions` and `Loaded` clear it.
    const TString& Text() const { return FKnob->Caption(); }
    void SetText(const TString& text) { FKnob->SetCaption(text); }
    TQuickScrollerHandle& Knob() const { return *FKnob; }
    /// Null until the arrows have been shown once.
    TQuickScrollerBtn* Arrow(bool second) const { return FArrows[second]; }

    /// For `OnPaintKnob`: draws a part as it would look without the handler.
    void PaintPartDefault(int drawWhat);
    /// Of grips, arrows and the frameless knob, at a button's effect level.
    TColor KnobColor(float level) const;

    void Paint() override;
    TColor GetBackColor() const override;
    void RecalcState() override;
    void KeyDown(TKey& key, TShiftState shift) override;
    void KeyUp(TKey& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Dispatch(TMessage& message) override;
    void ChangeScale(int m, int d) override;
    void Loaded() override;

protected:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void CreateWnd() override;

private:
    friend class TQuickScrollerBtn;
    friend class TQuickScrollerHandle;

    enum class TDragMode { None, Knob, Pan, Select, StartEdge, EndEdge };

    struct TDrag {
        TDragMode Mode = TDragMode::None;
        bool OnKnob = false; ///< Where the press began.
        int GrabOffset = 0;  ///< From the pointer to the start of the knob's range.
        int PressedAt = 0;
        int Applied = 0;   ///< The pixels that a reversed drag has scrolled so far.
        double Anchor = 0; ///< The fixed end of a selection, or where a pan has got to.
        double AnchorLength = 0;
        int Zoom = 0; ///< The pixels that a pan has gone across the track.
    };

    uint32_t Milliseconds() const override;
    bool AllowsGliding() const override;
    void PlaceKnob() override;
    void RangeMoved() override;
    void ViewChanged() override { OnChange(this); }
    void MoveEnded() override { OnRelease(this); }

    bool Has(TNumBarOption option) const { return Options().Has(option); }
    // Geometry is worked out for a horizontal scroller; these turn it either way.
    TRect Turned(const TRect& rect) const { return IsVertical() ? rect.Transposed() : rect; }
    TPoint Turned(TPoint point) const { return IsVertical() ? TPoint{point.Y, point.X} : point; }

    void SetupPartButton(TQuickBtn& button, TScrollerPart part);
    void CreateArrows();
    void UpdateLayout();
    void LayOutArrows(int length, int thickness);
    void UpdateKnobSize();
    int WantedKnobLength(int shortest);

    void StyleButton(TQuickBtn& button) const;
    bool PaintByHandler(TNumBarOption option, TControl& part, TRect rect, int drawWhat, bool state);
    void PaintDefaultTrack(TDIB& bitmap, const TRect& track) const;
    void PaintSimpleTrack(TDIB& bitmap, const TRect& track) const;
    void PaintStripedTrack(TDIB& bitmap, const TRect& track) const;
    void PaintFramedTrack(TDIB& bitmap) const;

    std::optional<double> KeyTarget(TKey key) const;
    void FocusChanged(bool focused);
    void ArrowRepeat(int direction, bool down);
    void ArrowRepeatTick(TObject*);
    void StepArrow();

    void KnobPressed(TMouseButton button, TShiftState shift, TPoint pos, TKnobZone zone);
    void PressArrow(bool second, TShiftState shift, TPoint pos);
    void BeginPan(TShiftState shift, TPoint pos);
    void BeginEdgeDrag(TKnobZone zone);
    void DragKnob(TShiftState shift, TPoint pos);
    void Pan(TShiftState shift);
    void PanAndZoom(int along, int across, bool zoomOnly);
    void EndDrag();

    TScrollModel FModel{*this};
    double FLineSize = 1;
    float FMoveSpeed = 1;
    TWeak<TQuickScroller> FLinkedScroller;

    TTrackBarOrientation FOrientation = trHorizontal;
    TQuickScrollerStyle FStyle = ssDefault;
    TBtnFrameStyle FBtnStyle = FS_ZorvFlat2;
    TShadeColors FColors;
    TQuickScrollerHandle* FKnob = nullptr; ///< The buttons are owned as components.
    std::array<TQuickScrollerBtn*, 2> FArrows{};

    // Pixels along the track. The knob's border overlaps the track's by a line at each end.
    int FArrowsWidth = 23;
    int FTrackStart = 0;
    int FTrackLen = 0;
    int FKnobPos = 0; ///< From the track's start.
    int FKnobLen = 0;
    int FKnobNet = 0; ///< What the knob takes from its own travel.
    int FPageThickness = 0;

    TDrag FDrag;
    int FRepeatDirection = 0;
    bool FKeyScrolling = false;
};

/// A scroll bar over whole numbers, without a selection.
class TNumBar : public TQuickScroller {
public:
    using TQuickScroller::TQuickScroller;

    int Position() const { return Round(TQuickScroller::Position()); }
    int Min() const { return Round(TQuickScroller::Min()); }
    int Max() const { return Round(TQuickScroller::Max()); }
    int MoveMin() const { return Round(TQuickScroller::MoveMin()); }
    int MoveMax() const { return Round(TQuickScroller::MoveMax()); }
    int LineSize() const { return Round(TQuickScroller::LineSize()); }
    int PageSize() const { return Round(TQuickScroller::PageSize()); }
    int GetViewPosition() const { return Round(GetViewPos()); }
    TNumBar* LinkedNumBar() const { return dynamic_cast<TNumBar*>(LinkedScroller()); }
    void SetLinkedNumBar(TNumBar* bar) { SetLinkedScroller(bar); }

    void SetOptions(TNumBarOptions options) override {
        TQuickScroller::SetOptions(options.With(nbInteger).Without(nbCanSelect));
    }

protected:
    void AfterConstruction() override {
        TQuickScroller::AfterConstruction();
        SetOptions(Options());
    }
};

} // namespace kestrin
