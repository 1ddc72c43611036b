/*
 * Draws an open bar menu once in light and once in dark colours and saves both as pictures. The
 * bar mirrors a popup menu, a message to the bar opens it, and queued steps then check, paint and
 * close the menu windows.
 */
#include "controls/core/PaintEngine.h"
#include "controls/menus/NewMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "graphics/text/Glyphs.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

void FillWithEveryKind(TMenuItem& items) {
    items.SetAutoLineReduction(maManual);
    items.Add(u"-Edit");
    items.Add(u"&Undo")->SetShortCut(TextToShortCut(u"Ctrl+Z"));
    items.Add(u"Paste")->SetEnabled(false);
    // The image index carries the glyph code shifted up by 16 bits, combined with NoGlyph.
    items.Add(u"Save state")->SetImageIndex(static_cast<int>(uint32_t{gcSave} << 16 | TQuickMenuItem::NoGlyph));
    items.Add(u"-");
    items.Add(u"Snap")->SetChecked(true);
    items.Add(u"Slide")->SetAutoCheck(true);
    AddQuickMenuItem(items, -1, u"Drag me")->Flags = qmfDraggable;
    TMenuItem* curves = items.Add(u"Curve");
    curves->SetDefault(true);
    for (int i = 0; i < 12; ++i) {
        TMenuItem* curve = curves->Add(u"Curve " + IntToStr(i + 1));
        curve->SetRadioItem(true);
        curve->SetAutoCheck(true);
        curve->SetChecked(i == 1);
        // Bar breaks at i = 4 and i = 8 give three columns of four.
        curve->SetBreak(i > 0 && i % 4 == 0 ? mbBarBreak : mbNone);
    }
}

TEST(MenuGallery, OpenMenus) {
    for (const bool dark : {false, true}) {
        TManualClock clock;
        TSheet sheet(440, 360);
        auto* menu = Own<TQuickPopupMenu>(&sheet.Root());
        FillWithEveryKind(*menu->Items().Add(u"Edit"));
        for (const char16_t* caption : {u"View", u"-", u"Tools"}) menu->Items().Add(caption);
        menu->OnOpenWindow = [dark](TObject*, TQuickPopupMenuWindow& window) {
            if (dark) window.Props.SetBaseColors(TColor(0xC7C2B9), TColor(0x3070C0));
        };
        if (dark) menu->SetOptions(poSingleColumn);

        auto* bar = sheet.Add<TNewMenu>({10, 10, 200, 22});
        bar->QuickFont()->SetName(u"P_Normal");
        bar->QuickFont()->SetColor(clSilver);
        bar->ExtraColor = clWhite;
        bar->SetColor(TColor(0x5A524A));
        bar->SetStyle(dark ? CS_Transparent : CS_Normal);
        bar->SetMirrorMenu(menu);
        sheet.Load();

        TScript script;
        script.Then([&] { clock.Settle(); }).Then([&] {
            // The second window can only be that of Curve, the one item under Edit with children.
            EXPECT_EQ(menu->Windows().size(), 2u);
            const TOwned<TDIB> picture = sheet.Render();
            EXPECT_EQ(Screenshot(sheet.Root().Handle())->GetPixelColor(15, 28), picture->GetPixelColor(15, 28));
            // The menu windows are not part of the sheet's own picture, so they are painted into
            // it at their place relative to the root.
            for (TQuickPopupMenuWindow* window : menu->Windows()) {
                const TPoint at = sheet.Root().ScreenToClient(window->ClientOrigin());
                PaintWindowToDIB(*window, *picture, at.X, at.Y);
            }
            SavePicture(*picture, dark ? u"MenusDark" : u"Menus", 2);
            CloseQuickMenu();
        });
        // The steps above must be queued first, as they run while this call keeps the menu open.
        bar->Perform(TNewMenu::OpenMenuMessage, 0);
    }
}

} // namespace
} // namespace kestrin
