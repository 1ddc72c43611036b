/*
 * Adds a menu of favourite folders to the shell's item dialog and carries out what is picked in
 * it. A choice arrives through the event sink and goes to Select, which either sends the dialog to
 * a folder or changes the list and rebuilds the items. The list belongs to the owner dialog, while
 * the menu remembers only the ids of its last build. Those ids match the list by position, so a
 * change to the list needs a Rebuild before the next choice.
 */
#include "controls/dialogs/FavoritesMenu.h"

#include "base/Errors.h"

namespace kestrin {
namespace {

constexpr TStringView SeparatorText = u"________________________";

/// Hears which item of the menu is chosen; the dialog's other events reach the dialog through its own sink.
class TMenuEvents : public TComObject<IFileDialogEvents, IFileDialogControlEvents> {
public:
    explicit TMenuEvents(TFavoritesMenu& menu) : FMenu(&menu) {}

    HRESULT WINAPI OnFileOk(IFileDialog*) override { return E_NOTIMPL; }
    HRESULT WINAPI OnFolderChanging(IFileDialog*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT WINAPI OnFolderChange(IFileDialog*) override { return E_NOTIMPL; }
    HRESULT WINAPI OnSelectionChange(IFileDialog*) override { return E_NOTIMPL; }
    HRESULT WINAPI OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI OnTypeChange(IFileDialog*) override { return E_NOTIMPL; }
    HRESULT WINAPI OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override { return E_NOTIMPL; }

    HRESULT WINAPI OnItemSelected(IFileDialogCustomize*, DWORD control, DWORD item) override {
        if (control != TFavoritesMenu::ControlId || !FMenu) return E_NOTIMPL;
        Guarded([&] { FMenu->Select(item); });
        return S_OK;
    }
    HRESULT WINAPI OnButtonClicked(IFileDialogCustomize*, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI OnCheckButtonToggled(IFileDialogCustomize*, DWORD, BOOL) override { return E_NOTIMPL; }
    HRESULT WINAPI OnControlActivating(IFileDialogCustomize*, DWORD) override { return E_NOTIMPL; }

private:
    TWeak<TFavoritesMenu> FMenu;
};

} // namespace

TFavoritesMenu::TFavoritesMenu(TFavOpenDialog& owner, IFileDialog& dialog) : FOwner(owner), FDialog(&dialog) {
    // Without this interface FCustomize stays null, the cookie stays 0 and Rebuild returns at
    // once.
    if (FAILED(dialog.QueryInterface(IID_PPV_ARGS(&FCustomize)))) return;
    FCustomize->AddMenu(ControlId, L"Favorites");
    // The dialog holds its own reference to the sink, so the temporary one may go. A cookie of 0
    // tells the destructor that there is nothing to unadvise.
    if (FAILED(dialog.Advise(MakeCom<TMenuEvents>(*this).Get(), &FEventsCookie))) FEventsCookie = 0;
    Rebuild();
}

TFavoritesMenu::~TFavoritesMenu() {
    if (FEventsCookie) FDialog->Unadvise(FEventsCookie);
}

void TFavoritesMenu::Rebuild() {
    if (!FCustomize) return;
    // FNextId still marks the end of the previous build, so this removes the favourites, the
    // separator and the last item. Resetting it first would leave the old items in place.
    for (DWORD id = FirstFavoriteId; id < FNextId; ++id) FCustomize->RemoveControlItem(ControlId, id);
    FNextId = FirstFavoriteId;
    for (const TString& folder : FOwner.FFavorites) AddItem(FOwner.DisplayNameOf(folder));
    // Two favourites take 1901 and 1902, the separator 1903 and the last item 1904. With no
    // favourites this is 1900, and the range test in Select matches nothing.
    FLastFavoriteId = FNextId - 1;
    if (!FOwner.FFavorites.empty()) {
        AddItem(TString(SeparatorText));
        // Visible but not enabled, so the line cannot be chosen.
        FCustomize->SetControlItemState(ControlId, FNextId - 1, CDCS_VISIBLE);
    }
    FAddRemoveId = FNextId;
    // The wording fits the folder that is current during the build, so moving to another folder
    // calls for a new Rebuild.
    AddItem(IndexOfFavorite(FOwner.FFavorites, FOwner.CurrentFolder()) < 0 ? u"Add this folder to favorites"
                                                                           : u"Remove this folder from favorites");
}

void TFavoritesMenu::Select(DWORD itemId) {
    if (itemId == FAddRemoveId) {
        ToggleFolder();
    } else if (itemId >= FirstFavoriteId && itemId <= FLastFavoriteId) {
        const TString& folder = FOwner.FFavorites[itemId - FirstFavoriteId];
        // A path that the shell cannot parse sends the dialog nowhere.
        if (TComPtr<IShellItem> item;
            SUCCEEDED(SHCreateItemFromParsingName(Wide(folder), nullptr, IID_PPV_ARGS(&item))))
            FDialog->SetFolder(item.Get());
    }
}

void TFavoritesMenu::AddItem(const TString& text) {
    FCustomize->AddControlItem(ControlId, FNextId++, Wide(text));
}

void TFavoritesMenu::ToggleFolder() {
    const TString folder = FOwner.CurrentFolder();
    if (folder.empty()) return;
    // A new folder goes to the end. With MaxCount at 16 and 16 entries present, it takes the place
    // of the last one.
    if (const int index = IndexOfFavorite(FOwner.FFavorites, folder); index < 0)
        AddFavorite(FOwner.FFavorites, folder, false, FOwner.MaxCount);
    else
        FOwner.FFavorites.erase(FOwner.FFavorites.begin() + index);
    Rebuild();
}

} // namespace kestrin
