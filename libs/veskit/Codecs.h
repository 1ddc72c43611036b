#pragma once

// What the two formats share, inside the library.

#include "veskit/Veskit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrin::veskit {

struct TCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TCloseFile>;

TFile OpenFile(const std::filesystem::path& name, bool forWriting);

/// A load in progress, and afterwards the owner of what the caller's record points to.
class TDecoded {
public:
    /// Without a target the library keeps one buffer a channel itself.
    TDecoded(float maxSeconds, int64_t fileSize, TVeskitProgress progress, void* context,
             const TVeskitTarget* target = nullptr)
        : FMaxSeconds(maxSeconds), FFileSize(fileSize), FProgress(progress), FContext(context), FTarget(target) {}
    TDecoded(const TDecoded&) = delete;
    ~TDecoded();

    /// `expectedFrames` is what the stream says that it holds: it is believed as far as a file of this size could hold
    /// `mostFramesPerByte` frames a byte, and otherwise taken only as a hint. False for a layout that makes no sense,
    /// or that the target refuses.
    bool Begin(int channels, int64_t rate, int64_t expectedFrames, double mostFramesPerByte = 0);
    bool HasLayout(int channels, int64_t rate) const { return channels == int(FChannels.size()) && rate == FRate; }
    bool IsFull() const { return FFrames >= FFrameLimit; }
    /// The target did not take the file's layout.
    bool Refused() const { return FRefused; }

    /// Makes room for more frames and has `fill(channel, target, count, stride)` write them, `stride` floats apart.
    /// False when there is no room.
    bool Append(int64_t frames, auto fill) {
        frames = std::min(frames, FFrameLimit - FFrames);
        if (!Reserve(FFrames + frames)) return false;
        for (size_t c = 0; c < FChannels.size(); ++c) fill(c, FChannels[c] + FFrames * FStride, frames, FStride);
        Advance(frames);
        return true;
    }

    /// Takes a comment of the form "NAME=text", if it is the title or the comment.
    void OfferTag(std::string_view tag);
    int64_t Frames() const { return FFrames; }
    /// Gives back the room of its own buffers beyond the frames, then fills the record.
    void Describe(TVeskitInfo& info);

private:
    bool Reserve(int64_t frames);
    void Advance(int64_t frames);

    float FMaxSeconds;
    int64_t FFileSize;
    TVeskitProgress FProgress;
    void* FContext;
    const TVeskitTarget* FTarget;
    /// The first value of each channel: its own buffer, or its place in the target's frames.
    std::vector<float*> FChannels;
    int64_t FStride = 1;
    bool FRefused = false;
    int FRate = 0;
    int64_t FFrames = 0, FCapacity = 0, FExpected = 0, FLikely = 0, FFrameLimit = INT64_MAX;
    std::optional<std::string> FTitle, FComment;
};

/// Both read from the file's position, where their format's signature stands.
TVeskitStatus DecodeVorbis(std::FILE* file, TDecoded& decoded);
TVeskitStatus DecodeFLAC(std::FILE* file, TDecoded& decoded);

/// The settings of a save, checked.
struct TEncoding {
    int Channels, Rate, Bits;
    float Quality;                 ///< 0 to 1.
    std::vector<std::string> Tags; ///< Each "NAME=text".
};

/// The operations are false when they fail. The file outlives the encoder.
class TFormatEncoder {
public:
    virtual ~TFormatEncoder() = default;
    virtual bool Start(std::FILE* file, const TEncoding& encoding) = 0;
    virtual bool Encode(const float* interleaved, int frames) = 0;
    virtual bool Finish() = 0;
};

std::unique_ptr<TFormatEncoder> NewVorbisEncoder();
std::unique_ptr<TFormatEncoder> NewFLACEncoder();

} // namespace kestrin::veskit
