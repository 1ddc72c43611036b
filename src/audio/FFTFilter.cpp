/*
 * Convolves a range of the target with an impulse in overlapping transforms and mixes the result
 * back in. The target is first raised to a common rate and channel count and the range follows;
 * then each block is multiplied by the impulse's spectrum into the output sample. Mixing scales
 * that output in place, and the tail is later added from the same scaled frames, so it has to
 * follow the mix.
 */
#include "audio/FFTFilter.h"

#include "base/Progress.h"
#include "base/VectorTable.h"
#include "dsp/Mixing.h"
#include "dsp/ResampleQuality.h"

namespace kestrin {

namespace {

/// Each transform yields more new frames than this, however long the impulse is.
constexpr int LeastHop = 32768;

/// The values of `count` frames of a float sample.
std::span<float> FramesOf(TWAVSample& sample, int start, int count) {
    return sample.Values<float>().subspan(size_t(start) * sample.Channels(), size_t(count) * sample.Channels());
}

} // namespace

/// One transform's worth of values for each channel.
class TFFTFilter::TChannelBlocks {
public:
    TChannelBlocks(int channels, int size) : FChannels(channels), FSize(size), FValues(size_t(channels) * size) {}

    int Size() const { return FSize; }
    /// A mono block serves both channels.
    float* operator[](int channel) { return &FValues[size_t(std::min(channel, FChannels - 1)) * FSize]; }
    std::array<float*, 2> From(int index) { return {(*this)[0] + index, (*this)[1] + index}; }

    void Zero(int64_t from, int64_t limit) {
        // A limit below `from` is raised to it, so a range that misses the block clears nothing.
        from = ClampInt64(from, 0, FSize);
        for (float* block : From(0)) std::fill(block + from, block + ClampInt64(limit, from, FSize), 0.0f);
    }

private:
    int FChannels, FSize;
    std::vector<float> FValues;
};

void TFFTFilter::AnnounceResampling(double rate) const {
    ThreadProgress().SetStatusText(FProgressPrefix + u"Resampling to " + IntToStr(Round(rate)) + u"Hz");
}

void TFFTFilter::MatchRates(int& start, int& end) {
    if (!FTarget || FImpulse.IsEmpty()) return;
    FTarget->EnsureInMemory();
    const double rate = std::max(FTarget->SampleRate(), FImpulse.SampleRate());
    // Taken before the target's rate changes: from 44100 to 88200 Hz it is 2, and frame 100
    // becomes 200. A second call gets 1 and leaves the range alone.
    const double factor = rate / FTarget->SampleRate();
    AnnounceResampling(rate);
    FTarget->ConvertFormat(std::max(FTarget->Channels(), FImpulse.Channels()), TSampleFormat::Float32);
    FTarget->SetSampleRate(rate, BestKernelQuality);
    start = Round(start * factor);
    end = Round(end * factor);
    FTarget->ClampRange(start, end);
}

void TFFTFilter::ReadInput(TChannelBlocks& blocks, int64_t first, int start, int end) const {
    if (first >= FTarget->Length()) return blocks.Zero(0, blocks.Size());
    FTarget->ReadChannels(blocks.From(0), int(first), int(first + blocks.Size() - 1));
    if (FSettings.PadStart) blocks.Zero(0, start - first);
    if (FSettings.PadEnd) blocks.Zero(end - first + 1, blocks.Size());
}

void TFFTFilter::Filter(int& start, int& end) {
    FOutput.FreeData();
    if (!FTarget || FTarget->IsEmpty() || FImpulse.IsEmpty()) return;
    MatchRates(start, end);
    ThreadProgress().SetStatusText(FProgressPrefix + u"Filtering...");

    const int channels = FTarget->Channels(), overlap = FImpulse.Length() - 1;
    // An impulse of 48000 frames gives order 17: 131072 values, of which 47999 overlap and 83073
    // are new.
    const int order = Log2Ceil(FImpulse.Length() + LeastHop);
    if (order != FFFT.Order() && !FFFT.Setup(order)) throw ESampleError(u"The impulse is too long.");
    const int size = FFFT.Size(), hop = size - overlap;

    TChannelBlocks response(FImpulse.Channels(), size), blocks(channels, size);
    FImpulse.ReadChannels(response.From(0), 0, size - 1);
    // Counts the impulse's own channels: a mono response is one block behind both indices, and a
    // second pass would transform it twice.
    for (int c = 0; c < FImpulse.Channels(); ++c) FFFT.Forward(response[c], response[c]);

    // Output frame 0 is the convolution at input frame start - latency + overlap. With a latency
    // equal to the overlap it uses no input after `start`; a smaller one looks ahead.
    const int64_t first = int64_t{start} - Latency();
    const int64_t wanted = int64_t{end} - start + 1 + std::max(Latency(), 0);
    FOutput.SetFormat(channels, TSampleFormat::Float32);
    if (!FOutput.SetLength(CheckedSampleLength((wanted + hop - 1) / hop * hop, channels, TSampleFormat::Float32)))
        throw std::bad_alloc();

    float peak = 0;
    for (int done = 0; done < FOutput.Length() && peak >= 0; done += hop) {
        ReadInput(blocks, first + done, start, end);
        for (int c = 0; c < channels; ++c) {
            FFFT.Forward(blocks[c], blocks[c]);
            IPPFunctions.ippsMulPack_32f(blocks[c], response[c], blocks[c], size);
            FFFT.Inverse(blocks[c], blocks[c]);
        }
        // What comes before the overlap has wrapped around the transform.
        FOutput.WriteChannels(blocks.From(overlap), done, done + hop - 1);
        ReportProgress(this, done, FOutput.Length());

        if (FPeakLimit <= 0) continue;
        peak = std::max(peak, FOutput.GetPeak(done, done + hop - 1));
        if (peak >= FPeakLimit) peak = -1;
    }
    // Overwrites the limit, so it has to be set again before the next run; -1 tells that this one
    // gave up.
    FPeakLimit = peak;
}

bool TFFTFilter::HasOutputFor(int& start, int& end) const {
    if (FOutput.IsEmpty() || FTarget->IsEmpty()) return false;
    FTarget->EnsureInMemory();
    // Gives both samples the same interleaved float layout, which `Mix` and `AddTail` rely on.
    FTarget->ConvertFormat(FOutput.Channels(), TSampleFormat::Float32);
    FTarget->ClampRange(start, end);
    return true;
}

void TFFTFilter::Mix(int start, int end) {
    if (!HasOutputFor(start, end)) return;
    ReportProgressText(this, FProgressPrefix + u"Mixing...", 0, 0);
    const int count = std::min(end - start + 1, FOutput.Length());

    float gain = WetGain();
    // When matching levels, a silent wet signal keeps the plain wet gain, since its level cannot
    // divide.
    if (Mode() != TImpulseMode::MatchLevel)
        gain *= ImpulseGain();
    else if (const double wetLevel = FOutput.GetRMS(0, count - 1); wetLevel > 0)
        gain = float(gain * FTarget->GetRMS(start, end) / wetLevel);
    // Includes the tail, which `AddTail` adds at a gain of 1: 1000 frames with a latency of 200
    // scale frames 0 to 1199.
    if (gain != 1) FOutput.Amplify(0, SaturateToInt(int64_t{count} - 1 + TailLength()), gain);

    const std::span<float> dry = FramesOf(*FTarget, start, count), wet = FramesOf(FOutput, 0, count);
    if (DryGain() != 0) MulAddKernel(dry, wet, DryGain());
    std::ranges::copy(wet, dry.begin());
    FTarget->DataChanged();
}

void TFFTFilter::AddTail(int start, int& end) {
    if (!AddsTail() || !HasOutputFor(start, end)) return;
    const int wetStart = end - start + 1, count = std::min(TailLength(), FOutput.Length() - wetStart);
    if (count <= 0) return;
    // With 1000 frames, a range ending at 999 and a tail of 200, silence fills frames 1000 to
    // 1199. The spans are taken afterwards, as lengthening may move the data.
    if (end + count >= FTarget->Length()) FTarget->InsertSilence(FTarget->Length(), end + count);
    MulAddKernel(FramesOf(FOutput, wetStart, count), FramesOf(*FTarget, end + 1, count), 1);
    FTarget->DataChanged();
    end += count;
}

} // namespace kestrin
