/*
 * Opens the envelope editor's popup menus for real, saves pictures of them at two scales, and
 * checks what a key press or the end of the menus' owner does to an open menu. The steps are
 * queued in a script before the popup, so they act on a live menu while messages are handled, and
 * the test body checks the outcome afterwards. The fixture's envelope, editor core and prompts
 * serve the menus that the tests make.
 */
#include "controls/core/PaintEngine.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/commands/windows/EnvelopePopupMenus.h"
#include "envelope/MEnvelope.h"
#include "graphics/display/DisplayScaling.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/QuietPrompts.h"
#include "support/Test.h"
#include "support/TestEditor.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

// Answers the unit value prompt with a fixed 0.5, so a menu command that asks for it needs nobody
// at the keyboard.
class TNoPrompts : public TQuietPrompts {
public:
    std::optional<double> PasteUnitValue() override { return 0.5; }
};

class EnvelopeMenuPictures : public testing::Test {
protected:
    EnvelopeMenuPictures() {
        Core.SetEnvelope(Envelope.get());
        // No mouse moves here, so the point that the menu acts on is set by hand; 2 lies within
        // the five points made below.
        Core.Pointer.MenuPoint = Core.Pointer.HotPoint = 2;
    }

    /// Opens the menu, pictures it, and then runs what follows inside its loop.
    void Picture(TQuickPopupMenu& menu, TStringView name, int ppi, std::function<void()> then) {
        ApplyDisplayScaling({.MainPPI = ppi, .PopupsPPI = ppi}, {.DesktopHeight = 2048});
        // The scaling is global, so it goes back to the default on leaving; otherwise the next
        // test would open its windows at this scale.
        const TFinally restore = [] { ApplyDisplayScaling({}); };
        TSheet sheet(300, 300, ppi);
        sheet.Load();
        TManualClock clock;
        TScript script;
        script.Then([&] { clock.Settle(); }).Then([&] {
            ASSERT_FALSE(menu.Windows().empty());
            TQuickPopupMenuWindow& window = *menu.Windows().front();
            TDIB picture(window.Width(), window.Height());
            PaintWindowToDIB(window, picture, 0, 0);
            // The scale goes into the name, so 96 saves "EnvelopePointMenu" and 192
            // "EnvelopePointMenu200", and neither overwrites the other.
            SavePicture(picture, TString(name) + (ppi == 96 ? u"" : u"200"));
            then();
        });
        const TPoint at = sheet.Root().ClientToScreen({10, 10});
        menu.Popup(at.X, at.Y);
        PumpMessages();
        // Without this check, a step that never ran would let its own expectations pass unnoticed.
        EXPECT_TRUE(script.Finished());
    }

    // Members are destroyed in reverse order, so the envelope outlives the editor that points to
    // it. Core refers into Editor and must stay declared after it.
    TOwned<TMEnvelope> Envelope =
        MakeEnvelope<TMEnvelope>({{0, 0}, {0.5, 1}, {1, 0.6f, 0, ckSmooth}, {2, 0.6f}, {3, 0}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
    TNoPrompts Prompts;
};

TEST_F(EnvelopeMenuPictures, ThePointMenuRunsItsItemsByKey) {
    for (const int ppi : {96, 192}) {
        TEnvelopePopupMenus menus(nullptr, Core, Prompts);
        Picture(*menus.PointMenu(), u"EnvelopePointMenu", ppi, [] { CloseQuickMenu(); });
    }
    TEnvelopePopupMenus menus(nullptr, Core, Prompts);
    // The key D picks the delete command while the menu is open, which takes the envelope from
    // five points to four.
    Picture(*menus.PointMenu(), u"EnvelopePointMenu", 96, [] { TypeKey('D'); });
    EXPECT_EQ(Envelope->PointCount(), 4);
    EXPECT_EQ(Core.Undo.GetUndoRedoNames().first, u"Undo delete point");
}

TEST_F(EnvelopeMenuPictures, GoingAwayWhileAMenuIsOpenEndsIt) {
    auto menus = std::make_unique<TEnvelopePopupMenus>(nullptr, Core, Prompts);
    TManualClock clock;
    TScript script;
    script.Then([&] { clock.Settle(); }).Then([&] {
        EXPECT_TRUE(IsQuickMenuOpen());
        // Destroys the menus from inside a step, while one of them is still open; nothing after
        // the popup may use them.
        menus.reset();
    });
    menus->OptionsMenu()->Popup(100, 100);
    PumpMessages();
    EXPECT_FALSE(IsQuickMenuOpen());
    EXPECT_TRUE(script.Finished());
}

TEST_F(EnvelopeMenuPictures, TheOptionsMenuShowsWhatTheEnvelopeOffers) {
    // The menu is opened higher by its own border, so for a border of b the y of 100 becomes 100 -
    // b, and x stays.
    EXPECT_EQ(TEnvelopePopupMenus::OptionsMenuPoint({40, 100}), (TPoint{40, 100 - DefaultMenuProps().Border}));
    for (const int ppi : {96, 192}) {
        TEnvelopePopupMenus menus(nullptr, Core, Prompts);
        Picture(*menus.OptionsMenu(), u"EnvelopeOptionsMenu", ppi, [] { CloseQuickMenu(); });
    }
}

} // namespace
} // namespace kestrin
