/*
 * Runs interleaved audio through one of two library engines and hides their differences behind
 * small private calls. Each round asks the engine how many frames it wants, splits that many into
 * channel buffers padded with silence, processes them in place and interleaves the result. Once
 * the input is used up, the engine is flushed until the output is full or nothing more comes.
 * Input and output share one allocation whose second channel starts at FCapacity, so buffer
 * pointers must be taken after the last Reserve.
 */
#include "analysis/TimeStretcher.h"

#include "audio/WAVSample.h"
#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Progress.h"

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

constexpr int ProgressStep = 8192;
/// Above this time ratio the newer engine's mode flag is on.
constexpr double LargeStretch = 6;

/// Each method's mode in its engine; -1 leaves the engine's own choice.
constexpr std::array<int, StretchMethodCount> MethodModes = {-1, 0, 3, 0, -1, -1, 0, 2, 4, 5};

/// Brings `count` frames from `first` on into one buffer a channel.
void Deinterleave(const void* source, bool isFloat, int channels, int first, int count, float* const* buffers) {
    for (int c = 0; c < channels; ++c) {
        float* const target = buffers[c];
        if (isFloat) {
            // Widened before multiplying, so that a long sample's index does not overflow an int.
            const float* values = static_cast<const float*>(source) + ptrdiff_t{first} * channels + c;
            for (int i = 0; i < count; ++i) target[i] = values[ptrdiff_t{i} * channels];
        } else {
            const int16_t* values = static_cast<const int16_t*>(source) + ptrdiff_t{first} * channels + c;
            for (int i = 0; i < count; ++i) target[i] = float(values[ptrdiff_t{i} * channels]) * (1.0f / 32768);
        }
    }
}

void Interleave(const float* const* buffers, int channels, int count, float* target) {
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < count; ++i) target[ptrdiff_t{i} * channels + c] = buffers[c][i];
}

} // namespace

// Time is limited first because the pitch range depends on it. Time 8 allows pitch up to 10 / 8,
// so pitch 3 becomes 1.25; time 0.1 needs at least 1, so pitch 0.5 becomes 1.
void ClampStretchRatios(double& time, double& pitch) {
    time = std::clamp(time, 0.1, 10.0);
    pitch = std::clamp(pitch, 0.1 / time, 10 / time);
    pitch = std::clamp(pitch, 0.25, 4.0);
}

TTimeStretcher::~TTimeStretcher() = default;

int TTimeStretcher::Init(int blockSize, int channels, double sampleRate, int method) {
    if (method < 0 || method >= StretchMethodCount || blockSize < 1 || channels < 1) return 1;
    // UsesElProEngine tests bits 6 to 9 of 0x3C0, so method 7 gets mode 2 in the older engine, and
    // method 2 gets mode 3 in the newer one.
    const int mode = MethodModes[method];
    if (UsesElProEngine(method))
        FEngine.reset(CreateElProEngine(unsigned(blockSize), unsigned(channels), float(sampleRate), mode));
    else
        FEngineV3.reset(CreateElProV3Engine(unsigned(blockSize), unsigned(channels), float(sampleRate), mode, 0.1f));
    if (!HasEngine()) return 1;
    // Set only once an engine exists; after a failed Init the block size stays 0.
    FBlockSize = blockSize;
    Reserve(blockSize);
    return 0;
}

void TTimeStretcher::SetRatios(double factor, int order) {
    if (FEngine) {
        FEngine->SetFormantFactor(float(factor));
        FEngine->SetEnvelopeOrder(order);
    } else if (FEngineV3) {
        FEngineV3->SetFormantFactor(float(factor));
        FEngineV3->SetEnvelopeOrder(order);
    }
}

// Growing wipes the contents and moves the second channel, so it must come before the buffers are
// filled. The spare 1024 frames absorb small rises in demand without a new allocation. There is
// room for two channels whatever the engine's count.
void TTimeStretcher::Reserve(int frames) {
    if (frames <= FCapacity) return;
    FCapacity = frames + 1024;
    FBuffers.assign(2 * size_t(FCapacity), 0.0f);
}

// An engine must exist, here and in the three calls below. The cap at 10 matters for curve values,
// which do not pass through ClampStretchRatios.
void TTimeStretcher::SetStretchPitch(float time, float pitch) {
    if (FEngine)
        FEngine->SetStretchPitch(std::min(time, 10.0f), &pitch, 0);
    else
        FEngineV3->SetStretchPitch(time, &pitch, -1);
}

int TTimeStretcher::FramesNeeded() {
    return FEngine ? FEngine->FramesNeeded() : FEngineV3->FramesNeeded();
}

void TTimeStretcher::ProcessInPlace(int frames) {
    float* channels[] = {FBuffers.data(), FBuffers.data() + FCapacity};
    if (FEngine)
        FEngine->Process(channels, frames, channels);
    else
        FEngineV3->Process(channels, frames, channels);
}

int TTimeStretcher::Flush() {
    float* channels[] = {FBuffers.data(), FBuffers.data() + FCapacity};
    return FEngine ? FEngine->Flush(channels) : FEngineV3->Flush(channels);
}

/// Takes the ratios of the block that starts at `outputPos` from the curve.
void TTimeStretcher::ApplyCurve(int outputPos, double& pitch, bool& modeFlag) {
    // Picks the curve frame nearest to the block: position 3000 with blocks of 1024 gives 2.93, so
    // frame 3. Past its end the curve holds its last value.
    const int k = std::clamp(Round(double(outputPos) / FBlockSize), 0, RatioCurve->Length() - 1);
    const float time = RatioCurve->GetValue(k, 0);
    // The engine is told only when the ratio crosses the limit, not at each block. A ratio of
    // exactly 6 leaves the flag off.
    if (FEngineV3 && (time > LargeStretch) != modeFlag) {
        modeFlag = !modeFlag;
        FEngineV3->SetModeFlag(modeFlag ? -1 : 0, 0);
    }
    // A curve with a single channel leaves the pitch as passed to Process.
    const float curvePitch = RatioCurve->Channels() > 1 ? RatioCurve->GetValue(k, 1) : float(pitch);
    SetStretchPitch(time, curvePitch);
}

void TTimeStretcher::Process(const void* source, float* dest, int sourceFrames, int destFrames, double pitch,
                             int channels, bool sourceIsFloat) {
    // A refused call leaves dest untouched; it is not silenced.
    if (!HasEngine() || !source || !dest || sourceFrames < 1 || destFrames < 1 || channels < 1 || channels > 2) return;
    Run(source, dest, sourceFrames, destFrames, pitch, channels, sourceIsFloat);
}

void TTimeStretcher::Run(const void* source, float* dest, int sourceFrames, int destFrames, double pitch, int channels,
                         bool sourceIsFloat) {
    int outputPos = 0;
    try {
        // The first run finds a new engine. Later runs reset it, or the tail of the previous audio
        // would leak into this one.
        if (std::exchange(FPrimed, true)) {
            if (FEngine)
                FEngine->Reset();
            else
                FEngineV3->Reset();
        }
        double time = double(destFrames) / sourceFrames;
        ClampStretchRatios(time, pitch);
        // Without a curve the ratios hold for the whole run. With one, ApplyCurve sets them before
        // each block.
        if (!RatioCurve) SetStretchPitch(float(time), float(pitch));

        int inputPos = 0;
        bool draining = false, modeFlag = false;
        for (;;) {
            int produced;
            if (!draining) {
                if (RatioCurve && !RatioCurve->IsEmpty()) ApplyCurve(outputPos, pitch, modeFlag);
                const int need = std::max(FramesNeeded(), 0);
                // The same buffers receive the output, so they must hold a full block even when
                // the engine asks for less input.
                Reserve(std::max(need, FBlockSize));
                // Both buffers, whatever this call's channels: a stereo engine fed mono must not hear a stale
                // second channel.
                std::fill_n(FBuffers.data(), need, 0.0f);
                std::fill_n(FBuffers.data() + FCapacity, need, 0.0f);
                // Near the end less is left than wanted: with 4096 needed and 1000 remaining, 1000
                // frames are copied and the other 3096 stay silent.
                const int n = std::min(need, sourceFrames - inputPos);
                if (n > 0) {
                    float* const buffers[] = {FBuffers.data(), FBuffers.data() + FCapacity};
                    Deinterleave(source, sourceIsFloat, channels, inputPos, n, buffers);
                    inputPos += n;
                }
                // The block just filled is still processed; flushing starts in the next round.
                if (inputPos >= sourceFrames) draining = true;
                ProcessInPlace(need);
                produced = FBlockSize;
            } else {
                produced = Flush();
                if (produced <= 0) break;
                produced = std::min(produced, FBlockSize);
            }

            // Cuts the last block at the end of dest, which holds exactly destFrames.
            const int n = std::min(produced, destFrames - outputPos);
            if (n > 0) {
                const float* const buffers[] = {FBuffers.data(), FBuffers.data() + FCapacity};
                Interleave(buffers, channels, n, dest + ptrdiff_t{outputPos} * channels);
                outputPos += n;
                const int position = outputPos + ProgressBase;
                // FNextReport starts at -1, so the first output reports. It outlives the call, so
                // consecutive calls with a rising ProgressBase keep one spacing.
                if (position > FNextReport && ThreadProgress().Callback) {
                    ReportProgress(this, std::min(position, ProgressTotal), ProgressTotal);
                    FNextReport = position + ProgressStep;
                }
            }
            if (outputPos >= destFrames) break;
        }
    } catch (...) {
        // An engine that fails ends the stretch early; the rest is silence.
    }
    // Reached after success and failure alike: outputPos is declared outside the try block and
    // marks where real output ended. When dest is full, the range is empty.
    std::fill(dest + ptrdiff_t{outputPos} * channels, dest + ptrdiff_t{destFrames} * channels, 0.0f);
}

} // namespace kestrin
