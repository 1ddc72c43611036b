/*
 * Writes a sample to disk, whole or region by region, and works out the format and the file names
 * for it. A save goes through in stages: the kind is chosen from the name and the filter, the
 * caller obtains options to match, and the writer for that kind is run with them. Error codes and
 * exceptions from the writers both end as an outcome with a text for the user. Region export
 * builds, shortens and cleans a name for each region, then lists it as written or not written, so
 * one failure does not stop the rest.
 */
#include "editor/commands/SampleFiles.h"

#include "audio/formats/FileResults.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Progress.h"

#include <algorithm>

namespace kestrin {
namespace {

struct TKindByExtension {
    TStringView Extension;
    TSaveKind Kind;
};

// In upper case because `ChooseSaveKind` raises the extension before comparing. ".WAV" is absent
// on purpose: it fits two kinds, and the filter has to decide between them.
constexpr TKindByExtension KindsByExtension[] = {
    {u".FLAC", TSaveKind::FLAC},
    {u".OGG", TSaveKind::Ogg},
    {u".MP3", TSaveKind::MP3},
    {u".WV", TSaveKind::WavPack},
};

constexpr TStringView ForbiddenCharacters = u"\\/:*?\"<>|";

/// The names that the system gives its devices, whatever extension follows them.
constexpr TStringView DeviceNames[] = {u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3", u"COM4",
                                       u"COM5", u"COM6", u"COM7", u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3",
                                       u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9"};

bool IsDeviceName(TStringView name) {
    // Cuts at the first dot, not the last, and trims, so "con .tar.wav" gives "CON" and counts as
    // a device.
    const TString stem = UpperCase(Trim(name.substr(0, name.find(u'.'))));
    return std::ranges::find(DeviceNames, TStringView(stem)) != std::end(DeviceNames);
}

/// Runs a writer that throws, and tells how it went.
template <class TWrite>
TSaveOutcome Attempt(TWrite write, TStringView success, TStringView failure) {
    bool saved = false;
    Guarded([&] {
        write();
        // Reached only when `write` returns, so a writer that throws leaves `saved` false.
        saved = true;
    });
    return {saved, TString(saved ? success : failure)};
}

/// Why an encoder gave up, by its answer.
TStringView EncoderFailure(int result) {
    switch (result) {
    case FileCannotOpen: return u"The file cannot be made, or the encoder is missing.";
    case FileBadAudio: return u"The encoder does not take this audio.";
    case FileNoMemory: return u"Out of memory.";
    case FileEmpty: return u"There is no audio to save.";
    default: return u"The encoder failed.";
    }
}

/// What the file system takes: a name of 255 characters, a path of 259.
constexpr size_t MaxNameLength = 255, MaxPathLength = 259;
/// Kept free behind a stem for ".wav" and for the "_12" that makes a name unique.
constexpr size_t ExtensionRoom = 4, UniqueRoom = 8;
/// A stem is never cut shorter than this, even in a folder that leaves no room: the write then fails and says so.
constexpr size_t MinStemLength = 16;

/// The stem cut to what fits behind `folderLength` characters, never inside a surrogate pair, and without the spaces
/// and dots that the system drops from the end of a name.
TString FitFileStem(TString stem, size_t folderLength) {
    // The long folder case keeps the limit from going below `MinStemLength`, and the unsigned
    // subtraction from wrapping. A folder of 100 characters gives room 159 and a stem of up to
    // 147; one of 240 gives room 28 and a stem of 16.
    const size_t room = folderLength + MinStemLength + ExtensionRoom + UniqueRoom < MaxPathLength
                            ? MaxPathLength - folderLength
                            : MinStemLength + ExtensionRoom + UniqueRoom;
    const size_t limit = std::min(room, MaxNameLength) - ExtensionRoom - UniqueRoom;
    if (stem.size() > limit) {
        size_t cut = limit;
        // A high surrogate as the last unit kept would lose its other half, so it goes too.
        if (cut > 0 && stem[cut - 1] >= 0xD800 && stem[cut - 1] < 0xDC00) --cut;
        stem.resize(cut);
        while (!stem.empty() && (stem.back() == u' ' || stem.back() == u'.')) stem.pop_back();
        // The part that was kept can consist of nothing but spaces and dots.
        if (stem.empty()) stem = u"_";
    }
    return stem;
}

} // namespace

// A known extension beats the filter: "a.ogg" is saved as Ogg whichever filter was picked. Other
// names follow the filter, and an index outside the range from WAV to FLAC falls back to plain
// WAV.
TSaveKind ChooseSaveKind(TStringView fileName, int filterIndex) {
    const TString extension = UpperCase(ExtractFileExt(fileName));
    for (const TKindByExtension& known : KindsByExtension)
        if (extension == known.Extension) return known.Kind;
    if (extension == u".WAV" && filterIndex >= int(TSaveKind::WavPack)) return TSaveKind::CompressedWAV;
    if (filterIndex < int(TSaveKind::WAV) || filterIndex > int(TSaveKind::FLAC)) return TSaveKind::WAV;
    return TSaveKind(filterIndex);
}

bool SaveKindHasOptions(TSaveKind kind) {
    // Relies on the order of the enumerators: a kind with options must not be placed before
    // `WavPack`.
    return kind >= TSaveKind::WavPack;
}

TExportChoice DefaultExportChoice(TSaveKind kind) {
    switch (kind) {
    case TSaveKind::Ogg: return {.Quality = -0.5f};
    // The float literal matters: 5.0f / 8 is 0.625, while an integer 5 / 8 would be 0.
    case TSaveKind::FLAC: return {.Quality = 5.0f / 8, .BitDepth = 16};
    case TSaveKind::MP3: return {.Bitrate = 160};
    case TSaveKind::WavPack:
    case TSaveKind::WAV:
    case TSaveKind::CompressedWAV: break;
    }
    return {};
}

TSaveOutcome WriteSampleFile(TWAVSample& sample, TStringView fileName, TSaveKind kind, const TExportChoice& options) {
    ThreadProgress().SetStatusText(u"Saving: " + ExtractFileNameNoExt(fileName));
    // The codecs' writers answer a code, and throw only when the file cannot be made.
    const auto coded = [&](auto write) -> TSaveOutcome {
        try {
            const int result = write();
            if (result == FileOK) return {true, u"Saved."};
            return {false, u"Failed saving. " + TString(EncoderFailure(result))};
        } catch (...) {
            return {false, u"Failed saving. " + CurrentExceptionMessage()};
        }
    };
    switch (kind) {
    case TSaveKind::WavPack: return coded([&] { return SaveWavPackFile(sample, fileName, Round(options.Quality)); });
    case TSaveKind::MP3: return coded([&] { return sample.SaveToMP3File(fileName, options.Bitrate); });
    case TSaveKind::Ogg: return coded([&] { return sample.SaveToOggFile(fileName, options.Quality); });
    case TSaveKind::FLAC:
        return coded([&] { return sample.SaveToFlacFile(fileName, options.BitDepth, options.Quality); });
    case TSaveKind::WAV:
    case TSaveKind::CompressedWAV: break;
    }
    // Both WAV kinds share this call, because the compressed one arrives as a copy that its caller
    // has already encoded.
    return Attempt([&] { sample.SaveToFile(fileName); }, u"Saved.", u"Failed saving.");
}

TSaveOutcome ExportSample24Bit(TWAVSample& sample, TStringView fileName) {
    ThreadProgress().SetStatusText(u"Saving: " + ExtractFileNameNoExt(fileName));
    return Attempt([&] { sample.SaveToFileEx(fileName, true); }, u"Exported.", u"Failed exporting.");
}

TString SaveReport(TStringView fileName, const TSaveOutcome& outcome) {
    return outcome.Saved ? ExtractFileName(fileName) + u" saved." : outcome.Message;
}

// Takes a bare name, not a path, since separators are replaced as well: "a/b?.wav" becomes
// "a_b_.wav". Replacing keeps the length; only a device name grows, by one underscore.
TString SafeFileName(TStringView name) {
    TString safe(name);
    for (char16_t& c : safe)
        if (c < 0x20 || c == 0x7F || ForbiddenCharacters.find(c) != TStringView::npos) c = u'_';
    if (IsDeviceName(safe)) safe.insert(0, u"_");
    return safe;
}

TString RegionFileName(TStringView chosenFile, TStringView regionName) {
    const TString folder = ExtractFilePath(chosenFile);
    const TString base = ExtractFileNameNoExt(chosenFile);
    const TString separator = base.empty() ? TString() : TString(u" - ");
    // The stem is fitted before ".wav" is added, so a cut can never take the extension. The folder
    // counts towards the length but stays outside `SafeFileName`, which would replace its
    // separators.
    return folder + SafeFileName(FitFileStem(base + separator + TString(regionName), folder.size()) + u".wav");
}

TRegionExportResult ExportRegions(TWAVSample& sample, TStringView chosenFile, TRegionExport mode) {
    TRegionExportResult result;
    const int rootNote = sample.RootNote();
    const TWAVWriteFlags flags = mode == TRegionExport::Sampler
                                     ? TWAVWriteFlags{TWAVWriteFlag::NoLoop, TWAVWriteFlag::NoRegions}
                                     : TWAVWriteFlags{};
    const int count = sample.RegionCount();
    for (int i = 0; i < count; ++i) {
        const int start = sample.GetRegion(i)->Start, end = sample.GetRegionEnd(i);
        // The writer is given no key, so each region's key is lent to the sample as its root note;
        // the value saved above is put back after the loop.
        if (mode == TRegionExport::Sampler) sample.SetRootNote(sample.GetRegionKey(i));
        // Named right before its own write, when the files of earlier regions are already in
        // place, so that regions sharing a name get separate files.
        const TString name = MakeUniqueFileName(RegionFileName(chosenFile, sample.GetRegionName(i)));
        // The last index serves as the total: four regions report 0 to 3 of 3.
        ReportProgressText(nullptr, u"Saving: " + ExtractFileNameNoExt(name), i, count - 1);
        if (Attempt([&] { sample.SaveToWAVFile(name, start, end, flags); }, {}, {}).Saved)
            result.Written.push_back(name);
        else
            result.NotWritten.push_back(name);
    }
    sample.SetRootNote(rootNote);
    return result;
}

void AddRecentFile(std::vector<TString>& recent, TStringView fileName) {
    // A name already listed moves to the front instead of appearing twice: adding b to a, b, c
    // gives b, a, c. Past `RecentFileCount`, the entry at the end drops out.
    const auto found = std::ranges::find(recent, fileName);
    if (found != recent.end()) recent.erase(found);
    recent.insert(recent.begin(), TString(fileName));
    if (recent.size() > RecentFileCount) recent.resize(RecentFileCount);
}

} // namespace kestrin
