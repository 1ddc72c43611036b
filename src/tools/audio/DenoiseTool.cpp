/*
 * Runs a range of a sample through the external denoise engine and turns wheel settings into hint
 * texts and engine parameters. `RunDenoiseRange` drives a run: it checks the sample, reserves
 * memory, sets the engine up, feeds it blocks through `FeedBlocks` and only then touches the
 * audio. Processed blocks collect in a separate `TRangeOutput`, so a failure halfway leaves
 * nothing half written. An analysis run discards the output and reads back the engine's learnt
 * profile instead. `CorrectedProfile` prepares such a profile for a later run by adding the gain
 * curve of a map.
 */
#include "tools/audio/DenoiseTool.h"

#include "audio/WAVSample.h"
#include "base/Processor.h"
#include "base/Progress.h"
#include "brenvale/Brenvale.h"
#include "dsp/ValueTexts.h"
#include "tools/audio/EQMap.h"

#include <algorithm>
#include <new>

namespace kestrin {

// The factors map the wheel's 0..1000 onto the shown range. For example, a threshold wheel of 500
// gives 500 * 0.012 - 6 = 0 dB, and a clip wheel of 900 gives -0.9 dB. An unknown tag gives an
// empty text.
TString DenoiseHint(const TDenoiseSettings& settings, int tag) {
    switch (tag) {
    case dtThreshold: return DbToText(settings.DenThresWheel * 0.012 - 6);
    case dtAmount: return FloatToFixed(settings.DenAmtWheel * 0.037 + 3, 1);
    case dtClipLevel: return DbToText(settings.ClipSensWheel * 0.009 - 9);
    case dtClickSensitivity: return FloatToFixed(settings.ClickSensWheel * 0.009 + 1, 1);
    default: return {};
    }
}

// One axis value read on two scales: 0.5 shows as -60 dB of profile and 0 dB of correction, 1 as 0
// dB and +24 dB. The factor 48 has to agree with `GainRangeDb` in `CorrectedProfile`, or the hint
// would show another gain than the one applied.
TString ProfileLevelHint(double value) {
    return u"Profile: " + FloatToFixed((value - 1) * 120, 2) + u"dB  EQ: " + FloatToFixed((value - 0.5) * 48, 2) +
           u"dB";
}

std::array<TEngineParameter, 10> DenoiseParameters(const TDenoiseSettings& settings, bool analyze, bool preview) {
    const auto onOff = [](bool on) { return on ? 1.0f : 0.0f; };
    return {{
        {bpDenoise, onOff(settings.UseDenBox)},
        {bpThreshold, float(settings.DenThresWheel * 0.001)},
        {bpAmount, float(settings.DenAmtWheel * 0.001)},
        {bpDeclip, onOff(settings.UseClipBox)},
        {bpClipLevel, float(1 - settings.ClipSensWheel * 0.001)},
        {bpDeclick, onOff(settings.UseClickBox)},
        {bpClickSensitivity, float(settings.ClickSensWheel * 0.001)},
        {bpAnalyse, onOff(analyze)},
        {bpRemovedOnly, onOff(settings.NoiseOnlyBox)},
        {bpPreview, onOff(preview)},
    }};
}

// The engine answers in 64 bits. A negative answer becomes 0, which the callers take as having no
// profile, and the upper bound keeps the cast from overflowing.
int32_t EngineProfileSize(IDenoiseEngine& engine) {
    return static_cast<int32_t>(ClampInt64(engine.Dispatch(boGetProfileSize, 0, 0, nullptr), 0, MaxInt));
}

void ReadEngineProfile(IDenoiseEngine& engine, std::span<float> profile) {
    engine.Dispatch(boGetProfile, int32_t(profile.size()), 0, profile.data());
}

void WriteEngineProfile(IDenoiseEngine& engine, std::span<const float> profile) {
    // The engine only reads the buffer.
    engine.Dispatch(boSetProfile, int32_t(profile.size()), 0, const_cast<float*>(profile.data()));
}

// Start-up goes before prepare.
void PrepareEngine(IDenoiseEngine& engine) {
    engine.Dispatch(boStartUp, 0, 0, nullptr);
    engine.Dispatch(boPrepare, 0, 0, nullptr);
}

std::vector<float> CorrectedProfile(std::span<const float> profile, const TMEQMap& map) {
    constexpr double GainRangeDb = 48;
    std::vector<float> corrected(profile.size());
    TMEnvPlayState state;
    // One scan state walks the map from left to right and is moved by the distance between
    // neighbouring bins, so the bins must be visited in rising order. At a rate of 44100 with 1024
    // bins, bin 512 lies at 11025 Hz; a map value of 0.75 there adds (0.75 - 0.5) * 48 = 12 dB.
    map.StartScanState(state);
    double position = 0;
    const double nyquist = map.Rate() * 0.5, bins = double(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        const double next = map.HzToPosition(double(i) / bins * nyquist);
        map.AdvanceScan(state, next - position);
        position = next;
        corrected[i] = float(profile[i] + (state.Value - 0.5) * GainRangeDb);
    }
    return corrected;
}

namespace {

/// The block buffers of one run: the engine's two channels in and out, zeroed, so that a mono sample's second
/// channel arrives silent.
struct TBlockBuffers {
    std::vector<float> In[2], Out[2];

    TBlockBuffers() {
        for (auto* side : {&In, &Out})
            for (std::vector<float>& buffer : *side) buffer.assign(DenoiseBlockFrames, 0.0f);
    }
    // The pointers lead into the vectors, so they hold only while this object lives and its
    // buffers are not resized. Both channels are handed out even for a mono sample.
    std::array<float*, 2> Inputs() { return {In[0].data(), In[1].data()}; }
    std::array<float*, 2> Outputs() { return {Out[0].data(), Out[1].data()}; }
};

/// The output of the whole range, kept aside until every block has come through.
struct TRangeOutput {
    std::vector<float> Channels[2];

    // Turns a failed allocation into false, so that the caller can refuse before the engine or the
    // audio is touched. For mono the second channel stays an empty vector.
    bool Allocate(int channels, int frames) {
        try {
            for (int c = 0; c < channels; ++c) Channels[c].assign(size_t(frames), 0.0f);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

/// Puts the engine's state into the run: every parameter, and outside an analysis the corrected profile.
void SetUpRun(IDenoiseEngine& engine, const TDenoiseSettings& settings, bool analyze, bool preview,
              std::span<const float> profile) {
    for (const TEngineParameter& parameter : DenoiseParameters(settings, analyze, preview))
        engine.SetParameter(parameter.Index, parameter.Value);
    if (analyze) return;
    engine.Reset();
    const int32_t size = EngineProfileSize(engine);
    // A profile of another size is not sent, and the engine then keeps whatever profile it has.
    if (size != 0 && profile.size() == size_t(size)) WriteEngineProfile(engine, profile);
}

/// The blocks of the run. The engine is fed `latency` frames past `end`, and its output is taken `latency` frames
/// later, into `output` from `start` on.
bool FeedBlocks(IDenoiseEngine& engine, const TWAVSample& sample, int start, int end, int latency, bool analyze,
                TRangeOutput& output, TObject* sender) {
    TBlockBuffers buffers;
    const int channels = sample.Channels();
    const std::array<float*, 2> inputs = buffers.Inputs(), outputs = buffers.Outputs();
    // Computed in 64 bits, since a range near the top of int plus the latency would overflow.
    const int64_t last = int64_t{end} + latency, total = last - start;
    for (int64_t pos = start; pos <= last; pos += DenoiseBlockFrames) {
        const int64_t blockEnd = std::min(pos + DenoiseBlockFrames - 1, last);
        int count = int(blockEnd - pos + 1);
        // Only the sample's own channels are filled. The arrays hold two pointers, so a sample may
        // have at most two channels.
        sample.ReadChannels(std::span(inputs).first(size_t(channels)), int(pos), int(blockEnd));
        if (!engine.Process(inputs.data(), outputs.data(), count)) return false;
        if (!analyze) {
            // Output frame `pos` belongs to input frame `pos - latency`; what falls before `start`
            // is skipped. With start 0, end 19999 and latency 1000, the first block of 16384 skips
            // 1000 frames and fills 0..15383, and the second, of 4616 frames, fills 15384..19999.
            // With a latency above the block size, whole blocks are skipped and `count` drops to
            // 0.
            int64_t out = pos - latency;
            int skip = 0;
            if (out < start) {
                skip = int(std::min<int64_t>(start - out, count));
                count -= skip;
                out = start;
            }
            for (int c = 0; c < channels && count > 0; ++c)
                std::copy_n(outputs[c] + skip, count, output.Channels[c].begin() + (out - start));
        }
        ReportProgress(sender, int(pos - start), int(total));
    }
    return true;
}

} // namespace

TDenoiseResult RunDenoiseRange(IDenoiseEngine& engine, TWAVSample& sample, int start, int end,
                               const TDenoiseSettings& settings, bool analyze, bool preview,
                               std::span<const float> profile, std::vector<float>& learnt, TObject* sender) {
    // Has to come before the clamps, whose upper bound would be -1 for an empty sample.
    if (sample.Length() < 1) return TDenoiseResult::Empty;
    start = std::clamp(start, 0, sample.Length() - 1);
    end = std::clamp(end, start, sample.Length() - 1);
    // An analysis needs no room for output, so only the other runs allocate it.
    TRangeOutput output;
    if (!sample.LoadIntoMemory() || (!analyze && !output.Allocate(sample.Channels(), end - start + 1)))
        return TDenoiseResult::NoMemory;

    ResetFPU();
    ResetSSE();
    SetUpRun(engine, settings, analyze, preview, profile);
    engine.Reset();
    // A negative latency counts as none, and the upper bound of 64 blocks, 1048576 frames, limits
    // how much is fed past the end on the engine's word.
    const int latency = std::clamp(engine.Latency(), 0, DenoiseBlockFrames * 64);
    ReportProgressText(sender, analyze ? u"Analyzing..." : u"Denoising...", 0, 1);
    bool fed = FeedBlocks(engine, sample, start, end, latency, analyze, output, sender);
    std::vector<float> profileRead;
    if (fed && analyze) {
        engine.Reset();
        profileRead.resize(size_t(EngineProfileSize(engine)));
        if (!profileRead.empty()) ReadEngineProfile(engine, profileRead);
    }
    // A profile or a block from an engine that went away on the way is no answer; a block that the engine could not
    // process ends the run as well, since its output is no result.
    const bool answering = engine.Answering();
    // The floating-point state is reset again after the last engine call and ahead of the early
    // returns, so that failed runs leave with it reset too.
    ResetFPU();
    ResetSSE();
    // Tested before `fed`, because a lost engine also makes `Process` return false and would
    // otherwise be reported as a failed block.
    if (!answering) return TDenoiseResult::EngineLost;
    if (!fed) return TDenoiseResult::BlockFailed;
    // `learnt` is replaced only here, so a failed analysis keeps the caller's earlier profile.
    if (analyze) learnt = std::move(profileRead);

    sample.ConvertFormat(sample.Channels(), TSampleFormat::Float32);
    if (!analyze) {
        // For mono the second pointer comes from an empty vector; `first` leaves it out of the
        // write.
        const float* written[] = {output.Channels[0].data(), output.Channels[1].data()};
        sample.WriteChannels(std::span(written).first(size_t(sample.Channels())), start, end);
    }
    return TDenoiseResult::Done;
}

// `Empty` gives no text either, the same as `Done`.
TStringView DenoiseFailureText(TDenoiseResult result) {
    switch (result) {
    case TDenoiseResult::EngineLost: return u"The denoiser stopped answering: the sample is left as it was.";
    case TDenoiseResult::BlockFailed:
        return u"The denoiser failed while processing the selection: the sample is left as it was.";
    case TDenoiseResult::NoMemory: return u"Not enough memory to denoise the selection.";
    default: return {};
    }
}

} // namespace kestrin
