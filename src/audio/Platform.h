#pragma once

// The small things that this layer needs of the system.

#include "base/Text.h"

namespace kestrin {

/// Text in the system's own 8-bit code page, as old tags hold it. The native build takes that to be Latin-1.
TString FromANSI(std::string_view bytes);
std::string ToANSI(TStringView text);

/// The number of the clipboard format of that name; the same for all programs.
unsigned RegisteredClipboardFormat(const TString& name);

/// Puts the calling thread one step below normal.
void LowerThreadPriority();

} // namespace kestrin
