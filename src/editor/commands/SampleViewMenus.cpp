// The sample menu's View and Snap submenus, and its undo items.
#include "editor/commands/SampleMenus.h"

#include "base/Files.h"
#include "editor/commands/MenuItemStates.h"
#include "editor/commands/SampleViewOptions.h"
#include "editor/commands/UndoHistory.h"
#include "editor/core/Settings.h"

namespace kestrin {

namespace {

// Radio items with the same group index in one submenu uncheck each other. Channels, bands and
// gradients share the display settings submenu, so each set needs its own number.
constexpr int ChannelsGroup = 7, BandsGroup = 8, GradientGroup = 9, TimeFormatGroup = 10, SnapGroup = 11;
// ListSpectrumGradients builds its item names from this, and UpdateViewMenu recognises the
// gradient items by it.
constexpr TStringView GradientItemPrefix = u"SpecGradient";

} // namespace

// The tables are static because the returned span, and the Children spans inside it, point into
// them after the function has returned. The submenus' tables come first so that the main one can
// refer to them.
std::span<const TSampleMenus::TEntry> TSampleMenus::ViewEntries() {
    using M = TSampleMenus;
    // The tag is the channel mode itself. UpdateViewMenu rebuilds the item's name from that value,
    // so the digit in the name must equal it.
    static constexpr auto channels = [](TStringView name, TScopeChannels tag) {
        return TEntry{name, ScopeChannelCaptions[tag], tag, &M::ScopeChan0MenuClick, {}, TEntry::Radio, ChannelsGroup};
    };
    // The band count serves as tag and as part of the name: 512 belongs to "Bands512Menu", which
    // UpdateViewMenu looks up in that form.
    static constexpr auto bands = [](TStringView name, TStringView caption, int tag) {
        return TEntry{name, caption, tag, &M::BandsMenuClick, {}, TEntry::Radio, BandsGroup};
    };
    // The four settings share one handler, which reads all their checks again instead of looking
    // at the item clicked. A fifth setting would need a line there and one in UpdateViewMenu.
    static constexpr auto setting = [](TStringView name, TStringView caption, TStringView shortCut) {
        return TEntry{name, caption, 0, &M::SpecNatScaleMenuClick, shortCut, TEntry::Check};
    };
    static constexpr auto format = [](TStringView name, TStringView caption, TTimeFormat tag) {
        return TEntry{name, caption, tag, &M::TFSMenuClick, {}, TEntry::Radio, TimeFormatGroup};
    };
    // Entries without a name are titles, which cannot be looked up later. The spectrum gradients
    // found on disk are added behind the last entry at run time.
    static constexpr TEntry displayEntries[] = {
        {u"", u"-Waveform display"},
        {u"ScopeFancyMenu", u"Fancy mode", 0, &M::ScopeFancyMenuClick, {}, TEntry::Check},
        {u"", u"-Channels"},
        channels(u"ScopeChan0Menu", scMono),
        channels(u"ScopeChan1Menu", scMultichannel),
        channels(u"ScopeChan2Menu", scLeft),
        channels(u"ScopeChan3Menu", scRight),
        {u"", u"-Spectrum precision"},
        bands(u"Bands64Menu", u"64 bands", 64),
        bands(u"Bands128Menu", u"128 bands", 128),
        bands(u"Bands256Menu", u"256 bands", 256),
        bands(u"Bands512Menu", u"512 bands", 512),
        bands(u"Bands1024Menu", u"1024 bands", 1024),
        bands(u"Bands2048Menu", u"2048 bands", 2048),
        bands(u"Bands4096Menu", u"4096 bands", 4096),
        bands(u"Bands8192Menu", u"8192 bands", 8192),
        {u"", u"-Settings"},
        setting(u"SpecNatScaleMenu", u"Natural scale", u"N"),
        setting(u"SpecNatWeightMenu", u"Natural weighting", u"W"),
        setting(u"SpecReassignedMenu", u"Enhanced frequency", u"F"),
        setting(u"SpecEnhancedTimeMenu", u"Enhanced time", u"T"),
        {u"", u"-Quality"},
        {u"SpecDraftMenu", u"Draft", 0, &M::SpecDraftMenuClick, {}, TEntry::Check},
    };
    static constexpr TEntry timeFormats[] = {
        format(u"TFSMenu", u"Samples", timeSamples),
        format(u"TFMMenu", u"Minute : Second : Millisecond", timeMilliseconds),
        format(u"TFBMenu", u"Bar : Beat : Tick", timeBeats),
        format(u"TFAMenu", u"Auto", timeAuto),
    };
    // Items that share a handler are read together by it, and the two entries with a null click
    // just open their submenu.
    static constexpr TEntry entries[] = {
        {u"", u"-Audio"},
        {u"ViewSpecMenu", u"Spectrum", 0, &M::ViewSpecMenuClick, u"S", TEntry::Check},
        {u"ViewDualMenu", u"Dual view", 0, &M::ViewDualMenuClick, {}, TEntry::Check},
        {u"DisSetMenu", u"Display settings", 0, nullptr, {}, TEntry::Plain, 0, displayEntries},
        {u"", u"-Regions"},
        {u"ViewRegionsMenu", u"Regions", 0, &M::ViewScrollerAboveMenuClick, {}, TEntry::Check},
        {u"ViewLoopMenu", u"Loop", 0, &M::ViewScrollerAboveMenuClick, {}, TEntry::Check},
        {u"", u"-Time"},
        {u"TimeFormatMenu", u"Time format", 0, nullptr, {}, TEntry::Plain, 0, timeFormats},
        {u"", u"-Misc"},
        {u"ViewScrollerAboveMenu", u"Scroller above", 0, &M::ViewScrollerAboveMenuClick, {}, TEntry::Check},
        {u"ViewGradientMenu", u"Background gradient", 0, &M::ViewGradientMenuClick, {}, TEntry::Check},
        {u"InvGridMenu", u"Invert grid", 0, &M::ViewGradientMenuClick, {}, TEntry::Check},
    };
    return entries;
}

std::span<const TSampleMenus::TEntry> TSampleMenus::SnapEntries() {
    using M = TSampleMenus;
    // The kind picks the caption from SnapCaptions and is also the tag, so the click handler and
    // UpdateViewMenu can compare it with the setting directly.
    static constexpr auto snap = [](TStringView name, TSnapKind kind, TStringView shortCut) {
        return TEntry{name, SnapCaptions[kind], kind, &M::SnapZCMenuClick, shortCut, TEntry::Radio, SnapGroup};
    };
    static constexpr TEntry entries[] = {
        snap(u"SnapGridMenu", snapGrid, u"1"),          snap(u"SnapMarkersMenu", snapRegions, u"2"),
        snap(u"SnapSamplesMenu", snapSamples, u"3"),    snap(u"SnapZCMenu", snapZeroCrossing, u"4"),
        snap(u"SnapPeriodMenu", snapPitchPeriod, u"5"),
    };
    return entries;
}

// Carries the settings over to the items, the reverse of the click handlers below, which read the
// checks back into the settings. An item added to these submenus needs both directions, or its
// check will not follow a setting changed elsewhere.
void TSampleMenus::UpdateViewMenu() {
    const TEditorSettings& settings = FEditor.Settings;
    Check(Item(u"ViewSpecMenu"), settings.VisMode == 1);
    Check(Item(u"ViewDualMenu"), settings.DualVisMode);
    Check(Item(u"ViewRegionsMenu"), settings.ViewRegions);
    Check(Item(u"ViewLoopMenu"), settings.ViewLoop);
    Check(Item(u"ViewScrollerAboveMenu"), settings.ScrollerAbove);
    for (const TStringView name : {u"TFSMenu", u"TFMMenu", u"TFBMenu", u"TFAMenu"})
        if (TMenuItem* item = Item(name)) item->SetChecked(item->Tag == settings.TimeFormat);
    Check(Item(u"ScopeFancyMenu"), settings.ScopeFancy);
    // Relies on the channel modes being consecutive from scMono to scRight.
    for (int channels = scMono; channels <= scRight; ++channels)
        Check(Item(u"ScopeChan" + IntToStr(channels) + u"Menu"), channels == settings.ScopeStereo);
    for (const int bands : SpectrumBandChoices)
        Check(Item(u"Bands" + IntToStr(bands) + u"Menu"), bands == settings.SpecMaxBands);
    // The item is the reverse of the setting: draft is checked when SpecHQ is 0.
    Check(Item(u"SpecDraftMenu"), settings.SpecHQ == 0);
    Check(Item(u"SpecNatScaleMenu"), settings.SpecNatView);
    Check(Item(u"SpecNatWeightMenu"), settings.SpecNatWeight);
    Check(Item(u"SpecReassignedMenu"), settings.SpecReassigned);
    Check(Item(u"SpecEnhancedTimeMenu"), settings.SpecEnhancedTime);
    // The setting holds a gradient's caption, not its number, because the numbers shift when files
    // are added to the folder or removed. If the file of the chosen gradient is gone, no gradient
    // is checked.
    if (TMenuItem* list = Item(u"DisSetMenu"))
        for (TMenuItem* item : list->Items())
            if (item->Name().starts_with(GradientItemPrefix))
                item->SetChecked(item->Caption() == settings.SpecGradient);
    // Walks the same table that built the submenu, so a new snap kind added there is covered here
    // too.
    for (const TEntry& entry : SnapEntries()) Check(Item(entry.Name), entry.Tag == settings.SnapKind);

    // The undo items, "NoAudioUndoMenu" and "CFEditingMenu" are not entries of the View submenu,
    // but they are brought up to date here as well.
    UpdateUndoItems(FEditor.Undo, Item(u"UndoMenu"), Item(u"UndoBackMenu"));
    // The background gradient and the inverted grid are offered just when there is a time grid;
    // their checks are set even while hidden.
    const bool gridShown = FEditor.Grids[axTime].Kind != gkNone;
    Check(Item(u"ViewGradientMenu"), settings.ViewGradient);
    Show(Item(u"ViewGradientMenu"), gridShown);
    Check(Item(u"InvGridMenu"), settings.InvGrid);
    Show(Item(u"InvGridMenu"), gridShown);
    Check(Item(u"NoAudioUndoMenu"), settings.NoAudioUndo);
    Check(Item(u"CFEditingMenu"), settings.ClickFree);
}

// Without a data path the folder stays empty, no names are found and the menu gets neither items
// nor a title.
void TSampleMenus::ListSpectrumGradients(TMenuItem& list) {
    const TString folder = EnvEditorDataPath().empty() ? TString() : EnvEditorDataPath() + u"Spectrum gradients\\";
    std::vector<TString> names;
    if (!folder.empty())
        for (const TFolderEntry& file : ReadFolder(folder))
            if (!file.IsFolder && UpperCase(ExtractFileExt(file.Name)) == u".BMP")
                names.push_back(ChangeFileExt(file.Name, u""));
    // Sorted before numbering, so the menu is alphabetical whatever order the folder is read in,
    // and the numbers follow the menu.
    std::ranges::sort(names);
    if (names.empty()) return;
    list.Add(u"-Spectrum gradient");
    for (size_t i = 0; i < names.size(); ++i) {
        TMenuItem* item = list.Add(names[i], Method<&TSampleMenus::ItemClick>(this));
        // The third gradient becomes "SpecGradient2Menu". The caption remains the file name
        // without its extension, which is what SelectSpectrumGradient stores.
        item->SetName(TString(GradientItemPrefix) + IntToStr(int(i)) + u"Menu");
        item->SetAutoCheck(true);
        item->SetRadioItem(true);
        item->SetGroupIndex(GradientGroup);
        // Recorded under its name like the items Item looks up; the reference is weak because the
        // item belongs to the menu.
        FItems.emplace_back(item->Name(), item);
    }
}

// The View submenu's commands

void TSampleMenus::ReadCheck(TStringView name, bool& value) const {
    // Leaves the value alone when there is no such item, so a menu built without it does not reset
    // the setting.
    if (const TMenuItem* item = Item(name)) value = item->Checked();
}

// The check already shows the state after the click. Mode 1 is the spectrum, 0 the waveform. Like
// the other handlers that use SampleEditor() directly, it needs the editor to be in sample mode.
void TSampleMenus::ViewSpecMenuClick(TMenuItem& item) {
    FEditor.SampleEditor()->SetVisMode(item.Checked() ? 1 : 0);
}

void TSampleMenus::ViewDualMenuClick(TMenuItem& item) {
    FEditor.Settings.DualVisMode = item.Checked();
    // Passes the mode already in force: the call is there to apply the new dual setting, not to
    // change the mode.
    FEditor.SampleEditor()->SetVisMode(FEditor.Settings.VisMode);
}

void TSampleMenus::ScopeFancyMenuClick(TMenuItem& item) {
    SetScopeFancy(FEditor, item.Checked());
}

void TSampleMenus::ScopeChan0MenuClick(TMenuItem& item) {
    SetScopeChannels(FEditor, TScopeChannels(item.Tag));
}

void TSampleMenus::BandsMenuClick(TMenuItem& item) {
    SetSpectrumBands(FEditor, int(item.Tag));
}

// Ignores which item was clicked, and so can also serve SpecDraftMenuClick as the step that
// applies changed spectrum settings.
void TSampleMenus::SpecNatScaleMenuClick(TMenuItem&) {
    TEditorSettings& settings = FEditor.Settings;
    ReadCheck(u"SpecNatScaleMenu", settings.SpecNatView);
    ReadCheck(u"SpecNatWeightMenu", settings.SpecNatWeight);
    ReadCheck(u"SpecReassignedMenu", settings.SpecReassigned);
    ReadCheck(u"SpecEnhancedTimeMenu", settings.SpecEnhancedTime);
    // Spectrum settings are for seeing.
    TSampleEditor& mode = *FEditor.SampleEditor();
    if (settings.VisMode != 1) mode.SetVisMode(1);
    mode.UpdateSpectrumSettings(false);
    FEditor.Document.Redraw();
}

void TSampleMenus::SpecDraftMenuClick(TMenuItem& item) {
    // Must be set before the call below, which applies the spectrum settings and redraws.
    FEditor.Settings.SpecHQ = item.Checked() ? 0 : 1;
    SpecNatScaleMenuClick(item);
}

void TSampleMenus::SelectSpectrumGradient(TMenuItem& item) {
    FEditor.Settings.SpecGradient = item.Caption();
    TSampleEditor& mode = *FEditor.SampleEditor();
    mode.UpdateSpectrumSettings(false);
    if (FEditor.Settings.VisMode != 1) mode.SetVisMode(1);
    FEditor.Document.Redraw();
}

// Three items share this handler, and all three settings are read whichever was clicked. The
// item's name matters just for the decision about ShowPoints.
void TSampleMenus::ViewScrollerAboveMenuClick(TMenuItem& item) {
    TEditorSettings& settings = FEditor.Settings;
    ReadCheck(u"ViewRegionsMenu", settings.ViewRegions);
    ReadCheck(u"ViewLoopMenu", settings.ViewLoop);
    ReadCheck(u"ViewScrollerAboveMenu", settings.ScrollerAbove);
    // Asking for regions or the loop shows them.
    if (item.Name() == u"ViewRegionsMenu" || (item.Name() == u"ViewLoopMenu" && item.Checked()))
        FEditor.SampleEditor()->ShowPoints();
    // The settings are complete by now, so what is refreshed from here on sees the new values. The
    // scope after the notification is empty on purpose: opening and closing it announces a
    // selection update without an edit.
    FEditor.Grids.UpdateTimeGrid();
    FEditor.Surface.Notify(snSwitchesChanged);
    { const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection), true); }
    FEditor.Document.DoEvent(erDisplayChanged);
}

void TSampleMenus::TFSMenuClick(TMenuItem& item) {
    FEditor.Grids.SetTimeFormat(TTimeFormat(item.Tag));
}

// Serves both the gradient and the inverted grid, and ApplyColors runs once after both settings
// are read.
void TSampleMenus::ViewGradientMenuClick(TMenuItem&) {
    if (const TMenuItem* gradient = Item(u"ViewGradientMenu")) FEditor.Settings.ViewGradient = gradient->Checked();
    if (const TMenuItem* invert = Item(u"InvGridMenu")) FEditor.Settings.InvGrid = invert->Checked();
    FEditor.ApplyColors();
}

// The Snap submenu's

void TSampleMenus::SnapZCMenuClick(TMenuItem& item) {
    FEditor.SampleEditor()->SetSnapKind(TSnapKind(item.Tag));
}

// The undo items

void TSampleMenus::UndoBackMenuClick(TMenuItem&) {
    FEditor.Undo.UndoBackwards();
}

// Fills the submenu of the item itself. The three history menus list the same undo ring and differ
// just in what a click on a step does: go back to it, or mix with it by envelope or spectrally.
void TSampleMenus::UndoHistMenuClick(TMenuItem& item) {
    TNotifyEvent click = Method<&TSampleMenus::UndoToItem>(this);
    if (item.Name() == u"UndoHistEMixMenu") click = Method<&TSampleMenus::UndoMixEnvelope>(this);
    if (item.Name() == u"UndoHistSMixMenu") click = Method<&TSampleMenus::UndoMixSpectral>(this);
    FillUndoHistory(item, FEditor.Undo, click);
}

// The tag tells which undo step was clicked; the last argument chooses between envelope (false)
// and spectral (true) mixing. A sender that is not a menu item is ignored.
void TSampleMenus::UndoMixEnvelope(TObject* sender) {
    if (const auto* item = dynamic_cast<const TMenuItem*>(sender)) UndoMix(FEditor, int(item->Tag), false);
}

void TSampleMenus::UndoMixSpectral(TObject* sender) {
    if (const auto* item = dynamic_cast<const TMenuItem*>(sender)) UndoMix(FEditor, int(item->Tag), true);
}

void TSampleMenus::UndoToItem(TObject* sender) {
    // Goes straight to the step in the tag, whereas UndoMix is given the whole editor.
    if (const auto* item = dynamic_cast<const TMenuItem*>(sender)) FEditor.Undo.UndoTo(int(item->Tag));
}

// Shared by the audio undo and click-free items. Both settings are stored before the notification
// and the event, so listeners find them up to date.
void TSampleMenus::NoAudioUndoMenuClick(TMenuItem&) {
    if (const TMenuItem* item = Item(u"NoAudioUndoMenu")) FEditor.Settings.NoAudioUndo = item->Checked();
    if (const TMenuItem* item = Item(u"CFEditingMenu")) FEditor.Settings.ClickFree = item->Checked();
    FEditor.Surface.Notify(snSwitchesChanged);
    FEditor.Document.DoEvent(erDisplayChanged);
}

} // namespace kestrin
