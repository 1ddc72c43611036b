#pragma once

#include "base/Flags.h"
#include "base/windows/Win32.h"

namespace kestrin {

class TControl;

enum TInteractiveGesture { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
using TInteractiveGestures = TFlags<TInteractiveGesture>;

enum TInteractiveGestureOption {
    igoPanSingleFingerHorizontal,
    igoPanSingleFingerVertical,
    igoPanInertia,
    igoPanGutter,
    igoParentPassthrough, ///< Gestures that the control does not take go to its parent.
};
using TInteractiveGestureOptions = TFlags<TInteractiveGestureOption>;

/// The system's own pen and touch gestures that stay on over a control.
enum TTabletOption {
    toPressAndHold,
    toPenTapFeedback,
    toPenBarrelFeedback,
    toTouchUIForceOn,
    toTouchUIForceOff,
    toTouchSwitch,
    toFlicks,
    toSmoothScrolling,
    toFlickFallbackKeys,
};
using TTabletOptions = TFlags<TTabletOption>;

/// Which gestures a control takes.
class TTouchManager {
public:
    TInteractiveGestures InteractiveGestures;
    TInteractiveGestureOptions InteractiveGestureOptions{igoParentPassthrough};

    explicit TTouchManager(TControl& control) : FControl(control) {}

    /// The parent's until they are set.
    TTabletOptions TabletOptions() const { return FTabletOptions; }
    void SetTabletOptions(TTabletOptions options);
    bool ParentTabletOptions() const { return FParentTabletOptions; }
    void SetParentTabletOptions(bool inherit);
    /// Takes the parent's tablet options, unless the control has its own.
    void InheritTabletOptions();

    /// The system's flags for the tablet gestures that are switched off.
    LRESULT RefusedTabletGestures() const;

private:
    void ChangeTabletOptions(TTabletOptions options);

    TControl& FControl;
    TTabletOptions FTabletOptions{toPressAndHold};
    bool FParentTabletOptions = true;
};

} // namespace kestrin
