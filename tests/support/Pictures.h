#pragma once

#include "base/Text.h"

namespace kestrin {

class TDIB;

/// Writes the bitmap to NAME.png in `PictureFolder()`, without its alpha, each pixel `zoom` times as large.
void SavePicture(const TDIB& bitmap, TStringView name, int zoom = 1);

} // namespace kestrin
