// How a scroll model's view follows its range, glides on after a fling and springs back from the margins.
#include "base/Animation.h"
#include "base/Numbers.h"
#include "controls/scrollers/ScrollModel.h"

namespace kestrin {
namespace {

/// Samples closer in time than this say too little about speed.
constexpr uint32_t ShortestSampleMs = 23;
/// A pointer that rests for longer before it is released loses its momentum.
constexpr double LongestPauseMs = 50;
// Caps the decay time while the position is in a margin, so a fling dies out quickly there.
constexpr int LongestGlideInMarginMs = 250;

/// What shows of a pull into an elastic margin: half of it at first, and never more than pi / 16 of the margin.
double Compressed(double pull, double margin) {
    // A pull of 100 into a margin of 400 shows as atan(1) * 0.125 * 400, about 39.
    return std::atan(pull / margin * 4) * 0.125 * margin;
}

} // namespace

// Serves both as the distance at which a follower has arrived and as the speed per tick below
// which a glide ends.
double TScrollModel::SettleThreshold() const {
    return FOptions.Has(nbInteger) ? 0.5 : 0x1p-20;
}

double TScrollModel::GetViewPos() const {
    const double position = FViewPos ? Clamp(FViewPos->Value, FMin, FMax) : FPosition;
    if (!FOptions.Has(nbElastic)) return position;
    // The second condition keeps the margin, which `Compressed` divides by, above zero.
    if (position < FMoveMin && FMoveMin > FMin) return FMoveMin - Compressed(FMoveMin - position, FMoveMin - FMin);
    if (position > FMoveMax && FMax > FMoveMax) return FMoveMax + Compressed(position - FMoveMax, FMax - FMoveMax);
    return position;
}

double TScrollModel::GetViewLength() const {
    return FViewLength ? std::max(FViewLength->Value, FSelMin) : FSelLength;
}

// Smoothing

void TScrollModel::SetSmoothingTime(int time) {
    if (std::exchange(FSmoothingTime, time) != time) StopSmoothing(true);
}

// Returns true when an animation will report the change, in which case `SetRangeEx` does not. A
// negative smoothing time animates the length as well; with a positive one, a change of length
// makes the view jump.
bool TScrollModel::FollowFrom(double oldPosition, double oldLength, TScrollFlags flags) {
    const bool withLength = FSmoothingTime < 0;
    if (!flags.Has(sfSmooth) || (!withLength && FSelLength != oldLength)) {
        StopSmoothing(false);
        return false;
    }
    if (FSmoothingTime == 0 || SmoothingFactor() <= 0) return false;
    // A running animation needs no restart, because `SmoothTick` reads the target anew at each
    // tick.
    if (FViewPos) return true;

    // Converts the time to animation frames: 200 ms at a factor of 256 and a period of 10 make 20.
    const double frames = std::fabs(FSmoothingTime) * SmoothingFactor() / (std::max(AnimPeriod(), 1) * 256.0);
    SetupSmoother(FSmoother, TSmootherMode::TwoPoles, frames, 0.999);
    FViewPos.emplace(oldPosition);
    if (withLength) FViewLength.emplace(oldLength);
    if (StartAnimation(Method<&TScrollModel::SmoothTick>(this), true)) return true;
    StopSmoothing(false);
    return false;
}

void TScrollModel::SmoothTick() {
    // Without a length follower each tick is reported, even if the value stood still.
    bool settled = true, changed = !FViewLength;
    const auto follow = [&](std::optional<TFollower>& shown, double target) {
        if (!shown) return;
        const double before = shown->Value;
        // Runs one filter step for each elapsed frame, so a late tick catches up.
        for (int frame = GetAnimTickCount(); frame > 0; --frame) shown->Value = FSmoother.Process(shown->State, target);
        // Far from zero a double cannot come as close as the threshold.
        const double reach = std::max(SettleThreshold(), std::fabs(target - shown->State.Base) * 1e-14);
        // The negated comparison also counts NaN as settled, so such a value cannot keep the
        // animation running.
        settled = settled && !(std::fabs(shown->Value - target) > reach);
        changed = changed || shown->Value != before;
    };
    follow(FViewPos, FPosition);
    follow(FViewLength, FSelLength);
    // Stopping first lets the handler see the final values. The report comes last because it may
    // free the model.
    if (settled) StopSmoothing(false);
    if (changed) FView.ViewChanged();
}

void TScrollModel::StopSmoothing(bool notify) {
    if (!FViewPos) return;
    StopAnimation(Method<&TScrollModel::SmoothTick>(this));
    // Has to be worked out before the followers are dropped, as it compares what they show with
    // the real range.
    const bool jumps = FViewPos->Value != FPosition || (FViewLength && FViewLength->Value != FSelLength);
    FViewPos.reset();
    FViewLength.reset();
    if (notify && jumps) FView.ViewChanged();
}

// Gliding

void TScrollModel::SetInertiaTime(int time) {
    if (std::exchange(FInertiaTime, time) != time) StopInertia();
}

void TScrollModel::TakeSample() {
    // The samples stay more than the shortest span apart, however often the pointer moves, so that the earlier one is
    // always recent.
    const TSample now{FPosition, FView.Milliseconds()};
    if (!FLastSample) {
        FEarlierSample = now;
        FLastSample = now;
    } else if (now.Time - FLastSample->Time > ShortestSampleMs) {
        // With samples at 0, 24 and 48 ms the earlier one is now that of 24, so a release at 50
        // measures over 26 ms.
        FEarlierSample = *std::exchange(FLastSample, now);
    }
}

double TScrollModel::TakeVelocity() {
    // Taking the sample away means that a move's momentum is used once.
    if (!std::exchange(FLastSample, std::nullopt)) return 0;
    const uint32_t elapsed = FView.Milliseconds() - FEarlierSample.Time;
    if (elapsed <= ShortestSampleMs) return 0;
    double pause = elapsed - LongestPauseMs;
    // A rest before the release weighs ever more: 150 ms since the earlier sample leave a pause of
    // 100, which becomes (11 * 11 - 1) * 10 = 1200, so the distance is divided by 1250. At 40 ms
    // it is divided by 40. The result is in units per tick.
    if (pause > 0) pause = (Sqr(pause * 0.1 + 1) - 1) * 10;
    return (FPosition - FEarlierSample.Position) / (pause + LongestPauseMs) * AnimPeriod();
}

void TScrollModel::EndMove() {
    const TWeak<TScrollModel> alive(this);
    FView.MoveEnded();
    if (!alive) return;

    FVelocity = FInertiaTime != 0 && FView.AllowsGliding() ? TakeVelocity() : 0;
    const bool glides =
        std::fabs(FVelocity) > SettleThreshold() && StartAnimation(Method<&TScrollModel::InertiaTick>(this), true);
    // A glide brings the position back itself when it stops; without one that has to happen now.
    if (!glides) SnapBack();
    if (alive) SnapToPage();
}

void TScrollModel::InertiaTick() {
    const TWeak<TScrollModel> alive(this);
    const int time = std::max(FInertiaTime, 1);
    FVelocity *= AnimDecay(IsOverscrolled() ? std::min(time, LongestGlideInMarginMs) : time);
    // Without `sfKeepGlide`, `SetRangeEx` would stop the very glide that moves the position.
    SetPositionEx(FPosition + FVelocity, true, {sfSmooth, sfKeepGlide});
    if (!alive || std::fabs(FVelocity) >= SettleThreshold()) return;
    StopInertia();
    if (alive) SnapToPage();
}

void TScrollModel::StopInertia() {
    // Does nothing when no glide runs. `SetRangeEx` calls this for every change during a drag, and
    // the samples of that drag have to survive it.
    if (!StopAnimation(Method<&TScrollModel::InertiaTick>(this))) return;
    FLastSample.reset();
    SnapBack();
}

bool TScrollModel::IsOverscrolled() const {
    return FOptions.Has(nbElastic) && (FPosition < FMoveMin || FPosition > FMoveMax);
}

void TScrollModel::SnapBack() {
    if (IsOverscrolled()) SetPositionEx(Clamp(FPosition, FMoveMin, FMoveMax), true, sfSmooth);
}

void TScrollModel::SnapToPage() {
    if (!FOptions.HasAny({nbPages, nbSnapToPage}) || PageSize == 0) return;
    // With a page of 100, 260 goes to 300. A tie such as 250 goes to the even page, 200, in the
    // default rounding mode.
    SetPositionEx(std::nearbyint(FPosition / PageSize) * PageSize, true, {sfSmooth, sfKeepGlide});
}

} // namespace kestrin
