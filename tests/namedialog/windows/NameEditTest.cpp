/*
 * Drives the prompt for a name, colour, icon or number as a user would, and checks what the edit
 * functions return and write back. Those functions do not return until the prompt has closed, so
 * keys and clicks are queued through WhenOpen and Script before the call and run inside it. The
 * history from NameHistory() is shared, so entries of one test may still be there in the next; the
 * tests look at its front and do not expect it empty.
 */
#include "controls/dialogs/NameEditForm.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "graphics/text/Glyphs.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

// The edit functions hand out no form, so it is looked up among the screen's forms. A hidden one
// does not count, and null means that no prompt is open.
TNameEditForm* OpenPrompt() {
    for (TCustomForm* form : Screen().Forms())
        if (auto* prompt = dynamic_cast<TNameEditForm*>(form); prompt && prompt->Showing()) return prompt;
    return nullptr;
}

void TypeText(TStringView text) {
    for (char16_t c : text) {
        // The low byte is the virtual key and bit 0 of the high byte is Shift, so on a US layout a
        // percent sign becomes 5 with Shift. Ctrl and Alt are not passed on, so the text must do
        // without characters that need them.
        const SHORT scan = VkKeyScanW(c);
        TypeKey(static_cast<TKey>(LOBYTE(scan)), HIBYTE(scan) & 1 ? TShiftState{ssShift} : TShiftState{});
    }
}

struct NamePrompt : testing::Test {
    TManualClock Clock;
    THostWindow Host{{0, 0, 1000, 700}};
    TScript Script;

    // A known place for the tests that open the prompt at the pointer.
    NamePrompt() { MoveMouse({500, 400}); }
    ~NamePrompt() override {
        PumpMessages();
        EXPECT_EQ(OpenPrompt(), nullptr);
    }

    /// Runs `steps` once the prompt shows.
    void WhenOpen(std::function<void(TNameEditForm&)> steps) {
        // The steps are copied into the queue, as they run after this has returned; what a test
        // adds to Script later comes after them.
        Script.Until([] { return OpenPrompt() != nullptr; }).Then([steps] { steps(*OpenPrompt()); });
    }
};

TEST_F(NamePrompt, ANumberIsTypedAsAFractionOrPercentAndEscapeKeepsTheOldOne) {
    // A plain number is a percentage, so 25 gives 0.25 just as 30% gives 0.3; text that is no
    // number gives back the old 1.5.
    const std::pair<TStringView, double> cases[] = {{u"25", 0.25}, {u"1/3", 1.0 / 3}, {u"30%", 0.3}, {u"abc", 1.5}};
    for (const auto& [typed, expected] : cases) {
        WhenOpen([typed](TNameEditForm&) {
            TypeText(typed);
            TypeKey(VK_RETURN);
        });
        EXPECT_DOUBLE_EQ(EditFloatValue(1.5), expected) << ToUTF8(typed);
    }
    WhenOpen([](TNameEditForm&) { TypeKey(VK_ESCAPE); });
    EXPECT_EQ(EditFloatValue(1.5), 1.5);
}

TEST_F(NamePrompt, ANameAloneOpensAtThePointerInsideTheWorkArea) {
    TString name = u"Kick";
    TRect bounds;
    TPoint pointer;
    WhenOpen([&](TNameEditForm& form) {
        // Copied out because the prompt has closed by the time the checks run.
        bounds = form.GetVisibleBounds();
        pointer = MouseCursorPos();
        EXPECT_FALSE(form.Color1Btn->Visible());
        EXPECT_FALSE(form.IconBtn->Visible());
        EXPECT_FALSE(form.MenuBtn->Visible());
        // The name comes up selected, so typing replaces it instead of adding to it.
        EXPECT_EQ(form.NameEdit->GetSelText(), u"Kick");
        TypeText(u"Snare");
        TypeKey(VK_RETURN);
    });
    EXPECT_TRUE(EditNameAt(AtPointer, AtPointer, u"Name", name));
    EXPECT_EQ(name, u"Snare");
    EXPECT_TRUE(bounds.Contains(pointer));
    // The pointer lies less than 20 pixels from the right and the bottom edge, so the prompt opens
    // up and to the left of it.
    EXPECT_LT(bounds.Right - pointer.X, 20);
    EXPECT_LT(bounds.Bottom - pointer.Y, 20);

    // So near the corner, that position would put the prompt off the screen, and it has to be
    // moved into the work area.
    MoveMouse({2, 2});
    WhenOpen([&](TNameEditForm& form) {
        bounds = form.GetVisibleBounds();
        ClickMouse(form.CloseBtn->ClientToScreen(form.CloseBtn->ClientRect().Center()));
    });
    // Closing by the button counts as a cancel, and the name is left alone.
    EXPECT_FALSE(EditNameAt(AtPointer, AtPointer, u"Name", name));
    EXPECT_EQ(name, u"Snare");
    EXPECT_TRUE(Screen().MonitorFromPoint({2, 2}).WorkareaRect.Encloses(bounds));
}

TEST_F(NamePrompt, KeysTakeTheRecentColourAndTheIconsName) {
    NameHistory().RememberColor(TColor{0x3366CC});
    TString name = u"Part";
    TColor color{0x00FF00};
    TColor second{};
    int icon = 12;
    WhenOpen([](TNameEditForm&) {
        // F3 takes the newest colour of the history and F5 the name of icon 12.
        TypeKey(VK_F3);
        TypeKey(VK_F5);
        TypeKey(VK_RETURN);
    });
    EXPECT_TRUE(EditNameEx(300, 300, u"Part", name, color, second, icon));
    EXPECT_EQ(name, u"Piano / keyboard");
    EXPECT_EQ(color, TColor{0x3366CC});
    // An accepted prompt goes to the front of the history with its final values.
    EXPECT_EQ(NameHistory().RecentNames[0], (TNameColor{name, color, 12}));
}

TEST_F(NamePrompt, TheColourMenuPreviewsAndGoesBackUnlessClicked) {
    TString name = u"Bass";
    TColor color{0x0000FF};
    TColor second{};
    int icon = 16;
    TColor hovered;
    WhenOpen([&](TNameEditForm& form) {
        ClickMouse(form.Color1Btn->ClientToScreen(form.Color1Btn->ClientRect().Center()));
    });
    Script.Until([] { return OpenPrompt() && !OpenPrompt()->ColMenu->Windows().empty(); })
        .Then([&] {
            TNameEditForm& form = *OpenPrompt();
            TQuickPopupMenuWindow& window = *form.ColMenu->RootWindow();
            // Twelve items come before the 525 swatches, so 12 + 60 is the swatch at index 60.
            EXPECT_EQ(form.ColMenu->Items().Count(), 12 + 525);
            const TMenuItem& swatch = *form.ColMenu->Items().Item(12 + 60);
            MoveMouse(window.ClientToScreen(window.ItemRect(swatch).Center()));
        })
        .Then([&] {
            TNameEditForm& form = *OpenPrompt();
            // The pointer merely rests on the swatch, so this is the preview; Escape then closes
            // the menu alone and the old colour returns.
            hovered = form.Color1Btn->Color();
            SavePicture(*Screenshot(form.ColMenu->RootWindow()->Handle()), u"NameColorMenu");
            TypeKey(VK_ESCAPE);
        })
        .Until([] { return OpenPrompt()->ColMenu->Windows().empty(); })
        .Then([&] {
            EXPECT_EQ(OpenPrompt()->Color1Btn->Color(), TColor{0x0000FF});
            TypeKey(VK_ESCAPE);
        });
    EXPECT_FALSE(EditNameEx(300, 300, u"Part", name, color, second, icon));
    EXPECT_NE(hovered, TColor{0x0000FF});
    EXPECT_EQ(color, TColor{0x0000FF});
}

TEST_F(NamePrompt, AClickedIconIsKept) {
    TString name = u"Drums";
    TColor color{0x2080E0};
    TColor second{};
    int icon = 0;
    WhenOpen(
        [](TNameEditForm& form) { ClickMouse(form.IconBtn->ClientToScreen(form.IconBtn->ClientRect().Center())); });
    Script.Until([] { return OpenPrompt() && !OpenPrompt()->IconMenu->Windows().empty(); })
        .Then([] {
            TNameEditForm& form = *OpenPrompt();
            TQuickPopupMenuWindow& window = *form.IconMenu->RootWindow();
            const auto& items = form.IconMenu->Items();
            // The tag of an item in this menu is its icon code.
            const auto kick = std::ranges::find_if(items.Items(), [](TMenuItem* item) { return item->Tag == 5; });
            ASSERT_NE(kick, items.Items().end());
            MoveMouse(window.ClientToScreen(window.ItemRect(**kick).Center()));
        })
        .Then([] {
            TNameEditForm& form = *OpenPrompt();
            // Hovering already shows the icon in the prompt; it takes the click below to keep it.
            EXPECT_EQ(form.Icon(), 5);
            EXPECT_EQ(form.IconBtn->Caption(), GlyphText(gcIcons + 5));
            SavePicture(*Screenshot(form.IconMenu->RootWindow()->Handle()), u"NameIconMenu");
            PressMouse();
            ReleaseMouse();
        })
        .Until([] { return OpenPrompt()->IconMenu->Windows().empty(); })
        .Then([] { TypeKey(VK_RETURN); });
    EXPECT_TRUE(EditNameEx(300, 300, u"Part", name, color, second, icon));
    EXPECT_EQ(icon, 5);
}

TEST_F(NamePrompt, ARecentNameIsPickedFromThePresetsMenu) {
    NameHistory().RememberName({u"Strings", TColor{0x4080C0}, 239});
    TString name = u"New";
    TColor color{0x00FF00};
    TColor second{};
    int icon = 1;
    WhenOpen([](TNameEditForm& form) {
        ASSERT_TRUE(form.MenuBtn->Visible());
        ClickMouse(form.MenuBtn->ClientToScreen(form.MenuBtn->ClientRect().Center()));
    });
    // No Return follows: a pick from this menu accepts the prompt, and name, colour and icon are
    // taken from the entry.
    Script.Until([] { return OpenPrompt() && !OpenPrompt()->PresetsMenu->Windows().empty(); }).Then([] {
        TQuickPopupMenu& menu = *OpenPrompt()->PresetsMenu;
        EXPECT_EQ(menu.Items().Item(0)->Caption(), u"Strings");
        TQuickPopupMenuWindow& window = *menu.RootWindow();
        ClickMouse(window.ClientToScreen(window.ItemRect(*menu.Items().Item(0)).Center()));
    });
    EXPECT_TRUE(EditNameEx(300, 300, u"Part", name, color, second, icon, 0, nePresets));
    EXPECT_EQ(name, u"Strings");
    EXPECT_EQ(color, TColor{0x4080C0});
    EXPECT_EQ(icon, 239);
}

TEST_F(NamePrompt, ANameWithoutAColourIsAPresetToo) {
    TString name = u"Hat";
    WhenOpen([](TNameEditForm&) { TypeKey(VK_RETURN); });
    EXPECT_TRUE(EditNameAt(300, 300, u"Name", name));
    // EditNameAt has no colour or icon, so NoNameColor and 0 are stored with the name.
    EXPECT_EQ(NameHistory().RecentNames[0], (TNameColor{u"Hat", NoNameColor, 0}));

    TColor color{0x00FF00};
    TColor second{};
    int icon = 1;
    WhenOpen([](TNameEditForm& form) {
        const TMenuItem& presets = form.PresetsMenu->Items();
        ASSERT_GT(presets.Count(), 0);
        EXPECT_EQ(presets.Item(0)->Caption(), u"Hat");
        // The window buttons of the base form are there as well.
        for (const TSysBtn* button : {form.MaxBtn, form.MinBtn, form.CaptionizeBtn}) EXPECT_TRUE(button->Visible());
        TypeKey(VK_ESCAPE);
    });
    EditNameEx(300, 300, u"Part", name, color, second, icon, 0, nePresets);
}

TEST_F(NamePrompt, TheSystemColourDialogOpensByTheMiddleButtonAndCancelKeepsTheColour) {
    TString name = u"Pad";
    TColor color{0x2080E0};
    TColor second{};
    int icon = NoNameIcon;
    const auto systemDialog = [] { return ShownSystemDialog(); };
    WhenOpen([](TNameEditForm& form) {
        ClickMouse(form.Color1Btn->ClientToScreen(form.Color1Btn->ClientRect().Center()), mbMiddle);
    });
    // The cancel is posted and not sent, so the step can end before the dialog acts on it; the
    // prompt is looked at after the dialog has gone.
    Script.Until([&] { return systemDialog() != nullptr; })
        .Then([&] { PostMessageW(systemDialog(), WM_COMMAND, IDCANCEL, 0); })
        .Until([&] { return systemDialog() == nullptr; })
        .Then([] {
            EXPECT_EQ(OpenPrompt()->ColorOf(1), TColor{0x2080E0});
            TypeKey(VK_RETURN);
        });
    EXPECT_TRUE(EditNameEx(300, 300, u"Part", name, color, second, icon));
    EXPECT_EQ(color, TColor{0x2080E0});
}

TEST_F(NamePrompt, Pictures) {
    TString name = u"Lead synth";
    TColor color{0x2080E0};
    TColor second{0x808020};
    int icon = 16;
    WhenOpen([](TNameEditForm& form) {
        SavePicture(*Screenshot(form.Handle()), u"NamePrompt", 2);
        TypeKey(VK_ESCAPE);
    });
    // The two flags add the second colour and the presets to the picture, which the plain prompt
    // below goes without.
    EditNameEx(300, 300, u"Part", name, color, second, icon, 0, {neSecondColor, nePresets});
    WhenOpen([](TNameEditForm& form) {
        SavePicture(*Screenshot(form.Handle()), u"NamePromptPlain", 2);
        TypeKey(VK_ESCAPE);
    });
    EditNameAt(300, 300, u"Name", name);
}

} // namespace
} // namespace kestrin
