/*
 * Turns a constant table into a group of rows in a submenu and routes their clicks. Build makes
 * the menu items and remembers those that have a handler, paired with their table row. Update and
 * ItemClick both ask Allows about the row's rule, so what is greyed out and what refuses to run
 * stay in step. The handlers pass the work on to the sample editor, the envelope commands or the
 * tool prompts. Several of them use the sample editor without a null test, so they must be reached
 * through ItemClick, whose rule check has already found one.
 */
#include "editor/commands/AmpEnvelopeMenus.h"

#include "editor/SampleEditor.h"
#include "editor/commands/EnvelopeCommands.h"
#include "forms/menus/ShortCut.h"

namespace kestrin {

// A title has no Click, so Build leaves it out of FItems and it is neither enabled nor looked up
// later. Tag carries the tool kind for the rows that share VolMapToolMenuClick.
struct TAmpEnvelopeMenus::TEntry {
    TStringView Name;
    TStringView Caption;
    intptr_t Tag = 0;
    void (TAmpEnvelopeMenus::*Click)(TMenuItem& item) = nullptr;
    TRule Rule = HasFrames;
    TStringView Shortcut = {};
};

std::span<const TAmpEnvelopeMenus::TEntry> TAmpEnvelopeMenus::Entries() {
    using T = TAmpEnvelopeMenus;
    // Rows appear in the submenu in this order. The table is static because FItems keeps pointers
    // into it after the call.
    static constexpr TEntry entries[] = {
        {u"", u"-Envelope"},
        {u"CancelVolMapMenu", u"Cancel all envelopes", 0, &T::CancelVolMapMenuClick, T::AnyShaped, u"Alt+E"},
        {u"VolMapAddPointsMenu", u"Add points at selection", 0, &T::VolMapAddPointsMenuClick, T::EditedWithSelection,
         u"P"},
        {u"VolMapAddPointsRMenu", u"Add points at regions", 0, &T::VolMapAddPointsRMenuClick, T::EditedWithRegions},
        {u"VolMapFlipMenu", u"Flip vertically", 0, &T::VolMapFlipMenuClick, T::Edited},
        {u"VolMapScaleLevelsMenu", u"Scale levels...", etScaleLevels, &T::VolMapToolMenuClick, T::Edited},
        {u"VolMapNormLevelsMenu", u"Normalize levels", 0, &T::VolMapNormLevelsMenuClick, T::Edited},
        {u"VolMapDecimateMenu", u"Decimate points...", etDecimate, &T::VolMapToolMenuClick, T::Edited},
        {u"VolMapEnvFilterMenu", u"Filter...", etFilter, &T::VolMapToolMenuClick, T::Edited},
        {u"VolMapSmoothUpMenu", u"Smooth up...", etSmoothUp, &T::VolMapToolMenuClick, T::Edited},
        {u"VolMapMakePointsSmoothMenu", u"Turn all points smooth", 0, &T::VolMapMakePointsSmoothMenuClick, T::Edited},
        {u"VolMapCreateSeqMenu", u"Create sequence...", etCreateSequence, &T::VolMapToolMenuClick, T::Edited},
        {u"", u"-Amp"},
        {u"MixVolMapMenu", u"Mixdown amp envelopes", 0, &T::MixVolMapMenuClick, T::MixedShaped, u"Ctrl+E"},
        {u"ScratchMenu", u"Scratch (envelope)", 0, &T::ScratchMenuClick, T::HasFrames},
    };
    return entries;
}

void TAmpEnvelopeMenus::Build(TMenuItem& submenu) {
    for (const TEntry& entry : Entries()) {
        TMenuItem* item = submenu.Add(TString(entry.Caption), Method<&TAmpEnvelopeMenus::ItemClick>(this));
        item->SetName(entry.Name);
        item->Tag = entry.Tag;
        if (!entry.Shortcut.empty()) item->SetShortCut(TextToShortCut(entry.Shortcut));
        if (entry.Click) FItems.emplace_back(item, &entry);
    }
}

// Without a sample editor or outside sample mode the answer is false, whatever the rule.
bool TAmpEnvelopeMenus::Allows(TRule rule) const {
    const TSampleEditor* mode = FEditor.SampleEditor();
    if (!mode || !FEditor.Document.SampleMode()) return false;
    // The three Edited rules need an envelope picked in the sample editor, index 0 or above, and
    // one attached to the document. With FAmpEnvIndex at -1 they fail even when the sample has a
    // selection or regions.
    const bool edited = mode->FAmpEnvIndex >= 0 && FEditor.Document.HasEnvelope();
    switch (rule) {
    case HasFrames: return !mode->Sample().IsEmpty();
    // Mixing down or cancelling has something to do while an envelope has a shape or stray points.
    case MixedShaped: return mode->FEditVol.GetDefaultState(MixedAmpEnvelopes) < 2;
    case AnyShaped: return mode->FEditVol.GetDefaultState(AllAmpEnvelopes) < 2;
    case Edited: return edited;
    case EditedWithSelection: return edited && FEditor.Document.Selection().Exists();
    case EditedWithRegions: return edited && mode->Sample().RegionCount() > 0;
    }
    return false;
}

void TAmpEnvelopeMenus::Update() {
    for (const auto& [item, entry] : FItems) item->SetEnabled(Allows(entry->Rule));
}

// Titles are not in FItems, so asking for their empty name gives null.
TMenuItem* TAmpEnvelopeMenus::Item(TStringView name) const {
    for (const auto& [item, entry] : FItems)
        if (entry->Name == name) return item;
    return nullptr;
}

// Items are matched by identity, so a sender that Build did not register does nothing.
void TAmpEnvelopeMenus::ItemClick(TObject* sender) {
    for (const auto& [item, entry] : FItems)
        // A shortcut reaches a disabled item too: the rule is asked again.
        if (item == sender && Allows(entry->Rule)) return (this->*entry->Click)(*item);
}

void TAmpEnvelopeMenus::CancelVolMapMenuClick(TMenuItem&) {
    FEditor.SampleEditor()->CancelAmpEnvelopes();
}

void TAmpEnvelopeMenus::VolMapAddPointsMenuClick(TMenuItem&) {
    FEditor.SampleEditor()->AddAmpPointsAtSelection();
}

void TAmpEnvelopeMenus::VolMapAddPointsRMenuClick(TMenuItem&) {
    FEditor.SampleEditor()->AddAmpPointsAtRegions();
}

void TAmpEnvelopeMenus::VolMapFlipMenuClick(TMenuItem&) {
    FlipVertically(FEditor);
}

void TAmpEnvelopeMenus::VolMapNormLevelsMenuClick(TMenuItem&) {
    NormalizeLevels(FEditor);
}

void TAmpEnvelopeMenus::VolMapMakePointsSmoothMenuClick(TMenuItem&) {
    MakePointsSmooth(FEditor);
}

void TAmpEnvelopeMenus::VolMapToolMenuClick(TMenuItem& item) {
    // The row's tag holds the tool kind, so one handler serves the five rows that open a tool.
    FPrompts.RunTool(TEnvelopeToolKind(item.Tag), FEditor);
}

void TAmpEnvelopeMenus::MixVolMapMenuClick(TMenuItem&) {
    FEditor.SampleEditor()->MixdownAmpEnvelopes(true);
}

void TAmpEnvelopeMenus::ScratchMenuClick(TMenuItem&) {
    FEditor.SampleEditor()->ScratchWithEnvelope();
}

} // namespace kestrin
