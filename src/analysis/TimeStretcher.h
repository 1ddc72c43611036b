#pragma once

#include "analysis/StretchLibrary.h"
#include "base/Object.h"

#include <array>
#include <string_view>
#include <vector>

namespace kestrin {

class TWAVSample;

/// The methods that `TTimeStretcher::Init` takes. `smResample` is the callers' own: they resample and never stretch.
enum TStretchMethod : int {
    smResample = 0,
    smV3Generic = 1,
    smV3Mono = 2,
    smV3Generic2 = 3,
    smV3Plain = 4,
    smV3Plain2 = 5,
    smGeneric = 6,
    smTransient = 7,
    smMono = 8,
    smSpeech = 9,
};
inline constexpr int StretchMethodCount = 10;

/// The method list of the tools, in order: a line that begins with "-" heads a group and is no method.
inline constexpr std::array<std::u16string_view, 9> StretchMethodItems = {
    u"Resample",   u"-Stretch engine", u"e3 generic", u"e3 mono",  u"-Legacy stretch engine",
    u"e2 generic", u"e2 transient",    u"e2 mono",    u"e2 speech"};

/// The method that each selectable item of `StretchMethodItems` stands for.
inline constexpr std::array<TStretchMethod, 7> StretchMethodOfItem = {smResample,  smV3Generic, smV3Mono, smGeneric,
                                                                      smTransient, smMono,      smSpeech};

/// The newer engine serves every method but those of the older one.
constexpr bool UsesElProEngine(int method) {
    return method >= 0 && method < 16 && (0x3C0 >> method & 1) != 0;
}

/// Limits Time to 0.1 .. 10, then Pitch so that Time x Pitch lies within 0.1 .. 10, and last Pitch to 0.25 .. 4, which
/// wins over the product. The tools call it before they size their output.
void ClampStretchRatios(double& time, double& pitch);

/// Stretches interleaved frames to a new length and shifts their pitch, through one engine of the stretch library.
/// Create, `Init`, perhaps `SetRatios`, set the progress fields, `Process` once or more. One thread at a time.
class TTimeStretcher : public TObject {
public:
    ~TTimeStretcher() override;

    /// Makes the engine of `method` (1 to 9) for blocks of up to `blockSize` frames. Answers 1 when there is no
    /// engine (the library is missing), and the caller skips the stretch; 0 otherwise. Once for each object.
    int Init(int blockSize, int channels, double sampleRate, int method);
    /// Keeps the formants: the spectral envelope moves by Pitch / `factor`, at a resolution of 44100 / `order` Hz.
    void SetRatios(double factor, int order);

    /// Stretches `sourceFrames` interleaved frames (16-bit, or floats with `sourceIsFloat`) into exactly `destFrames`
    /// interleaved floats at `pitch`. One or two channels; both counts at least 1. What the engine does not deliver
    /// is silence.
    void Process(const void* source, float* dest, int sourceFrames, int destFrames, double pitch, int channels,
                 bool sourceIsFloat);

    /// Progress reports (`ProgressBase` + output position) of `ProgressTotal`, every 8192 frames.
    int ProgressBase = 0, ProgressTotal = 0;
    /// When set, one frame for each output block: channel 0 the time ratio, channel 1 (when there is one) the pitch.
    /// Not owned.
    const TWAVSample* RatioCurve = nullptr;

    int BlockSize() const { return FBlockSize; }
    bool HasEngine() const { return FEngine || FEngineV3; }

private:
    void Reserve(int frames);
    void SetStretchPitch(float time, float pitch);
    int FramesNeeded();
    void ProcessInPlace(int frames);
    int Flush();
    void ApplyCurve(int outputPos, double& pitch, bool& modeFlag);
    void Run(const void* source, float* dest, int sourceFrames, int destFrames, double pitch, int channels,
             bool sourceIsFloat);

    TLibraryObject<halvern::IElProEngine> FEngine;
    TLibraryObject<halvern::IElProV3Engine> FEngineV3;
    int FBlockSize = 0;
    bool FPrimed = false;
    std::vector<float> FBuffers;
    int FCapacity = 0;
    int FNextReport = -1;
};

} // namespace kestrin
