#include "controls/combo/ComboMenu.h"

#include "controls/combo/QuickCombo.h"
#include "forms/application/Application.h"

namespace kestrin {

namespace {

TWeak<TQuickPopupMenu> ComboMenu;
TWeak<TQuickMenuItem> ItemBeingFilled;

} // namespace

TQuickPopupMenu& NeedComboMenu() {
    if (!ComboMenu) {
        auto* menu = Own<TQuickPopupMenu>(&Application());
        menu->SetAutoHotkeys(maManual);
        menu->SetAutoLineReduction(maManual);
        menu->SetOptions(menu->Options() | TQuickPopupOptions{poHideGutter, poHideSubArrows});
        ComboMenu = menu;
    }
    return *ComboMenu;
}

TQuickPopupMenu* SharedComboMenu() {
    return ComboMenu.Get();
}

void SetComboItemBeingFilled(TQuickMenuItem* item) {
    ItemBeingFilled = item;
}

TQuickMenuItem* ComboItemBeingFilled() {
    return ItemBeingFilled.Get();
}

void FreeComboMenu() {
    if (TQuickPopupMenu* menu = ComboMenu.Get()) menu->Free();
    ComboMenu = nullptr;
    ItemBeingFilled = nullptr;
}

} // namespace kestrin
