// The editor's point menu and options menu in the staged library, opened and worked with the system's own input.

#include "EnvelopeWindow.h"

namespace kestrin {
namespace {

class EnvelopeMenusWindow : public EnvelopeWindow {};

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
