// Key combinations and their texts. Portable.
#pragma once

#include <cstdint>

#include "base/Text.h"
#include "forms/Input.h"

namespace kestrin {

/// A key with Shift, Ctrl and Alt; 0 is none.
using TShortCut = uint16_t;

TShortCut ShortCut(TKey key, TShiftState shift = {});
TKey ShortCutKey(TShortCut shortCut);
TShiftState ShortCutShift(TShortCut shortCut);

/// For example "Shift+Ctrl+Del"; empty for a key that has no name.
TString ShortCutToText(TShortCut shortCut);
/// Reads such a text, in any case and order of the shift keys; 0 when it names no key.
TShortCut TextToShortCut(TStringView text);

} // namespace kestrin
