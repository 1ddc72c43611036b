/*
 * Operates a combo on a sheet through its menu, wheel, extra mouse buttons and rename dialog, and
 * checks value, caption and change count. Values skip separators, while items, hints, flags and
 * menu items go by line, so many tests use both numbers for one entry. Where a click opens a
 * window, the test first gives Script a condition to wait for and the steps to take then, clicks,
 * and pumps messages before it looks at the result.
 */
#include "controls/combo/QuickCombo.h"
#include "controls/dialogs/NameEditForm.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "forms/application/Screen.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

struct Combo : testing::Test {
    TManualClock Clock;
    TSheet Sheet{300, 200};
    TQuickCombo* C = Sheet.Add<TQuickCombo>({20, 20, 140, 24});
    TScript Script;
    int Changes = 0;

    Combo() {
        C->SetStyle(FS_SoberCombo);
        C->SetItems({u"Off", u"-Filters", u"Low-pass", u"High-pass", u"Rock & Roll"});
        // Hints go by line, so the separator has an empty one. The last item has none at all.
        C->SetHints({u"Nothing", u"", u"Lets the lows through", u"Lets the highs through"});
        C->OnChange = [this](TObject*) { ++Changes; };
        Sheet.Load();
    }

    TPoint Middle() const { return C->ClientToScreen(C->ClientRect().Center()); }
    static TQuickPopupMenu* Menu() {
        // The menu is found through its window among the screen's forms. The result is null while
        // none is open, which is what the scripts wait on.
        for (TCustomForm* form : Screen().Forms())
            if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(form)) return window->Menu();
        return nullptr;
    }
};

TEST_F(Combo, ValuesSkipSeparatorsAndTheCaptionDoublesAmpersands) {
    EXPECT_EQ(C->ValueCount(), 4);
    EXPECT_EQ(C->Max(), 3);
    C->SetValue(1);
    EXPECT_EQ(C->Caption(), u"Low-pass");
    EXPECT_EQ(C->GetItemIndex(), 2);
    C->SetValue(3);
    EXPECT_EQ(C->Caption(), u"Rock && Roll");
    // Too high a value is cut to the last one, 3. None of these calls counts as a change, since
    // the value is set from code and not by the user.
    C->SetValue(9);
    EXPECT_EQ(C->Value(), 3);
    EXPECT_EQ(Changes, 0);
}

TEST_F(Combo, TheMenuShowsTheEntriesAndAChoiceSetsTheValue) {
    std::vector<TString> captions;
    Script.Until([] { return Menu() != nullptr; }).Then([&] {
        TQuickPopupMenu& menu = *Menu();
        for (TMenuItem* item : menu.Items().Items()) captions.push_back(item->Caption());
        EXPECT_EQ(menu.Items().Item(2)->Hint(), u"Lets the lows through");
        // The combo's value is 0 when the menu opens, so the first item is the marked one.
        EXPECT_TRUE(menu.Items().Item(0)->Default());
        TQuickPopupMenuWindow& window = *menu.RootWindow();
        // Menu item 3 is High-pass, whose value is 2 because the separator has none.
        ClickMouse(window.ClientToScreen(window.ItemRect(*menu.Items().Item(3)).Center()));
    });
    ClickMouse(Middle());
    PumpMessages();
    EXPECT_EQ(captions, (std::vector<TString>{u"Off", u"-Filters", u"Low-pass", u"High-pass", u"Rock & Roll"}));
    EXPECT_EQ(C->Value(), 2);
    EXPECT_EQ(C->Caption(), u"High-pass");
    EXPECT_EQ(Changes, 1);
}

TEST_F(Combo, TheOwnerSetsTheStateOfEachItem) {
    std::vector<int> asked;
    C->OnGetItemFlags = [&asked](TObject*, int index, TCIFlags& flags) {
        asked.push_back(index);
        if (index == 3) flags = {CIDisabled, CIChecked};
        if (index == 4) flags = CIHidden;
    };
    const auto root = Make<TQuickMenuItem>(nullptr);
    C->FillMenu(*root, {});
    EXPECT_EQ(asked, (std::vector<int>{})); // Items without a click handler are not asked about.
    // This fill appends to the five items of the first one, so line n is now item 5 + n.
    C->FillMenu(*root, [](TObject*) {});
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4})) << "the separator as well";
    EXPECT_FALSE(root->Item(5 + 3)->Enabled());
    EXPECT_TRUE(root->Item(5 + 3)->Checked());
    EXPECT_FALSE(root->Item(5 + 4)->Visible());
    // The item last asked about is still the current one after the fill has ended.
    EXPECT_EQ(ComboItemBeingFilled(), root->Item(5 + 4));
}

TEST_F(Combo, MayBeFreedByTheChoiceFromItsMenu) {
    TWeak<TQuickCombo> combo = C;
    C->OnChange = [](TObject* sender) { static_cast<TComponent*>(sender)->Free(); };
    Script.Until([] { return Menu() != nullptr; }).Then([] {
        TQuickPopupMenuWindow& window = *Menu()->RootWindow();
        // Item 2 is Low-pass with value 1. It differs from the present value 0, so the choice does
        // raise OnChange, which frees the combo while its menu is still finishing.
        ClickMouse(window.ClientToScreen(window.ItemRect(*Menu()->Items().Item(2)).Center()));
    });
    ClickMouse(Middle());
    PumpMessages();
    EXPECT_FALSE(combo);
}

TEST_F(Combo, TheWheelAndTheExtraButtonsGoRound) {
    MoveMouse(Middle());
    // One notch of the wheel is 120.
    TurnWheel(120);
    EXPECT_EQ(C->Value(), 3); // Up from the first is the last.
    TurnWheel(-120);
    EXPECT_EQ(C->Value(), 0);
    PressMouse(mbExtra2);
    ReleaseMouse(mbExtra2);
    EXPECT_EQ(C->Value(), 3);
    PressMouse(mbExtra1);
    ReleaseMouse(mbExtra1);
    EXPECT_EQ(C->Value(), 0);
    // Two wheel steps and two button clicks, each counted once.
    EXPECT_EQ(Changes, 4);

    // Sorted, the wheel follows the menu's order, while the value stays that of the list.
    C->SetItems({u"c", u"a", u"b"});
    C->SetOptions2({tbSorted});
    C->SetValue(1);
    std::vector<TString> shown;
    for (int i = 0; i < 3; ++i) {
        TurnWheel(-120);
        shown.push_back(C->Caption());
    }
    EXPECT_EQ(shown, (std::vector<TString>{u"b", u"c", u"a"}));
}

TEST_F(Combo, TheMiddleButtonResetsToTheDefault) {
    C->SetValue(2);
    ClickMouse(Middle(), mbMiddle);
    EXPECT_EQ(C->Value(), 2); // No default.
    C->SetDefaultValue(1);
    ClickMouse(Middle(), mbMiddle);
    EXPECT_EQ(C->Value(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Combo, OneEntryHasNoArrowAndNoMenu) {
    C->SetItems({u"Only"});
    // The arrow follows the number of entries each time the items are set.
    EXPECT_FALSE(C->Options().Has(tbDownArrow));
    ClickMouse(Middle());
    EXPECT_EQ(Menu(), nullptr);
    C->SetItems({u"One", u"Two"});
    EXPECT_TRUE(C->Options().Has(tbDownArrow));
}

TEST_F(Combo, RenamingAfterASeparatorRenamesTheEntryShown) {
    C->SetOption(tbCanEdit, true);
    C->SetValue(2); // High-pass, the fourth line.
    TString offered;
    C->OnAcceptEdit = [&offered](TObject*, TString& text) {
        offered = text;
        text += u" 2";
    };
    Script
        .Until([] {
            // The form must be showing, not merely listed, before keys are typed at it.
            for (TCustomForm* form : Screen().Forms())
                if (dynamic_cast<TNameEditForm*>(form) && form->Showing()) return true;
            return false;
        })
        .Then([] {
            // The key replaces the whole old name, so the handler is offered just x. What the
            // handler leaves in the text is what gets stored.
            TypeKey('X');
            TypeKey(VK_RETURN);
        });
    ClickMouse(Middle(), mbRight);
    PumpMessages();
    EXPECT_EQ(offered, u"x");
    EXPECT_EQ(C->Items()[3], u"x 2");
    EXPECT_EQ(C->Caption(), u"x 2");
}

TEST_F(Combo, Pictures) {
    C->SetValue(1);
    auto* other = Sheet.Add<TQuickCombo>({20, 60, 140, 24});
    other->SetItems({u"Resample", u"-Stretch", u"Generic", u"Mono"});
    // Value 2 is Mono, as Stretch is a separator. This test only saves a picture and checks
    // nothing.
    other->SetValue(2);
    for (TQuickCombo* combo : {C, other}) combo->NeedQuickFont().SetColor(TColor{0xE0E0E0});
    Sheet.Save(u"Combos", 2);
}

} // namespace
} // namespace kestrin
