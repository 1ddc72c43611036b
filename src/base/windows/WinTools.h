#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

// Small services of the system, for the main thread.

bool IsKeyDown(int virtualKey);

/// For one byte of a keyboard state.
constexpr bool KeyStateDown(uint8_t state) {
    return (state & 0x80) != 0;
}

/// Drops one waiting message of the window in that range. A quit message is never lost.
void RemovePendingMessage(UINT first, UINT last, HWND window);
void RemovePendingMouseMessage(HWND window);
void RemovePendingMouseMove(HWND window);

/// Puts the cursor where it is, so that the window below it sees a mouse move.
void ResetCursorPos();

/// Dispatches up to `count` waiting paint messages of this thread.
void ProcessPaintMessages(int count);

bool GetMinimizeAnimation();
void SetMinimizeAnimation(bool on);

/// Where on the screen the click was that opens a menu.
TPoint MenuClickPoint();
void SetMenuClickPoint(int x, int y);

/// The base name of the file of the system's interface font.
TStringView UIFontFile();

/// Two messages that the host registers too.
UINT TransportMessage();
UINT AutomationMessage();

/// One request for a finer system clock, which ends with this object.
class TTimerResolution {
public:
    TTimerResolution() = default;
    ~TTimerResolution() { Set(-1); }
    TTimerResolution(const TTimerResolution&) = delete;
    TTimerResolution& operator=(const TTimerResolution&) = delete;

    /// In milliseconds, limited to what the system can do; a negative period ends the request.
    void Set(int period);
    int ActivePeriod() const { return FActivePeriod; }

private:
    int FActivePeriod = -1;
};

/// The same for the whole process, until shutdown.
void SetTimerResolution(int period);

/// 1 flips the taskbar's auto-hide and always-on-top, 0 restores them, and a negative number does whichever is next.
/// Shutdown restores them too.
void ToggleTaskbarAutoHide(int on);

void InitWinTools();
void DoneWinTools();

} // namespace kestrin
