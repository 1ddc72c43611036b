#include "veskit/Codecs.h"

#include <algorithm>

namespace kestrin::veskit {

namespace {

constexpr int64_t MaxValues = INT32_MAX / sizeof(float);

/// Without a bound of the format's own, a header is believed as far as its file could hold that many values,
/// compressed this well.
constexpr int64_t LikelyValuesPerByte = 32;

/// Past what the stream said, the storage grows by a quarter of what it holds, so that it overshoots by at most that
/// much before it is cut to the frames, and a copy of it, where the system has to make one, stays rare.
constexpr int64_t FewestFramesAdded = 65536;
constexpr int64_t MostFramesAdded = int64_t{1} << 24;

constexpr int64_t FramesPerReport = 65536;

std::optional<std::string_view> TagValue(std::string_view tag, std::string_view prefix) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (!std::ranges::equal(tag.substr(0, prefix.size()), prefix, {}, upper)) return {};
    return tag.substr(prefix.size());
}

} // namespace

TDecoded::~TDecoded() {
    if (!FTarget) std::ranges::for_each(FChannels, std::free);
}

bool TDecoded::Begin(int channels, int64_t rate, int64_t expectedFrames, double mostFramesPerByte) {
    if (!FChannels.empty() || channels < 1 || rate < 1 || rate > INT32_MAX) return false;
    if (FTarget) {
        const int64_t most = FTarget->Begin(FTarget->Context, channels, int32_t(rate));
        if (most <= 0) {
            FRefused = true;
            return false;
        }
        FFrameLimit = most;
        FStride = channels;
    }
    FChannels.resize(channels);
    FRate = int(rate);
    if (FMaxSeconds > 0)
        FFrameLimit = std::min(FFrameLimit, int64_t(std::min(double(FMaxSeconds) * FRate, double(INT32_MAX))));
    FExpected = std::clamp<int64_t>(expectedFrames, 0, std::min<int64_t>(FFrameLimit, INT32_MAX));
    const double believable = mostFramesPerByte > 0 ? double(FFileSize) * mostFramesPerByte
                                                    : double(FFileSize) * LikelyValuesPerByte / channels;
    FLikely = int64_t(std::min(double(FExpected), believable));
    return true;
}

bool TDecoded::Reserve(int64_t frames) {
    const int64_t channels = std::ssize(FChannels), most = MaxValues / channels;
    if (frames <= FCapacity) return true;
    if (frames > most) return false;
    // All at once where the stream says how long it is, so that there is no copy and nothing to spare.
    const int64_t added = std::clamp(frames / 4, FewestFramesAdded, MostFramesAdded);
    const int64_t capacity = std::min({FLikely >= frames ? FLikely : frames + added, most, FFrameLimit});
    if (FTarget) {
        float* const first = FTarget->Reserve(FTarget->Context, capacity);
        if (!first) return false;
        for (size_t c = 0; c < FChannels.size(); ++c) FChannels[c] = first + c;
        FCapacity = capacity;
        return true;
    }
    for (float*& channel : FChannels) {
        void* grown = std::realloc(channel, capacity * sizeof(float));
        if (!grown) return false;
        channel = static_cast<float*>(grown);
    }
    FCapacity = capacity;
    return true;
}

void TDecoded::Advance(int64_t frames) {
    const bool due = (FFrames + frames) / FramesPerReport > FFrames / FramesPerReport;
    FFrames += frames;
    if (due && FProgress) FProgress(FContext, int32_t(FFrames), int32_t(std::max(FExpected, FFrames)));
}

void TDecoded::OfferTag(std::string_view tag) {
    if (!FTitle) FTitle = TagValue(tag, "TITLE=");
    if (!FComment) FComment = TagValue(tag, "COMMENT=");
    if (!FComment) FComment = TagValue(tag, "DESCRIPTION=");
}

void TDecoded::Describe(TVeskitInfo& info) {
    // A target cuts its storage itself, when it takes the frames.
    if (!FTarget && FFrames > 0 && FFrames < FCapacity) {
        for (float*& channel : FChannels)
            if (void* shrunk = std::realloc(channel, FFrames * sizeof(float))) channel = static_cast<float*>(shrunk);
        FCapacity = FFrames;
    }
    info.SampleRate = FRate;
    info.Channels = int32_t(FChannels.size());
    info.Data = FTarget ? nullptr : FChannels.data();
    info.Title = FTitle ? FTitle->c_str() : nullptr;
    info.Comment = FComment ? FComment->c_str() : nullptr;
    info.Frames = FFrames;
    info.Storage = this;
}

} // namespace kestrin::veskit
