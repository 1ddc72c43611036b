// The command sets of the sample menu that stand beside the envelope ones and the edit menus of `TSampleMenus`: the
// File submenu with the properties of the Format submenu, the processing commands of the Tools submenu, and the
// analysis and stepping commands of the Regions and Select submenus. Each is a table of items whose enabling rules sit
// in one place, built into any menu, so that tests click them without a window. They reach the sample through the
// document and the undo ring.
#pragma once

#include "editor/commands/EditorPrompts.h"
#include "editor/commands/SampleProcessCommands.h"
#include "editor/commands/SampleSlicing.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// Fills the three submenus of one editor and answers their clicks. It must outlive their items. Main thread only.
class TSampleCommandMenus {
public:
    TSampleCommandMenus(TEditorCore& editor, IEditorPrompts& prompts) : FEditor(editor), FPrompts(prompts) {}
    TSampleCommandMenus(const TSampleCommandMenus&) = delete;
    TSampleCommandMenus& operator=(const TSampleCommandMenus&) = delete;

    /// Adds the items to a submenu, which should be empty; they belong to it.
    void BuildFileMenu(TMenuItem& submenu);
    void BuildFormatMenu(TMenuItem& submenu);
    void BuildToolsMenu(TMenuItem& submenu);
    void BuildRegionsMenu(TMenuItem& submenu);
    /// For `OnPopup`: enables the items for the editor's present state.
    void Update();

    /// An item by its name, as "NormalizeMenu"; null when there is none.
    TMenuItem* Item(TStringView name) const;

    TRegionStepper Regions;
    /// The script run last, which "Edit last script" opens; empty until one has run.
    TString LastScript;

    /// When an item may run.
    enum TRule { Always, HasSample, HasFrames, HasSelection, HasRegions, HasScript, HasTempo, HasTwoChannels };
    struct TEntry;

private:
    static std::span<const TEntry> FileEntries();
    static std::span<const TEntry> RegionExportEntries();
    static std::span<const TEntry> FormatEntries();
    static std::span<const TEntry> RegionEntries();
    static std::span<const TEntry> ToolsEntries();
    static std::span<const TEntry> AudioToolEntries();

    void Build(TMenuItem& submenu, std::span<const TEntry> entries);
    bool Allows(TRule rule) const;
    void ItemClick(TObject* sender);
    /// The recent sample files after their title in the File submenu, newest first, by their names without folder.
    void UpdateRecentFilesMenu();
    void OpenRecentFile(TObject* sender);

    void NewMenuClick(TMenuItem&);
    void LoadSampleMenuClick(TMenuItem&);
    void SaveSampleMenuClick(TMenuItem&);
    void SaveSample24BitWavMenuClick(TMenuItem&);
    void SaveRegionsMenuClick(TMenuItem& item);
    void SaveDisplayMenuClick(TMenuItem&);
    void WAVPropMenuClick(TMenuItem&);
    void NormalizeMenuClick(TMenuItem& item);
    void NormalizeRegionsMenuClick(TMenuItem&);
    void GetNoiseThresMenuClick(TMenuItem&);
    void EditScriptMenuClick(TMenuItem&);
    void AudioToolMenuClick(TMenuItem& item);
    void AutoRoughMenuClick(TMenuItem& item);
    void AutoRenameRegionsMenuClick(TMenuItem&);
    void DeclickInRegionsMenuClick(TMenuItem& item);
    void SelPrevRegionMenuClick(TMenuItem& item);
    void SelLeftMenuClick(TMenuItem& item);

    /// The save dialog's answer, or none; `filterIndex` receives the filter chosen.
    enum TSaveNaming { nmUnique, nmSampleName };
    std::optional<TString> AskSaveName(TStringView filter, TSaveNaming naming, int* filterIndex = nullptr);

    TEditorCore& FEditor;
    IEditorPrompts& FPrompts;
    std::vector<std::pair<TMenuItem*, TRule>> FItems;
};

} // namespace kestrin
