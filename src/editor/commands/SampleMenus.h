// The menus of sample mode: the sample menu with its File, Format, Edit, Tools, Regions, View, Snap, Select and Zoom
// submenus, and
// the region menu on one region. The items go into any menu, so that both can be driven without a window.
#pragma once

#include "editor/commands/AmpEnvelopeMenus.h"
#include "editor/commands/EditorPrompts.h"
#include "editor/commands/RegionCommands.h"
#include "editor/commands/SampleCommandMenus.h"
#include "editor/commands/SampleCommands.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// The items of the Snap submenu, by `TSnapKind`; the snap button's hint names the one in force.
inline constexpr std::array<TStringView, 5> SnapCaptions = {u"Snap to grid", u"Snap to regions", u"Snap to samples",
                                                            u"Snap to zero-crossing", u"Snap to pitch period"};

/// Fills the two menus of one editor and answers their clicks. It must outlive the menus' items. Main thread only.
class TSampleMenus {
public:
    TSampleMenus(TEditorCore& editor, IEditorPrompts& prompts)
        : FEditor(editor), FPrompts(prompts), FCommands(editor, prompts), FAmpMenus(editor, prompts) {}
    TSampleMenus(const TSampleMenus&) = delete;
    TSampleMenus& operator=(const TSampleMenus&) = delete;

    /// Adds the items to a menu's root, which should be empty. The items belong to the root.
    void BuildSampleMenu(TMenuItem& root);
    /// The Tools menu of `BuildSampleMenu` runs in two columns, or in one on a low desktop.
    void SetToolsColumnBreak(bool on);
    void BuildRegionMenu(TMenuItem& root);

    /// For the menus' `OnPopup`: enables, checks and names the items for the editor's present state. The shortcuts
    /// ask the same rules again when they fire.
    void UpdateSampleMenu();
    void UpdateRegionMenu();

    /// The colour of the kind of region that the region menu works on; grey for none.
    TColor RegionTint() const;

    /// An item by its name, as "WCutMenu" or "NormalizeMenu"; null when there is none.
    TMenuItem* Item(TStringView name) const;

    /// The file, processing and audio tool commands hung in the File and Tools submenus.
    TSampleCommandMenus& Commands() { return FCommands; }

    /// One item: its name, caption and tag, its shortcut, how it checks itself, what a click does, and its submenu.
    /// Items without a name are titles and lines that nothing changes.
    struct TEntry {
        enum TStyle { Plain, Check, Radio };

        TStringView Name;
        TStringView Caption;
        intptr_t Tag = 0;
        void (TSampleMenus::*Click)(TMenuItem& item) = nullptr;
        TStringView ShortCut;
        TStyle Style = Plain;
        int Group = 0;
        std::span<const TEntry> Children;
    };

    /// The full name of the script that an item of "Run script" stands for; empty for any other item.
    TString ScriptFileName(const TMenuItem& item) const;

private:
    static std::span<const TEntry> SampleEntries();
    static std::span<const TEntry> RegionEntries();
    static std::span<const TEntry> ViewEntries();
    static std::span<const TEntry> SnapEntries();
    void UpdateViewMenu();
    /// Copies an item's check, when there is such an item.
    void ReadCheck(TStringView name, bool& value) const;
    /// The gradients in the data folder, at the end of the display settings.
    void ListSpectrumGradients(TMenuItem& list);
    /// "Run script": the script files of the data folder and its subfolders, in the Tools submenu.
    void ListScripts(TMenuItem& tools);
    void RunScriptMenuClick(TMenuItem& item);
    void Build(TMenuItem& parent, std::span<const TEntry> entries);
    /// Puts the items of `layout`, wherever they were built, into the submenu in its order.
    void Arrange(TMenuItem& submenu, std::span<const TStringView> layout);
    void ItemClick(TObject* sender);
    int Region() const { return FEditor.SampleEditor() ? FEditor.SampleEditor()->FHotRegion : NoRegion; }

    // The sample menu
    void WDelMenuClick(TMenuItem& item);
    void WSPasteMenuClick(TMenuItem& item);
    void WAV16IMenuClick(TMenuItem& item);
    void UndoMenuClick(TMenuItem&);
    void AddRgnMenuClick(TMenuItem& item);
    void RenameRegionsMenuClick(TMenuItem& item);
    /// Opens the region menu with `submenu` on each region in turn, as one undo step, until "Cancel all".
    void RunRegionSeries(TStringView undoName, TStringView submenu);
    /// Just right of the region's start, near the display's top.
    TPoint RegionPromptPoint(int index) const;
    void AssignRegionsMenuClick(TMenuItem&);
    void RegionsToWMenuClick(TMenuItem& item);
    void AddDownbeatMenuClick(TMenuItem&);
    void GridSmallMenuClick(TMenuItem& item);
    void PitchSliceMenuClick(TMenuItem&);
    void ZXCheckRegionsMenuClick(TMenuItem&);
    void LockRegionsMenuClick(TMenuItem&);
    void DelRegionsMenuClick(TMenuItem&);
    void BeatDetectMenuClick(TMenuItem&);
    void DeselMenuClick(TMenuItem&);
    void SelZoomMenuClick(TMenuItem&);
    void ZoomOutFullMenuClick(TMenuItem& item);
    void UndoBackMenuClick(TMenuItem&);
    void UndoHistMenuClick(TMenuItem& item);
    void UndoToItem(TObject* sender);
    void UndoMixEnvelope(TObject* sender);
    void UndoMixSpectral(TObject* sender);
    void NoAudioUndoMenuClick(TMenuItem&);

    // The View and Snap submenus
    void ViewSpecMenuClick(TMenuItem& item);
    void ViewDualMenuClick(TMenuItem& item);
    void ScopeFancyMenuClick(TMenuItem& item);
    void ScopeChan0MenuClick(TMenuItem& item);
    void BandsMenuClick(TMenuItem& item);
    void SpecNatScaleMenuClick(TMenuItem&);
    void SpecDraftMenuClick(TMenuItem& item);
    void SelectSpectrumGradient(TMenuItem& item);
    void ViewScrollerAboveMenuClick(TMenuItem& item);
    void TFSMenuClick(TMenuItem& item);
    void ViewGradientMenuClick(TMenuItem&);
    void SnapZCMenuClick(TMenuItem& item);

    // The region menu
    void RgnDelMenuClick(TMenuItem&);
    void RgnCloneMenuClick(TMenuItem&);
    void RgnChangeMenuClick(TMenuItem&);
    void RgnSetNameMenuClick(TMenuItem& item);
    void LoopTypeMenuClick(TMenuItem& item);
    void SetRegionType0MenuClick(TMenuItem& item);
    void DefaultNoteMenuClick(TMenuItem& item);
    void RgnQName1MenuClick(TMenuItem& item);
    void RgnQSetNameCancelMenuClick(TMenuItem&);
    void AddDrumNames();
    void RgnSelMenuClick(TMenuItem&);
    void RgnZoomMenuClick(TMenuItem&);

    TEditorCore& FEditor;
    IEditorPrompts& FPrompts;
    TSampleCommandMenus FCommands;
    TAmpEnvelopeMenus FAmpMenus;
    std::vector<std::pair<TString, TWeak<TMenuItem>>> FItems;
    /// The scripts that "Run script" lists, by their names below the data folder's "Scripts".
    std::vector<TString> FScripts;
    bool FDrumNamesAdded = false;
};

} // namespace kestrin
