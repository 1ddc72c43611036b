#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

/// A visible child window in the dialog font.
HWND AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, const TRect& bounds = {},
                int id = 0);

/// A modal text field near that place on the screen. True, with the new text, when the user confirms.
bool PromptForText(HWND owner, TPoint position, const TString& caption, TString& text);

/// Asks which state file to open or save; empty when the user cancels.
TString ChooseStateFile(HWND owner, bool save);

} // namespace kestrin
