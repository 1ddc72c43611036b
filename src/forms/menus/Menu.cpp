#include "forms/menus/Menu.h"

namespace kestrin {
namespace {

bool RunningShortCut = false;

TMenuItem* FindShortCut(const TMenuItem& parent, TShortCut shortCut, bool liveOnly) {
    for (TMenuItem* item : parent.Items()) {
        if (item->ShortCut() == shortCut && (!liveOnly || item->IsShortCutLive())) return item;
        if (TMenuItem* found = FindShortCut(*item, shortCut, liveOnly)) return found;
    }
    return nullptr;
}

/// Runs the handlers of the submenus around an item, outermost first.
void OpenWayTo(const TMenuItem& item) {
    const TWeak<TMenuItem> submenu = item.Parent();
    if (!submenu || !submenu->Parent()) return;
    OpenWayTo(*submenu);
    if (submenu) submenu->Click();
}

} // namespace

TMenuItem& TMenu::Items() {
    if (!FItems) {
        FItems = CreateMenuItem(this);
        FItems->FMenu = this;
    }
    return *FItems;
}

TMenuItem* TMenu::CreateMenuItem(TComponent* owner) {
    return Own<TMenuItem>(owner);
}

bool TMenu::IsShortCut(TShortCut shortCut, TComponent* source) {
    // Live or not: the handlers may be about to enable the item.
    const TWeak<TMenuItem> candidate = shortCut ? FindShortCut(Items(), shortCut, false) : nullptr;
    if (!candidate) return false;

    const TWeak<TMenu> alive(this);
    const bool outer = std::exchange(RunningShortCut, true);
    const TFinally done([outer] { RunningShortCut = outer; });
    PrepareForShortCut(source);
    if (candidate) OpenWayTo(*candidate);
    if (!alive) return true;

    TMenuItem* item = FindShortCut(Items(), shortCut, true);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::ClickedByShortCut() {
    return RunningShortCut;
}

void TPopupMenu::Popup(int x, int y) {
    SetPopupPoint({x, y});
    DoPopup();
}

void TPopupMenu::DoPopup() {
    OnPopup(this);
}

void TPopupMenu::PrepareForShortCut(TComponent* source) {
    if (source) SetPopupComponent(source);
    DoPopup();
}

} // namespace kestrin
