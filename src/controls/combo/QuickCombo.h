#pragma once

#include "controls/buttons/QuickBtn.h"
#include "controls/combo/ComboEntries.h"
#include "controls/menus/QuickPopupMenu.h"

namespace kestrin {

enum TCIFlag { CIDisabled, CIHidden, CIBreak, CIChecked, CICheckable };
using TCIFlags = TFlags<TCIFlag, uint8_t>;

using TOnAcceptEdit = TDelegate<void(TObject* sender, TString& text)>;
using TOnGetItemFlags = TDelegate<void(TObject* sender, int itemIndex, TCIFlags& flags)>;

/// A button that shows one entry of a list and opens the others as a menu. Entries that begin with "-" are separators,
/// and `Value` counts only the rest.
///
///     combo->SetStyle(FS_SoberCombo);
///     combo->SetItems({u"Off", u"-Filters", u"Low-pass", u"High-pass"});
///     combo->SetValue(1); // Low-pass
///
/// The wheel and the extra mouse buttons step through the values, a middle click or Alt resets to the default, and with
/// `tbCanEdit` a right click renames the entry.
class TQuickCombo : public TCustomQuickBtn {
public:
    /// Has the last word on a new name.
    TOnAcceptEdit OnAcceptEdit;
    /// Asked for each entry when the menu opens; `ComboItemBeingFilled` is its item.
    TOnGetItemFlags OnGetItemFlags;
    TOnOpenWindow OnOpenWindow;

    explicit TQuickCombo(TComponent* owner);

    const std::vector<TString>& Items() const { return FEntries.Lines; }
    void SetItems(std::vector<TString> items);
    void AddItem(const TString& text);
    /// Ignores an index that the list does not have.
    void SetItem(int index, const TString& text);
    /// By the entries' indices, separators included.
    const std::vector<TString>& Hints() const { return FHints; }
    void SetHints(std::vector<TString> hints) { FHints = std::move(hints); }

    int ValueCount() const { return FEntries.ValueCount(); }
    int GetItemIndex() const { return IndexOfValue(Value()); }
    int IndexOfValue(int value) const { return FEntries.IndexOfValue(value); }
    int ValueOfIndex(int index) const { return FEntries.ValueOfIndex(index); }

    /// Asks the user for a new name for the present entry.
    void EditItemName();
    /// Adds the entries to a menu, each with its index as its `Tag`.
    virtual void FillMenu(TMenuItem& parent, TNotifyEvent onClick);

    void SetValueEx(int value, bool notify) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    void BeforeDestruction() override;

private:
    void ItemsChanged();
    void DescribeItem(TQuickMenuItem& item, int index);
    void OpenList();
    void MenuItemClick(TObject* item);

    TComboEntries FEntries;
    std::vector<TString> FHints;
};

/// The item that `OnGetItemFlags` was last asked about, while it lives.
TQuickMenuItem* ComboItemBeingFilled();
/// Frees the menu that all combos share, at shutdown.
void FreeComboMenu();

} // namespace kestrin
