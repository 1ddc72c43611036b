/*
 * Picks a loader by the file's extension from one table and runs it. The status text is announced
 * before the load, and a slice grid beside the file is applied after it. The same table answers
 * what kind a name has, so both questions always agree.
 */
#include "audio/formats/SampleLoader.h"

#include "audio/WAVSample.h"
#include "audio/formats/AIFFReader.h"
#include "audio/formats/CodecFiles.h"
#include "audio/formats/SliceGrid.h"
#include "audio/formats/mp3/MP3Files.h"
#include "audio/formats/rex/REXReader.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/formats/wavpack/WavPackFiles.h"
#include "base/Progress.h"

namespace kestrin {

namespace {

struct TLoader {
    TStringView Extension;
    TSampleFileKind Kind;
    TStringView Verb;
    int (*Load)(TWAVSample&, TStringView fileName);
};

// Extensions are in upper case with their dot, because `FindLoader` raises the name's extension
// and compares exactly. A new format needs only a row here and a kind.
constexpr TLoader Loaders[] = {
    {u".WAV", TSampleFileKind::WAV, u"Loading", LoadWAVFile},
    {u".AIF", TSampleFileKind::AIFF, u"Loading", LoadAIFFFile},
    {u".AIFF", TSampleFileKind::AIFF, u"Loading", LoadAIFFFile},
    {u".SND", TSampleFileKind::AIFF, u"Loading", LoadAIFFFile},
    {u".WV", TSampleFileKind::WavPack, u"Loading", LoadWavPackFile},
    {u".MP3", TSampleFileKind::MP3, u"Decoding", LoadMP3File},
    {u".RX2", TSampleFileKind::REX, u"Importing", LoadREXFile},
    {u".REX", TSampleFileKind::REX, u"Importing", LoadREXFile},
    {u".RCY", TSampleFileKind::REX, u"Importing", LoadREXFile},
    {u".OGG", TSampleFileKind::Ogg, u"Decoding", LoadCodecFile},
    {u".FLAC", TSampleFileKind::FLAC, u"Decoding", LoadCodecFile},
};

// "kick.Wav" finds ".WAV"; a name without a known extension gives null.
const TLoader* FindLoader(TStringView fileName) {
    const TString extension = UpperCase(ExtractFileExt(fileName));
    const TLoader* found = std::ranges::find(Loaders, extension, &TLoader::Extension);
    return found != std::end(Loaders) ? found : nullptr;
}

} // namespace

TSampleFileKind GetSampleFileKind(TStringView fileName) {
    const TLoader* loader = FindLoader(fileName);
    return loader ? loader->Kind : TSampleFileKind::Unknown;
}

int LoadSampleFile(TWAVSample& sample, TStringView fileName) {
    const TLoader* loader = FindLoader(fileName);
    if (!loader) return FileUnknownKind;

    const TString name(fileName); // It may be the sample's own, which the load clears.
    SetLoadingStatus(loader->Verb, name);
    const int result = loader->Load(sample, name);
    // This happens whatever the loader answered, so a WAV that failed to load is named too.
    if (loader->Kind == TSampleFileKind::WAV) sample.SetFileName(name);
    // Regions that came with the audio win: the grid is read only when the sample has none.
    ReadGridSideCar(sample, name, true);
    return result;
}

void SetLoadingStatus(TStringView verb, TStringView fileName) {
    ThreadProgress().SetStatusText(TString(verb) + u": " + ExtractFileNameLower(fileName));
    ReportProgress(nullptr, 0, 0);
}

} // namespace kestrin
