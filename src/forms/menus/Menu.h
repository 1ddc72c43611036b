#pragma once

#include "forms/menus/MenuItem.h"

namespace kestrin {

/// A tree of menu items, and the shortcuts into it. Portable.
class TMenu : public TComponent {
public:
    using TComponent::TComponent;

    /// The root item, whose sub-items are the menu's first level.
    TMenuItem& Items();
    /// Makes an item of the class that this menu uses.
    virtual TMenuItem* CreateMenuItem(TComponent* owner);

    TMenuAutoFlag AutoHotkeys() { return Items().AutoHotkeys(); }
    void SetAutoHotkeys(TMenuAutoFlag flag) { Items().SetAutoHotkeys(flag); }
    TMenuAutoFlag AutoLineReduction() { return Items().AutoLineReduction(); }
    void SetAutoLineReduction(TMenuAutoFlag flag) { Items().SetAutoLineReduction(flag); }

    /// Clicks the item whose live shortcut this is, and returns whether there was one. The handlers that opening
    /// the menu down to the item would run come first, as they are what keeps it up to date.
    bool IsShortCut(TShortCut shortCut, TComponent* source = nullptr);
    /// Whether the click being handled now came from a shortcut key.
    static bool ClickedByShortCut();

protected:
    /// Lets the menu's user bring the items up to date before a shortcut that was pressed in `source` runs.
    virtual void PrepareForShortCut([[maybe_unused]] TComponent* source) {}

private:
    TMenuItem* FItems = nullptr; ///< Owned as a component.
};

/// Which way a popup menu extends from its point: `paLeft` has its left edge there.
enum TPopupAlignment { paLeft, paRight, paCenter };

/// A menu that opens at a point. Showing it is left to a subclass. Portable.
class TPopupMenu : public TMenu {
public:
    TNotifyEvent OnPopup;

    using TMenu::TMenu;

    /// Opens the menu at a screen point. Here that is only `SetPopupPoint` and `DoPopup`.
    virtual void Popup(int x, int y);
    /// Fires `OnPopup`, just before the menu shows.
    virtual void DoPopup();

    /// What the menu was last opened for.
    TComponent* PopupComponent() const { return FPopupComponent.Get(); }
    void SetPopupComponent(TComponent* component) { FPopupComponent = component; }
    TPoint PopupPoint() const { return FPopupPoint; }
    void SetPopupPoint(TPoint point) { FPopupPoint = point; }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment alignment) { FAlignment = alignment; }
    /// Whether a right click on a control opens its menu.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool autoPopup) { FAutoPopup = autoPopup; }
    int HelpContext() { return Items().HelpContext(); }
    void SetHelpContext(int context) { Items().SetHelpContext(context); }

protected:
    void PrepareForShortCut(TComponent* source) override;

private:
    TWeak<TComponent> FPopupComponent;
    TPoint FPopupPoint;
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = true;
};

} // namespace kestrin
