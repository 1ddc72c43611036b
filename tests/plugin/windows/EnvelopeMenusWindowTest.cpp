// The editor's point menu and options menu in the staged library, opened and worked with the system's own input.

#include "base/Object.h"
#include "base/Settings.h"
#include "graphics/bitmap/DIB.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/TestHost.h"
#include "support/windows/Desktop.h"
#include "support/windows/Sheet.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>

namespace kestrin {
namespace {

constexpr TPoint VelocityCell{899, 27};
constexpr TPoint MenuButton{25, 311};
constexpr TPoint StepButton{855, 311};
constexpr TRect MapArea{15, 61, 926, 272};
constexpr TStringView SettingsKey = u"Software\\Orvanta\\Shared\\Plugins\\Zestra Tessivar";

// The host's navigation commands, which it passes on while a menu is open.
constexpr int NavigateMessage = 23, NavigateUp = 40, NavigateDown = 41, NavigateEnter = 10, NavigateEscape = 11;

constexpr TPoint MapPoint(double time, double level) {
    return {MapArea.Left + int(time * MapArea.Width()), MapArea.Bottom - int(level * MapArea.Height())};
}

double Shaped(double level) {
    return (std::pow(11.0, level) - 1) / 10;
}

/// Our visible windows: with `topmost` the menus, otherwise the dialogs (and whatever else floats).
HWND ShownWindow(bool topmost, HWND except) {
    struct TSearch {
        bool Topmost;
        HWND Except;
        HWND Found = nullptr;
    } search{topmost, except};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<TSearch*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            const bool isTopmost = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && window != search.Except &&
                isTopmost == search.Topmost)
                search.Found = window;
            return !search.Found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

bool MenuIsOpen() {
    return ShownWindow(true, nullptr) != nullptr;
}

/// The library loaded as a host loads it.
class TStagedPlug {
public:
    TStagedPlug() {
        const auto create = reinterpret_cast<TZestraPlug* (*)(THostInterface*, int64_t)>(
            reinterpret_cast<void*>(GetProcAddress(FModule, "CreatePlugInstance")));
        Host.Plug = create ? create(&Host, 7) : nullptr;
    }
    ~TStagedPlug() {
        Dispose();
        FreeLibrary(FModule);
    }
    TStagedPlug(const TStagedPlug&) = delete;
    TStagedPlug& operator=(const TStagedPlug&) = delete;

    TZestraPlug* Plug() const { return Host.Plug; }
    void Dispose() {
        if (Plug()) std::exchange(Host.Plug, nullptr)->DisposePlugin();
    }
    HWND Show(HWND parent) {
        Plug()->HandleHostMessage(0, 0, ToHandle(parent));
        PumpMessages();
        return reinterpret_cast<HWND>(Plug()->EditorHandle);
    }
    void Navigate(int command, int times = 1) {
        for (int i = 0; i < times; ++i) Plug()->HandleHostMessage(NavigateMessage, command, 1);
    }

    TTestHost Host;

private:
    HMODULE FModule = LoadLibraryW(Wide(StageFolder() + u"ZestraPlug_x64.dll"));
};

class EnvelopeMenusWindow : public testing::Test {
protected:
    EnvelopeMenusWindow() {
        TQuickRegIniFile().EraseSection(SettingsKey);
        MoveMouse({0, 0});
        Panel = Staged->Show(Window.Handle());
        DrawMiddlePoint();
    }

    /// A step down to 0.5 in the middle of the velocity map, which a new user edits in steps; then stepping ends.
    void DrawMiddlePoint() {
        Click(VelocityCell);
        Click(MapPoint(0.5, 0.5));
        Click(StepButton);
    }

    TPoint OnScreen(TPoint panelPoint) const {
        POINT point{panelPoint.X, panelPoint.Y};
        ClientToScreen(Panel, &point);
        return {point.x, point.y};
    }
    /// Comes from aside, as a hand does, so that the editor sees what is under the pointer before the press.
    void Click(TPoint panelPoint, TMouseButton button = mbLeft) {
        MoveMouse(OnScreen(panelPoint + TPoint{12, 12}));
        ClickMouse(OnScreen(panelPoint), button);
        PumpMessages();
    }
    /// Halfway up the slope after the step.
    float SlopeLevel() {
        const std::vector<TPlayed> played = Staged->Host.Play(4800, 1, 0.75f);
        return played.size() == 1 ? played[0].Level : -1;
    }
    /// Opens a menu with a click and runs the steps inside it.
    void InMenu(TPoint panelPoint, TMouseButton button, const std::function<void()>& steps) {
        TScript script;
        script.Until(MenuIsOpen).Then(steps);
        Click(panelPoint, button);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        PumpMessages();
    }

    THostWindow Window{{60, 60, 1060, 560}};
    std::optional<TStagedPlug> Staged{std::in_place};
    HWND Panel = nullptr;
};

TEST_F(EnvelopeMenusWindow, TheStateClipboardBringsACopiedStateBack) {
    // A map's options menu begins with the two state files, Reset, smooth editing, and the state clipboard.
    const auto choose = [&](int item) {
        InMenu(MenuButton, mbLeft, [&] {
            Staged->Navigate(NavigateDown, item);
            Staged->Navigate(NavigateEnter);
        });
    };
    const float copied = SlopeLevel();
    ASSERT_NEAR(copied, Shaped(0.75), 0.02);
    choose(5);
    choose(3); // Reset
    ASSERT_EQ(SlopeLevel(), 1);
    choose(6);
    EXPECT_EQ(SlopeLevel(), copied);
    EXPECT_EQ(Staged->Host.EditDepth, 0);
}

// Disposed from inside a menu's loop, the library stays in memory for good, so this runs in a process of its own.
class EnvelopeMenusWindowPinned : public EnvelopeMenusWindow {};

TEST_F(EnvelopeMenusWindowPinned, DISABLED_TheHostMayDisposeThePlugInWhileAMenuIsOpen) {
    for (const TPoint place : {MapPoint(0.5, 0.5), MenuButton}) {
        TQuickRegIniFile().EraseSection(SettingsKey);
        Staged.emplace();
        Panel = Staged->Show(Window.Handle());
        DrawMiddlePoint();
        InMenu(place, place == MenuButton ? mbLeft : mbRight, [&] {
            if (place != MenuButton) SavePicture(*Screenshot(TRect{0, 0, 1100, 800}), u"EnvelopeWindowPointMenu96");
            Staged->Dispose();
        });
        EXPECT_FALSE(MenuIsOpen());
    }
}

TEST(EnvelopeMenusWindowAlone, TheHostMayDisposeThePlugInWhileAMenuIsOpen) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=EnvelopeMenusWindowPinned.*";
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(program, command.data(), nullptr, nullptr, false, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(EnvelopeMenusPictures, TheOptionsMenuAtTheHostsScale) {
    const TStringView scaleSetting = u"Main PPI";
    const TFinally restore([&] { TQuickRegIniFile().DeleteValue(GeneralSettingsKey, scaleSetting); });
    TQuickRegIniFile().EraseSection(SettingsKey);
    for (const int ppi : {96}) {
        TQuickRegIniFile().WriteInteger(GeneralSettingsKey, scaleSetting, ppi);
        THostWindow window({0, 0, 1900, 1100});
        TStagedPlug staged;
        const HWND panel = staged.Show(window.Handle());
        ASSERT_TRUE(panel);
        const auto at = [&](TPoint point) {
            POINT screen{point.X * ppi / 96, point.Y * ppi / 96};
            ClientToScreen(panel, &screen);
            return TPoint{screen.x, screen.y};
        };
        // The system activates a new window in its own time.
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.Handle(); }));
        for (const TPoint place : {VelocityCell, MapPoint(0.5, 0.5), StepButton}) ClickMouse(at(place));
        PumpMessages();
        for (const auto& [place, button, name] :
             {std::tuple{MapPoint(0, 1), mbRight, u"PointMenu"}, std::tuple{MenuButton, mbLeft, u"OptionsMenu"}}) {
            TScript script;
            script.Until(MenuIsOpen).Then([&] {
                RECT menu{};
                GetWindowRect(ShownWindow(true, nullptr), &menu);
                SavePicture(*Screenshot(ToRect(menu).Inflated(8)), u"EnvelopeWindow" + TString(name) + IntToStr(ppi));
                staged.Navigate(NavigateEscape);
            });
            MoveMouse(at(place + TPoint{12, 12}));
            ClickMouse(at(place), button);
            EXPECT_TRUE(PumpUntil([&] { return script.Finished(); })) << ppi;
            PumpMessages();
        }
    }
}

} // namespace
} // namespace kestrin
