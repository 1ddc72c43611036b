#pragma once

#include "audio/WAVSample.h"

#include <array>
#include <memory>

namespace kestrin {

/// What one undo step keeps of a sample: its frames in a temporary file, or in memory when there is no folder for
/// them, and a copy of its properties. Restoring swaps it with the sample, so that it then holds the redo. The files
/// go with the snapshot.
class TSampleSnapshot {
public:
    TSampleSnapshot() = default;
    ~TSampleSnapshot();
    TSampleSnapshot(const TSampleSnapshot&) = delete;
    TSampleSnapshot& operator=(const TSampleSnapshot&) = delete;

    /// Throws when the frames cannot be written; nothing is left behind then. With an empty folder, or without
    /// `withData`, the frames are not kept aside.
    void Store(const TWAVSample& sample, bool withData, bool withProperties, TStringView tempFolder);
    /// Swaps the kept state with the sample's. False, with the sample as it was, when the kept frames cannot be read
    /// back or the current ones cannot be written.
    bool Swap(TWAVSample& sample, bool redo);
    /// Builds the kept state in `target`, leaving the snapshot as it is.
    bool RestoreTo(TWAVSample& target, bool redo) const;

    /// "_U.wav" holds the state before the step, "_R.wav" the one after it.
    TString FileName(bool redo) const {
        return FFileBase.empty() ? TString() : FFileBase + (redo ? u"_R.wav" : u"_U.wav");
    }
    bool HasFiles() const { return !FFileBase.empty(); }

private:
    /// Everything but the frames, the rate among it.
    static constexpr TSampleParts PropertyParts = AllPartsButData;

    TString FFileBase;
    /// The rate of the state in each file, by `redo`: a WAV file keeps only whole hertz.
    std::array<double, 2> FFileRates{};
    TString FSampleFileName;
    std::unique_ptr<TWAVSample> FSampleCopy;
    bool FCopyHasData = false;
};

} // namespace kestrin
