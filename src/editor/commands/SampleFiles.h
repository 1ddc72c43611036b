// What the sample's file commands decide and write, apart from their dialogs: the format a save takes from the name and
// the filter, the writing itself with a report of what really happened, the files of a region export, and the list of
// recent files.
#pragma once

#include "audio/WAVSample.h"

#include <optional>
#include <vector>

namespace kestrin {

/// What a save needs of an option dialog that was accepted: the quality or level, FLAC's bit depth, MP3's bit rate.
struct TExportChoice {
    float Quality = 0;
    int BitDepth = 0;
    int Bitrate = 0;
};

/// How a sample is saved; the plain and compressed WAV kinds are also the save dialog's first two filters.
enum class TSaveKind : int { WAV = 1, CompressedWAV, WavPack, MP3, Ogg, FLAC };

/// The save dialog's filters, in the order of `TSaveKind`.
inline constexpr TStringView SaveFilter =
    u"Microsoft wave file (*.wav)|*.wav|Microsoft compressed wave file (*.wav)|*.wav|WavPack audio file (*.wv)|*.wv|"
    u"MPEG 3 audio file (*.mp3)|*.mp3|Ogg Vorbis audio file (*.ogg)|*.ogg|FLAC audio file (*.flac)|*.flac";
/// The 24-bit export and the region export offer WAV alone.
inline constexpr TStringView WAVFilter = u"Microsoft wave file (*.wav)|*.wav";
/// The load dialog's filters; it opens on the last, every supported file.
inline constexpr TStringView LoadFilter =
    u"Microsoft wave file (*.wav)|*.wav|Apple AIFF audio file (*.aif;*.aiff;*.snd)|*.aif;*.aiff;*.snd|"
    u"WavPack audio file (*.wv)|*.wv|MPEG 3 audio file (*.mp3)|*.mp3|Ogg Vorbis audio file (*.ogg)|*.ogg|"
    u"FLAC audio file (*.flac)|*.flac|ReCycle loop file (*.rx2;*.rex;*.rcy)|*.rx2;*.rex;*.rcy|"
    u"Supported sound file (*.wav;*.aif;*.aiff;*.snd;*.wv;*.mp3;*.ogg;*.flac;*.rx2;*.rex;*.rcy)|"
    u"*.wav;*.aif;*.aiff;*.snd;*.wv;*.mp3;*.ogg;*.flac;*.rx2;*.rex;*.rcy";
inline constexpr int LoadFilterIndex = 8;

/// A known extension decides; ".wav" with a compressed format's filter is compressed WAV; anything else follows the
/// filter (1 to 6), and plain WAV for a filter out of range.
TSaveKind ChooseSaveKind(TStringView fileName, int filterIndex);

/// Whether the kind asks an option dialog first.
bool SaveKindHasOptions(TSaveKind kind);

/// What the option dialog of `kind` offers before the user moves it: Ogg's quality 0.5, lossless WavPack, FLAC's
/// level 5 of 8 at 16 bits, MP3 at 160 kbit/s. A save uses it when no dialog can be asked.
TExportChoice DefaultExportChoice(TSaveKind kind);

/// What a save did, for the user.
struct TSaveOutcome {
    bool Saved = false;
    /// "Saved.", "Exported.", "Failed saving.", "Failed exporting." or "Failed encoding."; an encoder's failure adds
    /// its reason after "Failed saving. ".
    TString Message;
};

/// Writes the sample in one of the formats whose writers need no question of the system: plain WAV and the four that
/// take the options of their dialog. Every writer replaces the file only once it is whole, so a failure leaves an
/// existing one as it was. It reports progress under "Saving: " and the name.
TSaveOutcome WriteSampleFile(TWAVSample& sample, TStringView fileName, TSaveKind kind, const TExportChoice& options);

/// Writes the sample as 24-bit WAV, an export that leaves the sample's file name alone.
TSaveOutcome ExportSample24Bit(TWAVSample& sample, TStringView fileName);

/// What the progress line reports when a save is over: " saved." after the bare name only when it was.
TString SaveReport(TStringView fileName, const TSaveOutcome& outcome);

/// A name that can only be a file in the folder it is put in: the separators, the wildcards, the quotes, the pipe and
/// control characters become "_", and a name that the system keeps for a device gets a "_" in front.
TString SafeFileName(TStringView name);

/// The file that region `regionName` goes to when the user chose `chosenFile`: beside it, named after it, " - " and
/// the region, as WAV. It never lies outside the chosen file's folder, and a long name is cut to what the file system
/// takes with room left to make it unique.
TString RegionFileName(TStringView chosenFile, TStringView regionName);

/// The two region exports: for common use, or for a sampler, with each region's key as the root note and without
/// the loop and the region markers.
enum class TRegionExport { Common, Sampler };

struct TRegionExportResult {
    std::vector<TString> Written;
    std::vector<TString> NotWritten; ///< The files of the regions that failed.
};

/// Writes every region as a WAV file of its own beside `chosenFile`, each under a name that is not taken yet. A region
/// that fails to write is listed and the rest go on. The sample's root note is as it was afterwards.
TRegionExportResult ExportRegions(TWAVSample& sample, TStringView chosenFile, TRegionExport mode);

/// The number of recent files that the editor keeps.
inline constexpr size_t RecentFileCount = 10;

/// Moves `fileName` to the front of the list, which keeps at most `RecentFileCount` entries; an empty list gets it as
/// its only entry.
void AddRecentFile(std::vector<TString>& recent, TStringView fileName);

} // namespace kestrin
