#include "forms/dialogs/FileDialogs.h"

#include "base/Files.h"
#include "forms/Com.h"
#include "forms/application/Application.h"
#include "forms/application/DisabledWindows.h"

#include <shobjidl.h>

namespace kestrin {
namespace {

constexpr std::pair<TOpenOption, FILEOPENDIALOGOPTIONS> ShellOptions[] = {
    {ofReadOnly, FOS_NOREADONLYRETURN},         {ofNoReadOnlyReturn, FOS_NOREADONLYRETURN},
    {ofOverwritePrompt, FOS_OVERWRITEPROMPT},   {ofNoValidate, FOS_NOVALIDATE},
    {ofAllowMultiSelect, FOS_ALLOWMULTISELECT}, {ofExtensionDifferent, FOS_STRICTFILETYPES},
    {ofPathMustExist, FOS_PATHMUSTEXIST},       {ofFileMustExist, FOS_FILEMUSTEXIST},
    {ofCreatePrompt, FOS_CREATEPROMPT},         {ofShareAware, FOS_SHAREAWARE},
    {ofNoTestFileCreate, FOS_NOTESTFILECREATE}, {ofNoDereferenceLinks, FOS_NODEREFERENCELINKS},
    {ofDontAddToRecent, FOS_DONTADDTORECENT},   {ofForceShowHidden, FOS_FORCESHOWHIDDEN},
};

TString PathOf(const TComPtr<IShellItem>& item) {
    wchar_t* path = nullptr;
    if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
    const TFinally release([path] { CoTaskMemFree(path); });
    return FromWide(path);
}

TString TakeField(TStringView& text) {
    const TStringView field = text.substr(0, text.find(u'|'));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return TString(field);
}

} // namespace

std::vector<TFileType> SplitFilter(TStringView filter) {
    std::vector<TFileType> types;
    while (!filter.empty() && filter.front() != u'|') types.push_back({TakeField(filter), TakeField(filter)});
    return types;
}

class TOpenDialog::TEvents : public TComObject<IFileDialogEvents> {
public:
    explicit TEvents(TOpenDialog& dialog) : FDialog(&dialog) {}

    HRESULT WINAPI OnFolderChange(IFileDialog*) override { return Tell(nullptr, &TOpenDialog::DoFolderChange); }
    HRESULT WINAPI OnSelectionChange(IFileDialog*) override {
        return Tell(&TOpenDialog::ReadSelection, &TOpenDialog::DoSelectionChange);
    }
    HRESULT WINAPI OnTypeChange(IFileDialog*) override {
        return Tell(&TOpenDialog::ReadFilterIndex, &TOpenDialog::DoTypeChange);
    }
    HRESULT WINAPI OnFileOk(IFileDialog*) override { return Tell(nullptr, &TOpenDialog::DoFileOk); }
    HRESULT WINAPI OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT WINAPI OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override { return E_NOTIMPL; }

private:
    using TStep = void (TOpenDialog::*)();

    HRESULT Tell(TStep read, TStep notify) noexcept {
        Guarded([&] {
            if (FDialog && read) (FDialog.Get()->*read)();
            if (FDialog) (FDialog.Get()->*notify)();
        });
        return S_OK;
    }

    TWeak<TOpenDialog> FDialog;
};

bool TOpenDialog::Execute() {
    if (FItemDialog) return false;
    const TOleScope ole;
    TComPtr<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(IsSaveDialog() ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                                CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
        throw EError(u"Cannot create the file dialog");

    const TWeak<TOpenDialog> alive(this);
    DWORD cookie = 0;
    FItemDialog = dialog.Get();
    const TFinally done([&] {
        dialog->Unadvise(cookie);
        if (alive) FItemDialog = nullptr;
    });
    SetUpItemDialog();
    dialog->Advise(MakeCom<TEvents>(*this).Get(), &cookie);
    DoShow();

    const HWND owner = Application().DialogOwner();
    const TDisabledWindows disabled(owner);
    const bool accepted = SUCCEEDED(dialog->Show(owner)) && alive;
    if (accepted) ReadResults();
    if (alive) DoClose();
    return accepted && alive;
}

void TOpenDialog::SetUpItemDialog() {
    FILEOPENDIALOGOPTIONS options = FOS_DEFAULTNOMINIMODE | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    for (const auto& [option, flag] : ShellOptions)
        if (Options.Has(option)) options |= flag;
    FItemDialog->SetOptions(options);
    if (!Title.empty()) FItemDialog->SetTitle(Wide(Title));

    const std::vector<TFileType> types = SplitFilter(Filter);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const TFileType& type : types) specs.push_back({Wide(type.DisplayName), Wide(type.FileMask)});
    if (!specs.empty()) {
        FItemDialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        FItemDialog->SetFileTypeIndex(static_cast<UINT>(std::max(FilterIndex, 1)));
    }
    if (!DefaultExt.empty()) FItemDialog->SetDefaultExtension(Wide(DefaultExt.substr(DefaultExt.starts_with(u'.'))));

    // Only a default: the folder that the user last chose in this dialog wins.
    const TString folder = FolderExists(ExtractFileDir(FileName)) ? ExtractFileDir(FileName) : InitialDir;
    if (TComPtr<IShellItem> item;
        !folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(Wide(folder), nullptr, IID_PPV_ARGS(&item))))
        FItemDialog->SetDefaultFolder(item.Get());
    FItemDialog->SetFileName(Wide(ExtractFileName(FileName)));
}

TString TOpenDialog::CurrentFolder() const {
    TComPtr<IShellItem> folder;
    if (FItemDialog) FItemDialog->GetFolder(&folder);
    return PathOf(folder);
}

void TOpenDialog::ReadFilterIndex() {
    if (UINT index = 0; SUCCEEDED(FItemDialog->GetFileTypeIndex(&index)) && index > 0)
        FilterIndex = static_cast<int>(index);
}

void TOpenDialog::ReadSelection() {
    TComPtr<IShellItem> item;
    if (SUCCEEDED(FItemDialog->GetCurrentSelection(&item))) FileName = PathOf(item);
}

void TOpenDialog::ReadResults() {
    ReadFilterIndex();
    Files.clear();
    TComPtr<IFileOpenDialog> openDialog;
    TComPtr<IShellItemArray> items;
    TComPtr<IShellItem> item;
    if (SUCCEEDED(FItemDialog->QueryInterface(IID_PPV_ARGS(&openDialog))) &&
        SUCCEEDED(openDialog->GetResults(&items))) {
        for (DWORD i = 0; SUCCEEDED(items->GetItemAt(i, item.ReleaseAndGetAddressOf())); ++i)
            Files.push_back(PathOf(item));
    } else if (SUCCEEDED(FItemDialog->GetResult(&item))) {
        Files.push_back(PathOf(item));
    }
    FileName = Files.empty() ? TString() : Files.front();
}

} // namespace kestrin
