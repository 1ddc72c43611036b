/*
 * Builds an editor's two popup menus once and ties them to the shared menu logic. Each time a menu
 * opens, its popup handler has that logic update the items; the point menu also takes its colours
 * from the editor as its window opens. The menus are held weakly, since their owner may free them
 * first.
 */
#include "editor/commands/windows/EnvelopePopupMenus.h"

#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenuWindow.h"

namespace kestrin {

TEnvelopePopupMenus::TEnvelopePopupMenus(TComponent* owner, TEditorCore& editor, IEditorPrompts& prompts)
    : FEditor(editor), FMenus(editor, prompts) {
    TQuickPopupMenu* pointMenu = Own<TQuickPopupMenu>(owner);
    pointMenu->SetName(u"PointMenu");
    // Or the title at the very top would be hidden.
    pointMenu->SetAutoLineReduction(maManual);
    FMenus.BuildPointMenu(pointMenu->Items());
    pointMenu->OnPopup = Method<&TEnvelopePopupMenus::PointMenuPopup>(this);
    pointMenu->OnOpenWindow = Method<&TEnvelopePopupMenus::PointMenuOpenWindow>(this);
    FPointMenu = pointMenu;

    TQuickPopupMenu* optionsMenu = Own<TQuickPopupMenu>(owner);
    optionsMenu->SetName(u"EnvOptionsMenu");
    optionsMenu->SetAutoLineReduction(maManual);
    FMenus.BuildOptionsMenu(optionsMenu->Items());
    optionsMenu->OnPopup = Method<&TEnvelopePopupMenus::EnvOptionsMenuPopup>(this);
    FOptionsMenu = optionsMenu;
}

// The menus' handlers point at this object, so the menus must not outlive it. One that the owner
// has already freed reads as null here and is skipped, so none is freed twice.
TEnvelopePopupMenus::~TEnvelopePopupMenus() {
    for (TWeak<TQuickPopupMenu>* menu : {&FPointMenu, &FOptionsMenu})
        if (TQuickPopupMenu* alive = menu->Get()) alive->Free();
}

TPoint TEnvelopePopupMenus::OptionsMenuPoint(TPoint below) {
    // With the button's lower edge at 100 and a border of 3, the menu opens at 97.
    return {below.X, below.Y - DefaultMenuProps().Border};
}

void TEnvelopePopupMenus::PointMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window) {
    const TColor tint = FEditor.Colors.MenuTint();
    // Worked out at each opening, so a changed tint shows the next time the menu opens.
    const TColor base = BlendColors(tint, ColorAddValue(DefaultMenuProps().BackColor, 8), 72);
    window.Props.SetBaseColors(base, ColorAddValue(tint, -80));
}

} // namespace kestrin
