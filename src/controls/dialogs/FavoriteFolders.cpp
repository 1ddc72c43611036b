/*
 * Keeps a list of folders free of duplicates and within a limit; adding and tidying both rely on
 * one comparison that ignores case and a trailing backslash.
 */
#include "controls/dialogs/FavoriteFolders.h"

#include "base/FileNames.h"

#include <algorithm>

namespace kestrin {

int IndexOfFavorite(const TFolderList& list, TStringView folder) {
    const TString wanted = WithoutTrailingBackslash(folder);
    const auto found = std::ranges::find_if(
        list, [&](const TString& entry) { return SameText(WithoutTrailingBackslash(entry), wanted); });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void AddFavorite(TFolderList& list, TStringView folder, bool atTop, int maxCount) {
    TString path(folder);
    if (path.ends_with(u'\\')) path.pop_back();
    if (path.empty()) return;
    // The old entry goes first, so a folder in a list that is just full moves without pushing
    // another one out.
    if (const int index = IndexOfFavorite(list, path); index >= 0) list.erase(list.begin() + index);
    // A limit below one would leave no room for the folder being added.
    const size_t room = static_cast<size_t>(std::max(maxCount, 1));
    while (list.size() >= room) list.pop_back();
    list.insert(atTop ? list.begin() : list.end(), std::move(path));
}

TFolderList TidiedFavorites(const TFolderList& source, int maxCount) {
    TFolderList list;
    // A limit of zero gives an empty list, though AddFavorite alone would keep one. Later folders
    // do not make up for duplicates: with a limit of 3, {A, B, A, C} becomes {B, A}.
    const size_t count = std::min(source.size(), static_cast<size_t>(std::max(maxCount, 0)));
    for (size_t i = 0; i < count; ++i) AddFavorite(list, source[i], false, maxCount);
    return list;
}

} // namespace kestrin
