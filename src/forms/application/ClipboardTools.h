// Whole streams and single numbers through the clipboard. Main thread only.
#pragma once

#include "base/Stream.h"
#include "base/windows/Win32.h"

namespace kestrin {

/// Writes the clipboard's block of that format to the stream and rewinds it; without one the stream is untouched.
void ClipboardToStream(UINT format, TMemoryStream& stream);
/// True when the clipboard took the whole stream.
bool StreamToClipboard(UINT format, const TMemoryStream& stream);

/// These three never throw. The pasting ones set `value` only when they answer true.
void CopyNumberToClipboard(double value);
/// Reads "0.5", "50", "50%" and "1/2" alike.
bool PasteNumber(double& value);
/// The same, limited to 0..1.
bool PasteUnitValue(double& value);

} // namespace kestrin
