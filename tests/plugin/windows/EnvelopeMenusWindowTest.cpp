// The editor's point menu and options menu in the staged library, opened and worked with the system's own input.

#include "EnvelopeWindow.h"

namespace kestrin {
namespace {

class EnvelopeMenusWindow : public EnvelopeWindow {};

TEST_F(EnvelopeMenusWindow, TheStateClipboardBringsACopiedStateBack) {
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
        StartAsNewUser();
        if (place != MenuButton) Click(StepButton);
        InMenu(place, place == MenuButton ? mbLeft : mbRight, [&] {
            if (place != MenuButton) SavePicture(*Screenshot(TRect{0, 0, 1100, 800}), u"EnvelopeWindowPointMenu");
            Staged->Dispose();
        });
        EXPECT_FALSE(MenuIsOpen());
    }
}

TEST(EnvelopeMenusWindowAlone, TheHostMayDisposeThePlugInWhileAMenuIsOpen) {
    EXPECT_EQ(RunTestsAlone(L"EnvelopeMenusWindowPinned.*"), 0u);
}

} // namespace
} // namespace kestrin
