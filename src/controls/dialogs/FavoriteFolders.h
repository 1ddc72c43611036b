// The rules of a file dialog's list of favourite folders. Portable.
#pragma once

#include "base/Text.h"

#include <vector>

namespace kestrin {

using TFolderList = std::vector<TString>;

/// The first entry for that folder, whatever its case and with or without a trailing backslash; -1 for none.
int IndexOfFavorite(const TFolderList& list, TStringView folder);

/// Adds a folder at the top or the end, or moves it there. The last entries make room when the list is full.
void AddFavorite(TFolderList& list, TStringView folder, bool atTop, int maxCount);

/// The first `maxCount` of these folders, tidied as `AddFavorite` does.
TFolderList TidiedFavorites(const TFolderList& source, int maxCount);

} // namespace kestrin
