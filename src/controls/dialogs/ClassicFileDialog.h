#pragma once

#include "controls/dialogs/FavOpenDialog.h"

namespace kestrin {

/// One showing of the system's classic file dialog for a `TFavOpenDialog`, with a row of favourites at its foot.
class TClassicFileDialog {
public:
    /// The controls of that row.
    enum TControlId { idFavoritesLabel = 1900, idFavorites, idAddFavorite, idRemoveFavorite };

    explicit TClassicFileDialog(TFavOpenDialog& owner);
    ~TClassicFileDialog();
    TClassicFileDialog(const TClassicFileDialog&) = delete;
    TClassicFileDialog& operator=(const TClassicFileDialog&) = delete;

    bool Execute();

    // While it is shown

    void CreateControls();
    TString TypedName() const;
    void SetTypedName(const TString& name);
    /// The favourites as the user has left them, most recent first.
    const TFolderList& EditedFavorites() const;

private:
    static UINT_PTR CALLBACK Hook(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    bool Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleNotification(LPARAM notification);
    void ReadResults(const TString& buffer);

    HWND Frame() const { return GetParent(FPanel); }
    TString Ask(UINT query) const;
    HWND AddControl(TControlId id, const wchar_t* kind, const wchar_t* text, DWORD style);
    void AddHint(HWND tips, TControlId id, const wchar_t* text);
    void LayoutControls();
    void ListFavorites();
    void EnableButton(TControlId id, bool enabled);
    int SelectedFavorite() const;
    void DrawFavoriteItem(const DRAWITEMSTRUCT& item) const;

    void AddCurrentFolder();
    void RemoveFavorite();
    void GoToFavorite();

    TWeak<TFavOpenDialog> FOwner;
    HWND FPanel = nullptr; ///< The child dialog that the system makes from our template.
    TFolderList FFavorites;
};

} // namespace kestrin
