#include "controls/dialogs/FavOpenDialog.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "controls/dialogs/ClassicFileDialog.h"
#include "controls/dialogs/FavoritesMenu.h"
#include "forms/application/Application.h"

#include <shellapi.h>

namespace kestrin {
namespace {

/// Whether the shell's item dialog is wanted; it exists from Windows Vista on.
std::optional<bool> ClassicDialogs;

bool UsesClassicDialogs() {
    if (!ClassicDialogs) {
        // The version that the system reports to every program is enough: only the item dialog's presence matters.
        const DWORD version = GetVersion();
        ClassicDialogs = LOBYTE(LOWORD(version)) < 6;
    }
    return *ClassicDialogs;
}

constexpr TStringView CountValue = u"Count";

class TRegistryKey {
public:
    TRegistryKey(HKEY root, const TString& path, bool create) {
        const LONG result =
            create ? RegCreateKeyExW(root, Wide(path), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &FKey, nullptr)
                   : RegOpenKeyExW(root, Wide(path), 0, KEY_QUERY_VALUE, &FKey);
        if (result != ERROR_SUCCESS) FKey = nullptr;
    }
    ~TRegistryKey() {
        if (FKey) RegCloseKey(FKey);
    }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;

    explicit operator bool() const { return FKey != nullptr; }

    std::optional<DWORD> ReadInteger(TStringView name) const {
        DWORD value = 0;
        DWORD size = sizeof value;
        DWORD type = 0;
        if (RegQueryValueExW(FKey, Wide(TString(name)), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    }

    std::optional<TString> ReadString(TStringView name) const {
        DWORD type = 0;
        DWORD size = 0;
        const TString key(name);
        if (RegQueryValueExW(FKey, Wide(key), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        TString text(size / sizeof(char16_t) + 1, u'\0');
        size = static_cast<DWORD>(text.size() * sizeof(char16_t));
        if (RegQueryValueExW(FKey, Wide(key), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        text.resize(std::min(text.size(), size_t{size / sizeof(char16_t)}));
        while (!text.empty() && text.back() == u'\0') text.pop_back();
        return text;
    }

    /// How many values the key holds: no list can be longer.
    DWORD ValueCount() const {
        DWORD count = 0;
        RegQueryInfoKeyW(FKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        return count;
    }

    void WriteInteger(TStringView name, DWORD value) {
        RegSetValueExW(FKey, Wide(TString(name)), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    void WriteString(TStringView name, const TString& value) {
        RegSetValueExW(FKey, Wide(TString(name)), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    }

private:
    HKEY FKey = nullptr;
};

} // namespace

void ForceClassicFileDialogs(bool classic) {
    ClassicDialogs = classic;
}

TFavOpenDialog::TFavOpenDialog(TComponent* owner) : TOpenDialog(owner) {}

TFavOpenDialog::~TFavOpenDialog() = default;

bool TFavOpenDialog::Execute() {
    if (SetInitDirFrom1st && !FFavorites.empty()) InitialDir = FFavorites.front();
    const bool accepted = ShowOnce();
    FileName = FixExtension(FileName, erOpen);
    return accepted;
}

void TFavOpenDialog::SetFavorites(const TFolderList& folders) {
    FFavorites = TidiedFavorites(folders, MaxCount);
    ShareFavorites();
}

void TFavOpenDialog::SetAssociated(TFavOpenDialog* other) {
    if (other != this) FAssociated = other;
}

void TFavOpenDialog::FavFromRegistry(HKEY root, const TString& key) {
    if (const TRegistryKey registry(root, key, false); registry) {
        if (const std::optional<DWORD> count = registry.ReadInteger(CountValue)) {
            FFavorites.clear();
            // A count larger than the values in the key would only read values that are not there.
            const DWORD stored = std::min(*count, registry.ValueCount());
            for (DWORD i = 0; i < stored; ++i)
                if (std::optional<TString> folder = registry.ReadString(IntToStr(i)))
                    FFavorites.push_back(std::move(*folder));
        }
    }
    ShareFavorites();
}

void TFavOpenDialog::FavToRegistry(HKEY root, const TString& key) const {
    TRegistryKey registry(root, key, true);
    if (!registry) return;
    registry.WriteInteger(CountValue, static_cast<DWORD>(FFavorites.size()));
    for (size_t i = 0; i < FFavorites.size(); ++i)
        registry.WriteString(IntToStr(static_cast<int64_t>(i)), FFavorites[i]);
}

bool TFavOpenDialog::ShowOnce() {
    if (!UsesClassicDialogs()) return TOpenDialog::Execute();
    if (FClassic) return false;
    TClassicFileDialog classic(*this);
    FClassic = &classic;
    const TWeak<TFavOpenDialog> alive(this);
    const TFinally done([&] {
        if (alive) FClassic = nullptr;
    });
    return classic.Execute();
}

TString TFavOpenDialog::FixExtension(TStringView name, TExtensionRule rule) {
    return kestrin::FixExtension(name, rule, Filter, FilterIndex, DefaultExt);
}

TString TFavOpenDialog::TypedName() const {
    if (FClassic) return FClassic->TypedName();
    wchar_t* name = nullptr;
    if (!ItemDialog() || FAILED(ItemDialog()->GetFileName(&name))) return {};
    const TFinally release([name] { CoTaskMemFree(name); });
    return FromWide(name);
}

void TFavOpenDialog::SetTypedName(const TString& name) {
    if (FClassic)
        FClassic->SetTypedName(name);
    else if (ItemDialog())
        ItemDialog()->SetFileName(Wide(name));
}

void TFavOpenDialog::SetupControls() {
    // The associated dialog may have changed the list since this one last showed.
    if (FAssociated) FFavorites = TidiedFavorites(FAssociated->FFavorites, MaxCount);
    if (ItemDialog()) FMenu = std::make_unique<TFavoritesMenu>(*this, *ItemDialog());
    if (FClassic) FClassic->CreateControls();
}

void TFavOpenDialog::CleanupControls() {
    if (FClassic) FFavorites = FClassic->EditedFavorites();
    ShareFavorites();
    FMenu.reset();
}

void TFavOpenDialog::DoShow() {
    SetupControls();
    TOpenDialog::DoShow();
}

void TFavOpenDialog::DoClose() {
    TOpenDialog::DoClose();
    CleanupControls();
}

void TFavOpenDialog::DoFolderChange() {
    if (FMenu) FMenu->Rebuild();
    TOpenDialog::DoFolderChange();
}

TString TFavOpenDialog::DisplayNameOf(const TString& folder) const {
    const TString path = WithTrailingBackslash(folder);
    if (ShowFullPath && path.size() >= 4) return path;
    SHFILEINFOW info{};
    if (SHGetFileInfoW(Wide(path), 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0])
        return FromWide(info.szDisplayName);
    return path;
}

void TFavOpenDialog::ShareFavorites() {
    if (FAssociated) FAssociated->FFavorites = TidiedFavorites(FFavorites, FAssociated->MaxCount);
}

bool TFavSaveDialog::Execute() {
    // The name is only final once it has its extension, so this dialog asks about overwriting itself.
    const bool prompt = Options.Has(ofOverwritePrompt);
    Options.Exclude(ofOverwritePrompt);
    const TWeak<TFavOpenDialog> alive(this);
    const TFinally restore([&] {
        if (alive && prompt) Options.Include(ofOverwritePrompt);
    });
    for (;;) {
        FTypedName.clear();
        const bool accepted = ShowOnce();
        if (!alive) return false;
        // The dialog may have given a typed "take.flac" the shown type's extension as well.
        if (accepted) FileName = WithTypedExtension(FileName, FTypedName);
        FChosenType = FilterIndex;
        FileName = FixExtension(FileName, erSave);
        if (!accepted) return false;
        if (Files.size() <= 1) Files.assign(1, FileName);
        if (!prompt || !FileExistsQuiet(FileName) || ConfirmOverwrite()) return true;
    }
}

void TFavSaveDialog::DoFileOk() {
    FTypedName = TypedName();
    TFavOpenDialog::DoFileOk();
}

void TFavSaveDialog::DoTypeChange() {
    if (const TString extension = GetFilter(FilterIndex); !extension.empty()) {
        if (ShowsClassic()) {
            if (const TString typed = TypedName(); !typed.empty()) SetTypedName(ChangeFileExt(typed, extension));
        } else if (ItemDialog()) {
            TString typed = TypedName();
            if (typed.empty()) typed = ExtractFileName(FileName);
            if (!typed.empty()) SetTypedName(FixExtension(typed, erChangeType));
            ItemDialog()->SetDefaultExtension(Wide(extension.substr(1)));
        }
    }
    TOpenDialog::DoTypeChange();
}

bool TFavSaveDialog::ConfirmOverwrite() const {
    const TString text = ExtractFileName(FileName) + u" already exists.\nDo you want to replace it?";
    return Application().MessageBox(text, Title.empty() ? TString(u"Save As") : Title, MB_YESNO | MB_ICONWARNING) ==
           IDYES;
}

} // namespace kestrin
