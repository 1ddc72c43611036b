// The buttons inside a scroll bar.
#pragma once

#include "controls/buttons/QuickBtn.h"

namespace kestrin {

class TQuickScroller;

/// Where on the knob a press lands.
enum TKnobZone { kzNone = -1, kzMiddle, kzStartEdge, kzEndEdge };

/// An arrow: steps once when pressed, and then repeatedly.
class TQuickScrollerBtn : public TQuickBtn {
public:
    TQuickScrollerBtn(TComponent* owner, TQuickScroller& scroller) : TQuickBtn(owner), FScroller(scroller) {}

    void SetDown(bool down) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool IsSecond() const { return Tag & 1; }

    TQuickScroller& FScroller;
};

/// The knob. It only reports a press; the scroller follows the drag.
class TQuickScrollerHandle : public TQuickBtn {
public:
    TQuickScrollerHandle(TComponent* owner, TQuickScroller& scroller) : TQuickBtn(owner), FScroller(scroller) {}

    TKnobZone HitZone(int x, int y, TShiftState shift) const;

    void Paint() override;
    void UpdatePaintBounds() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    /// The knob covers most of the scroller, so a right click on it is the scroller's.
    TPopupMenu* GetPopupMenu() override;
    void DoContextPopup(TPoint pos, bool& handled) override;

private:
    void PaintFrameless(TDIB& bitmap) const;
    void PaintRidges(TDIB& bitmap) const;
    void PaintGripBars(TDIB& bitmap) const;

    TQuickScroller& FScroller;
};

} // namespace kestrin
