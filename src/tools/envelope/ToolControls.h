// The settings of a tool as a value type, and the table that ties each of them to the control that edits it.
#pragma once

#include "base/Numbers.h"
#include "base/Settings.h"

#include <string_view>

namespace kestrin {

/// One wheel or slider of a tool: the name under which its value is saved, the field it edits and its range.
template <class TSettings>
struct TToolControl {
    std::u16string_view Name;
    int TSettings::*Value;
    int Min;
    int Max;
    int Default;
};

/// Puts every value back into its control's range, as after loading it from outside.
template <class TSettings, size_t N>
void ClampToControls(TSettings& settings, const TToolControl<TSettings> (&controls)[N]) {
    for (const TToolControl<TSettings>& control : controls)
        settings.*control.Value = Clamp(settings.*control.Value, control.Min, control.Max);
}

/// The share of its travel at which a control stands, 0..1.
template <class TSettings>
double TravelOf(const TSettings& settings, const TToolControl<TSettings>& control) {
    if (control.Max <= control.Min) return 0;
    return double(settings.*control.Value - control.Min) / (control.Max - control.Min);
}

/// Where a tool's dialog keeps its values: "Tools\" and the form's name.
inline TString ToolSettingsSection(TStringView formName) {
    return u"Tools\\" + TString(formName);
}

/// Loads or saves the values of the controls under the tool's section. A loaded value is kept within its control's
/// range, and a missing one leaves the field as it was.
template <class TSettings, size_t N>
void SaveLoadToolControls(TSettings& settings, const TToolControl<TSettings> (&controls)[N], TQuickRegIniFile& ini,
                          TStringView formName, bool save) {
    const TString section = ToolSettingsSection(formName);
    for (const TToolControl<TSettings>& control : controls) {
        int& value = settings.*control.Value;
        if (save)
            ini.WriteInteger(section, control.Name, value);
        else
            value = Clamp(ini.ReadInteger(section, control.Name, value), control.Min, control.Max);
    }
}

} // namespace kestrin
