// Plain descriptions of keyboard, mouse and gesture input. Portable.
#pragma once

#include <cstdint>

#include "base/Flags.h"
#include "base/Geometry.h"

namespace kestrin {

/// The keys and buttons held during an event, and where the event came from.
enum TShiftKey {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble, ///< A double click; on a wheel event, the horizontal wheel.
    ssTouch,
    ssPen,
    ssCommand, ///< The pen's secondary button, or a mouse event made by the touch engine.
};
using TShiftState = TFlags<TShiftKey>;

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

/// What a click into an inactive window does. The values after `maDefault` are the system's.
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };

/// A virtual key code. A key handler sets it to 0 to say that the key is used up.
using TKey = uint16_t;

/// An index into the screen's cursor table. Positive numbers are free for the program's own cursors.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

enum TGestureID { igiBegin = 257, igiEnd, igiZoom, igiPan, igiRotate, igiTwoFingerTap, igiPressAndTap };

enum TGestureFlag { gfBegin, gfInertia, gfEnd };
using TGestureFlags = TFlags<TGestureFlag>;

/// One step of a touch gesture. Points are in the client coordinates of the control that receives it.
struct TGestureEventInfo {
    TGestureID GestureID = igiBegin;
    TPoint Location;
    TGestureFlags Flags;
    double Angle = 0;     ///< Rotate: radians.
    TPoint InertiaVector; ///< Pan, with `gfInertia`.
    int Distance = 0;     ///< Zoom, pan and two-finger tap: between the fingers.
    TPoint TapLocation;   ///< Press and tap: the second finger.
};

} // namespace kestrin
