// How drags, wheel notches and auto-repeat move a value through a range with pauses. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrin {

/// A range, and how fast and where the value sticks in it. Results may lie outside the range: `Wrapped` and the
/// control's own limits come after.
struct TWheelRange {
    int Min = 0;
    int Max = 0;
    bool Endless = false;
    std::vector<int> Pauses; ///< Ascending.
    int MoveSpeed = 32;      ///< Sixteenths of a step for each pixel.
    int SlowMotionDiv = 4;

    /// The steps from position 0 to position 1: an endless range has one more, back to the start.
    int64_t Span() const { return int64_t{Max} - Min + Endless; }
    double PositionOf(int value) const;
    /// Brings a value into an endless range; any other only saturates to 32 bits.
    int Wrapped(int64_t value) const;

    /// Moves by as much as `units` pixels of drag, at least a step, and stops at the first pause on the way.
    int64_t Stepped(int value, int units) const;
    /// The next pause up or down, or else the end of the range. An endless range without pauses has none.
    std::optional<int> NextPause(int value, int direction) const;
    /// One step of auto-repeat. A larger `increment` shortens `interval`, and then makes the steps larger.
    int64_t Repeated(int value, int increment, float displayScale, int& interval) const;
};

/// Adds up the pointer's travel during a drag. Each pause takes 20 pixels to cross, and travel beyond the ends of the
/// range has to be dragged back.
class TWheelDrag {
public:
    void Start(const TWheelRange& range, int value, bool ignorePauses);
    /// The value after another move.
    int64_t MoveBy(const TWheelRange& range, double pixels, bool slowMotion, bool ignorePauses);

private:
    double FDragPos = 0;
    bool FStartOnPause = false;
};

/// The two ends of a control, where a press steps the value instead of dragging it.
struct THotZones {
    int Top;
    int Bottom;
    int LeastDepth;
    float Scale;

    /// Positive at the top, growing towards the edge. A press that is under way keeps a wider zone.
    int IncrementAt(int pos, bool pressed) const;
};

} // namespace kestrin
