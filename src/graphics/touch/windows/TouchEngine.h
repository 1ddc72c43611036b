#pragma once

#include "base/QuickLists.h"
#include "forms/controls/WinControl.h"

#include <array>
#include <span>

namespace kestrin {

/// One finger, from the moment it lands to the moment it lifts. Positions are in its control's coordinates.
struct TTouchPoint {
    // Our own bits of `Flags`, above the system's TOUCHEVENTF ones.
    static constexpr uint32_t FirstOnControl = 1u << 29;
    static constexpr uint32_t CarriedOver = 1u << 30; ///< Already handed to the control as it is.
    static constexpr uint32_t Unchanged = 1u << 31;   ///< The latest input said nothing new.

    TWeak<TControl> Control;
    float StartX = 0;
    float StartY = 0;
    int StartTime = 0;
    int DownTime = 0;
    int TouchId = 0;
    int Time = 0;
    uint32_t Flags = 0;
    float X = 0;
    float Y = 0;
    float ContactWidth = -1;
    float ContactHeight = -1;
    std::array<int32_t, 4> UserData{-1, -1, -1, -1}; ///< The control's own.

    bool IsPrimary() const { return Flags & FirstOnControl; }
    bool IsDown() const { return Flags & TOUCHEVENTF_DOWN; }
    bool IsUp() const { return Flags & TOUCHEVENTF_UP; }

    /// When the finger has just landed, makes this its start and answers true.
    bool TakeDown();

    /// The way from the start, in designed pixels. False while the finger only hovers.
    bool GetMoveDelta(float& dx, float& dy) const;
};

/// Follows fingers through the system's touch messages, and hands each control those that landed on it.
class TTouchEngine {
public:
    /// Serves a window's WM_TOUCH.
    void DispatchTouch(TWinControl& window, const TMessage& message);
    void DispatchInputs(TWinControl& window, std::span<const TOUCHINPUT> inputs);

    /// During a control's `DoTouch`: its fingers.
    int Count() const { return std::min(FCount, FPoints.Count() - FFirstIndex); }
    TTouchPoint& GetPoint(int index) const { return FPoints[FFirstIndex + index]; }

    /// The control at a screen point, if it takes touch.
    static TControl* FindTouchTarget(TPoint screenPos);

    /// The place of the control's first point among all, or -1.
    int IndexOfControl(const TControl* control) const;
    void ClearPoints();

private:
    void Apply(const TOUCHINPUT& input, HWND window);
    TTouchPoint* FindPoint(DWORD id) const;
    TTouchPoint& Land(TTouchPoint* known, const TOUCHINPUT& input, TPoint screenPos);
    void HandOver();
    void Retire();

    TBufList<TTouchPoint> FPoints; // Those of one control lie together.
    TWeak<TWinControl> FServedWindow;
    int FFirstIndex = 0;
    int FCount = 0;
};

/// The process's engine. Main thread only.
TTouchEngine& TouchEngine();

} // namespace kestrin
