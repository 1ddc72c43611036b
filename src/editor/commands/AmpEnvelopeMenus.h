// The sample menu's items for the amp envelopes over the sample: the commands on the envelope being edited, cancelling
// and mixing them down, and scratching along the all-purpose one. They go into the Tools submenu, ahead of the rest.
#pragma once

#include "editor/commands/EditorPrompts.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// Fills its part of one editor's Tools submenu and answers its clicks. It must outlive the items. Main thread only.
class TAmpEnvelopeMenus {
public:
    TAmpEnvelopeMenus(TEditorCore& editor, IEditorPrompts& prompts) : FEditor(editor), FPrompts(prompts) {}
    TAmpEnvelopeMenus(const TAmpEnvelopeMenus&) = delete;
    TAmpEnvelopeMenus& operator=(const TAmpEnvelopeMenus&) = delete;

    /// Adds the items to the end of a submenu; they belong to it.
    void Build(TMenuItem& submenu);
    /// For `OnPopup`: enables the items for the envelopes as they are now.
    void Update();
    /// An item by its name, as "MixVolMapMenu"; null when there is none.
    TMenuItem* Item(TStringView name) const;

    /// When an item may run; a shortcut asks again.
    enum TRule { HasFrames, MixedShaped, AnyShaped, Edited, EditedWithSelection, EditedWithRegions };
    struct TEntry;

private:
    static std::span<const TEntry> Entries();
    bool Allows(TRule rule) const;
    void ItemClick(TObject* sender);

    void CancelVolMapMenuClick(TMenuItem&);
    void VolMapAddPointsMenuClick(TMenuItem&);
    void VolMapAddPointsRMenuClick(TMenuItem&);
    void VolMapFlipMenuClick(TMenuItem&);
    void VolMapNormLevelsMenuClick(TMenuItem&);
    void VolMapMakePointsSmoothMenuClick(TMenuItem&);
    void VolMapToolMenuClick(TMenuItem& item);
    void MixVolMapMenuClick(TMenuItem&);
    void ScratchMenuClick(TMenuItem&);

    TEditorCore& FEditor;
    IEditorPrompts& FPrompts;
    std::vector<std::pair<TMenuItem*, const TEntry*>> FItems;
};

} // namespace kestrin
