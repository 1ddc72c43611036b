// The staged library where the libraries that it needs cannot be found.

#include "StagedPlug.h"
#include "base/StartUp.h"
#include "support/Base.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"

#include <string>
#include <vector>

namespace kestrin {
namespace {

/// Answers each message box of this thread with OK, and writes down its caption and text.
class TMessageBoxes {
public:
    TMessageBoxes() : FTimer(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)) { Running = this; }
    ~TMessageBoxes() {
        KillTimer(nullptr, FTimer);
        Running = nullptr;
    }
    TMessageBoxes(const TMessageBoxes&) = delete;
    TMessageBoxes& operator=(const TMessageBoxes&) = delete;

    std::vector<std::wstring> Seen;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = ShownSystemDialog();
        if (!Running || !box) return;
        std::wstring said = TextOf(box) + L": ";
        EnumChildWindows(
            box,
            [](HWND child, LPARAM data) -> BOOL {
                wchar_t kind[16] = {};
                GetClassNameW(child, kind, 16);
                if (_wcsicmp(kind, L"Static") == 0) *reinterpret_cast<std::wstring*>(data) += TextOf(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&said));
        Running->Seen.push_back(said);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    }
    static std::wstring TextOf(HWND window) {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return text;
    }

    static inline TMessageBoxes* Running = nullptr;
    UINT_PTR FTimer;
};

// The plug-in finds the shared libraries by name among those that the process has loaded, so this test first lets go
// of the test program's own, and runs in a process of its own.
TEST(MissingLibraryAlone, DISABLED_IsNamedOnceAndMakesNoInstance) {
    ShutDownBase();
    const TFinally restore([] { StartUpStagedBase(); });
    const HMODULE services = LoadLibraryW(Wide(StageFolder() + u"Tembrel_x64.dll"));
    ASSERT_TRUE(services);
    {
        TMessageBoxes boxes;
        TStagedPlug staged(false);
        for (int attempt = 0; attempt < 3; ++attempt) {
            staged.Create();
            EXPECT_FALSE(staged.Plug());
        }
        EXPECT_EQ(boxes.Seen, std::vector<std::wstring>{L"Failed to load Sarvok: Sarvok DLL not found!"});
    }
    FreeLibrary(services);
    {
        TMessageBoxes boxes;
        TStagedPlug staged;
        EXPECT_FALSE(staged.Plug());
        EXPECT_EQ(boxes.Seen, (std::vector<std::wstring>{L"Failed to load Sarvok: Sarvok DLL not found!",
                                                         L"Failed to load Tembrel: Tembrel DLL not found!"}));
    }
}

TEST(MissingLibrary, IsNamedOnceAndMakesNoInstance) {
    EXPECT_EQ(RunTestsAlone(L"MissingLibraryAlone.*"), 0u);
}

} // namespace
} // namespace kestrin
