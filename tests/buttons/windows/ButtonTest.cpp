/*
 * Drives a button on a sheet with simulated mouse input, key messages and a hand-driven clock,
 * then checks its state, click count and drawn pixels. The fixture builds one button, and each
 * test adds the options it needs before it acts. B is a weak reference, so tests in which a
 * handler frees the button can ask afterwards whether it is gone. The SysBtn tests at the end use
 * no fixture: they put a button on a form and check what its clicks do to that form.
 */
#include "controls/buttons/CheckBox.h"
#include "controls/buttons/SysBtn.h"
#include "controls/forms/VectorForm.h"
#include "forms/menus/Menu.h"
#include "graphics/bitmap/DIBmp.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

struct Button : testing::Test {
    // Declared before the sheet, so it is destroyed after it and outlives the button that runs on
    // it.
    TManualClock Clock;
    TSheet Sheet{200, 100};
    TWeak<TQuickBtn> B = Sheet.Add<TQuickBtn>({20, 20, 80, 24});
    TPoint Inside, Outside;
    int Clicks = 0;

    Button() {
        B->SetStyle(FS_Sober);
        B->SetOption(tbTransparent, true);
        B->SetCaption(u"&Go");
        B->OnClick = [this](TObject*) { ++Clicks; };
        Sheet.Load();
        // The middle of the 80 by 24 button; the other point is 60 to the right of it and 36 below
        // it. Resting the mouse there lets a test start without hover.
        Inside = B->ClientToScreen({40, 12});
        Outside = B->ClientToScreen({140, 60});
        MoveMouse(Outside);
    }
};

TEST_F(Button, ClicksOnlyWhenReleasedInside) {
    // The plain button goes first, since the staying one ends its pass down and the loop expects
    // to start from a raised button.
    for (const bool stayDown : {false, true}) {
        B->SetStayDown(stayDown);
        Clicks = 0;
        MoveMouse(Inside);
        PressMouse();
        EXPECT_TRUE(B->Down());
        MoveMouse(Outside);
        EXPECT_FALSE(B->Down());
        ReleaseMouse();
        EXPECT_EQ(Clicks, 0);

        ClickMouse(Inside);
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(B->Down(), stayDown);
        EXPECT_EQ(B->Value(), stayDown);
    }
}

TEST_F(Button, ADirectClickIsFinalAndNoReleaseKeepsItDown) {
    B->SetOption({tbDirectClick, tbNoRelease}, true);
    // A drag that ends outside and a full click inside must together give one click and leave the
    // button down.
    DragMouse(Inside, Outside);
    ClickMouse(Inside);
    EXPECT_TRUE(B->Down());
    EXPECT_EQ(Clicks, 1);
}

TEST_F(Button, AnInterruptedOrStrayPressChangesNothing) {
    MoveMouse(Inside);
    PressMouse();
    // Losing the capture ends the press, so the release that follows must not count although the
    // mouse is still inside.
    ReleaseCapture();
    ReleaseMouse();
    EXPECT_FALSE(B->Down());

    PressMouse();
    B->SetEnabled(false);
    B->SetEnabled(true);
    // One pixel is enough to send a move with the mouse button held, which must not revive the
    // press that disabling ended.
    MoveMouse(Inside + TPoint{1, 1});
    ReleaseMouse();
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(Clicks, 0);
}

TEST_F(Button, KeysAndCodeClickToo) {
    // The caption marks G, yet the key is refused here and accepted below, once an accelerator key
    // has been set.
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, u'g'), 0);
    B->SetAccelKey(VK_RETURN);
    // Bit 30 of a key message says the key was already down, so a held Return does not click
    // again.
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, VK_RETURN, 1 << 30), 0);
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, VK_RETURN), 1);
    EXPECT_EQ(B->Perform(CM_DIALOGCHAR, u'g'), 1);
    EXPECT_EQ(Clicks, 2);

    B->OnGetText = [](TObject*, int value, TString& text) { text = value ? u"On" : u"Off"; };
    B->SetEnabled(false);
    // Code may click a disabled button. The second call changes nothing and so adds no click: 2
    // from the keys and 1 from here make 3.
    B->SetDownEx(true, true);
    B->SetDownEx(true, true);
    EXPECT_EQ(Clicks, 3);
    EXPECT_EQ(B->Caption(), u"On");
}

TEST_F(Button, TheEffectFadesFlashesBlinksAndComesToRest) {
    B->SetFXType(FX_Blend);
    B->SetFXWhen(FX_OnOver);
    MoveMouse(Inside);
    const int start = B->FXLevel();
    Clock.Tick(2, 10);
    // The level rises by 85 for each unit of time, so two ticks of 10 add 1700.
    EXPECT_EQ(B->FXLevel(), start + 20 * 85);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(B->FXLevel(), FullFXLevel);
    MoveMouse(Outside);
    EXPECT_TRUE(Clock.Settle());

    B->FlashFX();
    Clock.Tick(1, 200);
    EXPECT_EQ(B->FXLevel(), FullFXLevel);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(B->FXLevel(), 0);

    B->SetFXBlink(FX_BlinkOnOver);
    MoveMouse(Inside);
    // A blinking effect does not come to rest while the mouse is over the button. Freeing it in
    // that state must still take its handler off the clock.
    EXPECT_FALSE(Clock.Settle(100));
    B->Free();
    EXPECT_EQ(Clock.HandlerCount(), 0);
}

TEST_F(Button, MayBeFreedByItsClick) {
    B->OnClick = [](TObject* sender) { sender->Free(); };
    ClickMouse(Inside);
    EXPECT_FALSE(B);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Button, APreciseHitTestFollowsTheOutline) {
    B->SetAllCorners(BC_Rounded_Full);
    B->SetPreciseHitTest(true);
    // This point lies in the corner that the rounding cuts away; the next is at half height, where
    // the outline reaches the left edge. Only the second clicks.
    ClickMouse(B->ClientToScreen({1, 1}));
    ClickMouse(B->ClientToScreen({2, 12}));
    EXPECT_EQ(Clicks, 1);
}

struct TRecordingMenu : TPopupMenu, IButtonMenu {
    using TPopupMenu::TPopupMenu;
    // Runs in place of an open menu, and the menu counts as closed when it returns. Set it before
    // anything opens the menu, as calling an empty function throws.
    std::function<void(TPoint, const TButtonPopup&)> WhileOpen;

    void PopupForButton(TPoint at, const TButtonPopup& popup) override { WhileOpen(at, popup); }
};

TEST_F(Button, IsHeldDownAndSquaredWhileItsMenuIsOpen) {
    const auto menu = Make<TRecordingMenu>(nullptr);
    B->SetAllCorners(BC_Rounded_Medium);
    B->SetOption({tbFlatCornersOnPopup, tbOwnPopupProp}, true);
    B->SetPopupMenu(menu.get());
    B->SetPopupAlign(Popup_Bottom);
    int opened = 0;
    menu->WhileOpen = [&](TPoint at, const TButtonPopup& popup) {
        ++opened;
        // The bottom left corner of the 24 high button, where a menu below it begins.
        EXPECT_EQ(B->ScreenToClient(at), (TPoint{0, 24}));
        EXPECT_TRUE(B->Down() && popup.Colors && !popup.TrackLeftButton);
        EXPECT_EQ(B->Corners(), (TBtnCorners{BC_Rounded_Medium, BC_Rounded_Medium, BC_Square, BC_Square}));
    };
    ClickMouse(Inside, mbRight);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(B->Corners(), SameCorners(BC_Rounded_Medium));

    B->ShowPopupMenu(nullptr, Popup_Top);
    menu->WhileOpen = [&](TPoint, const TButtonPopup&) { B->Free(); };
    B->SetPopupButton(mbLeft);
    B->OpenPopup(false);
    EXPECT_FALSE(B);
}

TEST_F(Button, ShowsAndMixesTheCellsOfAStripThatMayGo) {
    auto list = Make<TDIBmpList>(nullptr);
    const auto strip = TDIBmp::CreateSized(30, 8, 32, true);
    // The first of three 10 by 8 cells is red and shown when down, the second is blue and shown
    // when up. The button takes the size of one cell.
    strip->FillRect({0, 0, 10, 8}, TARGB{0xFFC80000});
    strip->FillRect({10, 0, 20, 8}, TARGB{0xFF0000C8});
    strip->SetStripCells(3);
    strip->SetDrawMode(dmAlphaBlend);
    list->SetGlyph(strip.get());
    B->SetStyle(FS_Bitmap);
    B->SetBmpList(list.get());
    EXPECT_EQ(B->BoundsRect(), TRect::Bounds(20, 20, 10, 8));

    const auto shown = [&] { return Sheet.Render()->GetPixelColor(25, 24); };
    EXPECT_EQ(shown(), TColor{0x0000C8});
    B->SetFXType(FX_Blend);
    B->SetDown(true);
    Clock.Tick(2, 16);
    // Blue and red add up to 200 throughout the fade: at a fraction of 0.25 they would be 50 and
    // 150.
    EXPECT_NEAR(shown().B(), 200 * B->FXFraction(), 2);
    EXPECT_NEAR(shown().R(), 200 - 200 * B->FXFraction(), 2);
    // The strip itself is still alive here; losing the list is enough to leave the button blank.
    list.reset();
    EXPECT_EQ(shown(), SheetColor);
}

TEST(SysBtn, CommandsTheFormThatOwnsIt) {
    const auto form = Make<TForm>(nullptr);
    auto* button = Own<TSysBtn>(form.get());
    button->SetParent(form.get());
    form->Show();
    // No command has been set yet, so this click must leave the form as it is.
    button->Click();
    button->SetSysCommand(scMaximize);
    button->Click();
    EXPECT_EQ(form->WindowState(), wsNormal);
    button->SetSysCommand(scModalOk);
    button->Click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    button->SetSysCommand(scClose);
    button->Click();
    EXPECT_FALSE(form->Visible());
}

TEST(SysBtn, TogglesTheStatesOfAFramedForm) {
    const auto form = Make<TVectorForm>(nullptr);
    auto* button = Own<TSysBtn>(form.get());
    button->SetParent(form.get());
    form->SetBounds(100, 100, 300, 200);
    form->SetMinMax({100, 80, MaxInt, MaxInt});
    form->CaptionSize = {100, 24};
    form->Show();
    for (const TSysCommand command : {scMaximize, scCaptionize}) {
        button->SetSysCommand(command);
        // The second click undoes the first, so the next command starts from a normal form.
        for (const bool on : {true, false}) {
            button->Click();
            EXPECT_EQ(form->Maximized(), on && command == scMaximize);
            EXPECT_EQ(form->Captionized(), on && command == scCaptionize);
        }
    }
}

} // namespace
} // namespace kestrin
