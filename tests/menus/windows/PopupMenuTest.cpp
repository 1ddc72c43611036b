/*
 * Opens real popup menus, drives them with simulated keys, mouse and wheel, and compares a log of
 * what ran. Popup does not return until the menu has closed, so a test queues its steps in Script
 * first and then calls Run, or presses a button or bar that opens the menu. The steps run inside
 * the menu's loop, where Level and Row can reach the open windows. Closing and clicking write to
 * the same Log, so its text shows their order too.
 */
#include "controls/buttons/QuickBtn.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/NewMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "controls/scrollers/QuickScroller.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "graphics/display/DisplaySettings.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/FakeComposition.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

// Rows 0 to 4 are &One, the disabled Off, a separator, &Two and &More, which holds Deep and
// Deeper; the row numbers in the tests count on this order.
class PopupMenu : public testing::Test {
protected:
    PopupMenu() {
        Sheet.Load();
        Menu->OnCloseMenu = [this](TObject*) { Log += "closed "; };
        for (const char16_t* caption : {u"&One", u"Off", u"-", u"&Two", u"&More"}) Add(Menu->Items(), caption);
        Item(1)->SetEnabled(false);
        Item(4)->OnClick = nullptr;
        for (const char16_t* caption : {u"Deep", u"Deeper"}) Add(*Item(4), caption);
    }

    // A menu, cursor or form left over fails the test that caused it. Settle and PumpMessages come
    // before the count of forms so that a fading row has time to go.
    ~PopupMenu() override {
        EXPECT_FALSE(IsQuickMenuOpen());
        EXPECT_EQ(Screen().Cursor(), crDefault);
        EXPECT_TRUE(Clock.Settle());
        PumpMessages();
        EXPECT_EQ(Screen().Forms().size(), 0u);
    }

    TQuickMenuItem* Add(TMenuItem& parent, const TString& caption) {
        return AddQuickMenuItem(parent, -1, caption, [this](TObject* sender) {
            Log += ToUTF8(static_cast<TMenuItem*>(sender)->Caption()) + " ";
        });
    }

    TQuickMenuItem* Item(int index) const { return static_cast<TQuickMenuItem*>(Menu->Items().Item(index)); }
    TQuickPopupMenuWindow& Level(size_t level) const { return *Menu->Windows()[level]; }
    size_t Depth() const { return Menu->Windows().size(); }
    // Needs the level to be open, so a step calls it when it runs and not when it is queued.
    TPoint Row(size_t level, int index) const {
        return Level(level).ClientToScreen(Level(level).ItemRect(*Level(level).Item()->Item(index)).Center());
    }

    /// Runs the menu, and answers with what has happened.
    std::string Run(TPoint at = {300, 300}) {
        // Returns after the menu has closed; what is still in the message queue is handled before
        // the log is taken and emptied for the next Run.
        Menu->Popup(at.X, at.Y);
        PumpMessages();
        return std::exchange(Log, {});
    }

    TManualClock Clock;
    TSheet Sheet{400, 300};
    TQuickPopupMenu* Menu = Own<TQuickPopupMenu>(&Sheet.Root());
    std::string Log;
    TScript Script;
};

TEST_F(PopupMenu, TheHostsCommandsRunAnItemOnceAfterClosing) {
    EXPECT_EQ(ForwardKeyToQuickMenu(41, 1), 0);
    Script.Then([&] {
        EXPECT_EQ(GetActiveWindow(), Sheet.Host().Handle());
        // The menu is open already, and the single "closed" in the log shows that this does not
        // open it twice.
        Menu->Popup(0, 0);
        EXPECT_EQ(ForwardKeyToQuickMenu(12, 1), 0);
        EXPECT_EQ(ForwardKeyToQuickMenu(0, 0), 1);
        for (const int command : {41, 41, 10}) ForwardKeyToQuickMenu(command, 1);
    });
    EXPECT_EQ(Run(), "closed &Two ");
}

/// A clicked row stays while it fades, in a window of its size that any click goes through.
TEST_F(PopupMenu, AClickedRowFadesOutWithoutCatchingClicks) {
    const TFakeComposition composition;
    TRect row;
    Script.Then([&] {
        row = Level(0).ItemRect(*Item(3));
        ClickMouse(Row(0, 3));
    });
    EXPECT_EQ(Run(), "closed &Two ");
    TQuickPopupMenuWindow* fading = nullptr;
    for (TCustomForm* form : Screen().Forms())
        if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(form)) fading = window;
    ASSERT_NE(fading, nullptr);
    EXPECT_EQ(fading->Menu(), nullptr);
    EXPECT_EQ(fading->ClientRect(), (TRect{0, 0, row.Right, row.Bottom}));
    EXPECT_TRUE(GetWindowLongW(fading->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST_F(PopupMenu, KeysOpenAndCloseOneLevelAtATime) {
    Script.Then([] { TypeKey('M'); })
        .Then([&] {
            EXPECT_EQ(Depth(), 2u);
            TypeKey(VK_ESCAPE);
        })
        .Then([&] {
            EXPECT_EQ(Depth(), 1u);
            // &More is still the hot row after Escape, so Right opens it again, End goes to Deeper
            // and Return runs it.
            for (const TKey key : {VK_RIGHT, VK_END, VK_RETURN}) TypeKey(key);
        });
    EXPECT_EQ(Run(), "closed Deeper ");
    Script.Then([] { TypeKey(VK_MENU); });
    EXPECT_EQ(Run(), "closed ");
}

TEST_F(PopupMenu, SubmenusFollowAPointerThatRests) {
    Script.Then([&] { MoveMouse(Row(0, 4)); })
        .Until([&] { return Depth() == 2; })
        .Then([&] { MoveMouse(Row(1, 0)); })
        .Then([&] {
            Clock.Settle();
            EXPECT_EQ(Level(0).AlphaBlendValue(), MenuAlphaMode() == amOpaque ? 255 : 211);
            MoveMouse(Row(0, 0));
        })
        .Until([&] { return Depth() == 1; })
        .Then([&] { ClickMouse(Row(0, 1)); })
        .Then([&] { ClickMouse(Row(0, 3)); });
    // The click on the disabled Off neither closes the menu nor runs anything.
    EXPECT_EQ(Run(), "closed &Two ");
}

TEST_F(PopupMenu, AClickOutsideIsPassedOnUnlessItIsEaten) {
    Sheet.Root().OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log += "pressed "; };
    // The click lands on the sheet's root. When that is also the opener, it just closes the menu,
    // as with poEatClicks, unless poClickAnyOutside lets it through.
    const std::tuple<TQuickPopupOptions, TComponent*, std::string> cases[] = {
        {{}, nullptr, "closed pressed "},
        {poEatClicks, nullptr, "closed "},
        {{}, &Sheet.Root(), "closed "},
        {poClickAnyOutside, &Sheet.Root(), "closed pressed "},
    };
    for (const auto& [options, opener, expected] : cases) {
        Menu->SetOptions(options);
        Menu->SetPopupComponent(opener);
        Script.Then([&] { ClickMouse(Sheet.Root().ClientToScreen({5, 5})); });
        EXPECT_EQ(Run(), expected);
    }
}

TEST_F(PopupMenu, TheReleaseOfTheOpeningButtonIsIgnoredAndARightClickMayKeepItOpen) {
    Item(0)->Flags = qmfNoClose;
    const TPoint pointer = Sheet.Root().ClientToScreen({50, 50});
    MoveMouse(pointer);
    // The right button is still down when the menu opens under the pointer, so its release arrives
    // inside the menu and must not pick a row.
    PressMouse(mbRight);
    Script.Then([] { ReleaseMouse(mbRight); }).Then([&] { ClickMouse(Row(0, 0), mbRight); }).Then([&] {
        ClickMouse(Row(0, 0));
    });
    // The right click runs &One and leaves the menu open because of qmfNoClose; the left click
    // closes it in spite of the flag.
    EXPECT_EQ(Run(pointer - TPoint{10, 10}), "&One closed &One ");
}

TEST_F(PopupMenu, TheWheelGoesByItsSignAndTakesThePointerAlong) {
    // A turn of 30, a quarter of WHEEL_DELTA, still moves a whole row, past Off and the separator
    // to &Two. The click needs no MoveMouse because the wheel has moved the pointer there.
    Script.Then([&] { MoveMouse(Row(0, 0)); }).Then([] { TurnWheel(-30); }).Then([&] {
        EXPECT_EQ(Level(0).HotItem(), Item(3));
        PressMouse();
        ReleaseMouse();
    });
    EXPECT_EQ(Run(), "closed &Two ");
}

TEST_F(PopupMenu, AnItemCanBeDraggedOut) {
    Item(0)->Flags = qmfDraggable;
    Script.Then([&] { MoveMouse(Row(0, 0)); }).Then([] { PressMouse(); }).Then([&] {
        // Nine pixels with the button held are enough to start a drag, which closes the menu and
        // runs the item before the button is released.
        MoveMouse(Row(0, 0) + TPoint{9, 0});
    });
    EXPECT_EQ(Run(), "closed &One ");
    ReleaseMouse();
    ASSERT_TRUE(Menu->ClickedByDrag());
    EXPECT_EQ(ToColor(Menu->DragImage()->GetPixel(0, 0)), DefaultMenuProps().HotBackColor);
    EXPECT_EQ(Screen().Forms().size(), 0u) << "No row is left to fade";
}

TEST_F(PopupMenu, StaysInsideTheWorkAreaAndScrolls) {
    const TRect work = Screen().WorkAreaRect();
    Script.Then([] { TypeKey('M'); }).Then([&] {
        EXPECT_LT(Level(1).Left(), Level(0).Left());
        EXPECT_TRUE(Level(1).Props.OpenLeft);
        CloseQuickMenu();
    });
    // At the bottom right corner there is no room to the right, so the submenu opens to the left.
    Run(work.BottomRight());

    // Five rows are there already, so the last of the 500 has index 504 and a caption ending in
    // 499.
    for (int i = 0; i < 500; ++i) Add(Menu->Items(), TString(60, u'w') + IntToStr(i));
    Script.Then([] { TypeKey(VK_END); }).Then([&] {
        EXPECT_TRUE(work.Encloses(Level(0).BoundsRect()));
        EXPECT_TRUE(Level(0).ScrollBar().Showing());
        EXPECT_TRUE(Level(0).InnerRect().Encloses(Level(0).ItemRect(*Item(504))));
        ClickMouse(Row(0, 504));
    });
    EXPECT_TRUE(Run().ends_with("w499 "));
}

TEST_F(PopupMenu, EndsCleanlyWhateverHappensInItsLoop) {
    Script.Then([] { PostQuitMessage(3); });
    // Run is not used here: its PumpMessages could take the WM_QUIT that Popup has to leave for
    // the loop below.
    Menu->Popup(300, 300);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 3u);

    Menu->OnSelectItem = [](TObject*, TMenuItem* item) {
        if (item) throw EError(u"thrown");
    };
    Script.Then([] { TypeKey(VK_DOWN); });
    EXPECT_THROW(Run(), EError);
    Menu->OnSelectItem = nullptr;
    // No step is queued to close this menu, so the call has to return by itself.
    PopupQuickMenu(*Menu, 0, 0, nullptr, Item(1)); // Disabled.

    Script.Then([&] { SendMessageW(Sheet.Host().Handle(), WM_ACTIVATEAPP, FALSE, 0); });
    Run();
    Script.Then([&] { DestroyWindow(Level(0).Handle()); });
    Run();

    Script.Then([] { TypeKey('M'); })
        .Then([&] {
            // The items go while two levels show them, and the repaint and keys that follow must
            // cope with rows that have lost theirs.
            Menu->Items().Clear();
            Level(0).Repaint();
            for (const TKey key : {VK_DOWN, VK_RETURN, VK_LEFT, VK_RIGHT}) TypeKey(key);
        })
        .Then([&] { Menu->Free(); });
    // Menu points to a freed object from here on, so this stays the last part of the test.
    EXPECT_EQ(Run(), "closed ");
}

TEST_F(PopupMenu, AnyHandlerMayFreeIt) {
    const auto freeSender = [](TObject* sender, auto&&...) { sender->Free(); };
    const std::function<void(TQuickPopupMenu&)> traps[] = {
        [&](TQuickPopupMenu& menu) { menu.OnPopup = freeSender; },
        [&](TQuickPopupMenu& menu) { menu.OnOpenWindow = freeSender; },
        [&](TQuickPopupMenu& menu) { menu.OnSelectItem = freeSender; },
        [&](TQuickPopupMenu& menu) { menu.OnCloseWindow = freeSender; },
        [&](TQuickPopupMenu& menu) { menu.OnCloseMenu = freeSender; },
    };
    for (const auto& setTrap : traps) {
        const TWeak<TQuickPopupMenu> menu = Own<TQuickPopupMenu>(&Sheet.Root());
        Add(menu->Items(), u"Only")->SetDefault(true);
        setTrap(*menu);
        // Queued before Popup, Return picks the default item, so a menu that survives opening goes
        // on to close and reaches the later handlers.
        PostMessageW(nullptr, WM_KEYDOWN, VK_RETURN, 0);
        menu->Popup(300, 300);
        PumpMessages();
        EXPECT_FALSE(menu);
    }
}

TEST_F(PopupMenu, OpensBelowItsButtonAndGoesWithItsOwner) {
    auto* panel = Sheet.Add<TPlainPanel>({0, 0, 300, 100});
    auto* button = Sheet.Add<TQuickBtn>({10, 10, 80, 20}, panel);
    // The panel now owns the menu, so freeing the panel takes the menu along.
    panel->InsertComponent(Menu);
    button->SetStyle(FS_Sober);
    button->SetPopupMenu(Menu);
    button->SetPopupButton(mbLeft);
    button->SetPopupAlign(Popup_Bottom);
    const TRect face = button->ClientRect().Moved(button->ClientOrigin());

    Script.Until(IsQuickMenuOpen).Then([] { ReleaseMouse(); }).Then([&] {
        EXPECT_TRUE(button->Down());
        EXPECT_NEAR(Level(0).Top(), face.Bottom, 2);
        // A click on the button that opened the menu closes it and must not open it again.
        ClickMouse(face.Center());
    });
    MoveMouse(face.Center());
    PressMouse();
    EXPECT_EQ(Log, "closed ");
    EXPECT_FALSE(button->Down());

    Script.Until(IsQuickMenuOpen).Then([&] { panel->Free(); });
    PressMouse();
    ReleaseMouse();
    EXPECT_EQ(Log, "closed ") << "An owner that is going hears nothing more";
}

TEST_F(PopupMenu, AnotherMenuTakesItsPlace) {
    auto* other = Own<TQuickPopupMenu>(&Sheet.Root());
    Add(other->Items(), u"Other");
    // Opened inside the first menu's loop, which closes the first one. The log has one "closed"
    // because other has no OnCloseMenu handler.
    Script.Then([&] { other->Popup(200, 200); }).Then([&] {
        EXPECT_EQ(GetOpenQuickMenu(), other);
        TypeKey('O');
    });
    EXPECT_EQ(Run(), "closed Other ");
}

TEST_F(PopupMenu, TheBarSwitchesByPointerAndByKey) {
    Menu->Items().Clear();
    for (const TString caption : {u"&File", u"-", u"Hidden", u"Edit"})
        Add(*Menu->Items().Add(caption), u"In" + caption);
    Item(2)->SetVisible(false);
    auto* bar = Sheet.Add<TNewMenu>({0, 0, 200, 22});
    bar->SetMirrorMenu(Menu);
    // The hidden item gets no place on the bar, while the separator does.
    ASSERT_EQ(bar->Items().size(), 3u);
    EXPECT_EQ(bar->Items()[0].Caption, u"FILE");
    EXPECT_EQ(bar->Items()[2].Right, 200);

    Script.Until([&] { return Menu->RootItem() == Item(0); })
        .Then([] { ReleaseMouse(); })
        .Then([&] {
            MoveMouse(bar->ClientToScreen({190, 10}));
        })
        .Until([&] { return Menu->RootItem() == Item(3); })
        .Then([] { TypeKey(VK_LEFT); })
        .Until([&] { return Menu->RootItem() == Item(0); })
        .Then([&] { ClickMouse(Row(0, 0)); });
    MoveMouse(bar->ClientToScreen({10, 10}));
    PressMouse();
    // File, Edit and File again are opened in turn, so "closed" is logged three times before the
    // click.
    EXPECT_EQ(Log, "closed closed closed In&File ");
    EXPECT_EQ(bar->HotIndex(), -1);
}

} // namespace
} // namespace kestrin
