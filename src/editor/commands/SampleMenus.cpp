/*
 * Builds the sample menu and the region menu from static tables, refreshes what they show, and
 * runs the commands behind their items. Build turns table entries into menu items and records the
 * named ones in FItems; later lookups go by name through Item, which also asks the amp menus and
 * the file commands. A click on a table item enters ItemClick, which finds its entry by name and
 * calls that entry's method, with the item's Tag telling apart entries that share one. The menus
 * must be built before an update or a click, since many lookups use their result untested. Naming
 * or assigning region after region runs through the region menu itself, with the sample editor's
 * FQuickNaming flag linking the loop, the menu's cancel items and their handler.
 */
#include "editor/commands/SampleMenus.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "editor/commands/MenuItemStates.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/SelectionView.h"
#include "editor/core/Settings.h"
#include "editor/display/WAVScope.h"
#include "forms/menus/Menu.h"
#include "forms/menus/ShortCut.h"

#include <utility>

namespace kestrin {

namespace {

// Radio items that exclude each other share one of these numbers. Precision and channels stand in
// the same submenu, so they need different ones, or checking "Stereo" would uncheck "16Bit int".
constexpr int PrecisionGroup = 2, ChannelsGroup = 3, LoopTypeGroup = 4, PurposeGroup = 5, NoteGroup = 6,
              QuickNameGroup = 7;
// Both are negative because the note items use their key, 0 to 127, as the tag. NoKeyTag goes on
// to SetRegionKey as it is, while LastHitTag is replaced by LastHitKey at the click.
constexpr intptr_t NoKeyTag = -1, LastHitTag = -2;
constexpr int NotesPerColumn = 12;
/// Each step of the zoom items scales the view by about this much.
constexpr double ZoomStep = 0.225;
// Tags for the two region items that share RgnSetNameMenuClick: one edits the region's name, the
// other its text.
enum TRenameTag { rtName, rtInfo };
// Tags for the two series that share RenameRegionsMenuClick: raPrompt asks with a text prompt,
// raQuick opens the quick names submenu at each region.
enum TRenameAllTag { raPrompt, raQuick };
/// Where a name prompt of "Rename all..." opens: just right of the region's start, this far down the display.
constexpr int RenamePromptTop = 14;

/// Where the command sets' items stand in their submenus: in this order, with "-" titles between the groups; "*"
/// keeps the submenu's other items there, in their order.
constexpr TStringView FormatLayout[] = {u"WAVPropMenu", u"*"};
// The "*" comes first, so items of the Tools menu that are not named here stand above the named
// ones. A name may belong to an item built in another submenu: WGenNoiseMenu is created under
// Edit, and Arrange moves it here. A name that no menu has is skipped, but a "-" title is added
// even if no item follows it.
constexpr TStringView ToolsLayout[] = {
    u"*",
    u"MixVolMapMenu",
    u"AmpMenu",
    u"InvertMenu",
    u"NormalizeMenu",
    u"LossyNormMenu",
    u"FadeInMenu",
    u"FadeOutMenu",
    u"DeclickInMenu",
    u"DeclickOutMenu",
    u"-Waveform",
    u"RemoveDCMenu",
    u"-Time",
    u"ReverseMenu",
    u"StretchMenu",
    u"DLStretchMenu",
    u"PeriodCutterMenu",
    u"ScratchMenu",
    u"-Channels",
    u"SwapChanMenu",
    u"LeftToMonoMenu",
    u"RightToMonoMenu",
    u"MonoIfMonoMenu",
    u"-Synthesis",
    u"WGenNoiseMenu",
    u"-Scripting",
    u"ScriptsMenu",
    u"EditScriptMenu",
    u"-Noise gating",
    u"GetNoiseThresMenu",
    u"GateNoiseMenu",
    u"TrimNoiseMenu",
    u"GateNoiseSliceMenu",
    u"-Spectral",
    u"ReverbMenu",
    u"BlurMenu",
    u"EqualizeMenu",
    u"DenoisePrintMenu",
    u"DenoiseMenu",
    u"-Regions",
    u"NormalizeRegionsMenu",
    u"DeclickInRegionsMenu",
    u"DeclickOutRegionsMenu",
    u"PerfectRegionsMenu",
    u"LoopToolMenu",
};
/// The Tools menu starts a second column here, where the desktop is tall enough for two.
constexpr TStringView ToolsColumnBreak = u"-Synthesis";
// With "*" last, whatever the command sets add without being named here ends up below the known
// items.
constexpr TStringView RegionsLayout[] = {
    u"AddRgnMenu",
    u"AddMarkerMenu",
    u"AddLoopMenu",
    u"AddDownbeatMenu",
    u"DelRegionsMenu",
    u"RenameRegionsMenu",
    u"QuickRenameRegionsMenu",
    u"AutoRenameRegionsMenu",
    u"AssignRegionsMenu",
    u"RegionsToMenu",
    u"-Detection",
    u"AutoSliceMenu",
    u"BeatDetectMenu",
    u"PitchSliceMenu",
    u"ZXCheckRegionsMenu",
    u"LockRegionsMenu",
    u"*",
};
constexpr TStringView AutoSliceLayout[] = {u"AutoRoughMenu", u"AutoMediumMenu", u"AutoSharpMenu",
                                           u"GridSmallMenu", u"GridMediumMenu", u"GridLargeMenu"};
constexpr TStringView SelectLayout[] = {u"DeselMenu",   u"SelLeftMenu",       u"SelRightMenu",
                                        u"SelZoomMenu", u"SelPrevRegionMenu", u"SelNextRegionMenu"};
// One submenu, by name, with the order of its items. The span refers to one of the constexpr
// arrays above, which live as long as the program.
struct TLayout {
    TStringView Submenu;
    std::span<const TStringView> Items;
};
// Each submenu named here must exist by the time BuildSampleMenu goes through the list, because
// the result of its lookup is dereferenced without a test.
constexpr TLayout Layouts[] = {
    {u"FormatMenu", FormatLayout},       {u"ToolsMenu", ToolsLayout},   {u"RegionsMenu", RegionsLayout},
    {u"AutoSliceMenu", AutoSliceLayout}, {u"SelectMenu", SelectLayout},
};
// The values of ztIn and ztOut must stay 0 and 1: the zoom command computes the direction of its
// exponent from them.
enum TZoomTag { ztIn, ztOut, ztOutFull, ztSelection, ztSelectionStart, ztSelectionEnd };

} // namespace

// The table of the sample menu, nested through each entry's children. All arrays are static
// because the returned span, and the spans inside the entries, refer to them after the call.
// ItemClick reads the same table again at each click, so a new entry with a name and a method
// works without further wiring.
std::span<const TSampleMenus::TEntry> TSampleMenus::SampleEntries() {
    using M = TSampleMenus;
    // An entry for one sample edit. The tag serves twice: as the index of the caption in
    // SampleEditItems, and as the edit that WDelMenuClick casts back and runs.
    static constexpr auto edit = [](TStringView name, TSampleEdit tag, TStringView shortCut = {}) {
        return TEntry{name, SampleEditItems[tag].Caption, tag, &M::WDelMenuClick, shortCut};
    };
    // The three undo history items share one method and all carry tag 0, as do the two check items
    // that share NoAudioUndoMenuClick, so the tag cannot tell them apart there. Entries without a
    // name are separators: they get no record in FItems and no click can find them.
    static constexpr TEntry editEntries[] = {
        {u"UndoBackMenu", u"Undo backwards", 0, &M::UndoBackMenuClick, u"Ctrl+Alt+Z"},
        {u"UndoMenu", u"&Undo", 0, &M::UndoMenuClick, u"Ctrl+Z"},
        {u"UndoHistMenu", u"Undo history", 0, &M::UndoHistMenuClick},
        {u"UndoHistEMixMenu", u"Undo mix (envelope)", 0, &M::UndoHistMenuClick},
        {u"UndoHistSMixMenu", u"Undo mix (spectral)", 0, &M::UndoHistMenuClick},
        {u"NoAudioUndoMenu", u"Disable undo for large samples", 0, &M::NoAudioUndoMenuClick, {}, TEntry::Check},
        {u"", u"-"},
        edit(u"WCutMenu", seCut, u"Ctrl+X"),
        edit(u"WCopyMenu", seCopy, u"Ctrl+C"),
        edit(u"WPasteMenu", sePasteInsert, u"Ctrl+V"),
        edit(u"WRPasteMenu", sePasteReplace, u"Alt+V"),
        edit(u"WMPasteMenu", sePasteMix, u"Shift+V"),
        edit(u"WEMPasteMenu", sePasteMixEnvelope, u"Ctrl+Shift+V"),
        edit(u"WSMPasteMenu", sePasteMixSpectral, u"Ctrl+Alt+V"),
        {u"WSPasteMenu", u"&Paste stretch...", stPasteStretch, &M::WSPasteMenuClick, u"Ctrl+Shift+T"},
        {u"WDPasteMenu", u"&Paste replace (drum)...", stPasteReplaceDrum, &M::WSPasteMenuClick, u"Shift+T"},
        {u"", u"-"},
        edit(u"WClearMenu", seClear, u"Shift+Del"),
        edit(u"WDelMenu", seDelete, u"Del"),
        edit(u"WTrimMenu", seTrim, u"Ctrl+Del"),
        edit(u"DelAfterLoopMenu", seDeleteAfterLoop, u"Alt+Del"),
        edit(u"WSilenceMenu", seInsertSilence, u"Ins"),
        edit(u"WGenNoiseMenu", seGenerateNoise),
        {u"", u"-"},
        {u"CFEditingMenu", u"Click-free (smooth) editing", 0, &M::NoAudioUndoMenuClick, u"C", TEntry::Check},
    };
    // WAV16IMenuClick depends on this numbering: tags below 2 choose the precision, tags from 2 on
    // the channels. A new precision therefore cannot simply take the next free number.
    static constexpr TEntry formatEntries[] = {
        {u"", u"-Precision"},
        {u"WAV16IMenu", u"16Bit int", 0, &M::WAV16IMenuClick, {}, TEntry::Radio, PrecisionGroup},
        {u"WAV32FMenu", u"32Bit float", 1, &M::WAV16IMenuClick, {}, TEntry::Radio, PrecisionGroup},
        {u"", u"-Channels"},
        {u"WAVMonoMenu", u"Mono", 2, &M::WAV16IMenuClick, {}, TEntry::Radio, ChannelsGroup},
        {u"WAVStereoMenu", u"Stereo", 3, &M::WAV16IMenuClick, {}, TEntry::Radio, ChannelsGroup},
    };
    // The tag is the key layout itself, which RegionsToWMenuClick casts back, so the order of the
    // rows below has no meaning for the command.
    static constexpr auto layout = [](TStringView name, TStringView caption, TKeyLayout tag) {
        return TEntry{name, caption, tag, &M::RegionsToWMenuClick};
    };
    static constexpr TEntry layouts[] = {
        layout(u"RegionsToBWMenu", u"Whole &keyboard", klWholeKeyboard),
        layout(u"RegionsToWMenu", u"&White notes", klWhiteNotes),
        layout(u"RegionsToBMenu", u"&Black notes", klBlackNotes),
        layout(u"RegionsToDMenu", u"&Default / none", klDefault),
        layout(u"RegionsToC5Menu", u"&C5", klC5),
        layout(u"RegionsToMPCMenu", u"&MPC pads", klMPCPads),
        layout(u"RegionsToTFMenu", u"&Trigger Finger pads", klTriggerFingerPads),
        layout(u"RegionsToPKMenu", u"&padKontrol pads", klPadKontrolPads),
    };
    static constexpr TEntry gridSlices[] = {
        {u"GridSmallMenu", u"Small grid-slicing", gsSmall, &M::GridSmallMenuClick},
        {u"GridMediumMenu", u"Medium grid-slicing", gsMedium, &M::GridSmallMenuClick},
        {u"GridLargeMenu", u"Large grid-slicing", gsLarge, &M::GridSmallMenuClick},
    };
    // The two entries that carry children have no method, so ItemClick passes over them and
    // searches their children instead. "Set loop" shares its method with the region and marker
    // items, but takes no name.
    static constexpr TEntry regionEntries[] = {
        {u"AddRgnMenu", u"Add region...", nrRegion, &M::AddRgnMenuClick, u"Alt+M"},
        {u"AddMarkerMenu", u"Add marker...", nrMarker, &M::AddRgnMenuClick, u"M"},
        {u"AddLoopMenu", u"Set loop", nrLoop, &M::AddRgnMenuClick, u"Alt+L"},
        {u"AddDownbeatMenu", u"Set first downbeat", 0, &M::AddDownbeatMenuClick},
        {u"DelRegionsMenu", u"Delete", 0, &M::DelRegionsMenuClick, u"Ctrl+Shift+Del"},
        {u"RenameRegionsMenu", u"Rename all...", raPrompt, &M::RenameRegionsMenuClick, u"Ctrl+F2"},
        {u"QuickRenameRegionsMenu", u"Quick rename all...", raQuick, &M::RenameRegionsMenuClick, u"Alt+F2"},
        {u"AssignRegionsMenu", u"Assign trigger notes to all...", 0, &M::AssignRegionsMenuClick},
        {u"RegionsToMenu", u"Assign all to", 0, nullptr, {}, TEntry::Plain, 0, layouts},
        {u"AutoSliceMenu", u"Auto-slice", 0, nullptr, {}, TEntry::Plain, 0, gridSlices},
        {u"BeatDetectMenu", u"Detect beats", 0, &M::BeatDetectMenuClick},
        {u"PitchSliceMenu", u"Detect pitch regions", 0, &M::PitchSliceMenuClick},
        {u"ZXCheckRegionsMenu", u"Zero-cross check all regions", 0, &M::ZXCheckRegionsMenuClick},
        {u"LockRegionsMenu", u"Freeze all", 0, &M::LockRegionsMenuClick, {}, TEntry::Check},
    };
    // Two of the items that SelectLayout places; the others named there come from the command sets
    // and join the submenu when it is arranged.
    static constexpr TEntry selectEntries[] = {
        {u"DeselMenu", u"Deselect", 0, &M::DeselMenuClick, u"Up"},
        {u"SelZoomMenu", u"Select zoomed part", 0, &M::SelZoomMenuClick, u"Ctrl+A"},
    };
    static constexpr TEntry zoomEntries[] = {
        {u"ZoomInMenu", u"Zoom in", ztIn, &M::ZoomOutFullMenuClick, u"PgUp"},
        {u"ZoomOutMenu", u"Zoom out", ztOut, &M::ZoomOutFullMenuClick, u"PgDn"},
        {u"ZoomOutFullMenu", u"Zoom out full", ztOutFull, &M::ZoomOutFullMenuClick, u"Home"},
        {u"ZoomSelMenu", u"Zoom on selection", ztSelection, &M::ZoomOutFullMenuClick, u"End"},
        {u"ZoomLSelMenu", u"Zoom on left of selection", ztSelectionStart, &M::ZoomOutFullMenuClick, u"Ctrl+Left"},
        {u"ZoomRSelMenu", u"Zoom on right of selection", ztSelectionEnd, &M::ZoomOutFullMenuClick, u"Ctrl+Right"},
    };
    // The File and Tools submenus are filled from the command tables.
    static const TEntry entries[] = {
        {u"FileMenu", u"&File"},
        {u"FormatMenu", u"F&ormat", 0, nullptr, {}, TEntry::Plain, 0, formatEntries},
        {u"EditMenu", u"&Edit", 0, nullptr, {}, TEntry::Plain, 0, editEntries},
        {u"ToolsMenu", u"&Tools"},
        {u"RegionsMenu", u"&Regions", 0, nullptr, {}, TEntry::Plain, 0, regionEntries},
        {u"ViewMenu", u"&View", 0, nullptr, {}, TEntry::Plain, 0, ViewEntries()},
        {u"SnapMenu", u"&Snap", 0, nullptr, {}, TEntry::Plain, 0, SnapEntries()},
        {u"SelectMenu", u"Se&lect", 0, nullptr, {}, TEntry::Plain, 0, selectEntries},
        {u"ZoomMenu", u"&Zoom", 0, nullptr, {}, TEntry::Plain, 0, zoomEntries},
    };
    return entries;
}

// The table of the region menu. It is incomplete on purpose: BuildRegionMenu appends an item for
// each of the 128 keys, and AddDrumNames adds the drum names at the first showing. RgnNameMenu and
// RgnInfoMenu start as bare separators, and UpdateRegionMenu turns them into titles with the
// region's name and text.
std::span<const TSampleMenus::TEntry> TSampleMenus::RegionEntries() {
    using M = TSampleMenus;
    // The tag is an index into RegionPurposes, and the digit in the name must be the same number,
    // because UpdateRegionMenu finds the item to check by "SetRegionType", the index and "Menu".
    static constexpr auto purpose = [](TStringView name, TStringView caption, int tag) {
        return TEntry{name, caption, tag, &M::SetRegionType0MenuClick, {}, TEntry::Radio, PurposeGroup};
    };
    static constexpr TEntry loopTypes[] = {
        {u"LoopNMenu", u"Normal", int(TLoopMode::Normal), &M::LoopTypeMenuClick, {}, TEntry::Radio, LoopTypeGroup},
        {u"LoopPPMenu",
         u"Ping pong",
         int(TLoopMode::PingPong),
         &M::LoopTypeMenuClick,
         {},
         TEntry::Radio,
         LoopTypeGroup},
    };
    static constexpr TEntry purposes[] = {
        purpose(u"SetRegionType0Menu", u"Basic", 0),    purpose(u"SetRegionType1Menu", u"Beat", 1),
        purpose(u"SetRegionType2Menu", u"Downbeat", 2), purpose(u"SetRegionType3Menu", u"CD track", 3),
        purpose(u"SetRegionType4Menu", u"CD index", 4), purpose(u"SetRegionType5Menu", u"Single cycle", 5),
    };
    // These names begin with "RgnSetNote", not "RgnNote". ItemClick sends every item with the
    // latter prefix to DefaultNoteMenuClick before it looks at the table, so a "Cancel all" named
    // that way would set a key instead of ending the series.
    static constexpr TEntry notes[] = {
        {u"DefaultNoteMenu", u"Default / none", NoKeyTag, &M::DefaultNoteMenuClick},
        {u"LastHitNoteMenu", u"Last hit", LastHitTag, &M::DefaultNoteMenuClick},
        {u"RgnSetNoteSepMenu", u"-"},
        {u"RgnSetNoteCancelMenu", u"Cancel all", 0, &M::RgnQSetNameCancelMenuClick},
    };
    // The tag stays 0 because the command passes the item's caption on as the new name. Changing a
    // caption here therefore changes what the region is called.
    static constexpr auto quickName = [](TStringView name, TStringView caption) {
        return TEntry{name, caption, 0, &M::RgnQName1MenuClick, {}, TEntry::Radio, QuickNameGroup};
    };
    static constexpr TEntry quickNames[] = {
        quickName(u"RgnQName1Menu", u"&Kick"),
        quickName(u"RgnQName2Menu", u"&Snare"),
        quickName(u"RgnQName3Menu", u"&HiHat"),
        quickName(u"RgnQName4Menu", u"&Perc"),
        {u"RgnQSetNameSepMenu", u"-"},
        {u"RgnQSetNameCancelMenu", u"Cancel all", 0, &M::RgnQSetNameCancelMenuClick},
    };
    static constexpr TEntry entries[] = {
        {u"RgnNameMenu", u"-"},
        {u"RgnInfoMenu", u"-"},
        {u"RgnDelMenu", u"Delete", 0, &M::RgnDelMenuClick},
        {u"RgnCloneMenu", u"Clone as region", 0, &M::RgnCloneMenuClick},
        {u"RgnChangeMenu", u"Turn into marker", 0, &M::RgnChangeMenuClick},
        {u"", u"-"},
        {u"RgnSetNameMenu", u"Rename...", rtName, &M::RgnSetNameMenuClick},
        {u"RgnQuickSetNameMenu", u"Quick rename", 0, nullptr, {}, TEntry::Plain, 0, quickNames},
        {u"RgnSetHintMenu", u"Set info...", rtInfo, &M::RgnSetNameMenuClick},
        {u"SetLoopTypeMenu", u"Loop type", 0, nullptr, {}, TEntry::Plain, 0, loopTypes},
        {u"SetRegionTypeMenu", u"Purpose", 0, nullptr, {}, TEntry::Plain, 0, purposes},
        {u"RgnSetNoteMenu", u"Trigger note", 0, nullptr, {}, TEntry::Plain, 0, notes},
        {u"", u"-"},
        {u"RgnSelMenu", u"Select", 0, &M::RgnSelMenuClick},
        {u"RgnZoomMenu", u"Zoom on", 0, &M::RgnZoomMenuClick},
    };
    return entries;
}

// The order of the steps matters. The table comes first, since it creates the submenus that the
// command sets, the gradients and the scripts are added to. Arranging comes after all of them,
// because it can place just the items that exist by then. The column break is last, as it is set
// on a title that arranging adds.
void TSampleMenus::BuildSampleMenu(TMenuItem& root) {
    Build(root, SampleEntries());
    FCommands.BuildFileMenu(*Item(u"FileMenu"));
    FCommands.BuildFormatMenu(*Item(u"FormatMenu"));
    FAmpMenus.Build(*Item(u"ToolsMenu"));
    FCommands.BuildToolsMenu(*Item(u"ToolsMenu"));
    FCommands.BuildRegionsMenu(*Item(u"RegionsMenu"));
    ListSpectrumGradients(*Item(u"DisSetMenu"));
    ListScripts(*Item(u"ToolsMenu"));
    Item(u"SnapPeriodMenu")->SetHint(u"|Set pitch in sample properties");
    for (const TLayout& layout : Layouts) Arrange(*Item(layout.Submenu), layout.Items);
    SetToolsColumnBreak(true);
}

// Finds the title by its caption, which is the layout's text including the "-". Before Arrange has
// added that title nothing matches and the call does nothing. Passing false takes the break away
// again and leaves the item in its place.
void TSampleMenus::SetToolsColumnBreak(bool on) {
    for (TMenuItem* item : Item(u"ToolsMenu")->Items())
        if (item->Caption() == ToolsColumnBreak) item->SetBreak(on ? mbBreak : mbNone);
}

// Adds the script submenu with one item for each entry of FScripts, in the same order. That match
// is the sole link between an item and its file, as the items get no name or tag of their own;
// whoever inserts, removes or sorts one side must do the same to the other.
void TSampleMenus::ListScripts(TMenuItem& tools) {
    TMenuItem* list = tools.Add(u"Run script");
    list->SetName(u"ScriptsMenu");
    // Recorded by hand because the item does not come from a table; without it neither the Tools
    // layout nor the later lookups would find "ScriptsMenu".
    FItems.emplace_back(list->Name(), list);
    FScripts.clear();
    constexpr TStringView extensions[] = {u".RVSCRIPT"};
    // The folder name is joined on directly, so a data path that is not empty has to end in a
    // separator. With no data path or no such folder the list stays empty and the submenu is
    // disabled below.
    if (const TString& data = EnvEditorDataPath(); !data.empty() && FolderExists(data + u"Scripts"))
        ListFilesByExtension(data + u"Scripts", extensions, FScripts, {lfRelativeNames, lfSubFolders});
    // Sorted without regard to case, and before the items are added, since the position of an item
    // later serves as the index into this list.
    std::ranges::sort(FScripts, [](const TString& a, const TString& b) { return UpperCase(a) < UpperCase(b); });
    // The caption drops the extension, but FScripts keeps it, so the full file name can still be
    // put together.
    for (const TString& script : FScripts)
        list->Add(ChangeFileExt(script, u""), Method<&TSampleMenus::ItemClick>(this));
    list->SetEnabled(!FScripts.empty());
}

// Turns an item back into a file through its position in the submenu. With three scripts, the
// third item has index 2 and gives FScripts[2]; an item from elsewhere is not found, gives index
// 3, and the result is an empty string.
TString TSampleMenus::ScriptFileName(const TMenuItem& item) const {
    const TMenuItem* list = Item(u"ScriptsMenu");
    const auto items = list->Items();
    const size_t index = size_t(std::ranges::find(items, &item) - items.begin());
    return index < FScripts.size() ? EnvEditorDataPath() + u"Scripts\\" + FScripts[index] : TString();
}

void TSampleMenus::RunScriptMenuClick(TMenuItem& item) {
    // The scripts are listed for the script runner of a later version; this one has none, so the click stops here.
    static_cast<void>(ScriptFileName(item));
}

// Puts the items of a submenu in the order of its layout, in two passes: first it collects the
// items in order, then it sets their positions. With items X, B and A and the layout "A", "-T",
// "*" the result is A, the title T, X, B. Each call adds its titles anew, so arranging the same
// submenu twice would double them.
void TSampleMenus::Arrange(TMenuItem& submenu, std::span<const TStringView> layout) {
    // A copy taken before any title is added or any item moved: both change the submenu's own
    // list, and the new titles must not count among the items that "*" stands for.
    const std::vector<TMenuItem*> others(submenu.Items().begin(), submenu.Items().end());
    // An item without a name cannot be listed, so plain separators stay with the items that "*"
    // keeps.
    const auto listed = [&](const TMenuItem* item) {
        return !item->Name().empty() && std::ranges::find(layout, TStringView(item->Name())) != layout.end();
    };
    std::vector<TMenuItem*> order;
    for (const TStringView slot : layout) {
        if (slot == u"*")
            std::ranges::copy_if(others, std::back_inserter(order), [&](TMenuItem* item) { return !listed(item); });
        else if (slot.starts_with(u'-'))
            order.push_back(submenu.Add(TString(slot)));
        else if (TMenuItem* item = Item(slot))
            order.push_back(item);
    }
    // Working from the front, each item lands at its final index, and what is already placed
    // before it no longer shifts.
    for (int i = 0; i < int(order.size()); ++i) {
        // An item named in the layout may still belong to another submenu, such as the noise
        // generator under Edit. It has to change its parent, where the others just change their
        // index.
        if (order[i]->Parent() != &submenu)
            order[i]->MoveTo(submenu, i, false);
        else
            order[i]->SetMenuIndex(i);
    }
}

// Builds the table and then the note items in code, since 128 nearly equal rows would gain nothing
// from a table. They follow the four fixed entries of the trigger note submenu.
void TSampleMenus::BuildRegionMenu(TMenuItem& root) {
    Build(root, RegionEntries());
    Item(u"RgnQName1Menu")->SetDefault(true);
    // A note for every key, an octave to a column.
    TMenuItem& notes = *Item(u"RgnSetNoteMenu");
    for (int key = 0; key < 128; ++key) {
        TMenuItem* item = notes.Add(KeyName(key), Method<&TSampleMenus::ItemClick>(this));
        // The name is used in two ways: ItemClick recognises the item by the prefix "RgnNote", and
        // AddDrumNames rebuilds the whole name, such as "RgnNote36Menu", to change its caption.
        item->SetName(u"RgnNote" + IntToStr(key) + u"Menu");
        item->Tag = key;
        item->SetRadioItem(true);
        item->SetGroupIndex(NoteGroup);
        // Keys 0, 12, 24 and so on start a column. Key 0 does too, which sets the notes apart from
        // the fixed entries before them; the last column starts at 120 and holds the eight keys up
        // to 127.
        if (key % NotesPerColumn == 0) item->SetBreak(mbBreak);
        FItems.emplace_back(item->Name(), item);
    }
}

// Creates an item for each entry and then calls itself for the entry's children, ending where an
// entry has none. Submenus get the same click handler as commands; ItemClick ignores them because
// their entries have no method.
void TSampleMenus::Build(TMenuItem& parent, std::span<const TEntry> entries) {
    for (const TEntry& entry : entries) {
        TMenuItem* item = parent.Add(TString(entry.Caption), Method<&TSampleMenus::ItemClick>(this));
        item->SetName(entry.Name);
        item->Tag = entry.Tag;
        // Check and radio items change their own mark when clicked, so a handler such as
        // LockRegionsMenuClick reads the new state from the item instead of toggling it.
        item->SetAutoCheck(entry.Style != TEntry::Plain);
        item->SetRadioItem(entry.Style == TEntry::Radio);
        item->SetGroupIndex(entry.Group);
        if (!entry.ShortCut.empty()) item->SetShortCut(TextToShortCut(entry.ShortCut));
        // Items without a name are left out, so a lookup cannot land on an arbitrary separator.
        if (!entry.Name.empty()) FItems.emplace_back(TString(entry.Name), item);
        Build(*item, entry.Children);
    }
}

// Looks among this class's own items first, then in the amp menus, then in the file commands, so
// an item here hides one of the same name in the other two. A record whose item is gone is passed
// over. The result can be null, and callers that dereference it directly rely on the menu having
// been built.
TMenuItem* TSampleMenus::Item(TStringView name) const {
    for (const auto& [itemName, item] : FItems)
        if (itemName == name && item) return item.Get();
    if (TMenuItem* item = FAmpMenus.Item(name)) return item;
    return FCommands.Item(name);
}

// Receives the clicks of every item that this class creates with a handler. Items made in code are
// recognised first, by a prefix of their name or by their parent, because the tables do not
// contain them; everything else is searched for in the tables.
void TSampleMenus::ItemClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    // Without a sample editor no command runs. Many of the handlers below dereference
    // SampleEditor() without a test of their own and depend on this line.
    if (!item || !FEditor.SampleEditor()) return;
    if (item->Name().starts_with(u"RgnNote")) return DefaultNoteMenuClick(*item);
    if (item->Name().starts_with(u"SpecGradient")) return SelectSpectrumGradient(*item);
    // Script items have no name, so the submenu they stand in identifies them.
    if (item->Parent() == Item(u"ScriptsMenu")) return RunScriptMenuClick(*item);
    if (item->Name().starts_with(u"RgnDrumName")) return RgnQName1MenuClick(*item);
    // A depth-first search that is handed itself as an argument, since a lambda has no name to
    // call itself by. Entries without a name or a method cannot match, but their children are
    // still searched.
    const auto find = [&](auto& self, std::span<const TEntry> entries) -> const TEntry* {
        for (const TEntry& entry : entries) {
            if (!entry.Name.empty() && entry.Name == item->Name() && entry.Click) return &entry;
            if (const TEntry* found = self(self, entry.Children)) return found;
        }
        return nullptr;
    };
    // The sample menu's table is searched before the region menu's and the first match wins, so a
    // name has to be unique across both tables.
    for (const std::span<const TEntry> entries : {SampleEntries(), RegionEntries()})
        if (const TEntry* entry = find(find, entries)) return (this->*entry->Click)(*item);
}

// What the menus show

void TSampleMenus::UpdateSampleMenu() {
    // The command sets are refreshed before the test, so their items are brought up to date even
    // when there is no sample editor; the items of this class then keep their last state.
    FCommands.Update();
    FAmpMenus.Update();
    if (!FEditor.SampleEditor()) return;
    // Which edit decides whether an item is enabled. Inserting silence and generating noise are
    // not listed, so this table leaves their state alone.
    static constexpr std::pair<TStringView, TSampleEdit> EditItems[] = {
        {u"WCutMenu", seCut},
        {u"WCopyMenu", seCopy},
        {u"WPasteMenu", sePasteInsert},
        {u"WRPasteMenu", sePasteReplace},
        {u"WMPasteMenu", sePasteMix},
        {u"WEMPasteMenu", sePasteMixEnvelope},
        {u"WSMPasteMenu", sePasteMixSpectral},
        // The stretching pastes take what a plain paste would.
        {u"WSPasteMenu", sePasteInsert},
        {u"WDPasteMenu", sePasteInsert},
        {u"WDelMenu", seDelete},
        {u"WClearMenu", seClear},
        {u"WTrimMenu", seTrim},
        {u"DelAfterLoopMenu", seDeleteAfterLoop},
    };
    for (const auto& [name, edit] : EditItems) Enable(Item(name), CanRunSampleEdit(FEditor, edit));
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    Check(Item(u"WAV16IMenu"), sample.Format() == TSampleFormat::Int16);
    // Any format other than 16-bit integer shows as "32Bit float", so one of the two is checked
    // for every sample.
    Check(Item(u"WAV32FMenu"), sample.Format() != TSampleFormat::Int16);
    Check(Item(u"WAVMonoMenu"), sample.Channels() == 1);
    Check(Item(u"WAVStereoMenu"), sample.Channels() == 2);
    const bool selected = FEditor.Document.Selection().Exists();
    for (const TStringView name : {u"ZoomSelMenu", u"ZoomLSelMenu", u"ZoomRSelMenu", u"DeselMenu"})
        Enable(Item(name), selected);
    // A loop alone is enough to enable deleting. The items after this one work on the regions
    // proper and need at least one of them.
    Enable(Item(u"DelRegionsMenu"), sample.RegionCount() > 0 || sample.HasLoop());
    for (const TStringView name : {u"RenameRegionsMenu", u"QuickRenameRegionsMenu", u"AssignRegionsMenu",
                                   u"RegionsToMenu", u"ZXCheckRegionsMenu"})
        Enable(Item(name), sample.RegionCount() > 0);
    for (const TStringView name :
         {u"AddDownbeatMenu", u"PitchSliceMenu", u"GridSmallMenu", u"GridMediumMenu", u"GridLargeMenu"})
        Enable(Item(name), !sample.IsEmpty());
    Enable(Item(u"BeatDetectMenu"), !sample.IsEmpty());
    Check(Item(u"LockRegionsMenu"), FEditor.SampleEditor()->FRegionsLocked);
    Show(Item(u"RegionsMenu"), FEditor.Settings.RegionEditing);
    UpdateViewMenu();
}

// The last entry of RegionKindColors serves as the colour for no kind. It is used when no valid
// region is meant, and for a kind whose value lies beyond the table, which min brings back to the
// last index.
TColor TSampleMenus::RegionTint() const {
    constexpr int NoKind = int(RegionKindColors.size()) - 1;
    const int index = Region();
    const int kind = IsRegionIndex(FEditor, index)
                         ? std::min(int(FEditor.SampleEditor()->Sample().GetRegion(index)->Kind), NoKind)
                         : NoKind;
    return ToColor(RegionKindColors[size_t(kind)]);
}

// Fits the menu to the region that Region() gives, which may also be the loop. With no valid
// region it returns at once and the items keep what they last showed.
void TSampleMenus::UpdateRegionMenu() {
    const int index = Region();
    if (!IsRegionIndex(FEditor, index)) return;
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    const TWAVRegion& region = *sample.GetRegion(index);
    if (TMenuItem* item = Item(u"RgnNameMenu")) item->SetCaption(u"-" + sample.GetRegionName(index));
    AddDrumNames();
    // The loop is addressed like a region, through an index of its own. The commands that do not
    // apply to it are hidden for it, and the loop type is shown for it alone.
    const bool isLoop = index == LoopRegionIndex;
    for (const TStringView name :
         {u"RgnChangeMenu", u"RgnCloneMenu", u"SetRegionTypeMenu", u"RgnQuickSetNameMenu", u"RgnSetNoteMenu"})
        Show(Item(name), !isLoop);
    // Only a series over all regions can be cancelled.
    for (const TStringView name :
         {u"RgnSetNoteSepMenu", u"RgnSetNoteCancelMenu", u"RgnQSetNameSepMenu", u"RgnQSetNameCancelMenu"})
        Show(Item(name), FEditor.SampleEditor()->FQuickNaming);
    Show(Item(u"SetLoopTypeMenu"), isLoop);
    Check(Item(u"LoopNMenu"), sample.LoopMode() == TLoopMode::Normal);
    Check(Item(u"LoopPPMenu"), sample.LoopMode() == TLoopMode::PingPong);
    // Hiding comes from the same test as the caption: a region without text would leave a bare "-"
    // here, a second separator under the name.
    Show(Item(u"RgnInfoMenu"), !region.Text.empty());
    if (TMenuItem* item = Item(u"RgnInfoMenu")) item->SetCaption(u"-" + FromUTF8OrLatin1(region.Text));
    // The kinds count one higher than the purposes: kind 2 gives purpose 1 and checks
    // SetRegionType1Menu. Kind 0 would give -1 and is clamped to purpose 0, and a kind beyond the
    // list checks the last purpose.
    const int purpose = std::clamp(int(region.Kind) - 1, 0, int(RegionPurposes.size()) - 1);
    for (int i = 0; i < int(RegionPurposes.size()); ++i)
        Check(Item(u"SetRegionType" + IntToStr(i) + u"Menu"), i == purpose);
    if (TMenuItem* item = Item(u"RgnChangeMenu"))
        item->SetCaption(region.IsMarker() ? u"Turn into region" : u"Turn into marker");
    // Goes through all items rather than just the matching one, so that the mark of the region
    // shown before is taken off. A key of -1 equals NoKeyTag and marks "Default / none".
    if (TMenuItem* notes = Item(u"RgnSetNoteMenu"))
        for (TMenuItem* item : notes->Items()) item->SetDefault(item->Tag == region.Key);
    // The caption is renewed at each showing because LastHitKey can change in between; the click
    // reads the same variable when it comes.
    if (TMenuItem* item = Item(u"LastHitNoteMenu")) item->SetCaption(u"Last hit (" + KeyName(LastHitKey) + u")");
}

// The sample menu's commands

void TSampleMenus::WDelMenuClick(TMenuItem& item) {
    RunSampleEdit(FEditor, TSampleEdit(item.Tag));
}

void TSampleMenus::WSPasteMenuClick(TMenuItem& item) {
    // A shortcut reaches a disabled item too.
    if (CanRunSampleEdit(FEditor, sePasteInsert)) LaunchSampleTool(TSampleToolKind(item.Tag), FEditor);
}

// One click changes either the precision or the channels and takes the other from the sample. On a
// mono 16-bit sample, tag 3 asks for two channels and keeps 16 bits. Choosing what the sample
// already has changes neither value, so no conversion is started.
void TSampleMenus::WAV16IMenuClick(TMenuItem& item) {
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    int channels = sample.Channels();
    TSampleFormat format = sample.Format();
    if (item.Tag < 2) format = item.Tag == 0 ? TSampleFormat::Int16 : TSampleFormat::Float32;
    if (item.Tag >= 2) channels = item.Tag == 2 ? 1 : 2;
    if (channels != sample.Channels() || format != sample.Format()) ChangeSampleFormat(FEditor, channels, format);
}

void TSampleMenus::UndoMenuClick(TMenuItem&) {
    FEditor.Undo.UndoToggle();
}

void TSampleMenus::AddRgnMenuClick(TMenuItem& item) {
    const TNewRegion kind = TNewRegion(item.Tag);
    // An owner that does not answer leaves the position to the view.
    const int answer = FEditor.Document.DoEvent(erGetMarkerPosition);
    // An answer of 0 counts as no answer, and -1 tells AddRegionAt that no position was given.
    const int position = answer != 0 ? answer : -1;
    TString name;
    if (kind != nrLoop) {
        const std::optional<TString> typed =
            FPrompts.EditName(kind == nrRegion ? u"New region name" : u"New marker name", u"");
        // Closing the prompt without a name adds nothing, yet the regions are still made visible.
        // An empty name is a different case: it is an answer, and the region is added with it.
        if (!typed) {
            FEditor.Settings.ViewRegions = true;
            return;
        }
        name = *typed;
    }
    AddRegionAt(FEditor, kind, position, name);
}

// Converts the region's start from frames to time and from time to a pixel, then goes one pixel
// right of it: a start drawn at pixel 200 gives the point 201, 14. The index must be valid and a
// sample editor present, as nothing is tested here.
TPoint TSampleMenus::RegionPromptPoint(int index) const {
    const TSampleEditor& mode = *FEditor.SampleEditor();
    return {FEditor.Viewport.TimeToPixel(mode.FramesToTime(mode.Sample().GetRegion(index)->Start)) + 1,
            RenamePromptTop};
}

// Each region in turn is selected and played, and named in a prompt just right of its start, or, quickly, in the
// region menu's quick names opened there.
void TSampleMenus::RenameRegionsMenuClick(TMenuItem& item) {
    if (item.Tag == raQuick) return RunRegionSeries(u"quick rename regions", u"RgnQuickSetNameMenu");
    TSampleEditor* mode = FEditor.SampleEditor();
    if (!mode || mode->Sample().RegionCount() == 0) return;
    // One undo step covers the whole series, and it is taken before the first change. If it cannot
    // be saved, nothing is renamed.
    if (!FEditor.Undo.SaveUndo(u"rename regions", TUndoFlags(ufSampleProps))) return;
    // Zooms out fully, so that each region's start lies within the display when its prompt is
    // placed there.
    FEditor.View.ZoomTo(-1, -1);
    FEditor.Document.DoEvent(erSetLooping, 0, 0);
    // The count is read again on every round, because the sample may change while a prompt is
    // open.
    for (int i = 0; i < mode->Sample().RegionCount(); ++i) {
        FCommands.Regions.SelectRegion(FEditor, i);
        FEditor.Document.DoEvent(erSetPlaying, 0, 1);
        const TWAVRegion& region = *mode->Sample().GetRegion(i);
        const TString title = (region.IsMarker() ? u"Marker #" : u"Region #") + IntToStr(i + 1) + u" name";
        // Cancelling ends the whole series, not just this region: the names given so far stay, and
        // the current region stays selected, as the clearing at the end is skipped.
        const std::optional<TString> typed =
            FPrompts.EditNameAt(RegionPromptPoint(i), title, FromUTF8OrLatin1(region.Name));
        // A prompt of an editor that went answers none.
        if (!typed || i >= mode->Sample().RegionCount()) return;
        {
            // The region is fetched again by its index, since the reference taken before the
            // prompt may no longer hold. The block closes the edit before the display is redrawn.
            const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Regions), false);
            mode->Sample().GetRegion(i)->Name = ToUTF8(*typed);
        }
        FEditor.Document.Redraw();
    }
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
    FEditor.View.SetSelection(-1, -1);
}

// Visits each region in turn, plays it and opens the given submenu of the region menu beside it.
// The change itself is made by the handler of whatever item the user picks, while OpenRegionMenuAt
// is still running. Picking "Cancel all" clears FQuickNaming, which ends the loop; closing the
// menu without a choice just goes on to the next region.
void TSampleMenus::RunRegionSeries(TStringView undoName, TStringView submenu) {
    TSampleEditor* mode = FEditor.SampleEditor();
    if (!mode || mode->Sample().RegionCount() == 0) return;
    if (!FEditor.Undo.SaveUndo(undoName, TUndoFlags(ufSampleProps))) return;
    // Set before the first menu opens, because UpdateRegionMenu shows the cancel items while this
    // flag is on.
    mode->FQuickNaming = true;
    FEditor.View.ZoomTo(-1, -1);
    FEditor.Document.DoEvent(erSetLooping, 0, 0);
    // The menu runs a loop of its own, in which the host may free the editor.
    const TWeak<TObject> frame(FEditor.Document.Sender());
    // A document may have no sender to begin with. Remembering that keeps an empty reference from
    // being taken for an editor that was freed, which would end the series after its first region.
    const bool watched = frame.Get() != nullptr;
    // The flag is tested before each region, so a cancel takes effect as soon as the current menu
    // has closed.
    for (int i = 0; mode->FQuickNaming && i < mode->Sample().RegionCount(); ++i) {
        FCommands.Regions.SelectRegion(FEditor, i);
        FEditor.Document.DoEvent(erSetPlaying, 0, 1);
        mode->FHotRegion = i;
        FEditor.Surface.OpenRegionMenuAt(RegionPromptPoint(i), submenu);
        // The editor's own flag went with it.
        if (watched && !frame) return;
        FEditor.Document.Redraw();
    }
    // Needed after a series that ran to its end as well: left on, the flag would keep the cancel
    // items visible in the ordinary region menu.
    mode->FQuickNaming = false;
    {
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
        FEditor.View.SetSelection(-1, -1);
    }
    // Announced once, after the last region, instead of after each change. A series that stops
    // because the editor was freed does not reach it.
    FEditor.Document.DoEvent(erRegionsChanged);
}

// The same series as quick renaming, with the trigger notes in place of the quick names.
void TSampleMenus::AssignRegionsMenuClick(TMenuItem&) {
    RunRegionSeries(u"assign all regions", u"RgnSetNoteMenu");
}

void TSampleMenus::RegionsToWMenuClick(TMenuItem& item) {
    AssignAllRegionsTo(FEditor, TKeyLayout(item.Tag));
}

void TSampleMenus::AddDownbeatMenuClick(TMenuItem&) {
    SetFirstDownbeatCommand(FEditor);
}

void TSampleMenus::GridSmallMenuClick(TMenuItem& item) {
    GridSliceCommand(FEditor, TGridSlice(item.Tag));
}

void TSampleMenus::PitchSliceMenuClick(TMenuItem&) {
    DetectPitchRegionsCommand(FEditor);
}

void TSampleMenus::ZXCheckRegionsMenuClick(TMenuItem&) {
    ZeroCrossCheckRegionsCommand(FEditor);
}

// The item has already changed its mark, so its state is copied, not inverted. UpdateSampleMenu
// later sets the mark from the same flag, which keeps the two in step.
void TSampleMenus::LockRegionsMenuClick(TMenuItem& item) {
    TSampleEditor& mode = *FEditor.SampleEditor();
    mode.FRegionsLocked = item.Checked();
    mode.SyncRegionLock();
    FEditor.Document.Redraw();
}

void TSampleMenus::DelRegionsMenuClick(TMenuItem&) {
    DeleteRegionsInSelection(FEditor);
}

void TSampleMenus::BeatDetectMenuClick(TMenuItem&) {
    DetectBeatsCommand(FEditor);
}

void TSampleMenus::DeselMenuClick(TMenuItem&) {
    // Saved before the selection changes, so that undoing brings the old one back. The pair -1, -1
    // below stands for no selection.
    FEditor.Undo.SaveUndo(u"Deselect", ufView);
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
    FEditor.View.SetSelection(-1, -1);
}

void TSampleMenus::SelZoomMenuClick(TMenuItem&) {
    FEditor.Undo.SaveUndo(u"select", ufView);
    const IAxisScroller::TSpan view = FEditor.Surface.Scroller(axTime).Target();
    {
        // The inner block ends the edit before the hint is shown, so the hint is made from the
        // finished selection.
        const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Selection));
        FEditor.View.SetSelection(view.Start, view.End());
    }
    ShowSelectionHint(FEditor, *FEditor.SampleEditor());
}

// All six zoom items come here and differ by their tag. Zooming on a selection or one of its edges
// does nothing when there is no selection, a case that a shortcut can bring about although the
// item is disabled.
void TSampleMenus::ZoomOutFullMenuClick(TMenuItem& item) {
    IAxisScroller& scroller = FEditor.Surface.Scroller(axTime);
    switch (item.Tag) {
    // The factor scales the visible span. Tag 0 gives 2 to the power of -0.225, about 0.86, so
    // less is shown; tag 1 gives about 1.17. Their product is 1, so a step in followed by a step
    // out restores the width unless a limit of the view stops one of them.
    case ztIn:
    case ztOut: {
        // A shortcut zooms around the pointer, when it is over the display; the menu around the middle.
        const double factor = std::pow(2.0, (2 * int(item.Tag) - 1) * ZoomStep);
        const TPoint pointer = FEditor.Surface.PointerPosition();
        // The position across the display decides whether the pointer counts; its height is not
        // looked at.
        if (TMenu::ClickedByShortCut() && pointer.X >= 0 && pointer.X < FEditor.Viewport.Size.Width)
            FEditor.View.ZoomAround(axTime, factor, pointer);
        else
            scroller.ZoomAt(factor, 0.5);
        break;
    }
    case ztOutFull: FEditor.View.ZoomTo(-1, -1); break;
    case ztSelection:
        // Around the selection's middle, at least as wide as the closest zoom on each side.
        if (const TSelection selection = FEditor.Document.Selection(); selection.Exists()) {
            const double centre = (selection.Start + selection.End) / 2;
            // A selection from 2 to 6 has its centre at 4 and half a width of 2, so exactly the
            // selection is shown. One from 4.00 to 4.01 with a shortest time of 0.05 is widened to
            // 3.95 to 4.05, which also keeps an extremely short selection from asking for a span
            // of almost nothing.
            const double half = std::max((selection.End - selection.Start) / 2, FEditor.View.ShortestTime());
            FEditor.View.ZoomTo(centre - half, centre + half);
        }
        break;
    case ztSelectionStart:
    case ztSelectionEnd:
        // A frame to a pixel around that edge.
        if (const TSelection selection = FEditor.Document.Selection(); selection.Exists()) {
            const double edge = item.Tag == ztSelectionStart ? selection.Start : selection.End;
            // As many frames as the display has pixels: at a width of 800, 400 frames lie on each
            // side, and the chosen edge stands in the middle.
            const double half = FEditor.SampleEditor()->FramesToTime(FEditor.Viewport.Size.Width) / 2;
            FEditor.View.ZoomTo(edge - half, edge + half);
        }
        break;
    default: break;
    }
}

// The region menu's commands

void TSampleMenus::RgnDelMenuClick(TMenuItem&) {
    DeleteRegion(FEditor, Region());
}

void TSampleMenus::RgnCloneMenuClick(TMenuItem&) {
    CloneRegion(FEditor, Region());
}

void TSampleMenus::RgnChangeMenuClick(TMenuItem&) {
    ToggleRegionMarker(FEditor, Region());
}

// Edits the name or the text of a region or of the loop. The index is kept and tested again after
// the prompt, and the change is then made through that index, not through the references taken
// before the prompt opened.
void TSampleMenus::RgnSetNameMenuClick(TMenuItem& item) {
    const int index = Region();
    if (!IsRegionIndex(FEditor, index)) return;
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    const TWAVRegion& region = *sample.GetRegion(index);
    const bool info = item.Tag == rtInfo;
    // The number shown counts from 1, so index 0 reads "Region #1". The loop has no number, and
    // its index must be tested first because it is not a position in the list.
    const TString title = (index == LoopRegionIndex ? TString(u"Loop")
                           : region.IsMarker()      ? u"Marker #" + IntToStr(index + 1)
                                                    : u"Region #" + IntToStr(index + 1)) +
                          (info ? u" info" : u" name");
    const std::optional<TString> typed = FPrompts.EditName(title, FromUTF8OrLatin1(info ? region.Text : region.Name));
    // The editor, or the region, may be gone once the prompt closes.
    if (!typed || !IsRegionIndex(FEditor, index)) return;
    info ? SetRegionInfo(FEditor, index, *typed) : RenameRegion(FEditor, index, *typed);
}

void TSampleMenus::LoopTypeMenuClick(TMenuItem& item) {
    // Without a loop there is no type to set, and leaving here also avoids an undo step that
    // changes nothing.
    if (!IsRegionIndex(FEditor, LoopRegionIndex)) return;
    FEditor.Undo.SaveUndo(u"set loop type", TUndoFlags(ufSampleProps));
    const TEditScope edit(FEditor.Document, TMEUpdate(MEUpdate_Regions), true);
    FEditor.SampleEditor()->Sample().SetLoopMode(TLoopMode(item.Tag));
}

// The tag is brought into the range of RegionPurposes before it is used as an index, so a wrong
// tag picks the first or the last purpose instead of reading outside the list.
void TSampleMenus::SetRegionType0MenuClick(TMenuItem& item) {
    SetRegionPurpose(FEditor, Region(), RegionPurposes[Clamp(int(item.Tag), 0, int(RegionPurposes.size()) - 1)]);
}

// Serves the note items as well as the two fixed entries. A note's tag is its key, "Default /
// none" passes -1, and "Last hit" takes the key that was last hit at the time of the click.
void TSampleMenus::DefaultNoteMenuClick(TMenuItem& item) {
    SetRegionKey(FEditor, Region(), item.Tag == LastHitTag ? LastHitKey : int(item.Tag));
}

// Used by the four fixed names and by the drum names alike, as both carry the new name in their
// caption.
void TSampleMenus::RgnQName1MenuClick(TMenuItem& item) {
    QuickRenameRegion(FEditor, Region(), item.Caption());
}

// Lowers the flag and nothing more; RunRegionSeries sees it once the menu has closed, and cleans
// up itself. Regions already handled keep their new names or notes.
void TSampleMenus::RgnQSetNameCancelMenuClick(TMenuItem&) {
    if (TSampleEditor* mode = FEditor.SampleEditor()) mode->FQuickNaming = false;
}

// The drum names come from the data folder at the first showing: beside their notes, and as quick names.
void TSampleMenus::AddDrumNames() {
    // The flag is set before the file is read, so the work is done once even if no names are
    // found. A second run would add every drum name again.
    if (FDrumNamesAdded) return;
    FDrumNamesAdded = true;
    const std::vector<TString> drums = ReadDrumNames(EnvEditorDataPath() + u"MIDI\\GM Drums.txt");
    // Each of the 128 note items gets its caption from DrumNoteCaption, whether or not a drum
    // belongs to its key. The names and tags stay, so clicks and marks work as before.
    for (int key = 0; key < 128; ++key)
        if (TMenuItem* item = Item(u"RgnNote" + IntToStr(key) + u"Menu")) item->SetCaption(DrumNoteCaption(key, drums));
    TMenuItem& quick = *Item(u"RgnQuickSetNameMenu");
    for (int i = 0; i < int(drums.size()); ++i) {
        TMenuItem* item = quick.Add(drums[size_t(i)], Method<&TSampleMenus::ItemClick>(this));
        // The prefix "RgnDrumName" is what ItemClick looks for; these items are in no table and
        // would otherwise do nothing when clicked.
        item->SetName(u"RgnDrumName" + IntToStr(i) + u"Menu");
        item->SetRadioItem(true);
        item->SetGroupIndex(QuickNameGroup);
        // Drum i belongs to key i + FirstDrumKey, so columns start at the same keys as in the note
        // submenu, such as 36 and 48. The first drum starts one as well, whatever its key, to
        // stand apart from the fixed names.
        if (i == 0 || (i + FirstDrumKey) % NotesPerColumn == 0) item->SetBreak(mbBreak);
        FItems.emplace_back(item->Name(), item);
    }
}

// The region is selected first, because scrolling and the hint both work from the selection that
// this leaves.
void TSampleMenus::RgnSelMenuClick(TMenuItem&) {
    SelectRegion(FEditor, Region());
    ScrollToSelection(FEditor, false);
    ShowSelectionHint(FEditor, *FEditor.SampleEditor());
}

void TSampleMenus::RgnZoomMenuClick(TMenuItem&) {
    ZoomOnRegion(FEditor, Region());
}

} // namespace kestrin
