// Cutting, pasting and rearranging a sample's frames.

#include "audio/WAVSample.h"
#include "base/Memory.h"
#include "base/VectorTable.h"
#include "dsp/Random.h"
#include "dsp/buffers/ZeroCrossing.h"

namespace kestrin {

namespace {

// The sum is formed in 64 bits and held below MarkerEnd, so that shifting an ordinary position
// cannot yield the value MarkerEnd.
int Shifted(int position, int64_t distance) {
    return int(ClampInt64(position + distance, MinInt, MarkerEnd - 1));
}

// Frame 441 at 44100 Hz becomes frame 480 at 48000 Hz.
int Rescaled(int position, double oldRate, double newRate) {
    return oldRate == newRate ? position : Round(position / oldRate * newRate);
}

} // namespace

// Clips the range to the sample and answers whether anything is left of it. The frames are brought
// into memory first, because callers go on to take pointers to them.
bool TWAVSample::BeginEdit(int& start, int& end) {
    EnsureInMemory();
    DataChanged();
    return Intersect(start, end);
}

// Answers the interleaved values of the clipped range, so stereo frames 2 to 4 give 6 values from
// index 4. The whole sample becomes Float32, not just the range. The span points into FData and
// must not be used after a resize or another conversion.
std::span<float> TWAVSample::BeginFloatEdit(int& start, int& end) {
    if (!BeginEdit(start, end)) return {};
    ConvertFormat(FChannels, TSampleFormat::Float32);
    return Values<float>().subspan(size_t(start) * FChannels, size_t(end - start + 1) * FChannels);
}

// A negative count removes frames: -3 at position 5 takes out frames 5 to 7. A count of 0 moves
// nothing but still validates and reports a change, which DeleteRange relies on for an empty
// range.
void TWAVSample::InsertFrames(int pos, int count, bool zeroFill) {
    if (count > 0) CheckedSampleLength(int64_t{FLength} + count, FChannels, FFormat);
    EnsureInMemory();
    // Has to be settled before OpenGap raises FLength.
    const bool appends = count >= 0 && pos >= FLength;
    if (count >= 0)
        OpenGap(Clamp(pos, 0, FLength), count, zeroFill);
    else if (int last = SaturateToInt(int64_t{pos} - count - 1); Intersect(pos, last))
        CloseGap(pos, last - pos + 1);
    Validate();
    DataChanged(appends);
}

void TWAVSample::OpenGap(int pos, int count, bool zeroFill) {
    // Resizing can move the buffer, so the frame pointers below are fetched after it.
    FData.Resize(size_t(FLength + count) << FrameShift());
    MoveBytes(GetFramePtr(pos), GetFramePtr(pos + count), (FLength - pos) << FrameShift());
    if (zeroFill) ZeroBytes(GetFramePtr(pos), count << FrameShift());
    FLength += count;
    // Ten frames inserted at 100 turn a region from 50 to 120 into one from 50 to 130, and a
    // region that starts at 100 then starts at 110.
    MoveRegions([&](TWAVRegion& region) {
        if (region.Start >= pos) region.Start = Shifted(region.Start, count);
        if (!region.IsMarker() && region.End >= pos) region.End = Shifted(region.End, count);
    });
}

void TWAVSample::CloseGap(int pos, int count) {
    const int after = pos + count;
    // The tail is moved down before the buffer shrinks, or its last frames would be lost.
    MoveBytes(GetFramePtr(after), GetFramePtr(pos), (FLength - after) << FrameShift());
    FLength -= count;
    FData.Resize(DataSize());
    MoveRegions([&](TWAVRegion& region) {
        // With frames 100 to 109 removed, a start at 120 becomes 110, while a start within the gap
        // becomes -1.
        if (region.Start >= pos) region.Start = region.Start < after ? -1 : region.Start - count;
        if (!region.IsMarker() && region.End >= pos) region.End = std::max(region.End - count, pos);
    });
}

void TWAVSample::InsertSilence(int start, int end) {
    // Computed in 64 bits, and an end before the start counts as no frames.
    InsertFrames(start, int(ClampInt64(int64_t{end} - start + 1, 0, MaxInt)));
}

void TWAVSample::DeleteRange(int start, int end, bool toClipboard) {
    if (!Intersect(start, end)) return InsertFrames(FLength, 0);
    if (toClipboard) CopyToClipboard(start, end);
    // This is the negated length of the range: frames 10 to 14 give -5.
    InsertFrames(start, start - end - 1);
}

void TWAVSample::Crop(int start, int end) {
    // The tail goes first, so that `start` still names the same frame afterwards. Keeping 3 to 6
    // of ten frames deletes 7 to 9 and then 0 to 2.
    DeleteRange(Shifted(end, 1), FLength - 1);
    DeleteRange(0, Shifted(start, -1));
}

// Leaves at least one frame of the range, even if all of it is silent. On return `start` and `end`
// hold the bounds in the old numbering; PrepareImpulse uses that to learn how many leading frames
// went.
void TWAVSample::TrimSilence(int& start, int& end, float threshold) {
    if (IsEmpty()) return;
    ClampRange(start, end);
    const int first = start, last = end;
    while (start < end && GetFramePeak(start) <= threshold) ++start;
    while (start < end && GetFramePeak(end) <= threshold) --end;
    if (end < last) DeleteRange(end + 1, last);
    if (first < start) DeleteRange(first, start - 1);
}

void TWAVSample::Silence(int start, int end) {
    if (BeginEdit(start, end)) ZeroBytes(GetFramePtr(start), (end - start + 1) << FrameShift());
}

void TWAVSample::GenerateNoise(int start, int end, bool gaussian, float amplitude, int seed) {
    const std::span<float> values = BeginFloatEdit(start, end);
    // The generators fill one contiguous run, so each channel is made here and then spread over
    // the interleaved values.
    std::vector<float> noise(values.size() / FChannels);
    Tmt19937 seeds;
    SeedFromClock(seeds);
    for (int c = 0; c < FChannels && !noise.empty(); ++c) {
        // A given seed starts every channel from the same state, so the channels come out alike
        // and the call can be repeated. RandomSeed draws a new state for each channel.
        uint32_t state = seed == RandomSeed ? seeds.NextUInt32() : uint32_t(seed);
        // For Gaussian noise the amplitude is the standard deviation, which single values may
        // exceed; for uniform noise it is the bound.
        if (gaussian)
            IPPFunctions.ippsRandGauss_Direct_32f(noise.data(), int(noise.size()), 0, amplitude, &state);
        else
            IPPFunctions.ippsRandUniform_Direct_32f(noise.data(), int(noise.size()), -amplitude, amplitude, &state);
        for (size_t i = 0; i < noise.size(); ++i) values[i * FChannels + c] = noise[i];
    }
}

void TWAVSample::PasteSample(TWAVSample& source, int& start, int& end, TPasteMode mode) {
    // A negative end makes PasteSampleAt derive the range from the length of the source.
    end = -1;
    PasteSampleAt(source, 0, start, end, mode, true);
}

void TWAVSample::PasteSampleAt(TWAVSample& source, int sourcePos, int& start, int& end, TPasteMode mode,
                               bool copyRegions) {
    EnsureInMemory();
    // Matching formats and opening a gap would change the source while it is being read, so a
    // sample is pasted into itself from a snapshot.
    if (&source == this) {
        TWAVSample snapshot(*this, true);
        return PasteSampleAt(snapshot, sourcePos, start, end, mode, copyRegions);
    }

    // Sums of integer values could overflow, so mixing is done in floating point. MatchFormat only
    // widens and cannot undo this.
    if (mode == TPasteMode::Mix) ConvertFormat(FChannels, TSampleFormat::Float32);
    // MatchFormat may change both rates, and the positions passed in refer to the old ones. If
    // 22050 Hz is raised to 44100 Hz, position 1000 becomes 2000.
    const double ownRate = FSampleRate, sourceRate = source.FSampleRate;
    MatchFormat(source);
    sourcePos = Rescaled(sourcePos, sourceRate, source.FSampleRate);
    start = Clamp(Rescaled(start, ownRate, FSampleRate), 0, FLength);
    // Without an end, the rest of the source is pasted: start 100, source position 10 and 50
    // source frames give 139, and so a count of 40.
    const int64_t last =
        end >= 0 ? Rescaled(end, ownRate, FSampleRate) : int64_t{start} + source.FLength - sourcePos - 1;
    const int count = CheckedSampleLength(last - start + 1, FChannels, FFormat);
    // The caller gets back the last frame pasted, in the numbering of the new rate.
    end = SaturateToInt(last);
    if (count == 0) return;

    const TRangeCopy pasted = source.GetRangeCopy(sourcePos, Shifted(sourcePos, count - 1));
    const bool appends = start == FLength;
    // The gap is not zeroed, as the pasted frames overwrite it below. The other modes lengthen the
    // sample just where the range runs past its end.
    if (mode == TPasteMode::Insert)
        InsertFrames(start, count, false);
    else if (end >= FLength)
        InsertFrames(FLength, end - FLength + 1);

    if (mode == TPasteMode::Mix) {
        VisitValues(FFormat, GetFramePtr(start), [&]<class T>(T* values) {
            std::transform(values, values + count * FChannels, reinterpret_cast<const T*>(pasted.Frames), values,
                           std::plus<T>());
        });
    } else {
        MoveBytes(pasted.Frames, GetFramePtr(start), count << FrameShift());
    }
    DataChanged(appends);
    if (copyRegions) PasteRegions(source, sourcePos, start, count);
}

void TWAVSample::PasteRegions(const TWAVSample& source, int sourcePos, int start, int count) {
    const auto isPasted = [&](const TWAVRegion& region) {
        // A region belongs to the paste if its start does; its end may lie beyond the pasted
        // frames.
        return !region.IsEmpty() && InRange64(int64_t{region.Start} - sourcePos, 0, count - 1);
    };
    // Pasting source position 10 at 100 moves a region from 15 to 20 to 105 to 110. A marker's end
    // is not a position and is left alone.
    const auto moved = [distance = int64_t{start} - sourcePos](TWAVRegion region) {
        region.Start = Shifted(region.Start, distance);
        if (!region.IsMarker()) region.End = Shifted(region.End, distance);
        return region;
    };
    for (const TWAVRegion& region : source.FRegions)
        if (isPasted(region)) FRegions.push_back(moved(region));
    // A loop that this sample already has takes precedence over the source's.
    if (!HasLoop() && isPasted(source.FLoop)) {
        FLoop = moved(source.FLoop);
        FLoopMode = source.FLoopMode;
    }
    ValidateRegions(false, true);
}

void TWAVSample::Reverse(int start, int end) {
    if (!BeginEdit(start, end)) return;
    VisitValues(FFormat, GetFramePtr(start),
                [&](auto* values) { std::reverse(values, values + (end - start + 1) * FChannels); });
    SwapChannels(start, end); // Reversing the values has also exchanged the two of each frame.

    MoveRegions([&](TWAVRegion& region) {
        // Mirrors each position inside the range: when 10 to 19 is reversed, 12 becomes 17. A
        // region from 12 to 15 comes out as 17 and 14, so its ends are exchanged below.
        for (int* position : {&region.Start, &region.End})
            if (InRange64(*position, start, end)) *position = start + (end - *position);
        if (region.End < region.Start) std::swap(region.Start, region.End);
    });
    if (!FRegionsFixed) Validate();
}

void TWAVSample::InvertPolarity(int start, int end) {
    if (!BeginEdit(start, end)) return;
    VisitValues(FFormat, GetFramePtr(start), [&]<class T>(T* values) {
        for (T& value : std::span(values, (end - start + 1) * FChannels)) value = StoreValue<T>(-LoadValue(value));
    });
}

void TWAVSample::SwapChannels(int start, int end) {
    if (FChannels != 2 || !BeginEdit(start, end)) return;
    VisitValues(FFormat, GetFramePtr(start), [&](auto* values) {
        for (int i = 0; i <= end - start; ++i) std::swap(values[2 * i], values[2 * i + 1]);
    });
}

void TWAVSample::ChannelToMono(int start, int end, int channel) {
    if (FChannels != 2 || !BeginEdit(start, end)) return;
    const int kept = channel != 0, count = end - start + 1;
    // Only a range that covers the whole sample makes it mono. Otherwise the kept channel is
    // copied over the other one and the sample stays stereo.
    const bool whole = count == FLength;
    VisitValues(FFormat, GetFramePtr(start), [&](auto* values) {
        // Packing in place is sound because i never exceeds 2 * i + kept, so no value is
        // overwritten before it has been read.
        for (int i = 0; i < count; ++i) values[whole ? i : 2 * i + 1 - kept] = values[2 * i + kept];
    });
    if (!whole) return;
    FChannels = 1;
    FData.Resize(DataSize());
}

int TWAVSample::FindZeroCrossing(int pos, int from, int to) const {
    constexpr double DefaultReachSeconds = 0.05;
    if (IsEmpty()) return pos;
    ClampPos(pos);
    // A negative `from` asks for the default reach, which at 44100 Hz is 2205 frames either way.
    if (from < 0) {
        const int64_t reach = Round(FSampleRate * DefaultReachSeconds);
        from = Shifted(pos, -reach);
        to = Shifted(pos, reach);
    }
    // Both bounds are held so that `pos` lies between them, which keeps the offsets below at most
    // 0 and at least 0.
    from = Clamp(from, 0, pos);
    to = Clamp(to, pos, FLength - 1);

    TWAVMapView view;
    const uint8_t* first = view.Map(*this, from, to);
    if (!first) return pos;
    // The pointer stands at `pos` and the limits are relative to it: with `from` 90 and `pos` 100
    // the search may go back 10 frames. Float64 data is not searched and gives `pos` itself.
    return pos + VisitValues(FFormat, first + ((pos - from) << FrameShift()), [&]<class T>(const T* origin) {
               if constexpr (std::is_same_v<T, double>)
                   return 0;
               else
                   return FChannels == 2 ? FindZeroCrossingStereo(origin, from - pos, to - pos)
                                         : FindZeroCrossingMono(origin, from - pos, to - pos);
           });
}

} // namespace kestrin
