// The user's choices for the look and feel of all windows. Portable; main thread only.
#pragma once

#include "base/Delegate.h"

namespace kestrin {

/// Reads the shared settings and applies them: the input mode, animations, transparency and all scaling.
void LoadDisplaySettings();

/// What those who draw cursors and menus want to hear of. Each fills in its own at start-up.
struct TDisplayHooks {
    TDelegate<void()> RebuildCursors;
    TDelegate<void()> ReloadMenuDefaults;  ///< The scaling or the input mode has been set.
    TDelegate<void()> UpdateMenuAlphaMode; ///< The animation level or the menus' transparency has changed.
    TDelegate<void()> UpdateMenuPadding;   ///< The animation level has changed.
};
extern TDisplayHooks DisplayHooks;

/// Other numbers may come from the settings, and count as the mouse.
enum TInputMode : int { imMouse, imTouch, imTouchFriendly };
inline constexpr TInputMode DefaultInputMode = imMouse;

TInputMode InputMode();
void SetInputMode(TInputMode mode, bool rebuildCursors = true);

/// 0 switches animations off; 2 is the usual level.
int FancyAnimations();
void SetFancyAnimations(int level);

bool MenuTransparency();
void SetMenuTransparency(bool transparent);

/// The density wanted for cursors; below 96 they follow the main metrics.
int CursorsPPI();

/// Whether controls are to show their values in a bolder way.
bool HighVisibilitySetting();
void ReadSharedSettings();

} // namespace kestrin
