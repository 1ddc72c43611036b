/*
 * Builds the sample editor's File, Format, Regions and Tools items from constant tables, greys
 * them by rule and turns their clicks into commands. `Build` makes one menu item for each table
 * entry and records it with its rule in `FItems`, the list that `Update`, `Item` and `ItemClick`
 * share. A click arrives at `ItemClick`, which asks the rule again, finds the entry by the item's
 * name and calls its handler; the handler reads the item's `Tag` as its parameter. The processing
 * items stand in none of the tables and take the way out at the end of `ItemClick`. Recent files
 * go round all this with a handler of their own, and `Update` makes them anew each time.
 */
#include "editor/commands/SampleCommandMenus.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Text.h"
#include "controls/menus/QuickMenuItem.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/Settings.h"
#include "forms/menus/ShortCut.h"

namespace kestrin {

// One row of a menu table. The name is the key by which a click finds its row again, so it must
// differ from the names in all the other tables and from those of the processing items.
struct TSampleCommandMenus::TEntry {
    TStringView Name;
    TStringView Caption;
    // Means whatever the handler casts it to: a slicing sensitivity, a tool kind, a step of -1 or
    // 1. One handler can so serve several rows.
    intptr_t Tag = 0;
    // Null for a row that only opens a submenu or heads a list; `ItemClick` then does nothing.
    void (TSampleCommandMenus::*Click)(TMenuItem& item) = nullptr;
    TRule Rule = Always;
    TStringView Shortcut = {};
    TStringView Hint = {};
};

std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::FileEntries() {
    using T = TSampleCommandMenus;
    // Static, because the span that is returned only points at the rows and would outlive a local
    // array. The same holds for the other tables.
    static constexpr TEntry entries[] = {
        {u"NewMenu", u"&New", 0, &T::NewMenuClick, T::HasSample},
        {u"LoadSampleMenu", u"&Load sample...", 0, &T::LoadSampleMenuClick, T::HasSample, u"Ctrl+O"},
        {u"SaveSampleMenu", u"&Save sample as...", 0, &T::SaveSampleMenuClick, T::HasFrames, u"Ctrl+S"},
        {u"SaveSample24BitWavMenu", u"Save sample as 24bit .wav file...", 0, &T::SaveSample24BitWavMenuClick,
         T::HasFrames},
        {u"SaveRegionsMenu", u"Export &regions", 0, nullptr, T::HasRegions},
        {u"SaveDisplayMenu", u"Export &display as...", 0, &T::SaveDisplayMenuClick, T::HasSample},
        // The recent files follow this title, which shows only with them.
        {u"LastFilesMenu", u"-Recent projects"},
    };
    return entries;
}

std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::RegionExportEntries() {
    using T = TSampleCommandMenus;
    // `SaveRegionsMenuClick` takes tag 1 for the sampler export and any other tag for the common
    // one.
    static constexpr TEntry entries[] = {
        {u"SaveRegions0Menu", u"For common use...", 0, &T::SaveRegionsMenuClick, T::HasRegions},
        {u"SaveRegions1Menu", u"For sampler use...", 1, &T::SaveRegionsMenuClick, T::HasRegions},
    };
    return entries;
}

std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::FormatEntries() {
    using T = TSampleCommandMenus;
    static constexpr TEntry entries[] = {
        {u"WAVPropMenu", u"Edit properties...", 0, &T::WAVPropMenuClick, T::HasSample, u"F2"},
    };
    return entries;
}

std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::RegionEntries() {
    using T = TSampleCommandMenus;
    // Three handlers here serve several rows by tag: the slicing items pass a sensitivity, the
    // declick items a treatment, and the stepping items a direction, with -1 for the previous
    // region and 1 for the next.
    static constexpr TEntry entries[] = {
        {u"AutoRoughMenu",
         u"&Dull auto-slicing",
         ssDull,
         &T::AutoRoughMenuClick,
         T::HasFrames,
         {},
         u"|Auto-slice with dull sensitivity"},
        {u"AutoMediumMenu", u"&Medium auto-slicing", ssMedium, &T::AutoRoughMenuClick, T::HasFrames, u"Alt+S",
         u"|Auto-slice with medium sensitivity"},
        {u"AutoSharpMenu",
         u"&Sharp auto-slicing",
         ssSharp,
         &T::AutoRoughMenuClick,
         T::HasFrames,
         {},
         u"|Auto-slice with sharp sensitivity"},
        {u"AutoRenameRegionsMenu", u"Auto rename all", 0, &T::AutoRenameRegionsMenuClick, T::HasRegions},
        {u"DeclickInRegionsMenu", u"Declick in all regions", rdIn, &T::DeclickInRegionsMenuClick, T::HasRegions},
        {u"DeclickOutRegionsMenu", u"Declick out all regions", rdOut, &T::DeclickInRegionsMenuClick, T::HasRegions},
        {u"PerfectRegionsMenu", u"Perfect all regions", rdPerfect, &T::DeclickInRegionsMenuClick, T::HasRegions},
        {u"SelPrevRegionMenu", u"Select previous region", -1, &T::SelPrevRegionMenuClick, T::HasRegions, u"Left"},
        {u"SelNextRegionMenu", u"Select next region", 1, &T::SelPrevRegionMenuClick, T::HasRegions, u"Right"},
        {u"SelLeftMenu", u"Select before current selection", 0, &T::SelLeftMenuClick, T::HasSelection},
        {u"SelRightMenu", u"Select after current selection", 1, &T::SelLeftMenuClick, T::HasSelection},
    };
    return entries;
}

/// The processing items come from the processes' own table; these follow them.
std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::ToolsEntries() {
    using T = TSampleCommandMenus;
    static constexpr TEntry entries[] = {
        {u"NormalizeRegionsMenu", u"Normalize all regions", 0, &T::NormalizeRegionsMenuClick, T::HasRegions},
        {u"GetNoiseThresMenu", u"Acquire noise threshold", 0, &T::GetNoiseThresMenuClick, T::HasSelection, u"Alt+N",
         u"|Get threshold from selected noise part"},
        {u"EditScriptMenu", u"Edit last script", 0, &T::EditScriptMenuClick, T::HasScript},
    };
    return entries;
}

/// The dialogs of the audio tools, after the processing items.
std::span<const TSampleCommandMenus::TEntry> TSampleCommandMenus::AudioToolEntries() {
    using T = TSampleCommandMenus;
    // Each tag is the `TSampleToolKind` that `AudioToolMenuClick` launches, so a new tool needs a
    // row here and no handler.
    static constexpr TEntry entries[] = {
        {u"AmpMenu", u"Amp...", stAmp, &T::AudioToolMenuClick, T::HasSample, u"Alt+A"},
        {u"StretchMenu", u"Time stretch / pitch shift...", stTimeStretch, &T::AudioToolMenuClick, T::HasSample,
         u"Alt+T"},
        {u"DLStretchMenu", u"Drum(loop) stretch...", stDrumStretch, &T::AudioToolMenuClick, T::HasSample, u"Ctrl+T"},
        {u"PeriodCutterMenu", u"Period cutter", stPeriodCutter, &T::AudioToolMenuClick, T::HasTempo, u"Alt+W",
         u"|Tempo-based period extractor"},
        {u"ReverbMenu", u"Convolution reverb...", stReverb, &T::AudioToolMenuClick, T::HasSample, u"Ctrl+R"},
        {u"BlurMenu", u"Blur...", stBlur, &T::AudioToolMenuClick, T::HasSample, u"Ctrl+B"},
        {u"EqualizeMenu", u"Equalize...", stEqualizer, &T::AudioToolMenuClick, T::HasSample, u"Ctrl+Q"},
        {u"LoopToolMenu", u"Tune loop...", stLoopTuner, &T::AudioToolMenuClick, T::HasFrames, u"Ctrl+L"},
        // Hidden, their shortcuts still work.
        {u"DenoisePrintMenu", u"Acquire noise profile", stAcquireNoiseProfile, &T::AudioToolMenuClick, T::HasFrames,
         u"Alt+U"},
        {u"DenoiseMenu", u"Clean up (denoise)...", stDenoise, &T::AudioToolMenuClick, T::HasFrames, u"Ctrl+U"},
    };
    return entries;
}

namespace {

/// The processing items' names, by their tags.
constexpr TStringView ProcessItemNames[] = {
    u"RemoveDCMenu",       u"NormalizeMenu",  u"ReverseMenu",     u"InvertMenu",    u"SwapChanMenu",   u"GateNoiseMenu",
    u"GateNoiseSliceMenu", u"TrimNoiseMenu",  u"FadeInMenu",      u"FadeOutMenu",   u"MonoIfMonoMenu", u"DeclickInMenu",
    u"DeclickOutMenu",     u"LeftToMonoMenu", u"RightToMonoMenu", u"LossyNormMenu",
};
// Catches a process added without a name, but not a wrong order: the names are indexed by tag, so
// each must stand at the position that equals its process's tag.
static_assert(std::size(ProcessItemNames) == std::tuple_size_v<decltype(SampleProcessItems)>);

/// The items that act on both channels, which a mono sample has not got.
constexpr TStringView ChannelItems[] = {u"SwapChanMenu", u"LeftToMonoMenu", u"RightToMonoMenu", u"MonoIfMonoMenu"};

constexpr TStringView PNGFilter = u"Portable Network Graphics (*.png)|*.png";

} // namespace

// Appends the items in table order. Nothing keeps a pointer to an entry afterwards, so the caller
// may pass a span over a local one.
void TSampleCommandMenus::Build(TMenuItem& submenu, std::span<const TEntry> entries) {
    for (const TEntry& entry : entries) {
        // Every item gets the same click method, which tells them apart by name; hence the name is
        // set right after.
        TMenuItem* item = submenu.Add(TString(entry.Caption), Method<&TSampleCommandMenus::ItemClick>(this));
        item->SetName(entry.Name);
        item->Tag = entry.Tag;
        item->SetHint(TString(entry.Hint));
        if (!entry.Shortcut.empty()) item->SetShortCut(TextToShortCut(entry.Shortcut));
        // A bare pointer, which is not taken out again: the submenu owns the item, and it must be
        // alive whenever `Update` or `Item` runs.
        FItems.emplace_back(item, entry.Rule);
    }
}

void TSampleCommandMenus::BuildFileMenu(TMenuItem& submenu) {
    Build(submenu, FileEntries());
    // The export submenu hangs on an item that the line before has made, so the order of the two
    // calls matters and the lookup cannot be null.
    Build(*Item(u"SaveRegionsMenu"), RegionExportEntries());
    // The title stays hidden until `UpdateRecentFilesMenu` finds a file to list under it.
    Item(u"LastFilesMenu")->SetVisible(false);
}

void TSampleCommandMenus::BuildFormatMenu(TMenuItem& submenu) {
    Build(submenu, FormatEntries());
}

void TSampleCommandMenus::BuildRegionsMenu(TMenuItem& submenu) {
    Build(submenu, RegionEntries());
}

// Turns each row of the process table into an entry and builds it alone, then appends the two
// fixed tables, so the processing items come first.
void TSampleCommandMenus::BuildToolsMenu(TMenuItem& submenu) {
    for (const TSampleProcessItem& process : SampleProcessItems) {
        const TStringView name = ProcessItemNames[process.Tag];
        // Decided by name, not by tag: an item renamed in `ProcessItemNames` must be renamed in
        // `ChannelItems` too, or it would be enabled for mono samples.
        const bool stereo = std::ranges::find(ChannelItems, name) != std::end(ChannelItems);
        const TEntry entry{name,
                           process.Caption,
                           process.Tag,
                           &TSampleCommandMenus::NormalizeMenuClick,
                           stereo ? HasTwoChannels : HasFrames,
                           process.Shortcut,
                           process.Hint};
        Build(submenu, std::span(&entry, 1));
    }
    Build(submenu, ToolsEntries());
    Build(submenu, AudioToolEntries());
    // The denoise items are reached by their shortcuts alone.
    for (const TStringView hidden : {u"DenoisePrintMenu", u"DenoiseMenu"}) {
        TMenuItem* item = Item(hidden);
        item->SetVisible(false);
        // Hiding alone would also stop the click; the flag lets the item be clicked while it is
        // invisible.
        if (auto* quick = dynamic_cast<TQuickMenuItem*>(item)) quick->Flags.Include(qmfClickIfInvisible);
    }
}

// The one place that decides whether an item may run, asked both for greying and at the click.
// Handlers rely on it: those that use `SampleEditor()` without a null test have rules that imply
// `HasSample`.
bool TSampleCommandMenus::Allows(TRule rule) const {
    const TSampleEditor* mode = FEditor.SampleEditor();
    // False without a sample editor, so the cases below, which test it first, never follow a null
    // `mode`.
    const bool sample = mode && FEditor.Document.SampleMode();
    switch (rule) {
    case Always: return true;
    case HasSample: return sample;
    case HasFrames: return sample && !mode->Sample().IsEmpty();
    case HasSelection: return sample && FEditor.Document.Selection().Exists();
    case HasRegions: return sample && mode->Sample().RegionCount() > 0;
    // Needs no sample, unlike the other conditions: the script is opened by its file name alone.
    case HasScript: return !LastScript.empty();
    case HasTempo: return sample && mode->Sample().Tempo() > 0;
    // Exactly two channels, since the items swap or pick a left and a right one.
    case HasTwoChannels: return sample && !mode->Sample().IsEmpty() && mode->Sample().Channels() == 2;
    }
    return false;
}

// Tolerates menus that were not built: the script item and the recent files' title are looked up
// and skipped when absent. After a script named "Fade.txt" the item reads "Edit last script:
// fade"; before any script it keeps the caption from the table.
void TSampleCommandMenus::Update() {
    for (const auto& [item, rule] : FItems) item->SetEnabled(Allows(rule));
    // The item names the script that it opens.
    if (TMenuItem* edit = Item(u"EditScriptMenu"); edit && !LastScript.empty())
        edit->SetCaption(u"Edit last script: " + LowerCaseInitial(ExtractFileNameNoExt(LastScript)));
    UpdateRecentFilesMenu();
}

// Rebuilds the list from scratch: it deletes everything below the title and adds the present
// files. The title must therefore stay the last fixed item of the File submenu, since an item
// added after it would vanish at the next `Update`.
void TSampleCommandMenus::UpdateRecentFilesMenu() {
    TMenuItem* title = Item(u"LastFilesMenu");
    if (!title) return;
    TMenuItem& file = *title->Parent();
    while (file.Count() > title->MenuIndex() + 1) file.Delete(file.Count() - 1);
    // Hidden first and shown again by the first file that has a name, so a list that is empty or
    // holds only empty names leaves no title.
    title->SetVisible(false);
    const std::vector<TString>& recent = MRUFiles();
    for (int i = 0; i < int(recent.size()); ++i) {
        if (recent[size_t(i)].empty()) continue;
        title->SetVisible(true);
        // A name is shown as it is, without a letter taken for a key; one that begins with a dash would make a
        // title, so the dash becomes its key instead.
        TString caption = ReplaceAll(ExtractFileName(recent[size_t(i)]), u"&", u"&&");
        // Comes after the doubling above, which would otherwise double this "&" too: "-a&b.wav"
        // becomes "-a&&b.wav" and then "&-a&&b.wav".
        if (caption.starts_with(u'-')) caption.insert(0, u"&");
        // Not entered in `FItems`, whose pointers would dangle once the next update deletes these
        // items.
        TMenuItem* item = file.Add(caption, Method<&TSampleCommandMenus::OpenRecentFile>(this));
        // The index in the whole list, with skipped names counted: of "a.wav", "" and "b.wav" the
        // two items get 0 and 2.
        item->Tag = i;
    }
}

// Looks the file up by the item's index at the time of the click, so the checks that `ItemClick`
// makes for other items are made here, along with the bounds of the list, which may have become
// shorter since the menu was filled.
void TSampleCommandMenus::OpenRecentFile(TObject* sender) {
    const auto* item = dynamic_cast<const TMenuItem*>(sender);
    const std::vector<TString>& recent = MRUFiles();
    if (!item || !Allows(HasSample) || item->Tag < 0 || size_t(item->Tag) >= recent.size()) return;
    // The load reorders the list.
    const TString name = recent[size_t(item->Tag)];
    if (!name.empty()) LoadFile(FEditor, name);
}

// A linear search over the items built so far, recent files excluded; the first match wins.
TMenuItem* TSampleCommandMenus::Item(TStringView name) const {
    for (const auto& [item, rule] : FItems)
        if (item->Name() == name) return item;
    return nullptr;
}

// Runs in three steps: the rule, the tables, and last the processing items.
void TSampleCommandMenus::ItemClick(TObject* sender) {
    auto* item = static_cast<TMenuItem*>(sender);
    for (const auto& [known, rule] : FItems) {
        if (known != item) continue;
        // A shortcut reaches a disabled item too: the rule is asked again.
        if (!Allows(rule)) return;
        break;
    }
    for (const std::span<const TEntry> table :
         {FileEntries(), RegionExportEntries(), FormatEntries(), RegionEntries(), ToolsEntries(), AudioToolEntries()})
        for (const TEntry& entry : table)
            if (entry.Name == item->Name()) return entry.Click ? (this->*entry.Click)(*item) : void();
    // A name found in no table belongs to a processing item, whose tag is the process itself. A
    // row that has a name but no handler has already returned above and does not get here.
    NormalizeMenuClick(*item);
}

// Asks for the name of an audio file to write; an empty answer means that the caller does nothing.
// A sample from "loop.aif" suggests "loop.wav", changed to an unused name for `nmUnique` and left
// alone for `nmSampleName`. A sample without a file suggests "untitled.wav" for `nmUnique` and no
// name otherwise.
std::optional<TString> TSampleCommandMenus::AskSaveName(TStringView filter, TSaveNaming naming, int* filterIndex) {
    // Raised before the dialog, and so also when the user then cancels.
    FEditor.Document.DoEvent(erBeforeChange);
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    TFileQuestion question{.Kind = faSaveState,
                           .Filter = filter,
                           .DefaultExtension = u".wav",
                           .FavoritesSubKey = u"\\Favorite audio dirs",
                           .ChosenFilterIndex = filterIndex};
    // The sample's own folder, or for one without a file the folder that `LoadSampleMenuClick`
    // remembered last.
    question.Folder = sample.FileName().empty() ? EnvEditorDataFolder(edSample) : ExtractFileDir(sample.FileName());
    // A save suggests a name that overwrites nothing; the region export names its files after the one suggested.
    if (!sample.FileName().empty()) {
        const TString name = ChangeFileExt(sample.FileName(), u".wav");
        question.FileName = naming == nmUnique ? MakeUniqueFileName(name) : name;
    } else if (naming == nmUnique) {
        question.FileName = u"untitled.wav";
    }
    return FPrompts.AskFileName(question);
}

void TSampleCommandMenus::NewMenuClick(TMenuItem&) {
    NewSample(FEditor);
}

void TSampleCommandMenus::LoadSampleMenuClick(TMenuItem&) {
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    TFileQuestion question{.Kind = faAnalyzeAudio,
                           .Filter = LoadFilter,
                           .DefaultExtension = u".wav",
                           .FilterIndex = LoadFilterIndex,
                           .FavoritesSubKey = u"\\Favorite audio dirs"};
    question.Folder = sample.FileName().empty() ? EnvEditorDataFolder(edSample) : ExtractFileDir(sample.FileName());
    question.FileName = sample.FileName();
    if (const std::optional<TString> name = FPrompts.AskFileName(question)) {
        LoadFile(FEditor, *name);
        // Kept for the dialogs of a sample that has no file name yet; a load from the recent files
        // does not pass here.
        EnvEditorDataFolder(edSample) = ExtractFileDir(*name);
    }
}

void TSampleCommandMenus::SaveSampleMenuClick(TMenuItem&) {
    // The extension that the user typed chooses the format, and else the type that the list showed.
    int filter = int(TSaveKind::WAV);
    if (const std::optional<TString> name = AskSaveName(SaveFilter, nmUnique, &filter))
        SaveSampleAs(FEditor, *name, filter);
}

void TSampleCommandMenus::SaveSample24BitWavMenuClick(TMenuItem&) {
    if (const std::optional<TString> name = AskSaveName(WAVFilter, nmUnique)) SaveSample24Bit(FEditor, *name);
}

// The answer is a pattern for several files, which is why the sample's own name is suggested
// without being made unique.
void TSampleCommandMenus::SaveRegionsMenuClick(TMenuItem& item) {
    if (const std::optional<TString> name = AskSaveName(WAVFilter, nmSampleName))
        ExportSampleRegions(FEditor, *name, item.Tag == 1 ? TRegionExport::Sampler : TRegionExport::Common);
}

// Puts its own question instead of using `AskSaveName`: the picture gets the sample's name with
// ".png", even when such a file exists, and `erBeforeChange` is not raised.
void TSampleCommandMenus::SaveDisplayMenuClick(TMenuItem&) {
    const TWAVSample& sample = FEditor.SampleEditor()->Sample();
    TFileQuestion question{.Kind = faSaveState, .Filter = PNGFilter, .DefaultExtension = u".png"};
    question.Folder = sample.FileName().empty() ? EnvEditorDataFolder(edSample) : ExtractFileDir(sample.FileName());
    if (!sample.FileName().empty()) question.FileName = ChangeFileExt(sample.FileName(), u".png");
    if (const std::optional<TString> name = FPrompts.AskFileName(question)) ExportDisplay(FEditor, *name);
}

void TSampleCommandMenus::WAVPropMenuClick(TMenuItem&) {
    EditSampleProperties(FEditor);
}

// Serves all processing items, not just the normalizing one: the tag says which process runs.
void TSampleCommandMenus::NormalizeMenuClick(TMenuItem& item) {
    RunSampleProcessCommand(FEditor, TSampleProcess(item.Tag));
}

void TSampleCommandMenus::NormalizeRegionsMenuClick(TMenuItem&) {
    NormalizeRegionsCommand(FEditor);
}

void TSampleCommandMenus::GetNoiseThresMenuClick(TMenuItem&) {
    AcquireNoiseThreshold(FEditor);
}

void TSampleCommandMenus::EditScriptMenuClick(TMenuItem&) {
    EditScript(LastScript);
}

void TSampleCommandMenus::AudioToolMenuClick(TMenuItem& item) {
    LaunchSampleTool(TSampleToolKind(item.Tag), FEditor);
}

void TSampleCommandMenus::AutoRoughMenuClick(TMenuItem& item) {
    AutoSliceCommand(FEditor, TSliceSensitivity(item.Tag));
}

void TSampleCommandMenus::AutoRenameRegionsMenuClick(TMenuItem&) {
    AutoRenameRegionsCommand(FEditor);
}

void TSampleCommandMenus::DeclickInRegionsMenuClick(TMenuItem& item) {
    DeclickRegionsCommand(FEditor, TRegionDeclick(item.Tag));
}

// `Regions` is a member so that the stepper lives on from one click to the next.
void TSampleCommandMenus::SelPrevRegionMenuClick(TMenuItem& item) {
    Regions.SelectAdjacentRegion(FEditor, int(item.Tag));
}

// Tag 1 selects what follows the selection, and 0 what precedes it.
void TSampleCommandMenus::SelLeftMenuClick(TMenuItem& item) {
    SelectBeforeOrAfter(FEditor, item.Tag == 1);
}

} // namespace kestrin
