/*
 * Drives popup menus without opening them on screen: items are added, shown, clicked and moved in
 * code, and the results are read back from captions, check marks and counters. The rules for
 * separator lines and hotkeys are compared through one helper that joins the visible captions.
 * Handlers alter the menu while it is in use, so the order in which they run decides the results.
 */
#include "forms/menus/Menu.h"

#include "forms/Captions.h"
#include "support/Test.h"

namespace kestrin {
namespace {

// Adds a space after each caption, so the expected strings end in one too.
TString VisibleCaptions(const TMenuItem& parent) {
    TString text;
    for (const TMenuItem* item : parent.Items())
        if (item->Visible()) text += item->Caption() + u" ";
    return text;
}

TEST(ShortCut, TextsGoBothWays) {
    const std::pair<TShortCut, TStringView> cases[] = {{ShortCut('C', ssCtrl), u"Ctrl+C"},
                                                       {ShortCut(0x2E, {ssCtrl, ssShift}), u"Shift+Ctrl+Del"},
                                                       {ShortCut(0x7B, ssAlt), u"Alt+F12"},
                                                       {ShortCut(0x6B, ssCtrl), u"Ctrl+Num +"}};
    for (const auto& [shortCut, text] : cases) {
        EXPECT_EQ(ShortCutToText(shortCut), text);
        EXPECT_EQ(TextToShortCut(text), shortCut);
    }
    // Reading takes modifiers in other cases and another order than the ones written out.
    EXPECT_EQ(TextToShortCut(u"ctrl+SHIFT+del"), cases[1].first);
    // A modifier without a key counts as no shortcut, just like empty or unknown text.
    for (const TStringView text : {u"", u"Ctrl+", u"Nonsense"}) EXPECT_EQ(TextToShortCut(text), 0);
}

TEST(Menu, LineReductionCanBeUndone) {
    const auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem& items = menu->Items();
    for (const char16_t* caption : {u"-Top", u"A", u"-", u"B", u"-Title", u"C", u"-"}) items.Add(caption);
    // With B hidden, the plain line touches "-Title" and gives way to it. The lines at the start
    // and the end separate nothing and go as well.
    items.Item(3)->SetVisible(false);
    items.RethinkLines();
    EXPECT_EQ(VisibleCaptions(items), u"A -Title C ");
    items.Item(3)->SetVisible(true);
    items.RethinkLines();
    EXPECT_EQ(VisibleCaptions(items), u"A - B -Title C ");
    // In manual mode the lines hidden before must be shown again, including those at both ends.
    menu->SetAutoLineReduction(maManual);
    items.RethinkLines();
    EXPECT_EQ(VisibleCaptions(items), u"-Top A - B -Title C - ");
}

TEST(Menu, HotkeysAvoidThoseAlreadyTaken) {
    const auto menu = Make<TPopupMenu>(nullptr);
    // "&Select" already owns S, so "Save" falls back to A. That leaves B for the last item, where
    // "&&" is a literal ampersand and no hotkey.
    for (const char16_t* caption : {u"Save", u"&Select", u"A && B"}) menu->Items().Add(caption);
    menu->Items().RethinkHotkeys();
    EXPECT_EQ(VisibleCaptions(menu->Items()), u"S&ave &Select A && &B ");
    EXPECT_EQ(StripHotkey(u"A && &B"), u"A & B");
}

TEST(Menu, AutoCheckAndRadioGroupsAreSettledBeforeTheHandler) {
    const auto menu = Make<TPopupMenu>(nullptr);
    for (const int group : {1, 1, 2}) {
        TMenuItem* item = menu->Items().Add(u"Choice");
        item->SetRadioItem(true);
        item->SetGroupIndex(group);
        item->SetAutoCheck(true);
        // Checking the second item unchecks the first, as both are in group 1. The marks before
        // the click are therefore 0, 1, 1.
        item->SetChecked(true);
    }
    menu->Items().Item(0)->OnClick = [&menu](TObject*) {
        // Collects the marks as decimal digits: 1, then 10, then 101. The handler thus sees item 0
        // checked, item 1 cleared and the other group untouched.
        for (const TMenuItem* item : menu->Items().Items()) menu->Tag = menu->Tag * 10 + item->Checked();
    };
    menu->Items().Item(0)->Click();
    EXPECT_EQ(menu->Tag, 101);
}

TEST(Menu, AShortCutRunsTheHandlersOnItsWayFirst) {
    const auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem* edit = menu->Items().Add(u"Edit");
    int clicks = 0;
    TMenuItem* paste = edit->Add(u"Paste", [&clicks](TObject*) { clicks += TMenu::ClickedByShortCut(); });
    paste->SetShortCut(ShortCut('V', ssCtrl));
    paste->SetEnabled(false);
    EXPECT_FALSE(menu->IsShortCut(paste->ShortCut()));

    // Paste is still disabled when the search begins. The handler of its parent runs first and
    // enables it, so the same shortcut now succeeds.
    edit->OnClick = [paste](TObject*) { paste->SetEnabled(true); };
    EXPECT_FALSE(menu->IsShortCut(ShortCut('V')));
    EXPECT_TRUE(menu->IsShortCut(paste->ShortCut()));
    EXPECT_EQ(clicks, 1);

    menu->OnPopup = [edit](TObject*) { edit->Clear(); };
    // OnPopup empties Edit before the search. The shortcut is spelled out here because paste must
    // not be used once Clear has run.
    EXPECT_FALSE(menu->IsShortCut(ShortCut('V', ssCtrl)));
}

TEST(Menu, AMovedItemOutlivesItsOldMenuAndCommandsAreNotReused) {
    auto first = Make<TPopupMenu>(nullptr);
    const auto second = Make<TPopupMenu>(nullptr);
    const TWeak<TMenuItem> moved = first->Items().Add(u"Moved");
    const uint16_t stale = first->Items().Add(u"Left behind")->Command();
    // Index 5 lies past the end of the empty target, and the item must still arrive there.
    moved->MoveTo(second->Items(), 5, true);
    first.reset();
    // A new item must not take over the number of the one that went with the first menu, or the
    // stale command would find it.
    second->Items().Add(u"New");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetParentMenu(), second.get());
    EXPECT_EQ(TMenuItem::FromCommand(moved->Command()), moved);
    EXPECT_EQ(TMenuItem::FromCommand(stale), nullptr);
}

} // namespace
} // namespace kestrin
