// Keeps the places of windows and the values of controls in the settings. What is not stored stays as it is.
// `SaveLoadBooleans` and `SaveLoadIntegers`, for plain variables, are in core/Settings.h.
#pragma once

#include "base/Flags.h"
#include "base/Settings.h"

namespace kestrin {

class TControl;
class TCustomForm;

enum TPlacementPart { ppPosition, ppSize };

/// These two use the subsection that has the form's name. A size is stored divided by `sizeScale`, for a form whose
/// size is loaded before it is scaled to its display.
void LoadFormPlacement(TCustomForm& form, const TQuickRegIniFile& ini, TStringView section, bool applyMaximized);
void SaveFormPlacement(TCustomForm& form, TQuickRegIniFile& ini, TStringView section, TFlags<TPlacementPart> parts,
                       float sizeScale = 1);

/// One number for each selector, button, scroller, track slider or collapsible panel, under the control's name.
/// Loading sets them in order and fires their events.
void SaveLoadControls(std::initializer_list<TControl*> controls, TQuickRegIniFile& ini, TStringView section, bool save);

} // namespace kestrin
