#pragma once

#include "controls/core/QuickBase.h"

namespace kestrin {

/// The base of the toolkit's windowed controls. It starts opaque and solid, and has no canvas.
class TQuickWinControl : public TQuickBase<TWinControl> {
public:
    explicit TQuickWinControl(TComponent* owner) : TQuickBase(owner, qfSolid) {}

    /// Brings the window's style and its registration for touch in line with the flags.
    virtual void RecalcState();

    /// These two invalidate only where the control's own painting shows, not its children. False without a window.
    bool InvalidateOutsideRect(const TRect& rect);
    bool InvalidateAll() { return InvalidateOutsideRect(GetRect_Outside()); }

    void InvalidateRect(const TRect& rect) override;
    void SetQuickFlags(TQuickFlags flags) override;
    void SetBounds(int left, int top, int width, int height) override;
    void ConstrainedResize(TSizeConstraints&) override {}
    void AlignControls(TControl* control, TRect& rect) override;
    TRect GetControlExtents() const override;
    void Update() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
};

/// Asked before a gesture starts on a window; true blocks it. The popup menus fill it in, to keep gestures from other
/// windows while one of them is open.
extern TDelegate<bool(TWinControl& window)> GestureBlocker;

// What every toolkit window does, forms included.

/// Serves CM_CONTROLCHANGE: a new child gets the window's metrics and is painted.
void ChildListChanged(TWinControl& window, const TMessage& message);

/// Serves WM_GESTURENOTIFY when gestures are to be blocked, and answers whether they are.
bool BlockGesturesIfNeeded(TWinControl& window);

/// Serves WM_TOUCHHITTESTING: finds the touch target nearest to the finger, the window itself included.
void TouchHitTest(TWinControl& window, TMessage& message);
/// The same for a window of which only these parts, given on the screen, are targets.
void TouchHitTest(TWinControl& window, std::span<const TRect> ownAreas, TMessage& message);

/// Lets a paint root draw over its child windows, and no other; registers the window for touch hit testing.
void ApplyQuickWindowState(TWinControl& window, TQuickFlags flags);

} // namespace kestrin
