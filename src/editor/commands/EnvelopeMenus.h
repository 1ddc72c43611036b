// The point menu and the envelope options menu: their items, what each shows when the menu opens, and the commands
// behind them. The items go into any menu, so the whole can be driven without a window.
#pragma once

#include "editor/EditorCore.h"
#include "editor/commands/EditorPrompts.h"
#include "forms/menus/MenuItem.h"

namespace kestrin {

/// Fills two menus of one editor and answers their clicks. It must outlive the menus' items, or at least their
/// clicks. Main thread only.
class TEnvelopeMenus {
public:
    TEnvelopeMenus(TEditorCore& editor, IEditorPrompts& prompts) : FEditor(editor), FPrompts(prompts) {}
    TEnvelopeMenus(const TEnvelopeMenus&) = delete;
    TEnvelopeMenus& operator=(const TEnvelopeMenus&) = delete;

    /// Adds the items to a menu's root, which should be empty. The items belong to the root.
    void BuildPointMenu(TMenuItem& root);
    void BuildOptionsMenu(TMenuItem& root);

    /// For the menus' `OnPopup`: shows, enables, checks and names the items for the editor's present state.
    void UpdatePointMenu();
    void UpdateOptionsMenu();
    /// The undo items and the two view switches, wherever they sit.
    void UpdateUndoMenu();
    /// Fills the history submenu, oldest step first, as it opens.
    void FillUndoHistory(TMenuItem& submenu);

    /// Asks for a state file to open, previewing each one selected; the options menu's "Open state file..." and a
    /// double click on the bottom bar.
    void OpenStateFile();

    /// An item of either menu by its name, as "PtDeleteMenu"; null when there is none.
    TMenuItem* Item(TStringView name) const;

    struct TEntry;

private:
    static std::span<const TEntry> PointEntries();
    static std::span<const TEntry> OptionsEntries();

    void Build(TMenuItem& root, std::span<const TEntry> entries);
    void ItemClick(TObject* sender);
    void UndoToItem(TObject* sender);

    // Point menu
    void PtDeleteMenuClick(TMenuItem&);
    void PtCurve0MenuClick(TMenuItem& item);
    void PtArpNextMenuClick(TMenuItem& item);
    void PtSusMenuClick(TMenuItem& item);
    void PtCopyValueMenuClick(TMenuItem&);
    void PtPasteValueMenuClick(TMenuItem&);
    void PtTypeInValueMenuClick(TMenuItem&);

    // Options menu
    void OpenMenuClick(TMenuItem&);
    void SaveMenuClick(TMenuItem&);
    void EnvResetMenuClick(TMenuItem&);
    void EnvSmoothResetMenuClick(TMenuItem&);
    void CopyMenuClick(TMenuItem&);
    void PasteMenuClick(TMenuItem&);
    void UndoBackMenuClick(TMenuItem&);
    void UndoMenuClick(TMenuItem&);
    void UndoHistMenuClick(TMenuItem& item);
    void LFOBipolarTensionMenuClick(TMenuItem& item);
    void LFOFrozenMenuClick(TMenuItem& item);
    void MakeAllLoopMenuClick(TMenuItem&);
    void InsPointAtMarkerMenuClick(TMenuItem&);
    void FlipMenuClick(TMenuItem&);
    void ScaleLevelsMenuClick(TMenuItem&);
    void NormLevelsMenuClick(TMenuItem&);
    void DecimateMenuClick(TMenuItem&);
    void EnvFilterMenuClick(TMenuItem&);
    void SmoothUpMenuClick(TMenuItem&);
    void SmoothUpAMenuClick(TMenuItem&);
    void MakePointsSmoothMenuClick(TMenuItem&);
    void CreateSeqMenuClick(TMenuItem&);
    void AnalyzeMenuClick(TMenuItem&);
    /// Both view switches: each reads the checks of the two.
    void ViewGradientMenuClick(TMenuItem&);

    void RunTool(TEnvelopeToolKind tool);
    TString ModeFolder() const;

    TEditorCore& FEditor;
    IEditorPrompts& FPrompts;
    std::vector<std::pair<TStringView, TWeak<TMenuItem>>> FItems;
};

} // namespace kestrin
