/*
 * Keeps one undo step of a sample and trades it with the live one. Store takes the state before
 * the edit. Each Swap then writes the current frames to the other file, reads the wanted ones back
 * and exchanges the memory copy and the file name, so that undo and redo take the same path. The
 * first Swap must be an undo, because only that writes the redo file.
 */
#include "editor/core/SampleUndo.h"

#include "audio/formats/FileResults.h"
#include "audio/formats/wav/WAVReader.h"
#include "base/Files.h"

namespace kestrin {

namespace {

std::unique_ptr<TWAVSample> CopyOf(const TWAVSample& sample, bool withData) {
    auto copy = std::make_unique<TWAVSample>();
    copy->Assign(sample, withData ? AllSampleParts : AllPartsButData);
    return copy;
}

/// Reads a whole sample aside; null when it cannot.
std::unique_ptr<TWAVSample> LoadAside(const TString& fileName) {
    auto loaded = std::make_unique<TWAVSample>();
    // The frames must not depend on the file, which a later Swap writes again and the destructor
    // removes.
    loaded->SetMapFile(false);
    if (fileName.empty() || LoadWAVFile(*loaded, fileName) != FileOK || !loaded->IsInMemory()) return nullptr;
    return loaded;
}

/// What a file read back gives the sample: its frames and what the file can hold, but not its own name.
constexpr TSampleParts LoadedParts =
    AllSampleParts.Without(TSamplePart::CopyData).Without(TSamplePart::FileNames).With(TSamplePart::MoveData);

} // namespace

TSampleSnapshot::~TSampleSnapshot() {
    // Only names made of a base are ever touched.
    if (FFileBase.empty()) return;
    for (const bool redo : {false, true}) RemoveFile(FileName(redo));
}

void TSampleSnapshot::Store(const TWAVSample& sample, bool withData, bool withProperties, TStringView tempFolder) {
    FSampleFileName = sample.FileName();
    if (withData && !tempFolder.empty()) {
        const TString base = TString(tempFolder) + NewGUIDString();
        const_cast<TWAVSample&>(sample).SaveToWAVFile(base + u"_U.wav", 0, MaxInt);
        // Set only once the save has returned, so that a throw leaves HasFiles false.
        FFileBase = base;
        FFileRates[0] = sample.SampleRate();
        // The file has the frames now, so the copy below takes only the properties.
        withData = false;
    }
    if (withData || withProperties) {
        FSampleCopy = CopyOf(sample, withData);
        FCopyHasData = withData;
    }
}

bool TSampleSnapshot::Swap(TWAVSample& sample, bool redo) {
    std::unique_ptr<TWAVSample> loaded;
    if (HasFiles()) {
        // The sample changes only once both files are whole.
        if (!Guarded([&] { sample.SaveToWAVFile(FileName(!redo), 0, MaxInt); })) return false;
        loaded = LoadAside(FileName(redo));
        if (!loaded) return false;
        // A rate of 44100.5 would lose its fraction in the file, so the one kept beside it is put
        // back.
        loaded->SetSampleRate(FFileRates[redo]);
        FFileRates[!redo] = sample.SampleRate();
    }
    // Taken before any Assign, and with the same parts as the kept copy, so that the next Swap can
    // go back.
    std::unique_ptr<TWAVSample> current = FSampleCopy ? CopyOf(sample, FCopyHasData) : nullptr;
    const TString name = std::exchange(FSampleFileName, sample.FileName());
    if (loaded) {
        sample.Assign(*loaded, LoadedParts);
        sample.DataChanged();
    }
    if (FSampleCopy) {
        // After the frames, so that the kept properties win over what the file brought.
        sample.Assign(*FSampleCopy, FCopyHasData ? AllSampleParts : PropertyParts);
        if (FCopyHasData) sample.DataChanged();
        FSampleCopy = std::move(current);
    }
    // Without a property copy only this brings the name back, as LoadedParts leaves file names
    // out.
    sample.SetFileName(name);
    return true;
}

bool TSampleSnapshot::RestoreTo(TWAVSample& target, bool redo) const {
    // `redo` picks only the file. The memory copy is whatever state the last Swap left, so the
    // caller must ask for that same state.
    if (HasFiles()) {
        std::unique_ptr<TWAVSample> loaded = LoadAside(FileName(redo));
        if (!loaded) return false;
        loaded->SetSampleRate(FFileRates[redo]);
        target.Assign(*loaded, LoadedParts);
    }
    if (FSampleCopy) target.Assign(*FSampleCopy, FCopyHasData ? AllSampleParts : PropertyParts);
    return true;
}

} // namespace kestrin
