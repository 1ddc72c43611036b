/*
 * Opens and closes the levels of a popup menu, kept as a stack of windows in which a window's
 * position is its level. `PopupQuickMenu` closes any other menu, lets the handlers prepare the
 * items and then hands over to a `TMenuTracker`, which returns when the menu has closed. Closing a
 * level first closes the deeper ones, and when the last is gone the tracker is stopped. Handlers
 * may close or free almost anything on the way, so weak references are tested again after calls
 * that can run them, before members are touched.
 */
#include "controls/menus/QuickPopupMenu.h"

#include "controls/menus/MenuDefaults.h"
#include "controls/menus/MenuTracker.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "forms/Busy.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

// Held weakly, so a bar that is destroyed while its menu runs reads as null.
TWeak<TWinControl>& MenuBar() {
    static TWeak<TWinControl> bar;
    return bar;
}

/// The key that one of the host's commands stands for, as its value is negative or positive.
struct TNavigation {
    int Command;
    TKey Backward;
    TKey Forward;
};

// A key of 0 means that the command does nothing in that direction: command 10 sends VK_RETURN for
// a positive value and no key for a negative one.
constexpr TNavigation Navigations[] = {
    {0, VK_UP, VK_DOWN}, {1, VK_UP, VK_DOWN}, {3, VK_UP, VK_DOWN}, {7, VK_UP, VK_DOWN},
    {10, 0, VK_RETURN},  {11, 0, VK_ESCAPE},  {13, 0, VK_UP},      {40, 0, VK_UP},
    {14, 0, VK_DOWN},    {41, 0, VK_DOWN},    {42, 0, VK_LEFT},    {43, 0, VK_RIGHT},
};

/// The host shows hints large, so with a hint every item can be read there.
void FillEmptyHints(const TMenuItem& parent) {
    // Goes into the sub-items of disabled and hidden items as well, and leaves hints that are
    // already set.
    for (TMenuItem* item : parent.Items()) {
        const TString& caption = item->Caption();
        if (item->Enabled() && item->Visible() && item->Hint().empty() && caption.size() >= 2 && caption[0] != u'-')
            item->SetHint(ReplaceAll(caption, u"&", u""));
        FillEmptyHints(*item);
    }
}

} // namespace

// Opening

void PopupQuickMenu(TQuickPopupMenu& menu, int x, int y, TComponent* popupComponent, TMenuItem* item) {
    if (menu.FTracker || menu.IsBeingFreed()) return;
    const TBusyScope busy;
    const TWeak<TQuickPopupMenu> alive(&menu);
    // Taken before `CloseQuickMenu`, since closing the other menu runs its handlers, and these may
    // free this menu or the item.
    const TWeak<TMenuItem> root(item ? item : &menu.Items());
    if (popupComponent) menu.SetPopupComponent(popupComponent);
    CloseQuickMenu();
    if (!alive || !root) return;

    menu.SetPopupPoint({x, y});
    // Gets `item` and not `root`, because null tells it to announce the whole menu. It comes
    // before the hints are filled, so that items made by a popup handler get theirs too.
    if (!menu.Announce(item) || !root) return;
    if (HighVisibilitySetting()) FillEmptyHints(*root);
    TMenuTracker(menu).Run(*root, {x, y});
}

bool TQuickPopupMenu::Announce(TMenuItem* item) {
    const TWeak<TQuickPopupMenu> alive(this);
    // `DoPopup` clears this only for the menu it is called on, and below that may be `home`
    // instead of this one.
    FClickedByDrag = false;
    if (!item) {
        DoPopup();
        return alive;
    }
    const TWeak<TMenuItem> root(item);
    // The item may belong to another menu. That menu's popup handler then prepares it, with the
    // same popup component as here.
    if (auto* home = dynamic_cast<TQuickPopupMenu*>(item->GetParentMenu())) {
        home->SetPopupComponent(PopupComponent());
        home->DoPopup();
    }
    if (!alive || !root || !root->Enabled()) return false;
    OnSelectItem(this, root);
    return alive;
}

void TQuickPopupMenu::Popup(int x, int y) {
    PopupQuickMenu(*this, x, y);
}

void TQuickPopupMenu::PopupForButton(TPoint screenPos, const TButtonPopup& popup) {
    // A menu that is open already must keep its own `FButtonPopup`, which the deeper levels still
    // read.
    if (FTracker) return;
    const TWeak<TQuickPopupMenu> alive(this);
    PopupAlign = popup.Align;
    FButtonPopup = popup;
    // `Popup` returns only when the menu has closed, so the button's look holds for all levels and
    // is not left over for a later plain `Popup`.
    const TFinally done([&] {
        if (alive) FButtonPopup.reset();
    });
    Popup(screenPos.X, screenPos.Y);
}

void TQuickPopupMenu::DoPopup() {
    FClickedByDrag = false;
    TPopupMenu::DoPopup();
}

TQuickPopupMenuWindow* TQuickPopupMenu::OpenWindow(TMenuItem& item, TPoint at) {
    const TWeak<TQuickPopupMenu> alive(this);
    const TWeak<TMenuItem> parent(&item);
    const size_t level = FWindows.size();
    if (&item != &Items()) item.Click(); // Its handler may fill it only now.
    // A different number of windows means that the click has opened or closed levels, so the new
    // one would no longer belong at `level`.
    if (!alive || !parent || !FTracker || FWindows.size() != level) return nullptr;
    // Comes before the test for visible items, as it can change which separators and titles are
    // shown.
    item.RethinkLines();
    if (std::ranges::none_of(item.Items(), &TMenuItem::Visible)) return nullptr;

    const TWeak<TQuickPopupMenuWindow> window = Own<TQuickPopupMenuWindow>(this, item, static_cast<int>(level));
    // A deeper level starts from the look of the one before it, with whatever `OnOpenWindow`
    // changed there.
    window->Props.Assign(level == 0 ? DefaultMenuProps() : FWindows.back()->Props);
    // Entered before the handler runs, so that `CloseWindow` called from the handler finds the
    // level open.
    FWindows.push_back(window);
    // Before `OnOpenWindow`, which thus has the last word on the look.
    LendButtonLook(*window);
    OnOpenWindow(this, *window);
    if (window && window->Menu()) window->Open(at);
    return window && window->Menu() ? window.Get() : nullptr;
}

void TQuickPopupMenu::LendButtonLook(TQuickPopupMenuWindow& window) const {
    if (!FButtonPopup) return;
    if (FButtonPopup->MinWidth > 0) window.Props.MinWidth = FButtonPopup->MinWidth;
    if (const auto& colors = FButtonPopup->Colors) {
        window.Props.SetBaseColors(colors->Back, colors->Highlight);
        // Here 0 stands for no fading, though `FadeText` itself would hide the text. The fade does
        // not build up from level to level, because `SetBaseColors` has just set all text colours
        // afresh.
        if (colors->TextFade != 0) window.Props.FadeText(colors->TextFade);
    }
}

// Closing

void TQuickPopupMenu::CloseWindow(TQuickPopupMenuWindow* window) {
    // Without an open window this is null, which `IsOpen` does not find, so closing a closed menu
    // does nothing.
    const TWeak<TQuickPopupMenuWindow> closing(window ? window : RootWindow());
    if (!IsOpen(closing)) return;
    const TWeak<TQuickPopupMenu> alive(this);
    // Once only, for its handler may well close the menu; and not to an owner that is half gone.
    if (!std::exchange(closing->FClosing, true) && !IsDestroying()) Guarded([&] { OnCloseWindow(this, *closing); });
    // Recursion closes the deepest level first. With levels 0 to 2 open, closing 0 calls
    // `OnCloseWindow` for 0, 1 and 2 in that order, and then removes 2, 1 and 0. If a handler has
    // closed this level itself, the next test ends the outer call.
    if (alive && IsOpen(closing)) CloseDeeperThan(*closing);
    if (!alive || !IsOpen(closing)) return;

    // Out of the list before `CloseLevel`, so that code run from there no longer sees this level
    // as open.
    std::erase(FWindows, closing.Get());
    // `FHotWindow` is a plain pointer and must not keep pointing to a closed level.
    if (FHotWindow == closing) FHotWindow = FWindows.empty() ? nullptr : FWindows.back();
    if (!FWindows.empty()) FWindows.back()->FOpenItem = nullptr;
    closing->CloseLevel();
    if (alive) FWindows.empty() ? LastWindowClosed() : UpdateAlphas();
}

void TQuickPopupMenu::CloseDeeperThan(const TQuickPopupMenuWindow& window) {
    // Closing the next level is enough, since that call takes the ones after it along.
    if (const auto next = static_cast<size_t>(window.Level()) + 1; next < FWindows.size()) CloseWindow(FWindows[next]);
}

void TQuickPopupMenu::LastWindowClosed() {
    if (!FTracker) return;
    const TWeak<TQuickPopupMenu> alive(this);
    FTracker->Stop();
    if (ActiveMenuBar()) ReleaseCapture();
    // The end of the highlight is reported before the end of the menu. Each call has its own test,
    // as the first handler may free the menu.
    if (alive && !IsDestroying()) Guarded([this] { OnSelectItem(this, nullptr); });
    if (alive && !IsDestroying()) Guarded([this] { OnCloseMenu(this); });
}

void TQuickPopupMenu::BeforeDestruction() {
    CloseWindow(nullptr);
    // Needed when no window is open yet: `CloseWindow` then returns at once and never reaches
    // `LastWindowClosed`.
    if (FTracker) FTracker->Stop();
    TPopupMenu::BeforeDestruction();
}

// The open levels

bool TQuickPopupMenu::IsOpen(const TQuickPopupMenuWindow* window) const {
    return std::ranges::find(FWindows, window) != FWindows.end();
}

TMenuItem* TQuickPopupMenu::RootItem() const {
    return RootWindow() ? RootWindow()->Item() : nullptr;
}

TQuickPopupMenuWindow* TQuickPopupMenu::FindLevel(const TMenuItem* item) const {
    const auto found = std::ranges::find(FWindows, item, &TQuickPopupMenuWindow::Item);
    // The test for null keeps a window whose own item is null from matching.
    return item && found != FWindows.end() ? *found : nullptr;
}

TQuickPopupMenuWindow* TQuickPopupMenu::WindowAt(TPoint screenPos) const {
    // Searched from the deepest level back, so where windows overlap the submenu wins over the
    // level that opened it.
    const auto found = std::find_if(FWindows.rbegin(), FWindows.rend(), [&](const TQuickPopupMenuWindow* window) {
        return window->BoundsRect().Contains(screenPos);
    });
    return found == FWindows.rend() ? nullptr : *found;
}

void TQuickPopupMenu::SetOptions(TQuickPopupOptions options) {
    FOptions = options;
    UpdateAlphas();
}

void TQuickPopupMenu::UpdateAlphas() {
    if (IsBeingFreed()) return;
    const bool translucent = MenuAlphaMode() != amOpaque;
    int alpha = 255;
    bool stepping = false;
    // Runs from the deepest level to the first. Levels down to the hot one take their own alpha,
    // and those before it lose a step each. With alpha 255, a step of 40 and level 1 of 0 to 2
    // hot, levels 2 and 1 get 255 and level 0 gets 215.
    for (auto next = FWindows.rbegin(); next != FWindows.rend(); ++next) {
        TQuickPopupMenuWindow& window = **next;
        if (translucent && !stepping) alpha = window.Props.Alpha;
        window.SetTargetAlpha(alpha);
        stepping |= translucent && &window == FHotWindow && FOptions.Has(poMultiAlphaBlend);
        // One step is also the lower limit, so that the first levels of a deep menu do not vanish.
        if (stepping) alpha = std::max(alpha - window.Props.AlphaStep, window.Props.AlphaStep);
    }
}

// For the whole process

TQuickPopupMenu* GetOpenQuickMenu() {
    return TMenuTracker::Current() ? TMenuTracker::Current()->Menu() : nullptr;
}

bool CloseQuickMenu() {
    if (!IsQuickMenuOpen()) return false;
    TMenuTracker::Current()->Close();
    return true;
}

bool CloseClickAnyOutsideMenu() {
    return IsQuickMenuOpen() && GetOpenQuickMenu()->Options().Has(poClickAnyOutside) && CloseQuickMenu();
}

int ForwardKeyToQuickMenu(int command, int value) {
    const auto navigation = std::ranges::find(Navigations, command, &TNavigation::Command);
    if (!IsQuickMenuOpen() || navigation == std::end(Navigations)) return 0;
    // A value of 0 sends no key either, yet the answer is still 1, because the command is a known
    // one.
    const TKey key = value > 0 ? navigation->Forward : value < 0 ? navigation->Backward : 0;
    if (key != 0) GetOpenQuickMenu()->FTracker->HandleKey(WM_KEYDOWN, key);
    return 1;
}

TWinControl* ActiveMenuBar() {
    return MenuBar();
}

void SetActiveMenuBar(TWinControl* bar) {
    MenuBar() = bar;
}

} // namespace kestrin
