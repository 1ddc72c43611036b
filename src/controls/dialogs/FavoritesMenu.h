#pragma once

#include "controls/dialogs/FavOpenDialog.h"
#include "forms/Com.h"

#include <shobjidl.h>

namespace kestrin {

/// The "Favorites" menu inside the shell's item dialog, for as long as that is shown.
class TFavoritesMenu : public TObject {
public:
    static constexpr DWORD ControlId = 1900;
    /// The favourites count up from here. A separator and the item that adds or removes the folder follow them.
    static constexpr DWORD FirstFavoriteId = 1901;

    TFavoritesMenu(TFavOpenDialog& owner, IFileDialog& dialog);
    ~TFavoritesMenu() override;

    void Rebuild();
    /// Does what the item stands for.
    void Select(DWORD itemId);

private:
    void AddItem(const TString& text);
    void ToggleFolder();

    TFavOpenDialog& FOwner;
    TComPtr<IFileDialog> FDialog;
    TComPtr<IFileDialogCustomize> FCustomize; ///< Null where the dialog takes no controls.
    DWORD FEventsCookie = 0;
    DWORD FNextId = FirstFavoriteId; ///< After the last item.
    DWORD FLastFavoriteId = 0;       ///< Below `FirstFavoriteId` while there is none.
    DWORD FAddRemoveId = 0;
};

} // namespace kestrin
