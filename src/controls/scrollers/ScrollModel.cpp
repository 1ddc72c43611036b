/*
 * Keeps a position and a selection length within limits and tells the view what changed.
 * `SetViewRange` orders and widens the requested ends, then `SetRangeEx` stores them, starts or
 * skips the smoothing and notifies. The move range lies within the limits, and the space between
 * them is the elastic margin. Callbacks may free the model, so code that goes on after one checks
 * a weak pointer first.
 */
#include "controls/scrollers/ScrollModel.h"

#include "base/Animation.h"
#include "base/Numbers.h"

namespace kestrin {
namespace {

/// Leaves room to add and subtract limits.
constexpr double Farthest = 1e300;

} // namespace

// The animations call methods of this object, so none may outlive it.
TScrollModel::~TScrollModel() {
    StopAnimationsOf(this);
}

void TScrollModel::SetOptions(TNumBarOptions options) {
    FOptions = options;
    FHasLength = options.Has(nbCanSelect);
    if (!FHasLength) SetSelMin(0);
}

void TScrollModel::SetLimits(double min, double max, double selMin, double margin) {
    FSelMin = FOptions.Has(nbCanSelect) ? Clamp(selMin, 0, Farthest) : 0;
    FMin = Clamp(min, -Farthest, Farthest);
    FMax = Clamp(max, FMin + FSelMin, 2 * Farthest);

    const TWeak<TScrollModel> alive(this);
    // Set before the margin is added, so the knob's travel excludes it: 0 to 1000 with a margin of
    // 300 gives limits of -300 to 1300. An empty range gets no margin and stays empty.
    SetMoveRange(FMin, FMax);
    if (!alive) return;
    if (FMax > FMin) {
        FMin -= margin;
        FMax += margin;
    }
    KeepViewInside();
}

void TScrollModel::KeepViewInside() {
    if (!FViewPos) return;
    // A new follower also drops the old filter state, which would pull the view back outside.
    if (const double inside = Clamp(FViewPos->Value, FMin, FMax - FSelMin); inside != FViewPos->Value)
        FViewPos.emplace(inside);
    if (!FViewLength) return;
    const double end = FViewPos->Value + FViewLength->Value;
    if (end < FMin || end > FMax) FViewLength.emplace(Clamp(end, FMin, FMax) - FViewPos->Value);
}

void TScrollModel::SetMoveRange(double low, double high) {
    FMoveMin = Clamp(low, FMin, FMax);
    FMoveMax = Clamp(high, FMoveMin, FMax);
    SetViewRange(FPosition, FPosition + FSelLength, true, {});
}

void TScrollModel::SetSelMin(double selMin, bool pending) {
    // While loading, the value may arrive before `nbCanSelect` does, so it is kept.
    if (!FOptions.Has(nbCanSelect) && !pending) selMin = 0;
    if (selMin == FSelMin) return;
    FSelMin = Clamp(selMin, 0, FMax - FMin);
    SetViewRange(FPosition, FPosition + FSelLength, true, sfSmooth);
}

double TScrollModel::ClampPos(double position, double length) const {
    if (FOptions.Has(nbInteger)) position = std::nearbyint(position);
    const double last = std::max(FMax - length, FMin);
    // In a range of 0 to 100 without a length, 101 wraps to 0 and -1 to 100. During a drag it
    // clamps instead.
    if (FOptions.Has(nbEndless) && !FDragging) {
        if (position < FMin) return last;
        if (position > last) return FMin;
    }
    return Clamp(position, FMin, last);
}

void TScrollModel::SetPosition(double position) {
    FPosition = ClampPos(position, FSelLength);
    FView.PlaceKnob();
}

void TScrollModel::SetRangeEx(double position, double length, bool notify, TScrollFlags flags) {
    if (flags.Has(sfInside)) {
        // Cuts the range instead of moving it: 90 to 120 within 0 to 100 becomes 90 to 100.
        const double end = Clamp(position + length, FMoveMin, FMoveMax);
        position = Clamp(position, FMoveMin, FMoveMax);
        length = end - position;
    }
    const double oldPosition = FPosition, oldLength = FSelLength;
    // Stored before the position, which `SetPosition` clamps by this length.
    FSelLength = FHasLength ? Clamp(length, FSelMin, std::max(FMax - FMin, FSelMin)) : 0;
    SetPosition(position);

    const TWeak<TScrollModel> alive(this);
    if (FPosition != oldPosition || FSelLength != oldLength) {
        if (FInertiaTime != 0 && !flags.Has(sfKeepGlide)) {
            StopInertia();
            if (alive && flags.Has(sfTrack)) TakeSample();
        }
        const bool animated = alive && FollowFrom(oldPosition, oldLength, flags);
        if (alive) FView.RangeMoved();
        if (alive && notify && !animated) FView.ViewChanged();
    }
    if (alive && flags.Has(sfEndMove)) EndMove();
}

void TScrollModel::SetViewRange(double a, double b, bool notify, TScrollFlags flags) {
    auto [low, high] = std::minmax({ClampPos(a, 0), ClampPos(b, 0)});
    // Widens around the middle: 40 to 42 with a minimum of 10 becomes 36 to 46. The clamp below
    // may then shift it.
    if (high - low < FSelMin) {
        low = (low + high - FSelMin) / 2;
        high = low + FSelMin;
    }
    low = ClampPos(low, high - low);
    SetRangeEx(low, high - low, notify, flags);
}

void TScrollModel::ZoomAt(double factor, double anchor) {
    anchor = Clamp(anchor, 0, 1);
    const double pivot = FPosition + FSelLength * anchor, length = std::max(FSelMin, FSelLength * factor);
    const double start = pivot - length * anchor, end = pivot + length * (1 - anchor);
    // Zooming out at the far end moves the range back: with a `FMoveMax` of 300, 0 to 400 becomes
    // -100 to 300, which `SetViewRange` cuts to 0 to 300 if `FMin` is 0.
    const double excess = std::max(0.0, end - FMoveMax);
    SetViewRange(start - excess, end - excess, true, sfSmooth);
}

int TScrollModel::PageCount() const {
    constexpr int MostPages = 1 << 16;
    // Both ends count as pages: 1000 / 250 + 1 = 5.
    return PageSize > 0 ? Clamp(Round(FMax / PageSize), 0, MostPages) + 1 : 1;
}

} // namespace kestrin
