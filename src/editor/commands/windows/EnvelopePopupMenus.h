#pragma once

#include "controls/menus/QuickPopupMenu.h"
#include "editor/commands/EnvelopeMenus.h"

namespace kestrin {

/// The point menu and the envelope options menu of one editor as the toolkit's popup menus, which work out what they
/// show each time they open. The menus go with this object, or earlier with their owner. Main thread only.
class TEnvelopePopupMenus {
public:
    TEnvelopePopupMenus(TComponent* owner, TEditorCore& editor, IEditorPrompts& prompts);
    ~TEnvelopePopupMenus();
    TEnvelopePopupMenus(const TEnvelopePopupMenus&) = delete;
    TEnvelopePopupMenus& operator=(const TEnvelopePopupMenus&) = delete;

    /// Null once the owner has freed them.
    TQuickPopupMenu* PointMenu() const { return FPointMenu.Get(); }
    TQuickPopupMenu* OptionsMenu() const { return FOptionsMenu.Get(); }
    TEnvelopeMenus& Menus() { return FMenus; }

    /// Where the options menu opens below its button: raised by the menus' frame, so that it overlaps the button's
    /// edge. For the button's `BeforePopup`.
    static TPoint OptionsMenuPoint(TPoint below);

private:
    void PointMenuPopup(TObject*) { FMenus.UpdatePointMenu(); }
    void EnvOptionsMenuPopup(TObject*) { FMenus.UpdateOptionsMenu(); }
    void PointMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window);

    TEditorCore& FEditor;
    TEnvelopeMenus FMenus;
    TWeak<TQuickPopupMenu> FPointMenu;
    TWeak<TQuickPopupMenu> FOptionsMenu;
};

} // namespace kestrin
