// The toolkit's popup menu. At most one is open in the process. Main thread only.
#pragma once

#include "controls/buttons/ButtonMenu.h"
#include "controls/menus/QuickMenuItem.h"
#include "forms/menus/Menu.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {

class TMenuTracker;
class TQuickPopupMenuWindow;
class TWinControl;

enum TQuickPopupOption {
    poHideGutter,      ///< A level without check marks or glyphs has no strip for them.
    poHideSubArrows,   ///< Likewise for submenu arrows.
    poMultiAlphaBlend, ///< The levels before the one under the pointer become more transparent.
    poSingleColumn,    ///< A level shows one column at a time, and scrolls.
    poScrollOnMouseWheel,
    poClickAnyOutside, ///< A click outside is passed on even to the control that opened the menu.
    poEatClicks,       ///< A click outside is passed on to nothing.
};
using TQuickPopupOptions = TFlags<TQuickPopupOption>;

using TOnOpenWindow = TDelegate<void(TObject* sender, TQuickPopupMenuWindow& window)>;
using TOnSelectItem = TDelegate<void(TObject* sender, TMenuItem* item)>;

/// Shows its items in windows of its own, one for each open level, and runs a message loop until they have closed.
/// An item's `OnClick` runs after that, from the loop outside. Any handler may free the menu.
///
///     Menu = Add<TQuickPopupMenu>(u"Menu");
///     Menu->SetAutoLineReduction(maManual); // Or a title at the very top is hidden.
///     Menu->Items().Add(u"-Edit");
///     Menu->Items().Add(u"&Copy", Method<&TMyForm::Copy>(this))->SetShortCut(TextToShortCut(u"Ctrl+C"));
class TQuickPopupMenu : public TPopupMenu, public IButtonMenu {
public:
    /// On which side of its point the first level lies.
    TPopupAlign PopupAlign = Popup_Right;

    TOnOpenWindow OnOpenWindow; ///< Before a level is laid out: the time to change its `Props`.
    TOnOpenWindow OnCloseWindow;
    TNotifyEvent OnCloseMenu;
    TOnSelectItem OnSelectItem; ///< The highlight has moved; null for no item.

    using TPopupMenu::TPopupMenu;

    TQuickMenuItem& Items() { return static_cast<TQuickMenuItem&>(TPopupMenu::Items()); }
    TQuickPopupOptions Options() const { return FOptions; }
    void SetOptions(TQuickPopupOptions options);

    /// The open levels, the deepest last.
    std::span<TQuickPopupMenuWindow* const> Windows() const { return FWindows; }
    TQuickPopupMenuWindow* RootWindow() const { return FWindows.empty() ? nullptr : FWindows.front(); }
    /// The item whose sub-items the first level shows; null while closed.
    TMenuItem* RootItem() const;
    /// Closes a level and all deeper ones; null closes the menu.
    void CloseWindow(TQuickPopupMenuWindow* window);

    /// For `OnClick`: whether the item was dragged out, its picture, and where in that the pointer holds it.
    bool ClickedByDrag() const { return FClickedByDrag; }
    TDIB* DragImage() const { return FDragImage.get(); }
    TPoint DragOffset() const { return FDragOffset; }

    void Popup(int x, int y) override;
    void PopupForButton(TPoint screenPos, const TButtonPopup& popup) override;
    void DoPopup() override;
    TMenuItem* CreateMenuItem(TComponent* owner) override { return Own<TQuickMenuItem>(owner); }

protected:
    void BeforeDestruction() override;

private:
    friend class TMenuTracker;
    friend class TQuickPopupMenuWindow;
    friend void PopupQuickMenu(TQuickPopupMenu&, int, int, TComponent*, TMenuItem*);
    friend int ForwardKeyToQuickMenu(int, int);

    /// Runs the handlers that come before opening. False when there is then nothing to open.
    bool Announce(TMenuItem* item);
    /// Null when the item has nothing to show, or a handler has closed the menu.
    TQuickPopupMenuWindow* OpenWindow(TMenuItem& item, TPoint at);
    void LendButtonLook(TQuickPopupMenuWindow& window) const;
    void LastWindowClosed();
    bool IsOpen(const TQuickPopupMenuWindow* window) const;
    void CloseDeeperThan(const TQuickPopupMenuWindow& window);
    /// The level that shows the item's sub-items.
    TQuickPopupMenuWindow* FindLevel(const TMenuItem* item) const;
    TQuickPopupMenuWindow* WindowAt(TPoint screenPos) const;
    void UpdateAlphas();

    TQuickPopupOptions FOptions{poMultiAlphaBlend, poScrollOnMouseWheel};
    std::vector<TQuickPopupMenuWindow*> FWindows; ///< Owned as components.
    TQuickPopupMenuWindow* FHotWindow = nullptr;
    TMenuTracker* FTracker = nullptr; ///< While the menu is open.
    std::optional<TButtonPopup> FButtonPopup;
    bool FClickedByDrag = false;
    TOwned<TDIB> FDragImage;
    TPoint FDragOffset;
};

/// Opens a menu at a screen point, or with `item` that item's submenu, and returns when it has closed. Any other menu
/// is closed first; one that is open already stays as it is.
void PopupQuickMenu(TQuickPopupMenu& menu, int x, int y, TComponent* popupComponent = nullptr,
                    TMenuItem* item = nullptr);

TQuickPopupMenu* GetOpenQuickMenu();
inline bool IsQuickMenuOpen() {
    return GetOpenQuickMenu() != nullptr;
}
/// These answer whether they closed a menu; the second closes only one with `poClickAnyOutside`.
bool CloseQuickMenu();
bool CloseClickAnyOutsideMenu();

/// Works the open menu with one of the host's navigation commands. 1 when that was one it knows.
int ForwardKeyToQuickMenu(int command, int value);

/// The bar whose menu is running. It gets the mouse over itself, and the Left and Right keys that the menu leaves.
TWinControl* ActiveMenuBar();
void SetActiveMenuBar(TWinControl* bar);

} // namespace kestrin
