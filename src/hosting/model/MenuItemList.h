#pragma once

#include "base/Object.h"
#include "base/Text.h"

#include <cstdint>
#include <vector>

namespace kestrin {

/// Flags of a parameter menu's entry.
enum TParamMenuFlag : int32_t {
    pmEnabled = 1,
    pmSeparator = 2,
    pmChecked = 4,
    pmHostEntry = 8,     ///< Runs through the host.
    pmFirstOfPlugin = 16 ///< The first of the plug-in's own entries after the host's.
};

/// One entry of a parameter's context menu.
class TParamMenuInfo : public TObject {
public:
    int32_t Tag = 0;    ///< The parameter or command category that the menu belongs to.
    int32_t ItemId = 0; ///< The host's item index, or the plug-in's item tag.
    TString Caption;
    int32_t Flags = 0;

    bool Has(TParamMenuFlag flag) const { return (Flags & flag) != 0; }
};

/// The entries of a parameter's context menu, in the order they were added. Subclasses make their own kind of entry
/// and mirror each one as it is added.
class TMenuItemList : public TObject {
public:
    ~TMenuItemList() override { Clear(); }

    /// The new entry's index, or -1.
    int32_t Add(int32_t tag, int32_t itemId, TStringView caption, int32_t flags);
    void Clear();
    /// Nothing outside the list.
    void Delete(int32_t index);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TParamMenuInfo* Items(int32_t index) const { return FItems[index].get(); }
    bool Contains(int32_t index) const { return index >= 0 && index < Count(); }

protected:
    virtual TOwned<TParamMenuInfo> CreateItem() { return Make<TParamMenuInfo>(); }
    virtual void ItemAdded(int32_t /*index*/, TParamMenuInfo& /*item*/) {}

private:
    std::vector<TOwned<TParamMenuInfo>> FItems;
};

} // namespace kestrin
