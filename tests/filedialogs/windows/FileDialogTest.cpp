#include "base/FileNames.h"
#include "base/Files.h"
#include "controls/dialogs/ClassicFileDialog.h"
#include "controls/dialogs/FavOpenDialog.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/Sheet.h"
#include "support/windows/TypeBox.h"

#include <commctrl.h>

namespace kestrin {
namespace {

const TString FavoritesKey = u"Software\\Kestrin Tests\\Favorite dirs";

HWND FindChild(HWND parent, int id) {
    struct TSearch {
        int Id;
        HWND Found = nullptr;
    } search{id};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TSearch*>(data);
            if (GetDlgCtrlID(window) == search.Id) search.Found = window;
            return !search.Found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

TRect WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return ToRect(rect);
}

bool IsQuestion(HWND window) {
    return GetDlgItem(window, IDYES) != nullptr;
}

HWND FileDialog() {
    return ShownSystemDialog([](HWND window) { return !IsQuestion(window); });
}

HWND Question() {
    return ShownSystemDialog(IsQuestion);
}

void WriteFile(const TString& name) {
    const HANDLE file = CreateFileW(Wide(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

class FileDialogs : public testing::TestWithParam<bool> {
protected:
    FileDialogs() { ForceClassicFileDialogs(GetParam()); }
    ~FileDialogs() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kestrin Tests"); }

    /// Shows what the file name box holds.
    class TSaveDialogProbe : public TFavSaveDialog {
    public:
        using TFavSaveDialog::TFavSaveDialog;
        TString TypedNameForTest() const { return TypedName(); }
    };

    TOwned<TSaveDialogProbe> SaveDialog() {
        auto dialog = Make<TSaveDialogProbe>(nullptr);
        dialog->Filter = u"Waves (*.wav)|*.wav|MP3 (*.mp3)|*.mp3";
        dialog->DefaultExt = u".wav";
        dialog->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};
        dialog->FileName = Folder + u"take1";
        return dialog;
    }

    const TString Folder = FreshFolder();
};

/// Types the text as keys, each with the Shift that the keyboard needs for it.
void TypeText(std::string_view text) {
    for (const char letter : text) {
        const SHORT key = VkKeyScanW(static_cast<wchar_t>(letter));
        TypeKey(TKey(LOBYTE(key)), HIBYTE(key) & 1 ? TShiftState{ssShift} : TShiftState{});
    }
}

TEST_P(FileDialogs, ASavedNameGetsItsExtensionBeforeTheOverwriteQuestion) {
    const auto dialog = SaveDialog();
    dialog->FileName = Folder;
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; }).Then([] {
            SetFocus(FirstTextBox(FileDialog()));
            TypeText("take1");
            TypeKey(VK_RETURN);
        });
        ASSERT_TRUE(dialog->Execute());
    }
    EXPECT_TRUE(SameText(dialog->FileName, Folder + u"take1.wav")) << ToUTF8(dialog->FileName);
    EXPECT_EQ(dialog->FilterIndex, 1);

    // The final name exists now: "No" shows the dialog again, and cancelling it saves nothing.
    WriteFile(Folder + u"take1.wav");
    dialog->FileName = Folder + u"take1";
    bool asked = false;
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; })
            .Then([] { TypeKey(VK_RETURN); })
            .Until([] { return Question() != nullptr; })
            .Then([&asked] {
                asked = true;
                TypeKey(TKey('N'));
            })
            .Until([] { return FileDialog() != nullptr && !Question(); })
            .Then([] { TypeKey(VK_ESCAPE); });
        EXPECT_FALSE(dialog->Execute());
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialog->Options.Has(ofOverwritePrompt));

    dialog->FileName = Folder + u"take1";
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; })
            .Then([] { TypeKey(VK_RETURN); })
            .Until([] { return Question() != nullptr; })
            .Then([] { TypeKey(TKey('Y')); });
        EXPECT_TRUE(dialog->Execute());
    }
    EXPECT_TRUE(SameText(dialog->FileName, Folder + u"take1.wav"));
}

// A typed extension of another type chooses that type, under the name as typed, and it is that name whose overwriting
// the user confirms; the list's type stays known.
TEST_P(FileDialogs, ATypedExtensionChoosesItsTypeAndIsWhatTheOverwriteQuestionNames) {
    const auto dialog = SaveDialog();
    dialog->FileName = Folder;
    WriteFile(Folder + u"take1.mp3");
    bool asked = false;
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; })
            .Then([] {
                SetFocus(FirstTextBox(FileDialog()));
                TypeText("take1.mp3");
                TypeKey(VK_RETURN);
            })
            .Until([] { return Question() != nullptr; })
            .Then([&asked] {
                asked = true;
                TypeKey(TKey('Y'));
            });
        ASSERT_TRUE(dialog->Execute());
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(SameText(dialog->FileName, Folder + u"take1.mp3")) << ToUTF8(dialog->FileName);
    EXPECT_EQ(dialog->FilterIndex, 2);
    EXPECT_EQ(dialog->ChosenType(), 1);
}

/// Chooses a type as the user would, in the box that lists it.
bool ChooseType(HWND dialog, const wchar_t* type) {
    const HWND box = FindTypeBox(dialog, type, false);
    if (!box) return false;
    const auto index = SendMessageW(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(type));
    SendMessageW(box, CB_SETCURSEL, index, 0);
    // Dialogs listen for one or the other.
    for (const WORD notification : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), notification), LPARAM(box));
    return true;
}

TEST_P(FileDialogs, ChoosingATypeChangesTheExtensionOfTheTypedName) {
    const auto dialog = SaveDialog();
    bool chosen = false;
    TString shown;
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; }).Then([&] {
            chosen = ChooseType(FileDialog(), L"MP3 (*.mp3)");
            PumpMessages();
            shown = dialog->TypedNameForTest();
            TypeKey(VK_RETURN);
        });
        EXPECT_TRUE(dialog->Execute());
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(shown, u"take1.mp3");
    EXPECT_EQ(dialog->FilterIndex, 2);
    EXPECT_TRUE(SameText(dialog->FileName, Folder + u"take1.mp3")) << ToUTF8(dialog->FileName);
}

TEST_P(FileDialogs, TheFavouritesShowInTheDialogAndKeepTheirEdits) {
    const auto dialog = SaveDialog();
    dialog->SetFavorites({Folder, u"C:\\windows"});
    HWND combo = nullptr;
    int items = -1;
    {
        TScript script;
        script.Until([] { return FileDialog() != nullptr; }).Then([&] {
            const HWND shown = FileDialog();
            if (GetParam()) {
                combo = FindChild(shown, TClassicFileDialog::idFavorites);
                items = combo ? static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) : -1;
                // The picture, for people to look at.
                PumpMessages();
                SavePicture(*Screenshot(WindowRect(shown)), u"ClassicSaveDialog");
                // Removing the selected, first favourite.
                SendMessageW(FindChild(shown, TClassicFileDialog::idRemoveFavorite), BM_CLICK, 0, 0);
            } else {
                PumpMessages();
                SavePicture(*Screenshot(WindowRect(shown)), u"ItemSaveDialog");
            }
            TypeKey(VK_ESCAPE);
        });
        EXPECT_FALSE(dialog->Execute());
    }
    if (GetParam()) {
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(items, 2);
        EXPECT_EQ(dialog->Favorites(), TFolderList{u"C:\\windows"});
    } else {
        EXPECT_EQ(dialog->Favorites().size(), 2u);
    }
}

/// Where the dialog shows its added controls: a tool bar whose button opens the menu.
std::optional<TPoint> MenuButton(HWND dialog) {
    HWND bar = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(window, kind, 32);
            wchar_t parent[32] = {};
            GetClassNameW(GetParent(window), parent, 32);
            if (std::wstring_view(kind) != L"ToolbarWindow32" || std::wstring_view(parent) != L"FloatNotifySink")
                return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&bar));
    RECT rect{};
    if (!bar || !SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect))) return std::nullopt;
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(ItemDialogMenu, TheLastItemAddsTheShownFolder) {
    ForceClassicFileDialogs(false);
    const TString folder = FreshFolder();
    const auto dialog = Make<TFavOpenDialog>(nullptr);
    dialog->Filter = u"Waves (*.wav)|*.wav";
    dialog->InitialDir = folder;
    dialog->SetFavorites({u"C:\\windows"});
    {
        TScript script;
        script.Until([] { return FileDialog() && MenuButton(FileDialog()); })
            .Then([] { ClickMouse(*MenuButton(FileDialog())); })
            .Then([] {
                // The separator is not enabled, so the last item is one step up from the top.
                TypeKey(VK_UP);
                TypeKey(VK_RETURN);
            })
            .Then([] { TypeKey(VK_ESCAPE); });
        EXPECT_FALSE(dialog->Execute());
    }
    ASSERT_EQ(dialog->Favorites().size(), 2u);
    EXPECT_TRUE(SameText(dialog->Favorites()[1], WithoutTrailingBackslash(folder))) << ToUTF8(dialog->Favorites()[1]);
}

/// The classic dialog's row of favourites, in a folder with one folder inside it.
class ClassicDialogRow : public testing::Test {
protected:
    ClassicDialogRow() { ForceClassicFileDialogs(true); }
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(Wide(Other), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }

    /// An open dialog that starts in the folder, with these favourites.
    TOwned<TFavOpenDialog> Dialog(std::vector<TString> favorites) const {
        auto dialog = Make<TFavOpenDialog>(nullptr);
        dialog->Filter = u"Waves (*.wav)|*.wav";
        dialog->InitialDir = Start;
        dialog->SetFavorites(std::move(favorites));
        return dialog;
    }

    const TString Start = FreshFolder();
    const TString Other = Start + u"Other";
};

TEST_F(ClassicDialogRow, KeysChooseAFavouriteAndEscapeStillCancels) {
    const auto dialog = Dialog({u"C:\\windows", Other});
    int folderChanges = 0;
    dialog->OnFolderChange = [&folderChanges](TObject*) { ++folderChanges; };
    {
        TScript script;
        script.Until([] { return FileDialog() && FindChild(FileDialog(), TClassicFileDialog::idFavorites); })
            .Then([&] {
                SetFocus(FindChild(FileDialog(), TClassicFileDialog::idFavorites));
                folderChanges = 0;
                TypeKey(VK_DOWN);
            })
            .Then([] { TypeKey(VK_ESCAPE); });
        EXPECT_FALSE(dialog->Execute());
    }
    EXPECT_GT(folderChanges, 0);
    ASSERT_EQ(dialog->Favorites().size(), 2u);
    EXPECT_TRUE(SameText(dialog->Favorites()[0], Other));
}

TEST_F(ClassicDialogRow, ChoosingAFavouriteGoesThereAndAddingTakesTheShownFolder) {
    const auto dialog = Dialog({u"C:\\windows", Other, u"C:\\Missing folder"});
    dialog->OnFolderChange = [](TObject*) {};
    bool addEnabledAfter = true;
    {
        TScript script;
        const auto choose = [](int index) {
            const HWND combo = FindChild(FileDialog(), TClassicFileDialog::idFavorites);
            SendMessageW(combo, CB_SETCURSEL, index, 0);
            SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(TClassicFileDialog::idFavorites, CBN_SELCHANGE),
                         LPARAM(combo));
        };
        script.Until([] { return FileDialog() && FindChild(FileDialog(), TClassicFileDialog::idFavorites); })
            .Then([&] {
                choose(2); // A favourite that is gone is passed over.
                choose(1);
            })
            .Then([&] {
                // A real click gives the button the focus, which it hands on once it is disabled.
                ClickMouse(WindowRect(FindChild(FileDialog(), TClassicFileDialog::idAddFavorite)).Center());
            })
            .Then([&] {
                addEnabledAfter = IsWindowEnabled(FindChild(FileDialog(), TClassicFileDialog::idAddFavorite));
                TypeKey(VK_ESCAPE);
            });
        EXPECT_FALSE(dialog->Execute());
    }
    // The chosen favourite went to the top, and adding the folder that it showed left it there.
    ASSERT_EQ(dialog->Favorites().size(), 3u);
    EXPECT_TRUE(SameText(dialog->Favorites()[0], Other)) << ToUTF8(dialog->Favorites()[0]);
    EXPECT_EQ(dialog->Favorites()[1], u"C:\\windows");
    EXPECT_FALSE(addEnabledAfter);
}

INSTANTIATE_TEST_SUITE_P(ItemAndClassic, FileDialogs, testing::Bool(),
                         [](const auto& info) { return info.param ? "Classic" : "Item"; });

TEST(FavoriteRegistry, AllStoredFoldersAreReadAndAssociatedDialogsShareThem) {
    const auto first = Make<TFavOpenDialog>(nullptr);
    auto second = Make<TFavOpenDialog>(nullptr);
    first->SetAssociated(second.get());
    first->SetAssociated(first.get());
    EXPECT_EQ(first->Associated(), second.get());

    TFolderList many;
    for (int i = 0; i < 20; ++i) many.push_back(u"C:\\Take " + IntToStr(i));
    first->SetFavorites(many);
    EXPECT_EQ(first->Favorites().size(), 16u);
    EXPECT_EQ(second->Favorites(), first->Favorites());

    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, Wide(FavoritesKey), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD count = 20;
    RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
    for (int i = 0; i < 20; ++i)
        RegSetValueExW(key, Wide(IntToStr(i)), 0, REG_SZ, reinterpret_cast<const BYTE*>(Wide(many[i])),
                       static_cast<DWORD>((many[i].size() + 1) * 2));
    // A count that promises more values than there are reads those that exist.
    const DWORD boastful = 0x7FFFFFFF;
    HKEY other = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kestrin Tests\\Boastful", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                    &other, nullptr);
    RegSetValueExW(other, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&boastful), sizeof boastful);
    RegSetValueExW(other, L"0", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"D:\\Only"), 16);
    RegCloseKey(other);
    RegCloseKey(key);

    first->FavFromRegistry(HKEY_CURRENT_USER, FavoritesKey);
    EXPECT_EQ(first->Favorites(), many);
    // Copying keeps to the limit.
    EXPECT_EQ(second->Favorites(), TFolderList(many.begin(), many.begin() + 16));
    first->FavFromRegistry(HKEY_CURRENT_USER, u"Software\\Kestrin Tests\\Missing");
    EXPECT_EQ(first->Favorites(), many);
    first->FavFromRegistry(HKEY_CURRENT_USER, u"Software\\Kestrin Tests\\Boastful");
    EXPECT_EQ(first->Favorites(), TFolderList{u"D:\\Only"});

    first->SetFavorites({u"E:\\Kept"});
    first->FavToRegistry(HKEY_CURRENT_USER, FavoritesKey);
    second->FavFromRegistry(HKEY_CURRENT_USER, FavoritesKey);
    EXPECT_EQ(second->Favorites(), TFolderList{u"E:\\Kept"});

    second.reset();
    EXPECT_EQ(first->Associated(), nullptr);
    first->SetFavorites({u"F:\\Alone"});
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kestrin Tests");
}

} // namespace
} // namespace kestrin
