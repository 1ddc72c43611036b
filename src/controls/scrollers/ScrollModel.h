// The values of a scroll bar and the way they move. Portable; main thread only.
#pragma once

#include "base/Flags.h"
#include "base/Object.h"
#include "dsp/Smoothing.h"

#include <optional>

namespace kestrin {

enum TNumBarOption {
    nbInteger,     ///< Positions are whole numbers.
    nbCanSelect,   ///< The knob stands for a range, whose ends can be dragged.
    nbEndless,     ///< Stepping past one end lands on the other.
    nbPages,       ///< The track is a row of dots, one for each page.
    nbSnapToPage,  ///< A move ends on a whole page.
    nbElastic,     ///< Outside the move range the position is shown compressed, and springs back.
    nbAutoElastic, ///< `SetLimits` adds the margins for that.
    nbHideArrows,
    nbArrowsOnly,
    nbShowNumber,
    nbNoGrip,
    nbNotPressed,     ///< A drag does not show the knob pressed.
    nbSlideKnob,      ///< A grabbed knob is not centred on the pointer.
    nbSlideKnobOnly,  ///< Nor does it jump to a press on the track.
    nbUpdateOnChange, ///< Every change is painted at once.
    nbSnapKnobWidth,  ///< The knob's length fits its grip marks.
    nb1To1KnobWidth,  ///< The knob travels one pixel for each unit.
    nbPaint_Arrows,   ///< These three hand a part to `OnPaintKnob`.
    nbPaint_Handle,
    nbPaint_Background,
    nbIncrementalScroll, ///< A press beside the knob presses the arrow on that side. Shift inverts this.
    nbReversed,          ///< Arrows and drags move the content, not the view.
};
using TNumBarOptions = TFlags<TNumBarOption>;

enum TScrollFlag {
    sfSmooth,    ///< The view may follow gradually.
    sfTrack,     ///< The move counts for the speed of a fling.
    sfKeepGlide, ///< A running glide goes on.
    sfEndMove,   ///< `EndMove` follows.
    sfInside,    ///< The range is first cut to the move range.
};
using TScrollFlags = TFlags<TScrollFlag>;

/// What the model needs of its scroll bar. The last two may destroy both.
class IScrollView {
public:
    /// A clock that may wrap.
    virtual uint32_t Milliseconds() const = 0;
    virtual bool AllowsGliding() const = 0;
    virtual void PlaceKnob() = 0;
    /// The position or the length has a new target.
    virtual void RangeMoved() = 0;
    virtual void ViewChanged() = 0;
    virtual void MoveEnded() = 0;

protected:
    ~IScrollView() = default;
};

/// A range `Position`..`Position + SelLength` within `Min`..`Max`, and the view of it, which lags while it is smoothed.
///
/// Always `Min <= MoveMin <= MoveMax <= Max` and `SelMin <= SelLength <= Max - Min`.
class TScrollModel : public TObject {
public:
    double PageSize = 10;

    explicit TScrollModel(IScrollView& view) : FView(view) {}
    ~TScrollModel() override;

    TNumBarOptions Options() const { return FOptions; }
    void SetOptions(TNumBarOptions options);
    /// Suspends `nbEndless`: a drag never wraps.
    void SetDragging(bool dragging) { FDragging = dragging; }

    // The limits

    double Min() const { return FMin; }
    double Max() const { return FMax; }
    double SelMin() const { return FSelMin; }
    double MoveMin() const { return FMoveMin; }
    double MoveMax() const { return FMoveMax; }
    /// Makes `min`..`max` the move range, and adds an elastic `margin` at each end unless it is empty.
    void SetLimits(double min, double max, double selMin, double margin = 0);
    void SetMoveRange(double low, double high);
    /// Without `nbCanSelect` it stays 0, unless that option is `pending`.
    void SetSelMin(double selMin, bool pending = false);

    // The range

    double Position() const { return FPosition; }
    double SelLength() const { return FSelLength; }
    /// Tells nobody and stops no animation.
    void SetPosition(double position);
    void SetRangeEx(double position, double length, bool notify, TScrollFlags flags);
    void SetPositionEx(double position, bool notify, TScrollFlags flags) {
        SetRangeEx(position, FSelLength, notify, flags);
    }
    /// Between two positions, in either order. A range that is too short grows around its middle.
    void SetViewRange(double a, double b, bool notify, TScrollFlags flags);
    /// Multiplies the length, keeping in place the point that lies `anchor` (0..1) into the range.
    void ZoomAt(double factor, double anchor);
    int PageCount() const;

    // The view

    double GetViewPos() const;
    double GetViewLength() const;
    bool IsSmoothingPosition() const { return FViewPos.has_value(); }
    bool IsSmoothingLength() const { return FViewLength.has_value(); }
    /// Milliseconds; a negative time smooths the length as well.
    int SmoothingTime() const { return FSmoothingTime; }
    void SetSmoothingTime(int time);
    void StopSmoothing(bool notify);

    // The end of a move

    /// Milliseconds in which a glide dies away; 0 for none.
    int InertiaTime() const { return FInertiaTime; }
    void SetInertiaTime(int time);
    /// Tells the view, then glides on or springs back, and snaps to a page.
    void EndMove();
    void StopInertia();
    bool IsOverscrolled() const;

private:
    /// A shown value on its way to a target.
    struct TFollower {
        explicit TFollower(double start) : Value(start) { State.Reset(start); }

        double Value;
        TSmoothState State;
    };

    struct TSample {
        double Position;
        uint32_t Time;
    };

    double ClampPos(double position, double length) const;
    double SettleThreshold() const;
    void KeepViewInside();

    /// True when the animation will report the change.
    bool FollowFrom(double oldPosition, double oldLength, TScrollFlags flags);
    void SmoothTick();

    void TakeSample();
    double TakeVelocity();
    void InertiaTick();
    void SnapBack();
    void SnapToPage();

    IScrollView& FView;
    TNumBarOptions FOptions = {nbHideArrows, nbSlideKnob};
    bool FDragging = false;

    double FMin = 0;
    double FMax = 100;
    double FMoveMin = 0;
    double FMoveMax = 100;
    double FSelMin = 0;
    bool FHasLength = true; ///< False once the options have ruled a selection out.
    double FPosition = 0;
    double FSelLength = 0;

    int FSmoothingTime = 0;
    TSmoother FSmoother;
    std::optional<TFollower> FViewPos;
    std::optional<TFollower> FViewLength;

    int FInertiaTime = 0;
    std::optional<TSample> FLastSample;
    TSample FEarlierSample{};
    double FVelocity = 0; ///< In units for each frame.
};

} // namespace kestrin
