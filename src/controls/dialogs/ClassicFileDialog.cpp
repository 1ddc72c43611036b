#include "controls/dialogs/ClassicFileDialog.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "controls/dialogs/ClassicDialogArt.h"
#include "forms/application/Application.h"
#include "forms/application/DisabledWindows.h"
#include "forms/dialogs/CommonDialogs.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

namespace kestrin {
namespace {

constexpr std::pair<TOpenOption, DWORD> ClassicOptions[] = {
    {ofReadOnly, OFN_READONLY},
    {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofNoValidate, OFN_NOVALIDATE},
    {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
    {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofCreatePrompt, OFN_CREATEPROMPT},
    {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
    {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
    {ofEnableSizing, OFN_ENABLESIZING},
    {ofDontAddToRecent, OFN_DONTADDTORECENT},
    {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
};

constexpr size_t NameBufferSize = 32768;
constexpr int ButtonWidth = 29;
constexpr int ButtonStep = 32;

/// "a|b|c" as Windows wants it: each field ended by a null, and the whole by another.
TString NullSeparated(TStringView filter) {
    TString result(filter);
    std::ranges::replace(result, u'|', u'\0');
    result.push_back(u'\0');
    result.push_back(u'\0');
    return result;
}

TRect RectIn(HWND control, HWND parent) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return ToRect(rect);
}

/// The memory that a template handle stands for, as the dialog expects it.
class TTemplateMemory {
public:
    TTemplateMemory() : FHandle(GlobalAlloc(GMEM_FIXED, FavoritesDialogTemplateSize())) {
        if (FHandle) std::memcpy(FHandle, FavoritesDialogTemplate(), FavoritesDialogTemplateSize());
    }
    ~TTemplateMemory() {
        if (FHandle) GlobalFree(FHandle);
    }
    TTemplateMemory(const TTemplateMemory&) = delete;
    TTemplateMemory& operator=(const TTemplateMemory&) = delete;

    HINSTANCE Handle() const { return static_cast<HINSTANCE>(FHandle); }

private:
    HGLOBAL FHandle;
};

} // namespace

TClassicFileDialog::TClassicFileDialog(TFavOpenDialog& owner) : FOwner(&owner) {}

TClassicFileDialog::~TClassicFileDialog() = default;

bool TClassicFileDialog::Execute() {
    TFavOpenDialog& owner = *FOwner;
    const TString filter = NullSeparated(owner.Filter);
    const TString folder =
        FolderExists(ExtractFileDir(owner.FileName)) ? ExtractFileDir(owner.FileName) : owner.InitialDir;
    const TString defaultExt = owner.DefaultExt.substr(owner.DefaultExt.starts_with(u'.'));
    TString buffer = ExtractFileName(owner.FileName);
    buffer.resize(NameBufferSize, u'\0');
    const TTemplateMemory memory;

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Application().DialogOwner();
    dialog.hInstance = memory.Handle();
    dialog.lpstrFilter = owner.Filter.empty() ? nullptr : Wide(filter);
    dialog.nFilterIndex = static_cast<DWORD>(std::max(owner.FilterIndex, 1));
    dialog.lpstrFile = WideBuffer(buffer);
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : Wide(folder);
    dialog.lpstrTitle = owner.Title.empty() ? nullptr : Wide(owner.Title);
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : Wide(defaultExt);
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | (memory.Handle() ? OFN_ENABLETEMPLATEHANDLE : 0);
    for (const auto& [option, flag] : ClassicOptions)
        if (owner.Options.Has(option)) dialog.Flags |= flag;
    if (owner.Options.Has(ofOverwritePrompt)) dialog.Flags |= OFN_OVERWRITEPROMPT;
    dialog.lpfnHook = &TClassicFileDialog::Hook;
    dialog.lCustData = reinterpret_cast<LPARAM>(this);

    const TDisabledWindows disabled(dialog.hwndOwner);
    const TCommonDialogFunctions& system = CommonDialogs();
    const auto run = owner.IsSaveDialog() ? system.GetSaveFileNameW : system.GetOpenFileNameW;
    const bool accepted = run && run(&dialog);
    if (!FOwner) return false;
    owner.FilterIndex = static_cast<int>(dialog.nFilterIndex);
    if (accepted) ReadResults(buffer);
    return accepted;
}

void TClassicFileDialog::ReadResults(const TString& buffer) {
    TFavOpenDialog& owner = *FOwner;
    owner.Files.clear();
    const TString first(buffer.c_str());
    size_t next = first.size() + 1;
    // Several files come as their folder and then their names.
    while (next < buffer.size() && buffer[next] != u'\0') {
        const TString name(buffer.c_str() + next);
        owner.Files.push_back(WithTrailingBackslash(first) + name);
        next += name.size() + 1;
    }
    if (owner.Files.empty()) owner.Files.push_back(first);
    owner.FileName = owner.Files.front();
}

UINT_PTR CALLBACK TClassicFileDialog::Hook(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TClassicFileDialog*>(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->FPanel = window;
        return TRUE;
    }
    auto* self = reinterpret_cast<TClassicFileDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->FOwner) return FALSE;
    return GuardedOr(false, [&] { return self->Handle(msg, wParam, lParam); });
}

bool TClassicFileDialog::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NOTIFY: HandleNotification(lParam); return false;
    case WM_COMMAND:
        if (LOWORD(wParam) == idFavorites && HIWORD(wParam) == CBN_SELCHANGE) GoToFavorite();
        if (LOWORD(wParam) == idAddFavorite && HIWORD(wParam) == BN_CLICKED) AddCurrentFolder();
        if (LOWORD(wParam) == idRemoveFavorite && HIWORD(wParam) == BN_CLICKED) RemoveFavorite();
        return false;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == idFavorites) DrawFavoriteItem(item);
        if (item.CtlID == idAddFavorite) DrawFavoriteButton(item, fbAdd);
        if (item.CtlID == idRemoveFavorite) DrawFavoriteButton(item, fbRemove);
        return item.CtlID >= idFavorites && item.CtlID <= idRemoveFavorite;
    }
    case WM_SIZE:
        if (GetDlgItem(FPanel, idFavorites)) LayoutControls();
        return false;
    case WM_DESTROY:
        FOwner->DoClose();
        FPanel = nullptr;
        return false;
    default: return false;
    }
}

void TClassicFileDialog::HandleNotification(LPARAM notification) {
    const auto& note = *reinterpret_cast<const OFNOTIFYW*>(notification);
    TFavOpenDialog& owner = *FOwner;
    switch (note.hdr.code) {
    case CDN_INITDONE: owner.DoShow(); break;
    case CDN_FOLDERCHANGE: owner.DoFolderChange(); break;
    case CDN_SELCHANGE:
        owner.FileName = Ask(CDM_GETFILEPATH);
        owner.DoSelectionChange();
        break;
    case CDN_FILEOK: owner.DoFileOk(); break;
    case CDN_TYPECHANGE:
        owner.FilterIndex = static_cast<int>(note.lpOFN->nFilterIndex);
        owner.DoTypeChange();
        break;
    default: break;
    }
}

TString TClassicFileDialog::Ask(UINT query) const {
    TString text(NameBufferSize, u'\0');
    const LRESULT length =
        SendMessageW(Frame(), query, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
    if (length <= 0) return {};
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

TString TClassicFileDialog::TypedName() const {
    return Ask(CDM_GETSPEC);
}

void TClassicFileDialog::SetTypedName(const TString& name) {
    // Explorer dialogs of later systems put the name into a combo box.
    const int box = GetDlgItem(Frame(), edt1) ? edt1 : cmb13;
    SendMessageW(Frame(), CDM_SETCONTROLTEXT, box, reinterpret_cast<LPARAM>(name.c_str()));
}

const TFolderList& TClassicFileDialog::EditedFavorites() const {
    return FFavorites;
}

HWND TClassicFileDialog::AddControl(TControlId id, const wchar_t* kind, const wchar_t* text, DWORD style) {
    const HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, FPanel,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, SendMessageW(Frame(), WM_GETFONT, 0, 0), FALSE);
    return control;
}

void TClassicFileDialog::AddHint(HWND tips, TControlId id, const wchar_t* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = FPanel;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(FPanel, id));
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TClassicFileDialog::CreateControls() {
    FFavorites = FOwner->FFavorites;
    AddControl(idFavoritesLabel, L"STATIC", L"Favorites :", SS_LEFT);
    AddControl(idFavorites, L"COMBOBOX", L"",
               WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    AddControl(idAddFavorite, L"BUTTON", L"", WS_TABSTOP | BS_OWNERDRAW);
    AddControl(idRemoveFavorite, L"BUTTON", L"", WS_TABSTOP | BS_OWNERDRAW);
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    if (const HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                          FPanel, nullptr, nullptr, nullptr)) {
        AddHint(tips, idAddFavorite, L"Set as favorite");
        AddHint(tips, idRemoveFavorite, L"Remove from favorites");
    }
    ListFavorites();
    LayoutControls();
}

void TClassicFileDialog::LayoutControls() {
    const HWND frame = Frame();
    const TRect typeLabel = RectIn(GetDlgItem(frame, stc2), FPanel);
    const TRect typeBox = RectIn(GetDlgItem(frame, cmb1), FPanel);
    const TRect ok = RectIn(GetDlgItem(frame, IDOK), FPanel);
    RECT client{};
    GetClientRect(FPanel, &client);

    // The row lies in the room below the file type box.
    const HWND combo = GetDlgItem(FPanel, idFavorites);
    const int comboHeight = RectIn(combo, FPanel).Height();
    const int rowTop = std::max(typeBox.Bottom, 0);
    const int rowHeight = std::max<int>(client.bottom - rowTop, comboHeight);
    const int top = rowTop + (rowHeight - comboHeight) / 2;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(combo, nullptr, typeBox.Left, top, typeBox.Width(), comboHeight + 200, flags);
    SetWindowPos(GetDlgItem(FPanel, idAddFavorite), nullptr, ok.Left, top, ButtonWidth, comboHeight, flags);
    SetWindowPos(GetDlgItem(FPanel, idRemoveFavorite), nullptr, ok.Left + ButtonStep, top, ButtonWidth, comboHeight,
                 flags);
    const int labelHeight = typeLabel.IsEmpty() ? comboHeight : typeLabel.Height();
    SetWindowPos(GetDlgItem(FPanel, idFavoritesLabel), nullptr, typeLabel.Left, top + (comboHeight - labelHeight) / 2,
                 std::max(typeBox.Left - typeLabel.Left, 40), labelHeight, flags);
}

void TClassicFileDialog::ListFavorites() {
    const HWND combo = GetDlgItem(FPanel, idFavorites);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const TString& folder : FFavorites)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EnableButton(idRemoveFavorite, !FFavorites.empty());
}

void TClassicFileDialog::EnableButton(TControlId id, bool enabled) {
    const HWND button = GetDlgItem(FPanel, id);
    // A disabled window that keeps the focus would take the dialog's keys with it.
    if (!enabled && GetFocus() == button) SetFocus(GetDlgItem(FPanel, idFavorites));
    EnableWindow(button, enabled);
}

int TClassicFileDialog::SelectedFavorite() const {
    const auto index = static_cast<int>(SendMessageW(GetDlgItem(FPanel, idFavorites), CB_GETCURSEL, 0, 0));
    return index >= 0 && index < static_cast<int>(FFavorites.size()) ? index : -1;
}

void TClassicFileDialog::DrawFavoriteItem(const DRAWITEMSTRUCT& item) const {
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID >= FFavorites.size()) return;
    const TString text = FOwner->DisplayNameOf(FFavorites[item.itemID]);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(item.hDC, &metrics);
    TextOutW(item.hDC, item.rcItem.left + 1, (item.rcItem.top + item.rcItem.bottom - metrics.tmHeight) / 2, Wide(text),
             static_cast<int>(text.size()));
}

void TClassicFileDialog::AddCurrentFolder() {
    const TString folder = WithoutTrailingBackslash(Ask(CDM_GETFOLDERPATH));
    if (folder.empty() || !(FileExistsQuiet(folder) || FolderExists(folder) || FolderExists(folder + u"\\"))) return;
    AddFavorite(FFavorites, folder, true, FOwner->MaxCount);
    ListFavorites();
    // Until the dialog shows again: the folder is the first favourite now.
    EnableButton(idAddFavorite, false);
}

void TClassicFileDialog::RemoveFavorite() {
    const int index = SelectedFavorite();
    if (index < 0) return;
    FFavorites.erase(FFavorites.begin() + index);
    ListFavorites();
    FOwner->DoFolderChange();
}

void TClassicFileDialog::GoToFavorite() {
    const int index = SelectedFavorite();
    if (index < 0 || !FolderExists(FFavorites[index])) return;
    const TString folder = FFavorites[index];
    const TString typed = TypedName();
    // The dialog changes to a folder that is typed as the name and accepted.
    SetTypedName(WithTrailingBackslash(folder));
    SendMessageW(GetDlgItem(Frame(), IDOK), BM_CLICK, 0, 0);
    if (!FPanel) return;
    SetTypedName(typed);
    AddFavorite(FFavorites, folder, true, FOwner->MaxCount);
    ListFavorites();
}

} // namespace kestrin
