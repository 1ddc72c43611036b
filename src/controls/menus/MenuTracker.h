#pragma once

#include "base/windows/QuickTimer.h"
#include "controls/menus/QuickPopupMenuWindow.h"

namespace kestrin {

/// One showing of a popup menu: the modal loop that takes the keyboard and the mouse for it. It lives on the stack of
/// `PopupQuickMenu`, so it outlasts a menu that a handler frees. Internal to the menus.
class TMenuTracker {
public:
    explicit TMenuTracker(TQuickPopupMenu& menu);
    /// Closes the menu, however the loop has ended.
    ~TMenuTracker();
    TMenuTracker(const TMenuTracker&) = delete;
    TMenuTracker& operator=(const TMenuTracker&) = delete;

    /// That of the open menu.
    static TMenuTracker* Current();
    /// Null once it has closed.
    TQuickPopupMenu* Menu() const { return FMenu; }

    /// Shows the sub-items of `root`, and returns when the menu has closed.
    void Run(TMenuItem& root, TPoint at);
    void Close();
    /// Lets go of the menu, whose windows have closed, and ends the loop.
    void Stop();

    void HandleKey(UINT msg, TKey key);
    void SetHotWindow(TQuickPopupMenuWindow& window);

private:
    void TakeMessage();
    void Idle();
    void ShowHelp();
    TQuickPopupMenuWindow* DeepestWindow() const;

    void OpenLevel(TMenuItem& item, TPoint at);
    /// Runs an item, or opens its submenu.
    void Activate(TMenuItem& item, TShiftState shift);
    void RunAndClose(TMenuItem& item);
    void RunAndStay(TMenuItem& item, TShiftState shift);
    void OpenSubmenu(TMenuItem& item);
    void StartSubmenuTimer(TMenuItem* item);
    void StopSubmenuTimer();
    void SubmenuTick(TObject*);

    void MoveSideways(TQuickPopupMenuWindow& window, TKey key);
    void SelectByAccel(TQuickPopupMenuWindow& window, char16_t character);

    void HandleMouse(const MSG& message);
    void HandleMove(const MSG& message);
    void Hover(TQuickPopupMenuWindow& window, TPoint screenPos);
    void DragOut(TQuickPopupMenuWindow& window, TPoint screenPos);
    void HandlePress(const MSG& message, TShiftState origin);
    void HandleRelease(const MSG& message, TShiftState origin);
    void HandleWheel(const MSG& message);
    void CloseAndPassOn(const MSG& message, TShiftState origin);

    TQuickPopupMenu* FMenu; ///< A menu that goes stops its tracker first.
    HHOOK FWindowHook = nullptr;
    HHOOK FMouseHook = nullptr;
    HWND FActiveWindow = GetActiveWindow();

    TOwned<TQuickTimer> FSubmenuTimer = Make<TQuickTimer>(nullptr);
    TWeak<TMenuItem> FPendingItem; ///< The one that the timer is running for.

    TPoint FLastMousePos{MaxInt, MaxInt};
    TPoint FOpenCursorPos;
    bool FSwallowNextUp = false; ///< The button that opened the menu is still down.
    bool FPressedInside = false;
};

} // namespace kestrin
