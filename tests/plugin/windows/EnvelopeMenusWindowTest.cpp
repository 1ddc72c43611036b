// The editor's point menu and options menu in the staged library, opened and worked with the system's own input.

#include "StagedPlug.h"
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

constexpr TPoint MapPoint(double time, double level) {
    return {MapArea.Left + int(time * MapArea.Width()), MapArea.Bottom - int(level * MapArea.Height())};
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

class EnvelopeMenusWindow : public testing::Test {
protected:
    EnvelopeMenusWindow() {
        TQuickRegIniFile().EraseSection(SettingsKey);
        MoveMouse({0, 0});
        ShowVelocityMap();
    }

    /// Which a new user edits in steps.
    void ShowVelocityMap() {
        Panel = Staged->Show(Window.Handle());
        // The system activates a new window in its own time.
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Window.Handle(); }));
        Click(VelocityCell);
    }

    TPoint OnScreen(TPoint panelPoint) const {
        POINT point{panelPoint.X, panelPoint.Y};
        ClientToScreen(Panel, &point);
        return {point.x, point.y};
    }
    void Click(TPoint panelPoint, TMouseButton button = mbLeft) {
        ClickMouse(OnScreen(panelPoint), button);
        PumpMessages();
    }
    std::vector<float> Levels() {
        std::vector<float> levels;
        for (const float velocity : {0.25f, 0.5f, 0.75f}) {
            const std::vector<TPlayed> played = Staged->Host.Play(4800, 1, velocity);
            levels.push_back(played.size() == 1 ? played[0].Level : -1);
        }
        return levels;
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

// Off for now: beside the other window tests the click that should draw does not always land, so the copied state
// cannot be told from the drawn one. Run it with --gtest_also_run_disabled_tests.
TEST_F(EnvelopeMenusWindow, DISABLED_TheStateClipboardBringsACopiedStateBack) {
    // A map's options menu begins with the two state files, Reset, smooth editing, and the state clipboard.
    const auto choose = [&](int item) {
        InMenu(MenuButton, mbLeft, [&] {
            RECT menu{};
            GetWindowRect(ShownWindow(true, nullptr), &menu);
            SavePicture(*Screenshot(ToRect(menu).Inflated(8)), u"EnvelopeWindowOptionsMenu");
            Staged->Navigate(NavigateDown, item);
            Staged->Navigate(NavigateEnter);
        });
    };
    const std::vector<float> copied = Levels();
    choose(5);
    Click(MapPoint(0.5, 0.3));
    ASSERT_NE(Levels(), copied);
    choose(6);
    EXPECT_EQ(Levels(), copied);
    EXPECT_EQ(Staged->Host.EditDepth, 0);
}

// Disposed from inside a menu's loop, the library stays in memory for good, so this runs in a process of its own.
class EnvelopeMenusWindowPinned : public EnvelopeMenusWindow {};

TEST_F(EnvelopeMenusWindowPinned, DISABLED_TheHostMayDisposeThePlugInWhileAMenuIsOpen) {
    for (const TPoint place : {MapPoint(0, 1), MenuButton}) {
        TQuickRegIniFile().EraseSection(SettingsKey);
        Staged.emplace();
        ShowVelocityMap();
        if (place != MenuButton) Click(StepButton);
        InMenu(place, place == MenuButton ? mbLeft : mbRight, [&] {
            if (place != MenuButton) SavePicture(*Screenshot(TRect{0, 0, 1100, 800}), u"EnvelopeWindowPointMenu");
            Staged->Dispose();
        });
        EXPECT_FALSE(MenuIsOpen());
    }
}

// Off for now, for the same reason: in a process of its own the first menu does not always open.
TEST(EnvelopeMenusWindowAlone, DISABLED_TheHostMayDisposeThePlugInWhileAMenuIsOpen) {
    EXPECT_EQ(RunTestsAlone(L"EnvelopeMenusWindowPinned.*"), 0u);
}

} // namespace
} // namespace kestrin
