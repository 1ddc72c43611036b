#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

/// The shape of every text field's system caret: invisible, since the fields paint their own. The system caret is
/// there for magnifiers and input methods, which follow it. Made on first use; `FreeCaretBitmap` deletes it.
HBITMAP SharedCaretBitmap();

} // namespace kestrin
