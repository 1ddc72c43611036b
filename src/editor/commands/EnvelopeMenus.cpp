/*
 * Builds the point menu and the options menu from two constant tables, keeps their items up to
 * date and carries out their clicks. Build registers the named items in FItems, and Item finds
 * them there by name. Every item reports to ItemClick, which finds the table row with the same
 * name and calls its handler. The two Update methods set captions, checks, enabling and visibility
 * from the document, the pointer and the settings, so they should run before a menu shows. The
 * handlers are thin: they read the item's tag or check and call a command, often with FPrompts for
 * dialogs.
 */
#include "editor/commands/EnvelopeMenus.h"

#include "editor/commands/EnvelopeCommands.h"
#include "editor/commands/Imports.h"
#include "editor/commands/PointCommands.h"
#include "editor/commands/StateFiles.h"
#include "editor/commands/UndoHistory.h"
#include "envelope/MMap.h"

#include "editor/commands/MenuItemStates.h"

namespace kestrin {

/// One item of a menu: its name, caption and tag, how it checks itself, and what a click does. Items without a name
/// are titles and lines that nothing changes.
struct TEnvelopeMenus::TEntry {
    // Check and Radio items check themselves when clicked; Build sets this up. Their handlers read
    // the check as the state that the user wants.
    enum TStyle { Plain, Check, Radio };

    TStringView Name;
    TStringView Caption;
    intptr_t Tag = 0;
    void (TEnvelopeMenus::*Click)(TMenuItem& item) = nullptr;
    TStyle Style = Plain;
    int Group = 0; ///< Of a radio item.
};

namespace {

// Groups start at 1 because 0 is the default of rows without a group. UpdatePointMenu also uses
// them to pick its curve rows and its arpeggiator rows from the table.
constexpr int CurveGroup = 1, ArpGroup = 2;
// Shared by the table and UpdatePointMenu, which appends the clipboard's value to it.
constexpr TStringView PasteValueCaption = u"&Paste value";
constexpr TStringView UndoCaption = u"&Undo";

} // namespace

// Names are the keys by which Item and ItemClick find a row, and the first match wins, so they
// must stay unique across both tables. Tag holds the curve kind, the arpeggiator break or the ADSR
// role that the row stands for.
std::span<const TEnvelopeMenus::TEntry> TEnvelopeMenus::PointEntries() {
    using M = TEnvelopeMenus;
    // All curve rows share one handler and differ by the kind in their tag, so a new kind needs
    // just a row here.
    static constexpr auto curve = [](TStringView name, TStringView caption, TCurveKind kind) {
        return TEntry{name, caption, kind, &M::PtCurve0MenuClick, TEntry::Radio, CurveGroup};
    };
    static constexpr auto arp = [](TStringView name, TStringView caption, TArpBreak arpBreak) {
        return TEntry{name, caption, arpBreak, &M::PtArpNextMenuClick, TEntry::Radio, ArpGroup};
    };
    // The order here is the order on the menu; the numbers in the names play no part in it.
    static constexpr TEntry entries[] = {
        {u"PointSepMenu", u"-"},
        {u"PtDeleteMenu", u"&Delete", 0, &M::PtDeleteMenuClick},
        {u"PtSepModeMenu", u"-Mode"},
        curve(u"PtCurve2Menu", u"Hold", ckHold),
        curve(u"PtCurve10Menu", u"Smooth", ckSmooth),
        curve(u"PtCurve0Menu", u"Single curve", ckSingleCurve),
        curve(u"PtCurve7Menu", u"Single curve 2", ckSingleCurve2),
        curve(u"PtCurve11Menu", u"Single curve 3", ckSingleCurve3),
        curve(u"PtCurve1Menu", u"Double curve", ckDoubleCurve),
        curve(u"PtCurve8Menu", u"Double curve 2", ckDoubleCurve2),
        curve(u"PtCurve12Menu", u"Double curve 3", ckDoubleCurve3),
        curve(u"PtCurve9Menu", u"Half sine", ckHalfSine),
        curve(u"PtCurve3Menu", u"Stairs", ckStairs),
        curve(u"PtCurve4Menu", u"Smooth stairs", ckSmoothStairs),
        curve(u"PtCurve5Menu", u"Pulse", ckPulse),
        curve(u"PtCurve6Menu", u"Wave", ckWave),
        {u"PtSepArpMenu", u"-Arpeggiator break"},
        arp(u"PtArpNoneMenu", u"None", abNone),
        arp(u"PtArpPrevMenu", u"Previous", abPrevious),
        arp(u"PtArpSusMenu", u"Same", abSame),
        arp(u"PtArpNextMenu", u"Next", abNext),
        {u"PtSep2Menu", u"-ADSR section"},
        {u"PtDecMenu", u"Decay", arDecay, &M::PtSusMenuClick, TEntry::Check},
        {u"PtSusLoopMenu", u"Loop start", arLoopStart, &M::PtSusMenuClick, TEntry::Check},
        {u"PtSusMenu", u"Sustain / loop end", arSustain, &M::PtSusMenuClick, TEntry::Check},
        {u"PtSep3Menu", u"-"},
        {u"PtCopyValueMenu", u"&Copy value", 0, &M::PtCopyValueMenuClick},
        {u"PtPasteValueMenu", PasteValueCaption, 0, &M::PtPasteValueMenuClick},
        {u"PtTypeInValueMenu", u"&Type in value...", 0, &M::PtTypeInValueMenuClick},
    };
    return entries;
}

std::span<const TEnvelopeMenus::TEntry> TEnvelopeMenus::OptionsEntries() {
    using M = TEnvelopeMenus;
    // Rows with an empty name are not registered, so no update can reach them. A separator that
    // has to hide along with its neighbours, such as N14 or N5, therefore has a name.
    static constexpr TEntry entries[] = {
        {{}, u"-State"},
        {u"OpenMenu", u"&Open state file...", 0, &M::OpenMenuClick},
        {u"SaveMenu", u"&Save state file...", 0, &M::SaveMenuClick},
        {u"N14", u"-"},
        {u"EnvResetMenu", u"Reset", 0, &M::EnvResetMenuClick},
        {u"EnvSmoothResetMenu", u"Prepare for smooth editing", 0, &M::EnvSmoothResetMenuClick},
        {{}, u"-"},
        {u"CopyMenu", u"&Copy state", 0, &M::CopyMenuClick},
        {u"PasteMenu", u"&Paste state", 0, &M::PasteMenuClick},
        {u"UndoSepMenu", u"-Undo"},
        {u"UndoBackMenu", u"Undo backwards", 0, &M::UndoBackMenuClick},
        {u"UndoMenu", UndoCaption, 0, &M::UndoMenuClick},
        {u"UndoHistMenu", u"Undo history", 0, &M::UndoHistMenuClick},
        {u"N5", u"-Flags"},
        {u"LFOBipolarTensionMenu", u"Bipolar LFO tension", 0, &M::LFOBipolarTensionMenuClick, TEntry::Check},
        {u"LFOFrozenMenu", u"Frozen LFO", 0, &M::LFOFrozenMenuClick, TEntry::Check},
        {{}, u"-Tools"},
        {u"MakeAllLoopMenu", u"Make all loop", 0, &M::MakeAllLoopMenuClick},
        {u"InsPointAtMarkerMenu", u"&Insert point(s) at marker(s)", 0, &M::InsPointAtMarkerMenuClick},
        {u"FlipMenu", u"&Flip vertically", 0, &M::FlipMenuClick},
        {u"ScaleLevelsMenu", u"Scale &levels...", 0, &M::ScaleLevelsMenuClick},
        {u"NormLevelsMenu", u"&Normalize levels", 0, &M::NormLevelsMenuClick},
        {u"DecimateMenu", u"&Decimate points...", 0, &M::DecimateMenuClick},
        {u"EnvFilterMenu", u"Filte&r...", 0, &M::EnvFilterMenuClick},
        {u"SmoothUpMenu", u"S&mooth up...", 0, &M::SmoothUpMenuClick},
        {u"SmoothUpAMenu", u"Smoo&th up abrupt changes", 0, &M::SmoothUpAMenuClick},
        {u"MakePointsSmoothMenu", u"Turn all points smoot&h", 0, &M::MakePointsSmoothMenuClick},
        {u"CreateSeqMenu", u"Create se&quence...", 0, &M::CreateSeqMenuClick},
        {u"AnalyzeMenu", u"&Analyze audio file...", 0, &M::AnalyzeMenuClick},
        {u"ToolsEndSepMenu", u"-View"},
        {u"ViewGradientMenu", u"Background gradient", 0, &M::ViewGradientMenuClick, TEntry::Check},
        {u"InvGridMenu", u"Invert grid", 0, &M::ViewGradientMenuClick, TEntry::Check},
    };
    return entries;
}

void TEnvelopeMenus::BuildPointMenu(TMenuItem& root) {
    Build(root, PointEntries());
}

void TEnvelopeMenus::BuildOptionsMenu(TMenuItem& root) {
    Build(root, OptionsEntries());
    // The dereference relies on Build having just registered the row, so the name must stay the
    // same as in OptionsEntries.
    FillUndoHistory(*Item(u"UndoHistMenu"));
}

// Serves both menus, and both add to the same FItems.
void TEnvelopeMenus::Build(TMenuItem& root, std::span<const TEntry> entries) {
    for (const TEntry& entry : entries) {
        // Titles get the click handler too; ItemClick ignores them because their rows have no
        // Click.
        TMenuItem* item = root.Add(TString(entry.Caption), Method<&TEnvelopeMenus::ItemClick>(this));
        item->SetName(entry.Name);
        item->Tag = entry.Tag;
        // Radio items need the automatic check as well as their group.
        item->SetAutoCheck(entry.Style != TEntry::Plain);
        item->SetRadioItem(entry.Style == TEntry::Radio);
        item->SetGroupIndex(entry.Group);
        if (!entry.Name.empty()) FItems.emplace_back(entry.Name, item);
    }
}

TMenuItem* TEnvelopeMenus::Item(TStringView name) const {
    // The stored item is tested along with the name, so an entry whose item has become null is
    // passed over.
    for (const auto& [itemName, item] : FItems)
        if (itemName == name && item) return item.Get();
    return nullptr;
}

void TEnvelopeMenus::ItemClick(TObject* sender) {
    // A sender that is not a menu item gives null here and is ignored.
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) return;
    // Both tables are searched because the two menus share this handler.
    for (const std::span<const TEntry> entries : {PointEntries(), OptionsEntries()})
        for (const TEntry& entry : entries)
            if (!entry.Name.empty() && entry.Name == item->Name() && entry.Click) return (this->*entry.Click)(*item);
}

// What the menus show

void TEnvelopeMenus::UpdatePointMenu() {
    const TCustomMEnvelope* envelope = FEditor.Document.Envelope();
    const int index = FEditor.Pointer.MenuPoint;
    const bool hasPoint = FEditor.Document.HasPoint(index);
    const int count = envelope ? envelope->PointCount() : 0;

    if (TMenuItem* title = Item(u"PointSepMenu"))
        title->SetCaption(u"-Point " + IntToStr(FEditor.Pointer.HotPoint + 1) + u"/" + IntToStr(count));
    Enable(Item(u"PtDeleteMenu"), hasPoint && envelope->CanDeletePoint(index));

    for (const TEntry& entry : PointEntries()) {
        if (entry.Group != CurveGroup) continue;
        // The first point gets no curve kind, so at index 0 all curve rows are disabled and
        // unchecked.
        const bool enabled = hasPoint && index > 0;
        Enable(Item(entry.Name), enabled);
        // The tag is the row's curve kind, so the check lands on the row that matches the point.
        Check(Item(entry.Name), enabled && envelope->Points()[index].Kind == entry.Tag);
    }

    // Without an envelope the capabilities are empty, and the sections that depend on them hide.
    const TEnvelopeCaps caps = envelope ? envelope->Caps() : TEnvelopeCaps{};
    const bool loops = hasPoint && caps.Has(ecLoop);
    TMenuItem* decay = Item(u"PtDecMenu");
    TMenuItem* loopStart = Item(u"PtSusLoopMenu");
    TMenuItem* sustain = Item(u"PtSusMenu");
    // These states matter while the rows are visible; otherwise the rows are hidden below and keep
    // their old checks.
    if (loops) {
        Check(decay, envelope->DecayIndex() == index);
        Check(loopStart, envelope->LoopStartIndex() == index);
        Check(sustain, envelope->SustainIndex() == index);
        // Decay and loop start have to lie before the sustain point, and a negative index means
        // that there is none. With sustain at 4 they are offered on points 0 to 3.
        const bool beforeSustain = envelope->SustainIndex() < 0 || index < envelope->SustainIndex();
        Enable(decay, beforeSustain);
        Enable(loopStart, beforeSustain);
        // The sustain point must come after both others: with decay at 1 and loop start at 2 it is
        // offered from point 3 on. With both at -1 any point qualifies.
        Enable(sustain, std::max(envelope->DecayIndex(), envelope->LoopStartIndex()) < index);
    }
    // Decay needs a capability of its own on top of looping.
    Show(decay, loops && caps.Has(ecDecay));
    Show(loopStart, loops);
    Show(sustain, loops);
    Show(Item(u"PtSep2Menu"), loops);

    const bool arpBreaks = hasPoint && caps.Has(ecArpBreaks);
    Show(Item(u"PtSepArpMenu"), arpBreaks);
    // The rows are hidden and unchecked together with their title when the envelope has no
    // arpeggiator breaks.
    for (const TEntry& entry : PointEntries()) {
        if (entry.Group != ArpGroup) continue;
        Show(Item(entry.Name), arpBreaks);
        Check(Item(entry.Name), arpBreaks && envelope->Points()[index].ArpBreak == entry.Tag);
    }

    for (const TStringView name : {u"PtCopyValueMenu", u"PtTypeInValueMenu"}) Enable(Item(name), hasPoint);
    if (TMenuItem* paste = Item(u"PtPasteValueMenu")) {
        // The clipboard is not asked when there is no point to paste to.
        const std::optional<double> value = hasPoint ? FPrompts.PasteUnitValue() : std::nullopt;
        // The caption is rebuilt from the bare text at each update, so percentages do not pile up.
        // A value of 0.256 shows as "(26%)".
        paste->SetCaption(value ? TString(PasteValueCaption) + u" (" + IntToStr(Round(*value * 100)) + u"%)"
                                : TString(PasteValueCaption));
        paste->SetEnabled(value.has_value());
    }
}

void TEnvelopeMenus::UpdateOptionsMenu() {
    const TCustomMEnvelope* envelope = FEditor.Document.Envelope();
    Enable(Item(u"PasteMenu"), CanPasteState(FEditor));
    // Smoothing abrupt changes is offered for documents of unlimited length.
    Show(Item(u"SmoothUpAMenu"), FEditor.Document.Length() == UnlimitedLength);
    Show(Item(u"AnalyzeMenu"), envelope != nullptr);
    Show(Item(u"CreateSeqMenu"), envelope != nullptr);

    // The cast gives null both for other kinds of envelope and for no envelope at all, so one test
    // covers both.
    const auto* map = dynamic_cast<const TMMap*>(envelope);
    for (const TStringView name : {u"EnvResetMenu", u"N14", u"EnvSmoothResetMenu"}) Show(Item(name), map != nullptr);
    // Reset is a plain command; its check tells that the map already has its default shape.
    Check(Item(u"EnvResetMenu"), map && map->IsDefault());

    // A loop over everything needs at least two points.
    Show(Item(u"MakeAllLoopMenu"), envelope && envelope->Caps().Has(ecLoop) && envelope->PointCount() > 1);

    // The separator N5 is shown and hidden with the two LFO rows, so that no title stands over an
    // empty section.
    const bool lfo = envelope && FEditor.Document.EnvKind() == edLFO;
    for (const TStringView name : {u"LFOBipolarTensionMenu", u"LFOFrozenMenu", u"N5"}) Show(Item(name), lfo);
    // The check follows the model: the mode bit set means a bipolar tension.
    Check(Item(u"LFOBipolarTensionMenu"), envelope && envelope->ModeFlags().Has(emBipolarTension));
    Check(Item(u"LFOFrozenMenu"), envelope && envelope->ModeFlags().Has(emFrozen));

    UpdateUndoMenu();
    // The history is filled anew at each update, since edits since the last one have changed the
    // steps.
    if (TMenuItem* history = Item(u"UndoHistMenu")) FillUndoHistory(*history);

    const auto& markers = FEditor.Markers.Locators();
    // Markers of other styles do not count: one line marker is enough to enable the row.
    Enable(Item(u"InsPointAtMarkerMenu"),
           std::ranges::any_of(markers, [](const TLocator& marker) { return marker.Style == msLine; }));
}

// Besides the undo rows this sets the two view rows, which have a use only while the time axis
// shows a grid, and hides their title with them.
void TEnvelopeMenus::UpdateUndoMenu() {
    UpdateUndoItems(FEditor.Undo, Item(u"UndoMenu"), Item(u"UndoBackMenu"));
    const bool viewItems = FEditor.Grids[axTime].Kind != gkNone;
    Check(Item(u"ViewGradientMenu"), FEditor.Settings.ViewGradient);
    Show(Item(u"ViewGradientMenu"), viewItems);
    Check(Item(u"InvGridMenu"), FEditor.Settings.InvGrid);
    Show(Item(u"InvGridMenu"), viewItems);
    Show(Item(u"ToolsEndSepMenu"), viewItems);
}

void TEnvelopeMenus::FillUndoHistory(TMenuItem& submenu) {
    // The qualification is needed: inside the class the plain name finds the member, which hides
    // the free function.
    kestrin::FillUndoHistory(submenu, FEditor.Undo, Method<&TEnvelopeMenus::UndoToItem>(this));
}

void TEnvelopeMenus::UndoToItem(TObject* sender) {
    // The tag is taken as the step to go back to, so whatever fills the submenu must store it
    // there.
    if (const auto* item = dynamic_cast<const TMenuItem*>(sender)) FEditor.Undo.UndoTo(int(item->Tag));
}

// The point menu's commands

void TEnvelopeMenus::PtDeleteMenuClick(TMenuItem&) {
    DeleteMenuPoint(FEditor);
}

// Serves every curve row, not just the one it is named after.
void TEnvelopeMenus::PtCurve0MenuClick(TMenuItem& item) {
    SetMenuPointCurve(FEditor, TCurveKind(item.Tag));
}

void TEnvelopeMenus::PtArpNextMenuClick(TMenuItem& item) {
    SetMenuPointArpBreak(FEditor, TArpBreak(item.Tag));
}

void TEnvelopeMenus::PtSusMenuClick(TMenuItem& item) {
    // The check is passed on as the wanted state: checked gives the point the role, unchecked
    // takes it away. This counts on the check having changed before the click arrives.
    SetMenuPointRole(FEditor, TADSRRole(item.Tag), item.Checked());
}

void TEnvelopeMenus::PtCopyValueMenuClick(TMenuItem&) {
    CopyMenuPointValue(FEditor, FPrompts);
}

void TEnvelopeMenus::PtPasteValueMenuClick(TMenuItem&) {
    PasteMenuPointValue(FEditor, FPrompts);
}

void TEnvelopeMenus::PtTypeInValueMenuClick(TMenuItem&) {
    TypeInMenuPointValue(FEditor, FPrompts);
}

// The options menu's commands

TString TEnvelopeMenus::ModeFolder() const {
    // The folder depends on the kind of envelope being edited; opening, saving and analyzing all
    // start their dialogs there.
    return EnvEditorDataFolder(FEditor.Document.EnvKind());
}

void TEnvelopeMenus::OpenMenuClick(TMenuItem&) {
    OpenStateFile();
}

void TEnvelopeMenus::OpenStateFile() {
    if (!FEditor.Document.HasEnvelope()) return;
    // Must outlive the dialog, because OnSelect refers to it while the user browses.
    TStateFileOpening opening(FEditor);
    TFileQuestion question{faOpenState, StateFileFilter, StateFileExtension, 1, ModeFolder()};
    // Each file selected in the list is previewed before the user has decided.
    question.OnSelect = [&opening](const TString& fileName) { opening.Preview(fileName); };
    // Exactly one of Accept and Cancel follows the dialog, so a preview is either made final or
    // called off.
    if (const std::optional<TString> fileName = FPrompts.AskFileName(question))
        opening.Accept(*fileName);
    else
        opening.Cancel();
}

void TEnvelopeMenus::SaveMenuClick(TMenuItem&) {
    if (!FEditor.Document.HasEnvelope()) return;
    const TFileQuestion question{faSaveState, StateFileFilter, StateFileExtension, 1, ModeFolder()};
    // A cancelled dialog ends the command without an error. Nothing of the editor may be touched
    // then, because it may have been freed while the dialog showed.
    if (const std::optional<TString> fileName = FPrompts.AskFileName(question))
        if (!kestrin::SaveStateFile(FEditor, *fileName)) FPrompts.ShowError(StateFileSaveError(*fileName));
}

void TEnvelopeMenus::EnvResetMenuClick(TMenuItem&) {
    ResetEnvelope(FEditor);
}

void TEnvelopeMenus::EnvSmoothResetMenuClick(TMenuItem&) {
    PrepareForSmoothEditing(FEditor);
}

void TEnvelopeMenus::CopyMenuClick(TMenuItem&) {
    kestrin::CopyState(FEditor);
}

void TEnvelopeMenus::PasteMenuClick(TMenuItem&) {
    kestrin::PasteState(FEditor);
}

void TEnvelopeMenus::UndoBackMenuClick(TMenuItem&) {
    FEditor.Undo.UndoBackwards();
}

void TEnvelopeMenus::UndoMenuClick(TMenuItem&) {
    FEditor.Undo.UndoToggle();
}

void TEnvelopeMenus::UndoHistMenuClick(TMenuItem& item) {
    // Clicking the parent item fills its submenu again, so the list is current even if edits came
    // after the last update.
    FillUndoHistory(item);
}

void TEnvelopeMenus::LFOBipolarTensionMenuClick(TMenuItem& item) {
    // The item's check, already changed by the click, is the new mode.
    SetLFOBipolarTension(FEditor, item.Checked());
}

void TEnvelopeMenus::LFOFrozenMenuClick(TMenuItem& item) {
    SetLFOFrozen(FEditor, item.Checked());
}

void TEnvelopeMenus::MakeAllLoopMenuClick(TMenuItem&) {
    kestrin::MakeAllLoop(FEditor);
}

void TEnvelopeMenus::InsPointAtMarkerMenuClick(TMenuItem&) {
    FEditor.InsertPointsAtMarkers();
}

void TEnvelopeMenus::FlipMenuClick(TMenuItem&) {
    FlipVertically(FEditor);
}

void TEnvelopeMenus::NormLevelsMenuClick(TMenuItem&) {
    NormalizeLevels(FEditor);
}

void TEnvelopeMenus::SmoothUpAMenuClick(TMenuItem&) {
    SmoothUpAbruptChanges(FEditor);
}

void TEnvelopeMenus::MakePointsSmoothMenuClick(TMenuItem&) {
    kestrin::MakePointsSmooth(FEditor);
}

void TEnvelopeMenus::RunTool(TEnvelopeToolKind tool) {
    // The tool rows stay enabled without an envelope, so the test is made here for all five of
    // them.
    if (FEditor.Document.HasEnvelope()) FPrompts.RunTool(tool, FEditor);
}

void TEnvelopeMenus::ScaleLevelsMenuClick(TMenuItem&) {
    RunTool(etScaleLevels);
}

void TEnvelopeMenus::DecimateMenuClick(TMenuItem&) {
    RunTool(etDecimate);
}

void TEnvelopeMenus::EnvFilterMenuClick(TMenuItem&) {
    RunTool(etFilter);
}

void TEnvelopeMenus::SmoothUpMenuClick(TMenuItem&) {
    RunTool(etSmoothUp);
}

void TEnvelopeMenus::CreateSeqMenuClick(TMenuItem&) {
    RunTool(etCreateSequence);
}

void TEnvelopeMenus::AnalyzeMenuClick(TMenuItem&) {
    if (!FEditor.Document.HasEnvelope()) return;
    const TFileQuestion question{faAnalyzeAudio, AnalyzeAudioFilter, u".wav", AnalyzeAudioFilterIndex, ModeFolder()};
    // As with saving, a cancelled dialog leaves the editor alone.
    if (const std::optional<TString> fileName = FPrompts.AskFileName(question))
        AnalyzeAudioFileCommand(FEditor, *fileName);
}

// Both view rows come here. Each setting is read from its own item instead of the sender, so the
// row that was not clicked writes back the check that UpdateUndoMenu gave it.
void TEnvelopeMenus::ViewGradientMenuClick(TMenuItem&) {
    if (const TMenuItem* gradient = Item(u"ViewGradientMenu")) FEditor.Settings.ViewGradient = gradient->Checked();
    if (const TMenuItem* invert = Item(u"InvGridMenu")) FEditor.Settings.InvGrid = invert->Checked();
    // Comes last so that the colours are worked out from both new settings.
    FEditor.ApplyColors();
}

} // namespace kestrin
