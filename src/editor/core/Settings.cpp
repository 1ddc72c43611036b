/*
 * Loads and saves an editor's preferences, and holds the data folders and recent files that all
 * editors of the process share. LoadSave runs the same list of names in both directions, so a
 * setting is added in one place. The shared part lives in one static object behind Places: the
 * first editor to load fills the recent files, and each save writes them out again.
 */
#include "editor/core/Settings.h"

#include "base/Files.h"

namespace kestrin {

namespace {

constexpr TStringView MRUSection = u"MRU";
constexpr int MRUCount = 10;
// EnvEditorDataFolder indexes by kind, counted from edSample, so this order has to match that of
// TEditedKind.
constexpr TStringView ModeFolderNames[] = {u"Samples", u"Envelopes", u"LFO", u"Maps"};

struct TSharedPlaces {
    TString DataPath;
    std::array<TString, std::size(ModeFolderNames)> DataFolders;
    std::vector<TString> MRUFiles;
};

TSharedPlaces& Places() {
    static TSharedPlaces places;
    return places;
}

void LoadRecentFiles(const TQuickRegIniFile& ini) {
    std::vector<TString>& files = MRUFiles();
    // Only the first load reads them. The resize below leaves ten entries even when no file was
    // found, so later editors do not replace what the session has gathered.
    if (!files.empty()) return;
    for (int i = 0; i < MRUCount; ++i) {
        const TString name = ini.ReadString(MRUSection, IntToStr(i));
        // Files that are gone are dropped and the rest close up: without the file under "1", the
        // one under "2" takes its place.
        if (!name.empty() && FileExistsQuiet(name)) files.push_back(name);
    }
    files.resize(MRUCount);
}

void SaveRecentFiles(TQuickRegIniFile& ini) {
    int index = 0;
    // Empty names are written too, so that they replace older entries under the same numbers.
    for (const TString& name : MRUFiles()) ini.WriteString(MRUSection, IntToStr(index++), name);
}

} // namespace

void SaveLoadBooleans(std::initializer_list<TNamedSetting<bool>> values, TQuickRegIniFile& ini, TStringView section,
                      bool save) {
    for (const auto& [name, value] : values) {
        if (save)
            ini.WriteBool(section, name, *value);
        else
            *value = ini.ReadBool(section, name, *value);
    }
}

void SaveLoadIntegers(std::initializer_list<TNamedSetting<int>> values, TQuickRegIniFile& ini, TStringView section,
                      bool save) {
    for (const auto& [name, value] : values) {
        if (save)
            ini.WriteInteger(section, name, *value);
        else
            *value = ini.ReadInteger(section, name, *value);
    }
}

void TEditorSettings::LoadSave(TQuickRegIniFile& ini, bool save) {
    // The quoted names are what is stored, and some differ from their fields, as CFEditing does
    // for ClickFree. Changing one loses the users' stored choice.
    SaveLoadBooleans({{u"ViewRegions", &ViewRegions},
                      {u"ViewLoop", &ViewLoop},
                      {u"ViewScrollerAbove", &ScrollerAbove},
                      {u"ViewGradient", &ViewGradient},
                      {u"InvGrid", &InvGrid},
                      {u"NoAudioUndo", &NoAudioUndo},
                      {u"ScopeFancy", &ScopeFancy},
                      {u"SpecNatView", &SpecNatView},
                      {u"SpecNatWeight", &SpecNatWeight},
                      {u"SpecReassigned", &SpecReassigned},
                      {u"SpecEnhancedTime", &SpecEnhancedTime},
                      {u"CFEditing", &ClickFree},
                      {u"DualVisMode", &DualVisMode}},
                     ini, EnvironmentSection, save);

    const auto number = [&](TStringView name, int& value, int lowest, int highest) {
        // Reading goes through a copy, so that a bad number never reaches the setting: 10000
        // stored for SpecMaxBands leaves it at 1024 if that was its value. A missing entry gives
        // back the current value.
        int stored = value;
        SaveLoadIntegers({{name, &stored}}, ini, EnvironmentSection, save);
        if (stored >= lowest && stored <= highest) value = stored;
    };
    // The bounds are the first and last enumerators, so a kind added after snapPitchPeriod would
    // be refused on loading until the bound is moved.
    number(u"SnapKind", SnapKind, snapGrid, snapPitchPeriod);
    number(u"VisMode", VisMode, 0, 1);
    number(u"SpecMaxBands", SpecMaxBands, 64, 8192);
    number(u"ScopeStereo", ScopeStereo, 0, 3);
    // The lowest value is -1 here, since timeAuto is a valid choice.
    number(u"TimeFormat", TimeFormat, timeAuto, timeBeats);
    number(u"SpecHQ", SpecHQ, 0, MaxInt);

    if (save) {
        SaveRecentFiles(ini);
        ini.WriteString(EnvironmentSection, u"SpecGradient", SpecGradient);
    } else {
        LoadRecentFiles(ini);
        SpecGradient = ini.ReadString(EnvironmentSection, u"SpecGradient", SpecGradient);
    }
}

void SetEnvEditorDataPath(TStringView path) {
    TSharedPlaces& places = Places();
    places.DataPath = WithTrailingBackslash(path);
    // Every mode's folder is set anew, which discards the folders chosen in dialogs so far. Call
    // it before those choices matter.
    std::ranges::transform(ModeFolderNames, places.DataFolders.begin(),
                           [&](TStringView name) { return places.DataPath + TString(name); });
}

const TString& EnvEditorDataPath() {
    return Places().DataPath;
}

TString& EnvEditorDataFolder(TEditedKind kind) {
    // The reference leads to the shared entry, so assigning to it changes the folder for all
    // editors. `kind` must be one of the four from edSample on.
    return Places().DataFolders[kind - edSample];
}

TString EnvEditorReverbFolder() {
    // Built at each call, so it follows a later change of the data path.
    return EnvEditorDataPath() + u"Reverb\\";
}

std::vector<TString>& MRUFiles() {
    return Places().MRUFiles;
}

} // namespace kestrin
