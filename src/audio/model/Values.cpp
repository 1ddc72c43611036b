// Reading, measuring and writing out a sample's frames, wherever they lie.

#include "audio/WAVSample.h"
#include "base/VectorTable.h"
#include "dsp/buffers/Blocks.h"

namespace kestrin {

namespace {

constexpr int BlockFrames = 65536;

float PeakOf(const float* values, int count) {
    return PeakAbs({values, size_t(count)});
}

template <class T>
float PeakOf(const T* values, int count) {
    // Starting from zero makes the result at least zero. The lowest value is negated after its
    // conversion to float, as -32768 has no positive counterpart in 16 bits.
    T low = 0, high = 0;
    for (int i = 0; i < count; ++i) low = std::min(low, values[i]), high = std::max(high, values[i]);
    return std::max(LoadValue(high), -LoadValue(low));
}

/// Calls `use` with the channel count as a constant, so that its loops over frames vectorise.
void WithChannelCount(int channels, auto use) {
    channels == 1 ? use(std::integral_constant<int, 1>()) : use(std::integral_constant<int, 2>());
}

} // namespace

// Moves the range into the sample, and a reversed one shrinks to the single frame at `start`.
// Intersect, in contrast, cuts the range and can report that nothing is left.
void TWAVSample::ClampRange(int& start, int& end) const {
    ClampPos(start);
    end = Clamp(end, start, FLength - 1);
}

bool TWAVSample::Intersect(int& start, int& end) const {
    start = std::max(start, 0);
    end = std::min(end, FLength - 1);
    return start <= end;
}

void TWAVSample::ForEachBlock(int start, int end, const std::function<void(const uint8_t*, int)>& use) const {
    if (!Intersect(start, end)) return;
    // A view of its own, so that a long walk does not move the sample's FView.
    TWAVMapView view;
    for (int first = start; first <= end; first += BlockFrames) {
        const int count = std::min(BlockFrames, end - first + 1);
        const uint8_t* frames = view.Map(*this, first, first + count - 1);
        // Thrown in the middle of a walk, so `use` may already have had earlier blocks.
        if (!frames) throw EStreamError(u"The sample's data cannot be read.");
        use(frames, count);
    }
}

// Reads through the caller's view. Frames outside the sample or that cannot be mapped give 0, and
// the channel is clamped, so channel 1 of a mono sample reads channel 0.
float TWAVSample::GetValueMapped(TWAVMapView& view, int frame, int channel) const {
    const uint8_t* values = IsValidPos(frame) ? view.Map(*this, frame, frame) : nullptr;
    if (!values) return 0;
    return VisitValues(FFormat, values, [&](auto* v) { return LoadValue(v[Clamp(channel, 0, FChannels - 1)]); });
}

void TWAVSample::SetValue(int frame, int channel, float value) {
    // FData is without a buffer for a mapped sample, so writes to one are ignored.
    if (!IsValidPos(frame) || channel < 0 || channel >= FChannels || !FData.Data()) return;
    VisitValues(FFormat, GetFramePtr(frame), [&]<class T>(T* values) { values[channel] = StoreValue<T>(value); });
}

// Points into the sample's own buffer when the range lies wholly in memory, so that result holds
// only while the data stays in place. Otherwise the result owns a copy, with zeros outside the
// sample.
TRangeCopy TWAVSample::GetRangeCopy(int start, int end) const {
    if (end < start) return {};
    if (IsInMemory() && start >= 0 && end < FLength) return {GetFramePtr(start)};
    TSampleBuffer copy(size_t(int64_t{end} - start + 1) << FrameShift());
    ExtractRange(copy.Data(), start, end, FChannels, FFormat);
    // Braces evaluate from left to right, so the pointer is read before the buffer is moved.
    return {copy.Data(), std::move(copy)};
}

void TWAVSample::ExtractRange(void* target, int start, int end, int channels, TSampleFormat format) const {
    if (end < start) return;
    const int shift = FrameShiftOf(channels, format);
    const int64_t count = int64_t{end} - start + 1;
    uint8_t* const first = static_cast<uint8_t*>(target);
    // Zeros for the frames before the sample: -10 to 20 is 31 frames, of which 10 are filled here.
    // ForEachBlock then starts at frame 0, and `next` already points to its place.
    uint8_t* next = std::fill_n(first, ClampInt64(-int64_t{start}, 0, count) << shift, 0);
    ForEachBlock(start, end, [&](const uint8_t* frames, int frameCount) {
        ConvertSampleData(frames, next, frameCount, FChannels, channels, FFormat, format);
        next += frameCount << shift;
    });
    // Fills what lies past the sample's end; `next` stands behind the last frame converted.
    std::fill(next, first + (count << shift), 0);
}

bool TWAVSample::ExtractRangeMapped(TWAVMapView& view, void* target, int start, int end, int channels,
                                    TSampleFormat format) const {
    // A negative start is refused, while an end past the sample is cut, leaving the rest of
    // `target` unwritten.
    const uint8_t* frames = start >= 0 && Intersect(start, end) ? view.Map(*this, start, end) : nullptr;
    if (frames) ConvertSampleData(frames, target, end - start + 1, FChannels, channels, FFormat, format);
    return frames != nullptr;
}

void TWAVSample::ReadChannels(std::span<float* const> buffers, int start, int end) const {
    if (end < start) return;
    // For a sample of 100 frames, -10 to 109 gives a count of 120 and a lead of 10. The blocks
    // bring `done` to 110, and the last 10 values are zeroed below.
    const int64_t count = int64_t{end} - start + 1, lead = ClampInt64(-int64_t{start}, 0, count);
    int64_t done = lead;
    ForEachBlock(start, end, [&](const uint8_t* frames, int frameCount) {
        VisitValues(FFormat, frames, [&](auto* values) {
            WithChannelCount(FChannels, [&](auto channels) {
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < frameCount; ++i) buffers[c][done + i] = LoadValue(values[i * channels + c]);
            });
        });
        done += frameCount;
    });
    for (float* buffer : buffers.first(FChannels)) {
        std::fill_n(buffer, lead, 0.0f);
        std::fill(buffer + done, buffer + count, 0.0f);
    }
}

void TWAVSample::WriteChannels(std::span<const float* const> buffers, int start, int end) {
    if (!BeginEdit(start, end)) return;
    VisitValues(FFormat, GetFramePtr(start), [&]<class T>(T* values) {
        WithChannelCount(FChannels, [&, count = end - start + 1](auto channels) {
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) values[i * channels + c] = StoreValue<T>(buffers[c][i]);
        });
    });
}

float TWAVSample::GetFramePeak(int frame) const {
    // Uses the sample's own view, which can move even though the method is const.
    const uint8_t* values = IsValidPos(frame) ? FView.Map(*this, frame, frame) : nullptr;
    return values ? VisitValues(FFormat, values, [&](auto* v) { return PeakOf(v, FChannels); }) : 0;
}

float TWAVSample::GetPeak(int start, int end) const {
    ClampRange(start, end);
    float peak = 0;
    ForEachBlock(start, end, [&](const uint8_t* frames, int count) {
        // Channels are not told apart: the peak is the largest over all their values.
        peak = std::max(peak, VisitValues(FFormat, frames, [&](auto* v) { return PeakOf(v, count * FChannels); }));
    });
    return peak;
}

double TWAVSample::GetRMS(int start, int end) const {
    // An empty sample has no frame to clamp to and nothing to average.
    if (IsEmpty()) return 0;
    ClampRange(start, end);
    double sum = 0;
    ForEachBlock(start, end, [&](const uint8_t* frames, int count) {
        VisitValues(FFormat, frames, [&](auto* values) {
            for (int i = 0; i < count * FChannels; ++i) sum += Sqr(double(LoadValue(values[i])));
        });
    });
    // The mean runs over the values of all channels: a constant 1 on one side and silence on the
    // other give about 0.707.
    return std::sqrt(sum / (double(end - start + 1) * FChannels));
}

bool TWAVSample::IsMonoSignal() const {
    if (FChannels == 1) return true;
    bool equal = true;
    ForEachBlock(0, FLength - 1, [&](const uint8_t* frames, int count) {
        VisitValues(FFormat, frames, [&](auto* values) {
            // Exact comparison, which stops reading values at the first difference. An empty
            // sample counts as mono, since no block is visited.
            for (int i = 0; equal && i < count; ++i) equal = values[2 * i] == values[2 * i + 1];
        });
    });
    return equal;
}

TWaveFormat TWAVSample::GetWaveFormat() const {
    const uint16_t tag = FFormat == TSampleFormat::Int16 ? TWaveFormat::PCM : TWaveFormat::IEEEFloat;
    return TWaveFormat::Linear(tag, FChannels, Round(FSampleRate), BytesPerSample() * 8);
}

void TWAVSample::WriteData(TStream& stream, int start, int end) {
    // Frames outside the sample are skipped, not written as zeros, so the output can be shorter
    // than the range.
    ForEachBlock(start, end,
                 [&](const uint8_t* frames, int count) { stream.WriteBuffer(frames, size_t(count) << FrameShift()); });
}

void TWAVSample::WriteData24(TStream& stream, int start, int end) const {
    // Kept outside the lambda so that the blocks reuse the same memory.
    std::vector<float> floats;
    TBytes packed;
    ForEachBlock(start, end, [&](const uint8_t* frames, int count) {
        floats.resize(count * FChannels);
        packed.resize(3 * floats.size());
        ConvertSampleData(frames, floats.data(), count, FChannels, FChannels, FFormat, TSampleFormat::Float32);
        // The factor of -23 multiplies by 2 to the 23rd: 0.5 becomes 4194304, and 1.0 saturates at
        // 8388607. A packed value takes three bytes.
        IPPFunctions.ippsConvert_32f24s_Sfs(floats.data(), packed.data(), int(floats.size()), -23);
        stream.WriteBytes(packed);
    });
}

} // namespace kestrin
