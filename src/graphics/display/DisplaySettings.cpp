#include "graphics/display/DisplaySettings.h"

#include "base/Animation.h"
#include "base/Settings.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {
namespace {

constexpr int DefaultAnimationLevel = 2;
constexpr int DefaultSmoothing = 128;

constinit TInputMode Input = DefaultInputMode;
constinit int AnimationLevel = DefaultAnimationLevel;
constinit bool TransparentMenus = true;
constinit int CursorDensity = 0;
constinit bool HighVisibility = false;

int ReadSetting(TStringView name, int fallback) {
    return TQuickRegIniFile().ReadInteger(GeneralSettingsKey, name, fallback);
}

} // namespace

constinit TDisplayHooks DisplayHooks;

void LoadDisplaySettings() {
    SetInputMode(static_cast<TInputMode>(ReadSetting(u"Input device type", DefaultInputMode)), false);
    SetFancyAnimations(ReadSetting(u"Fancy animations", DefaultAnimationLevel));
    SetSmoothingFactor(ReadSetting(u"Smoothing factor", DefaultSmoothing));
    SetMenuTransparency(ReadSetting(u"Menu transparency", 1) != 0);
    CursorDensity = ReadSetting(u"Cursors PPI", 0);
    ApplyDisplayScaling({.MainPPI = ReadSetting(u"Main PPI", 0),
                         .PopupsPPI = ReadSetting(u"Popups PPI", 0),
                         .ToolbarsPPI = ReadSetting(u"Toolbars PPI", 0),
                         .RoundedPPI = ReadSetting(u"Rounded PPI", 0),
                         .TruePPI = ReadSetting(u"True PPI", 0),
                         .ScaledLines = (ReadSetting(u"PPI flags", 1) & 1) != 0});
}

TInputMode InputMode() {
    return Input;
}

void SetInputMode(TInputMode mode, bool rebuildCursors) {
    if (std::exchange(Input, mode) != mode && rebuildCursors) DisplayHooks.RebuildCursors();
    DisplayHooks.ReloadMenuDefaults();
}

int FancyAnimations() {
    return AnimationLevel;
}

void SetFancyAnimations(int level) {
    if (std::exchange(AnimationLevel, level) == level) return;
    DisplayHooks.UpdateMenuAlphaMode();
    DisplayHooks.UpdateMenuPadding();
}

bool MenuTransparency() {
    return TransparentMenus;
}

void SetMenuTransparency(bool transparent) {
    TransparentMenus = transparent;
    DisplayHooks.UpdateMenuAlphaMode();
}

int CursorsPPI() {
    return CursorDensity;
}

bool HighVisibilitySetting() {
    return HighVisibility;
}

void ReadSharedSettings() {
    HighVisibility = ReadSetting(u"High Visibility", HighVisibility) != 0;
}

} // namespace kestrin
