#pragma once

#include "audio/WAVSample.h"
#include "audio/formats/FileResults.h"

#include <optional>

namespace kestrin {

class TParseWAV;

/// Called for each chunk, also for those inside a list. Any answer but `FileOK` ends the walk.
using TWAVChunkEvent = std::function<int(TParseWAV& parser, std::string_view id, TByteView payload)>;

/// A handler for one load, which fills the parser's sample with the audio and all that the chunks say about it.
TWAVChunkEvent WAVChunkHandler();

/// Walks the chunks of a RIFF WAVE image. A chunk that is cut short gives what it has. One parser serves one load, and
/// each way of loading answers a `TFileResult`.
class TParseWAV {
public:
    explicit TParseWAV(TWAVSample& sample, TWAVChunkEvent onChunk = WAVChunkHandler())
        : FSample(sample), FOnChunk(std::move(onChunk)) {}

    /// For audio that came from elsewhere. With `headerOnly` the image lacks the data chunk's payload.
    void SkipData(bool headerOnly = false) { FSkipData = true, FDataHeaderOnly = headerOnly; }

    int LoadFromFile(TStringView fileName);
    int LoadFromMemory(TByteView image);
    int LoadFromClipboard();

    // For the handler

    TWAVSample& Sample() const { return FSample; }
    bool IsInList() const { return FListDepth > 0; }
    /// The first format chunk's record, once: only the first data chunk after it counts. Null otherwise.
    const TWaveFormat* ClaimData();
    /// The file's mapping, when the image is one, and where a payload lies in it.
    const std::shared_ptr<const TFileMapping>& Mapping() const { return FMapping; }
    int64_t OffsetOf(TByteView payload) const { return payload.data() - FImage.data(); }

private:
    int Parse(TByteView image);
    int WalkChunks(TByteView chunks);
    int VisitChunk(std::string_view id, TByteView payload);

    TWAVSample& FSample;
    TWAVChunkEvent FOnChunk;
    TByteView FImage;
    std::shared_ptr<const TFileMapping> FMapping;
    std::optional<TWaveFormat> FFormat;
    int FListDepth = 0;
    bool FHadData = false, FSkipData = false, FDataHeaderOnly = false;
};

/// Resets the sample, except for its load options, and loads the file.
int LoadWAVFile(TWAVSample& sample, TStringView fileName);

} // namespace kestrin
