/*
 * Builds and trims an owned list of menu entries; a subclass picks the entry type in CreateItem
 * and completes the entry in ItemAdded.
 */
#include "hosting/model/MenuItemList.h"

namespace kestrin {

int32_t TMenuItemList::Add(int32_t tag, int32_t itemId, TStringView caption, int32_t flags) {
    TOwned<TParamMenuInfo> item = CreateItem();
    if (!item) return -1;
    item->Tag = tag;
    item->ItemId = itemId;
    item->Caption = TString(caption);
    item->Flags = flags;
    FItems.push_back(std::move(item));
    const int32_t index = Count() - 1;
    // Called once the entry is filled and stored, so an override can read its fields.
    ItemAdded(index, *FItems.back());
    return index;
}

void TMenuItemList::Clear() {
    FItems.clear();
    FItems.shrink_to_fit();
}

void TMenuItemList::Delete(int32_t index) {
    if (Contains(index)) FItems.erase(FItems.begin() + index);
}

} // namespace kestrin
