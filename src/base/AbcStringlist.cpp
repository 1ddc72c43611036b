/*
 * Keeps lines sorted by a key, the text or its upper case, that is worked out at each comparison
 * instead of being stored, and sends both adding and finding through one binary search.
 */
#include "base/AbcStringlist.h"

#include "base/Errors.h"

#include <algorithm>

namespace kestrin {

int TAbcStringlist::AddSortedObject(TStringView text, TObject* object) {
    if (text.empty()) return -1;
    if (Duplicates != dupAccept && Find(text) >= 0) {
        if (Duplicates == dupIgnore) return -1;
        throw EStringListError(u"An attempt was made to add a duplicate item to the list");
    }
    const TString key = KeyOf(text);
    const int place = PlaceOf(key);
    FLines.insert(FLines.begin() + place, {FStoreUpperCase ? key : TString(text), object});
    return place;
}

int TAbcStringlist::Find(TStringView text) const {
    const TString key = KeyOf(text);
    const int place = PlaceOf(key);
    return place < Count() && KeyOf(FLines[place].Text) == key ? place : -1;
}

void TAbcStringlist::SetStoreUpperCase(bool upper) {
    FStoreUpperCase = upper;
    if (!upper) return;
    for (TLine& line : FLines) line.Text = UpperCase(line.Text);
    std::ranges::stable_sort(FLines, {}, &TLine::Text); // Where case counted, the order has changed with it.
}

// Gives the first line whose key is not below `key`, or `Count()` if there is none. With case
// ignored, an accepted `b` added to A, B, C gets 1, ahead of its equal.
int TAbcStringlist::PlaceOf(const TString& key) const {
    const auto place =
        std::ranges::lower_bound(FLines, key, {}, [this](const TLine& line) { return KeyOf(line.Text); });
    return static_cast<int>(place - FLines.begin());
}

} // namespace kestrin
