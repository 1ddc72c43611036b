/*
 * Runs the point and options popup menus of an envelope editor without a window or real dialogs. A
 * test gives the core an envelope, refreshes a menu, then reads captions, checks and visibility,
 * or clicks an item and looks at what became of the envelope, the settings or the undo history. A
 * prompts double stands where dialogs would open: it hands out a preset clipboard value and notes
 * which question or tool was asked for. The last test lets a prompt free the menus and the editor
 * during the click.
 */
#include "editor/commands/EnvelopeMenus.h"
#include "editor/commands/EnvelopeCommands.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "forms/menus/Menu.h"
#include "support/Folders.h"
#include "support/QuietPrompts.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

class TMenuPrompts : public TQuietPrompts {
public:
    std::optional<double> PasteUnitValue() override { return Clipboard; }
    void ShowError(const TString& text) override { Error = text; }
    // Notes the kind of question and answers none, which the menus take as a cancelled dialog.
    std::optional<TString> AskFileName(const TFileQuestion& question) override {
        Asked = question.Kind;
        return std::nullopt;
    }
    void RunTool(TEnvelopeToolKind tool, TEditorCore&) override { Tool = tool; }

    // Empty means there is nothing to paste: the paste item is then disabled and its caption shows
    // no percentage.
    std::optional<double> Clipboard;
    TString Error;
    std::optional<TFileAsk> Asked;
    std::optional<TEnvelopeToolKind> Tool;
};

class EnvelopeMenus : public testing::Test {
protected:
    EnvelopeMenus() {
        Menus.BuildPointMenu(PointMenu->Items());
        Menus.BuildOptionsMenu(OptionsMenu->Items());
    }

    // Throws on an unknown name instead of handing out null, so a misspelt item ends the test with
    // its name in the message.
    TMenuItem& Item(TStringView name) {
        TMenuItem* item = Menus.Item(name);
        if (!item) throw EError(u"No item " + TString(name));
        return *item;
    }
    // Returns every checked item with the prefix, not just the first, so comparing with a
    // one-element list also proves that no second item of the group is checked.
    std::vector<TString> Checked(TStringView prefix) {
        std::vector<TString> names;
        for (TMenuItem* item : PointMenu->Items().Items())
            if (item->Name().starts_with(prefix) && item->Checked()) names.push_back(item->Name());
        return names;
    }
    void OpenPointMenu(int index) {
        // Stands in for the right-click that would set both indexes. They must be set before the
        // update, which fills the menu for that point.
        Core.Pointer.MenuPoint = Core.Pointer.HotPoint = index;
        Menus.UpdatePointMenu();
    }

    // Declared before the editor and so destroyed after it, because SetEnvelope is given only a
    // plain pointer.
    TOwned<TMEnvelope> Envelope = MakeEnvelope<TMEnvelope>({{0, 0}, {1, 1, 0, ckHalfSine}, {2, 0.5f}, {3, 0}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
    TMenuPrompts Prompts;
    TEnvelopeMenus Menus{Core, Prompts};
    TOwned<TPopupMenu> PointMenu = Make<TPopupMenu>(nullptr);
    TOwned<TPopupMenu> OptionsMenu = Make<TPopupMenu>(nullptr);
};

TEST_F(EnvelopeMenus, ShowThePointsCurveArpBreakAndRoles) {
    Core.SetEnvelope(Envelope.get());
    // Captions count from one, so index 0 of four points reads 1/4. A point's curve shapes the
    // segment that leads to it, and the first point has none, hence no curve to choose or check.
    OpenPointMenu(0);
    EXPECT_EQ(Item(u"PointSepMenu").Caption(), u"-Point 1/4");
    EXPECT_FALSE(Item(u"PtDeleteMenu").Enabled());
    EXPECT_FALSE(Item(u"PtCurve9Menu").Enabled());
    EXPECT_EQ(Checked(u"PtCurve"), std::vector<TString>{});

    Envelope->SetSustainIndex(2);
    Envelope->Points()[1].ArpBreak = abSame;
    OpenPointMenu(1);
    EXPECT_EQ(Checked(u"PtCurve"), std::vector<TString>{u"PtCurve9Menu"});
    EXPECT_EQ(Checked(u"PtArp"), std::vector<TString>{u"PtArpSusMenu"});
    EXPECT_TRUE(Item(u"PtDecMenu").Enabled());
    EXPECT_FALSE(Item(u"PtSusMenu").Checked());
    OpenPointMenu(2);
    EXPECT_TRUE(Item(u"PtSusMenu").Checked());
    EXPECT_FALSE(Item(u"PtDecMenu").Enabled()) << "a decay point lies before the sustain point";
    EXPECT_FALSE(Item(u"PtPasteValueMenu").Enabled());
    EXPECT_EQ(Item(u"PtPasteValueMenu").Caption(), u"&Paste value");

    // The caption rounds 0.254 to 25%, but the click further down must paste the full 0.254.
    Prompts.Clipboard = 0.254;
    OpenPointMenu(1);
    EXPECT_EQ(Item(u"PtPasteValueMenu").Caption(), u"&Paste value (25%)");
    // The three clicks share one opening of the menu and all act on point 1.
    Item(u"PtCurve3Menu").Click();
    EXPECT_EQ(Envelope->Points()[1].Kind, ckStairs);
    Item(u"PtDecMenu").Click();
    EXPECT_EQ(Envelope->DecayIndex(), 1);
    Item(u"PtPasteValueMenu").Click();
    EXPECT_FLOAT_EQ(Envelope->Points()[1].Value, 0.254f);

    // A map has none of the markers and no arpeggiator breaks.
    const auto map = MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}});
    Core.SetEnvelope(map.get());
    OpenPointMenu(1);
    for (const TStringView name :
         {u"PtDecMenu", u"PtSusLoopMenu", u"PtSusMenu", u"PtSep2Menu", u"PtSepArpMenu", u"PtArpNoneMenu"})
        EXPECT_FALSE(Item(name).Visible()) << ToUTF8(name);
}

TEST_F(EnvelopeMenus, ShowTheOptionsForTheKindOfEnvelope) {
    const auto map = MakeEnvelope({{0, 0}, {1, 1}});
    // Makes the present shape the map's default, which the reset item shows with a check until the
    // shape changes.
    map->StoreDefaultShape();
    const auto lfo = Make<TMLFO>();

    Core.SetEnvelope(lfo.get());
    // Copies while the LFO is shown, so that the paste item can be tried later on an envelope of
    // another kind.
    CopyState(Core);
    Menus.UpdateOptionsMenu();
    EXPECT_TRUE(Item(u"LFOBipolarTensionMenu").Visible());
    EXPECT_FALSE(Item(u"LFOBipolarTensionMenu").Checked());
    EXPECT_FALSE(Item(u"EnvResetMenu").Visible());
    EXPECT_TRUE(Item(u"SmoothUpAMenu").Visible());
    Item(u"LFOBipolarTensionMenu").Click();
    EXPECT_TRUE(lfo->ModeFlags().Has(emBipolarTension));
    // The click changed the flag in the LFO; the menu is refreshed before its check is read.
    Menus.UpdateOptionsMenu();
    EXPECT_TRUE(Item(u"LFOBipolarTensionMenu").Checked());

    Core.SetEnvelope(map.get());
    Menus.UpdateOptionsMenu();
    EXPECT_FALSE(Item(u"PasteMenu").Enabled()) << "the LFO's state does not fit a map";
    EXPECT_TRUE(Item(u"EnvResetMenu").Visible());
    EXPECT_TRUE(Item(u"EnvResetMenu").Checked());
    EXPECT_FALSE(Item(u"LFOFrozenMenu").Visible());
    EXPECT_FALSE(Item(u"SmoothUpAMenu").Visible());
    EXPECT_FALSE(Item(u"MakeAllLoopMenu").Visible());
    EXPECT_FALSE(Item(u"InsPointAtMarkerMenu").Enabled());

    Item(u"FlipMenu").Click();
    Menus.UpdateOptionsMenu();
    EXPECT_FALSE(Item(u"EnvResetMenu").Checked());
    EXPECT_EQ(Item(u"UndoMenu").Caption(), u"&Undo flip vertically");
    EXPECT_FALSE(Item(u"UndoBackMenu").Visible());
    // One edit gives two entries: item 0 is the state before the flip and item 1 the flip itself,
    // marked as the default item because the map is in that state.
    ASSERT_EQ(Item(u"UndoHistMenu").Count(), 2);
    EXPECT_EQ(Item(u"UndoHistMenu").Item(1)->Caption(), u"Flip vertically");
    EXPECT_TRUE(Item(u"UndoHistMenu").Item(1)->Default());

    // Goes back to the state before the flip, which is the stored default shape.
    Item(u"UndoHistMenu").Item(0)->Click();
    EXPECT_TRUE(map->IsDefault());
    Item(u"ScaleLevelsMenu").Click();
    EXPECT_EQ(Prompts.Tool, etScaleLevels);
    Item(u"AnalyzeMenu").Click();
    EXPECT_EQ(Prompts.Asked, faAnalyzeAudio);

    // Either view switch reads both.
    Menus.UpdateOptionsMenu();
    // After the first click both settings are off, after the second only ViewGradient is on.
    // Testing both each time shows that one switch does not disturb the other.
    Item(u"InvGridMenu").Click();
    EXPECT_FALSE(Core.Settings.InvGrid);
    EXPECT_FALSE(Core.Settings.ViewGradient);
    Item(u"ViewGradientMenu").Click();
    EXPECT_TRUE(Core.Settings.ViewGradient);
    EXPECT_FALSE(Core.Settings.InvGrid);
}

TEST_F(EnvelopeMenus, CancellingTheStateDialogKeepsTheEnvelopeAndOneStep) {
    Core.SetEnvelope(Envelope.get());
    const int steps = Core.Undo.UndoCount();
    const TBytes before = BytesOf(*Envelope);
    Item(u"OpenMenu").Click();
    EXPECT_EQ(Prompts.Asked, faOpenState);
    EXPECT_EQ(BytesOf(*Envelope), before);
    // The undo step is there although the prompt answered none and the bytes stayed the same.
    EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

/// The prompts of an editor that the host frees while they show, after the user has selected a file. Each then
/// answers none, as the window's prompts do.
class TVanishingPrompts : public TMenuPrompts {
public:
    std::optional<double> EditFloatValue(double) override {
        Vanish();
        return std::nullopt;
    }
    std::optional<TString> AskFileName(const TFileQuestion& question) override {
        // The selection comes first, while the editor still exists, so the file's preview reaches
        // the envelope before everything is freed.
        if (question.OnSelect) question.OnSelect(Selected);
        Vanish();
        return std::nullopt;
    }

    TString Selected;
    // Must be set before a prompt runs, since calling an empty std::function throws.
    std::function<void()> Vanish;
};

TEST(EnvelopeMenusOfAFreedEditor, TouchNothingOnceTheirPromptReturns) {
    const TString bell = FreshFolder() + u"bell.znv";
    ASSERT_TRUE(MakeEnvelope({{0, 0}, {0.5, 1}, {1, 0}})->SaveLoadFile(bell, true));
    // Two points against the three in the file, so the point count alone tells whether the preview
    // was loaded.
    const auto map = MakeEnvelope({{0, 0.3f}, {1, 0.3f}});
    // One item for each overridden prompt: the first asks for a file, the second for a number.
    for (const TStringView name : {u"OpenMenu", u"PtTypeInValueMenu"}) {
        auto editor = std::make_unique<TTestEditor>();
        TVanishingPrompts prompts;
        auto menus = std::make_unique<TEnvelopeMenus>(editor->Core, prompts);
        const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
        menus->BuildPointMenu(menu->Items());
        menus->BuildOptionsMenu(menu->Items());
        editor->Core.SetEnvelope(map.get());
        editor->Core.Pointer.MenuPoint = 1;
        prompts.Selected = bell;
        // The menus go first because they were built on the editor's core. The popup menu and the
        // prompts are locals of the loop and outlive the click.
        prompts.Vanish = [&] {
            menus.reset();
            editor.reset();
        };
        menus->Item(name)->Click();
        EXPECT_FALSE(editor) << ToUTF8(name);
    }
    // The owner heard of the preview, and of nothing after it.
    EXPECT_EQ(map->PointCount(), 3);
}

} // namespace
} // namespace kestrin
