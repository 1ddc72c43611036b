#pragma once

#include "base/Geometry.h"
#include "base/windows/Win32.h"
#include "forms/Input.h"

namespace kestrin {

/// A message on its way through a control. Handlers may change every field.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    /// The point that mouse messages pack into `LParam`.
    TPoint Pos() const { return PointFromLParam(LParam); }
    /// The key or character of a key message; 0 once a handler has used it up.
    TKey CharCode() const { return static_cast<TKey>(WParam); }
    int WheelDelta() const { return static_cast<short>(HIWORD(WParam)); }
    /// The shift state of a `CM_MOUSEWHEEL`.
    TShiftState WheelShift() const { return TShiftState::FromBits(LOWORD(WParam)); }

    template <class T>
    T* WParamAs() const {
        return reinterpret_cast<T*>(WParam);
    }
    template <class T>
    T* LParamAs() const {
        return reinterpret_cast<T*>(LParam);
    }
};

inline WPARAM WheelToWParam(TShiftState shift, int delta) {
    return MAKEWPARAM(shift.Bits(), delta);
}

/// The messages that controls send each other. A pointer to a control is always a `TControl*`.
enum : UINT {
    CM_BASE = 0xB000,
    CM_ACTIVATE = CM_BASE,
    CM_DEACTIVATE,
    CM_ENTER,      ///< The focus has moved into the control.
    CM_EXIT,       ///< The focus has moved out of the control.
    CM_DIALOGKEY,  ///< A navigation key that the focused control does not want, offered to all. 1: used.
    CM_DIALOGCHAR, ///< Likewise a character, for accelerators. 1: used.
    CM_HITTEST,    ///< Does the windowless control take the mouse at `Pos()`? HTCLIENT or HTNOWHERE.
    CM_VISIBLECHANGED,
    CM_ENABLEDCHANGED,
    CM_COLORCHANGED,
    CM_FONTCHANGED,
    CM_CURSORCHANGED,
    CM_TEXTCHANGED,
    CM_SHOWHINTCHANGED,
    CM_SHOWINGCHANGED, ///< The window is to be shown (`WParam` 1) or hidden now.
    CM_TABLETOPTIONSCHANGED,
    CM_PARENTCOLORCHANGED, ///< With `WParam` 1, `LParam` is the colour to take instead of the parent's.
    CM_PARENTFONTCHANGED,
    CM_PARENTSHOWHINTCHANGED,
    CM_PARENTTABLETOPTIONSCHANGED,
    CM_MOUSEENTER,    ///< Climbs the parents; for them `LParam` is the control entered.
    CM_MOUSELEAVE,    ///< Likewise.
    CM_MOUSEWHEEL,    ///< `WheelShift()`, `WheelDelta()` and the screen `Pos()`. Climbs until answered with 1.
    CM_MOUSEACTIVATE, ///< As WM_MOUSEACTIVATE, for the control under the mouse. Answers a `TMouseActivate`.
    CM_GESTURE,       ///< `LParam` points to a `TGestureEventInfo`. 1: handled.
    CM_CONTROLCHANGE, ///< `WParam` is a child that has been inserted (`LParam` 1) or removed (0); its `Parent` is set.
    CM_RECREATEWND,
    CM_RELEASE = CM_BASE + 0x21, ///< The receiver frees itself.

    /// A key message is first offered to its control under this offset. An answer of 1 uses the key up.
    CN_BASE = 0xBC00,
    CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
    CN_KEYUP = CN_BASE + WM_KEYUP,
    CN_CHAR = CN_BASE + WM_CHAR,
    CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
    CN_SYSKEYUP = CN_BASE + WM_SYSKEYUP,
    CN_SYSCHAR = CN_BASE + WM_SYSCHAR,
    CN_KEYLAST = CN_KEYDOWN + 9,
};

/// Asks which of the system's pen and touch gestures the window refuses at the screen `Pos()`.
inline constexpr UINT TabletQueryGesturesMessage = 0x02CC;

inline bool IsKeyMessage(UINT msg) {
    return msg >= WM_KEYDOWN && msg <= WM_KEYDOWN + 9;
}
inline bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEMOVE && msg <= WM_MOUSEHWHEEL;
}

/// Key flags with which a mouse message that is posted again keeps its origin.
inline constexpr WPARAM MouseKeyTouch = 0x4000;
inline constexpr WPARAM MouseKeyPen = 0x8000;
inline constexpr WPARAM MouseKeyPenCommand = 0x18000;

/// The shift state of a mouse message with these key flags, including Alt and the message's origin.
TShiftState KeysToShiftState(WPARAM keys);
/// The shift state of a key message with this `LParam`.
TShiftState KeyDataToShiftState(LPARAM keyData);
/// The shift keys and mouse buttons that are down now.
TShiftState KeyboardStateToShiftState();
/// `ssTouch` or `ssPen` when the system made the current mouse message from such input.
TShiftState MouseOriginToShiftState();

} // namespace kestrin
