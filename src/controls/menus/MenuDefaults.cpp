#include "controls/menus/MenuDefaults.h"

#include "base/windows/SystemFunctions.h"
#include "controls/core/QuickWinControl.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "forms/application/Screen.h"
#include "graphics/display/DisplayScaling.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr int TranslucentAlpha = 251;

TQuickMenuProp* Defaults = nullptr;
TMenuAlphaMode AlphaMode = amOpaque;

void ReloadDefaults() {
    Defaults->LoadDefaults(PopupMetrics().ScaleFactor());
    UpdateMenuAlphaMode();
}

bool BlocksGestures(TWinControl& window) {
    return IsQuickMenuOpen() && !dynamic_cast<TQuickPopupMenuWindow*>(&window.Root()) && !CloseClickAnyOutsideMenu();
}

} // namespace

TQuickMenuProp& DefaultMenuProps() {
    return *Defaults;
}

TMenuAlphaMode MenuAlphaMode() {
    return AlphaMode;
}

void UpdateMenuAlphaMode() {
    if (!MenuTransparency() || FancyAnimations() <= 0)
        AlphaMode = amOpaque;
    else if (HasDwmComposition())
        AlphaMode = IsCompositionEnabled() ? amAnimated : amOpaque;
    else
        AlphaMode = amTranslucent;
    Defaults->Alpha = AlphaMode == amOpaque ? 255 : TranslucentAlpha;
}

void StartUpMenus() {
    Defaults = new TQuickMenuProp;
    ReloadDefaults();
    DisplayHooks.ReloadMenuDefaults = [] { ReloadDefaults(); };
    DisplayHooks.UpdateMenuAlphaMode = [] { UpdateMenuAlphaMode(); };
    DisplayHooks.UpdateMenuPadding = [] { Defaults->SetPadding(FancyAnimations() >= 3 ? 2 : 0); };
    CloseOpenMenu = [] { return CloseQuickMenu(); };
    GestureBlocker = [](TWinControl& window) { return BlocksGestures(window); };
}

void ShutDownMenus() {
    if (!Defaults) return;
    CloseQuickMenu();
    for (size_t i = Screen().Forms().size(); i-- > 0;)
        if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(Screen().Forms()[i])) window->Free();
    DisplayHooks.ReloadMenuDefaults = DisplayHooks.UpdateMenuAlphaMode = DisplayHooks.UpdateMenuPadding = nullptr;
    CloseOpenMenu = nullptr;
    GestureBlocker = nullptr;
    delete std::exchange(Defaults, nullptr);
}

} // namespace kestrin
