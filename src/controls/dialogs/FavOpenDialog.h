// The system's file dialogs with a list of favourite folders.
#pragma once

#include "base/windows/Win32.h"
#include "controls/dialogs/FavoriteFolders.h"
#include "controls/dialogs/FileTypes.h"
#include "forms/dialogs/FileDialogs.h"

namespace kestrin {

class TClassicFileDialog;
class TFavoritesMenu;

/// Asks for files to open. A name without an extension gets that of the chosen type.
///
///     const auto dialog = Make<TFavOpenDialog>(nullptr);
///     dialog->Filter = u"Waves (*.wav)|*.wav";
///     dialog->FavFromRegistry(HKEY_CURRENT_USER, key);
///     if (dialog->Execute()) Load(dialog->FileName);
///     dialog->FavToRegistry(HKEY_CURRENT_USER, key);
class TFavOpenDialog : public TOpenDialog {
public:
    int MaxCount = 16;              ///< Applies when folders are added or copied, not when they are read.
    bool ShowFullPath = false;      ///< Otherwise favourites go by the shell's names for them.
    bool SetInitDirFrom1st = false; ///< Opening starts in the first favourite.

    explicit TFavOpenDialog(TComponent* owner);
    ~TFavOpenDialog() override;

    bool Execute() override;

    /// The folders, without trailing backslashes.
    const TFolderList& Favorites() const { return FFavorites; }
    void SetFavorites(const TFolderList& folders);
    /// A second dialog whose favourites are kept equal to these. The link is dropped when it goes.
    TFavOpenDialog* Associated() const { return FAssociated; }
    void SetAssociated(TFavOpenDialog* other);

    /// A key that holds no list leaves the favourites as they are.
    void FavFromRegistry(HKEY root, const TString& key);
    void FavToRegistry(HKEY root, const TString& key) const;

    /// See `FilterExtension`.
    TString GetFilter(int index) const { return FilterExtension(Filter, index); }

protected:
    /// Shows the dialog once, in whichever form the system offers.
    bool ShowOnce();
    TString FixExtension(TStringView name, TExtensionRule rule);
    /// Whether the classic dialog is shown now.
    bool ShowsClassic() const { return FClassic != nullptr; }
    /// What stands in the file name box, while the dialog is shown.
    TString TypedName() const;
    void SetTypedName(const TString& name);

    virtual void SetupControls();
    virtual void CleanupControls();

    void DoShow() override;
    void DoClose() override;
    void DoFolderChange() override;

private:
    friend class TClassicFileDialog;
    friend class TFavoritesMenu;

    TString DisplayNameOf(const TString& folder) const;
    void ShareFavorites();

    TFolderList FFavorites;
    TWeak<TFavOpenDialog> FAssociated;
    std::unique_ptr<TFavoritesMenu> FMenu;  ///< While the item dialog is shown.
    TClassicFileDialog* FClassic = nullptr; ///< While the classic one is.
};

/// Asks for a name to save under, and gives it the extension of a type. An extension that the user types chooses its
/// type, whatever type the list shows. With `ofOverwritePrompt` it is that final name which the user confirms.
class TFavSaveDialog : public TFavOpenDialog {
public:
    using TFavOpenDialog::TFavOpenDialog;

    bool Execute() override;

    /// The type that the list showed when the user accepted, counted from 1; `FilterIndex` is then the type of the
    /// name.
    int ChosenType() const { return FChosenType; }

protected:
    bool IsSaveDialog() const override { return true; }
    void DoFileOk() override;
    void DoTypeChange() override;

private:
    bool ConfirmOverwrite() const;

    TString FTypedName; ///< What the name box held when the user accepted.
    int FChosenType = 1;
};

/// Systems without the shell's item dialog get the classic one, with the favourites below its own controls. This asks
/// for it on any system.
void ForceClassicFileDialogs(bool classic);

} // namespace kestrin
