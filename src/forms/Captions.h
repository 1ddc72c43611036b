// The hot keys inside captions. Portable.
#pragma once

#include "base/Text.h"

namespace kestrin {

/// The character that a single "&" marks in a caption, or 0. "&&" stands for the sign itself.
char16_t GetHotkey(TStringView caption);
/// The caption as it reads: without its marker, and with "&&" as one sign.
TString StripHotkey(TStringView caption);
/// Whether `character` is the caption's hot key, ignoring case.
bool IsAccel(char16_t character, TStringView caption);

} // namespace kestrin
