// Every cursor is drawn from a font, at a size that follows the display. Main thread only.
#pragma once

#include "base/windows/Win32.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/cursors/CursorNumbers.h"

namespace kestrin {

/// As an index: the cursor goes into no table, and the caller destroys it.
inline constexpr TCursor DoNotInstall = MaxInt;

/// Makes a cursor of a glyph, by default of the cursor font, and installs it in the screen's table.
HCURSOR CreateFontCursor(char16_t glyph, TCursor index, TColor color = clWhite, TQuickFont* font = nullptr);

/// From the top left corner of a 32-bit bitmap with straight alpha.
HCURSOR CursorFromDIB(const TDIB& bitmap, int width, int height, TPoint hotSpot);

/// Installs our cursors, and our look for the standard ones.
void ApplyCursors();
void RemoveCursors();

/// Installs the four cursors of a file drag, once.
void NeedDragCursors();

/// After the display settings have been read.
void InitCursors();
void DoneCursors();

} // namespace kestrin
