// The options that knobs and sliders share. Portable.
#pragma once

#include "base/Flags.h"
#include "controls/core/Orientation.h"

namespace kestrin {

/// Members without a comment have no effect, and only keep their bit.
enum TWheelOption {
    wwAutoSize,          ///< A slider resizes itself so that its ruler's ticks fall on whole pixels.
    wwCentered,          ///< The fill grows from the middle of the travel.
    wwRight,             ///< The fill runs from the value to the end.
    wwEndless,           ///< The value wraps round.
    wwPause,             ///< The default value is the only pause.
    wwRulerPauses,       ///< The big ticks are pauses.
    wwRulerPauses_Small, ///< All ticks are pauses.
    wwShowDisabled,      ///< Dimmed, and never highlighted.
    wwNoMouseRelocation, ///< After a drag the cursor returns to where it began, not to the slider's handle.
    wwSmoothing,         ///< The position shown trails the value.
    wwTweakSmoothing,    ///< So it does during drags and auto-repeat.
    wwBorder,
    wwNoPress,
    wwIncMode,       ///< A press near the top or bottom steps the value over and over.
    wwSliderIncMode, ///< So does a press beside a slider's handle.
    wwNeedRelease,   ///< `OnRelease` fires even when a drag changed nothing.
    wwDelayedChange, ///< `OnRelease` also fires whenever a drag rests.
    wwNoVisSmoothing,
    wwInvalidateHandle, ///< A slider repaints only round its handle.
    wwKnobBeforeMask,
    wwFixedMoveSpeed,  ///< Finger and pen drag no faster than the mouse.
    wwFlipOrientation, ///< The other axis of the pointer drives the value.
    wwNoRightClick,    ///< The right button drags a knob instead of jumping to the pointer.
    wwBigLine,
    wwShadow,
};
using TWheelOptions = TFlags<TWheelOption>;

enum TVectorWheelOption {
    vwPointerOnCap,         ///< Also when the knob has a gear.
    vwFillRuler,            ///< The ticks within the fill take its colour.
    vwReflection,           ///< The rail's fill shows in the bevels of a slider's handle.
    vwSnapRuler,            ///< A slider's ticks, marks and fill lie on whole pixels.
    vwSnapHandle,           ///< So does its handle.
    vwFillRail,             ///< A slider's rail is filled.
    vwAutoRailColor,        ///< The rail's colour follows the parent's background.
    vwAutoGearOutColor,     ///< So does the outline of a knob.
    vwRaiseCap,             ///< A highlighted cap grows to the knob's width.
    vwAltRulerPan,          ///< `RulerPan` moves only the ruler, not the rail.
    vwPointerWithGearColor, ///< Instead of the fill colour.
};
using TVectorWheelOptions = TFlags<TVectorWheelOption, uint16_t>;

} // namespace kestrin
