/*
 * Turns pointer travel, wheel units and repeat ticks into target values, and lets pauses hold the
 * value back. Steps and repeats are worked out from the current value alone, whereas a drag keeps
 * a position of its own, finer than the value. That position also counts the width of the pauses
 * below it, so a drag has to be started with the same range and pause setting that its moves use.
 * Targets are 64-bit, so that a step past the end of the range does not overflow.
 */
#include "controls/knobs/WheelRange.h"

#include "base/Numbers.h"

#include <span>

namespace kestrin {
namespace {

constexpr int SpeedUnit = 16;
constexpr int PausePixels = 20;

// With a SlowMotionDiv of 4 a step is 64 units. At a MoveSpeed of 32 a pixel adds 128, which is
// two steps, or 32 in slow motion, half a step.
double DragUnitsPerStep(const TWheelRange& range) {
    return SpeedUnit * range.SlowMotionDiv;
}

double ValueToDragPos(const TWheelRange& range, int64_t value) {
    return double(value - range.Min) * DragUnitsPerStep(range);
}

double PauseWidth(const TWheelRange& range) {
    return double(range.MoveSpeed) * PausePixels * range.SlowMotionDiv;
}

int64_t StepsFor(const TWheelRange& range, int64_t units) {
    // A product below 16 would divide to no step at all, so the least is 1. Units of 0 still give
    // 0.
    return Sign(units) * std::max<int64_t>(range.MoveSpeed * std::abs(units) / SpeedUnit, 1);
}

} // namespace

double TWheelRange::PositionOf(int value) const {
    return Span() > 0 ? double(int64_t{value} - Min) / double(Span()) : 0;
}

int TWheelRange::Wrapped(int64_t value) const {
    if (!Endless || Span() <= 0) return SaturateToInt(value);
    // The remainder of a negative number is negative, hence the added span: in an endless 0 to 99,
    // -1 gives 99 and 100 gives 0.
    return int(Min + ((value - Min) % Span() + Span()) % Span());
}

int64_t TWheelRange::Stepped(int value, int units) const {
    int64_t target = value + StepsFor(*this, units);
    // Either way the pause nearest the value wins. From 50 down to 10, pauses at 20 and 40 set the
    // target to 20 and then 40.
    for (const int pause : Pauses)
        if ((value < pause && pause < target) || (target < pause && pause < value)) target = pause;
    return target;
}

std::optional<int> TWheelRange::NextPause(int value, int direction) const {
    if (Endless && Pauses.empty()) return std::nullopt;
    if (direction > 0) {
        const auto above = std::ranges::upper_bound(Pauses, value);
        return above != Pauses.end() ? *above : Endless ? Pauses.front() : Max;
    }
    const auto notBelow = std::ranges::lower_bound(Pauses, value);
    return notBelow != Pauses.begin() ? *std::prev(notBelow) : Endless ? Pauses.back() : Min;
}

int64_t TWheelRange::Repeated(int value, int increment, float displayScale, int& interval) const {
    constexpr double PixelsPerDoubling = 32, ShortestInterval = 6;
    int units = Sign(increment);
    if (const double depth = std::abs(double(increment)) - 1; depth > 0) {
        // At 60 ms, scale 1 and an increment of 129, the time falls to 3.75. That is below 6, so
        // it doubles to 7.5 and the units double to 2.
        double time = std::max(interval * std::exp2(-depth / (PixelsPerDoubling * displayScale)), 1.0);
        for (; time < ShortestInterval; time *= 2) units *= 2;
        interval = Round(time);
    }
    return value + StepsFor(*this, units);
}

void TWheelDrag::Start(const TWheelRange& range, int value, bool ignorePauses) {
    FDragPos = ValueToDragPos(range, value);
    FStartOnPause = false;
    if (ignorePauses) return;
    for (const int pause : range.Pauses) {
        if (pause <= value) FDragPos += PauseWidth(range);
        if (pause == value) FStartOnPause = true;
    }
}

int64_t TWheelDrag::MoveBy(const TWheelRange& range, double pixels, bool slowMotion, bool ignorePauses) {
    const std::span<const int> pauses = ignorePauses ? std::span<const int>() : range.Pauses;
    const double width = PauseWidth(range);
    FDragPos += pixels * range.MoveSpeed * (slowMotion ? 1 : range.SlowMotionDiv);
    // A drag that starts on a pause stands at its upper end, so that it can leave at once in either direction.
    if (FStartOnPause && pixels < 0) FDragPos -= width;
    FStartOnPause = false;
    const double period = double(range.Span()) * DragUnitsPerStep(range) + double(pauses.size()) * width;
    if (range.Endless && period > 0) FDragPos -= period * std::floor(FDragPos / period);

    double pos = FDragPos;
    for (const int pause : pauses) {
        // With a pause at 10, Min 0 and the default speeds, the pause starts at 640 and is 2560
        // wide. Positions from 640 up to 3200 all give 10, and 3264 gives 704 / 64 = 11.
        const double start = ValueToDragPos(range, pause);
        if (pos < start + width) {
            pos = std::min(pos, start);
            break;
        }
        pos -= width;
    }
    return range.Min + Round64(Clamp(pos / DragUnitsPerStep(range), -0x1p40, 0x1p40));
}

int THotZones::IncrementAt(int pos, bool pressed) const {
    // For a height of 120 at scale 1, zone is 40 and edge 15. Position 0 gives 15 and position 10
    // gives 5. Position 30 would give -15, which becomes 0, or 1 during a press, so the outer
    // third counts only then.
    const int zone = std::max((Bottom - Top) / 3, LeastDepth), edge = std::max((Bottom - Top) / 8, LeastDepth);
    if (pos < Top + zone) return std::max(Round(float(Top + edge - pos) / Scale), int{pressed});
    if (pos >= Bottom - zone) return std::min(Round(float(Bottom - edge - pos - 1) / Scale), -int{pressed});
    return 0;
}

} // namespace kestrin
