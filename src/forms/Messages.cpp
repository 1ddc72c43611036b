#include "forms/Messages.h"

namespace kestrin {
namespace {

bool IsDown(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState shift = MouseOriginToShiftState();
    const auto include = [&](TShiftKey key, WPARAM flags) {
        if ((keys & flags) == flags) shift.Include(key);
    };
    include(ssShift, MK_SHIFT);
    include(ssCtrl, MK_CONTROL);
    include(ssLeft, MK_LBUTTON);
    include(ssRight, MK_RBUTTON);
    include(ssMiddle, MK_MBUTTON);
    include(ssTouch, MouseKeyTouch);
    include(ssPen, MouseKeyPen);
    include(ssCommand, MouseKeyPenCommand);
    return shift.With(ssAlt, IsDown(VK_MENU));
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    const bool alt = (HIWORD(keyData) & KF_ALTDOWN) != 0;
    return TShiftState().With(ssShift, IsDown(VK_SHIFT)).With(ssCtrl, IsDown(VK_CONTROL)).With(ssAlt, alt);
}

TShiftState KeyboardStateToShiftState() {
    return KeyDataToShiftState(0)
        .With(ssAlt, IsDown(VK_MENU))
        .With(ssLeft, IsDown(VK_LBUTTON))
        .With(ssRight, IsDown(VK_RBUTTON))
        .With(ssMiddle, IsDown(VK_MBUTTON));
}

TShiftState MouseOriginToShiftState() {
    constexpr uint32_t SignatureMask = 0xFFFFFF00;
    constexpr uint32_t PenOrTouchSignature = 0xFF515700;
    constexpr uint32_t TouchBit = 0x80;
    const auto info = static_cast<uint32_t>(GetMessageExtraInfo());
    if ((info & SignatureMask) != PenOrTouchSignature) return {};
    return info & TouchBit ? ssTouch : ssPen;
}

} // namespace kestrin
