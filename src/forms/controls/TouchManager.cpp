#include "forms/controls/TouchManager.h"

#include "forms/controls/WinControl.h"

#include <utility>

namespace kestrin {

void TTouchManager::SetTabletOptions(TTabletOptions options) {
    FParentTabletOptions = false;
    ChangeTabletOptions(options);
}

void TTouchManager::SetParentTabletOptions(bool inherit) {
    if (std::exchange(FParentTabletOptions, inherit) != inherit && FControl.Parent())
        FControl.Perform(CM_PARENTTABLETOPTIONSCHANGED);
}

void TTouchManager::InheritTabletOptions() {
    if (FParentTabletOptions && FControl.Parent()) ChangeTabletOptions(FControl.Parent()->Touch().TabletOptions());
}

void TTouchManager::ChangeTabletOptions(TTabletOptions options) {
    if (std::exchange(FTabletOptions, options) != options) FControl.Perform(CM_TABLETOPTIONSCHANGED);
}

LRESULT TTouchManager::RefusedTabletGestures() const {
    static constexpr std::pair<TTabletOption, LRESULT> DisablingFlags[] = {
        {toPressAndHold, 0x1},     {toPenTapFeedback, 0x8},      {toPenBarrelFeedback, 0x10},
        {toTouchUIForceOn, 0x100}, {toTouchUIForceOff, 0x200},   {toTouchSwitch, 0x8000},
        {toFlicks, 0x10000},       {toSmoothScrolling, 0x80000}, {toFlickFallbackKeys, 0x100000},
    };
    LRESULT refused = 0;
    for (const auto& [option, flag] : DisablingFlags)
        if (!FTabletOptions.Has(option)) refused |= flag;
    return refused;
}

} // namespace kestrin
