// The template and the pictures of the classic file dialog. They are data in the code rather than resources, so they
// are there in whichever module links this layer.
#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

/// A child dialog that leaves room for one row below the standard controls.
const void* FavoritesDialogTemplate();
/// In bytes.
size_t FavoritesDialogTemplateSize();

enum TFavoriteButton { fbAdd, fbRemove };

/// Serves WM_DRAWITEM for one of the two buttons.
void DrawFavoriteButton(const DRAWITEMSTRUCT& item, TFavoriteButton button);

} // namespace kestrin
