// "Clean up (denoise)": a range run through the denoise engine, which subtracts a learnt noise profile, declips and
// declicks. The tool does none of it itself; it sets the engine up, feeds it blocks, and lines its output up with
// the input. A profile is learnt first by an analysis run over a stretch of noise alone.
#pragma once

#include "tools/envelope/ToolControls.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrin {

class TMEQMap;
class TObject;
class TWAVSample;

struct TDenoiseSettings {
    static constexpr TStringView FormName = u"MEDenoiseToolForm";
    /// In the data folder's "Maps": the correction of the profile that Reset brings back.
    static constexpr TStringView DefaultProfileMapFile = u"Denoiser - default.znv";

    int ScaleWheel = 0; ///< The frequency axis / 256: 0 linear, 1 logarithmic. Not stored.
    int DenThresWheel = 500;
    int DenAmtWheel = 500;
    int ClipSensWheel = 900;
    int ClickSensWheel = 250;
    bool UseDenBox = true;
    bool NoiseOnlyBox = false; ///< Outputs only what the denoiser takes away.
    bool UseClipBox = false;
    bool UseClickBox = false;

    /// The stored wheels; the frequency axis starts linear at every opening.
    static constexpr TToolControl<TDenoiseSettings> Controls[] = {
        {u"DenThresWheel", &TDenoiseSettings::DenThresWheel, 0, 1000, 500},
        {u"DenAmtWheel", &TDenoiseSettings::DenAmtWheel, 0, 1000, 500},
        {u"ClipSensWheel", &TDenoiseSettings::ClipSensWheel, 0, 1000, 900},
        {u"ClickSensWheel", &TDenoiseSettings::ClickSensWheel, 0, 1000, 250},
    };
    bool operator==(const TDenoiseSettings&) const = default;
};

/// The tags of the wheels, by which their hints are told apart.
enum TDenoiseHintTag : int { dtThreshold = 0, dtAmount = 1, dtClipLevel = 2, dtClickSensitivity = 3 };

/// What a moved wheel shows: the denoiser's threshold (-6..+6 dB) and amount (3.0..40.0), the declipper's threshold
/// (-9..0 dB) and the declicker's sensitivity (1.0..10.0).
TString DenoiseHint(const TDenoiseSettings& settings, int tag);

/// The hint of a value on the profile editor's level axis: the profile level that it stands for and the correction.
TString ProfileLevelHint(double value);

/// What the denoise tool asks of its engine. The engine lives in another process, so every call may find it gone:
/// `Process` says so for its block, whose output must not be taken from a dead engine, and `Answering` for the
/// answers that came before.
class IDenoiseEngine {
public:
    virtual ~IDenoiseEngine() = default;
    /// Whether the engine was found and opened.
    virtual bool Loaded() const = 0;
    /// Whether the engine is still there to answer: false once it has died or stopped answering.
    virtual bool Answering() const { return true; }
    /// Frames by which the output lags the input.
    virtual int32_t Latency() const = 0;
    virtual void SetParameter(int32_t index, float value) = 0;
    virtual void Reset() = 0;
    /// One block, one buffer a channel. False when the engine did not process it: it has died or stopped answering.
    virtual bool Process(const float* const* inputs, float* const* outputs, int32_t frames) = 0;
    /// One of the engine's own operations.
    virtual int64_t Dispatch(int32_t opcode, int32_t index, int64_t value, void* data) = 0;
};

/// One parameter as the engine takes it, 0..1.
struct TEngineParameter {
    int32_t Index = 0;
    float Value = 0;
    bool operator==(const TEngineParameter&) const = default;
};
/// The engine's parameters for a run, in the order in which they are set: the switches before the values they
/// govern, the kind of run last.
std::array<TEngineParameter, 10> DenoiseParameters(const TDenoiseSettings& settings, bool analyze, bool preview);

// The engine's profile. Counts outside what the engine holds are its own to refuse.

int32_t EngineProfileSize(IDenoiseEngine& engine);
/// `count` values into `profile`, which holds at least as many.
void ReadEngineProfile(IDenoiseEngine& engine, std::span<float> profile);
void WriteEngineProfile(IDenoiseEngine& engine, std::span<const float> profile);
/// Has the engine ready for its first run, after opening.
void PrepareEngine(IDenoiseEngine& engine);

/// The learnt profile corrected by the map: for bin i of n, at i / n of the map's Nyquist frequency, the profile's
/// value in dB plus the map's gain there (0.5 is 0 dB, each end 24 dB away). The map must be set up for a rate.
std::vector<float> CorrectedProfile(std::span<const float> profile, const TMEQMap& map);

/// How one run of the engine over a range went.
enum class TDenoiseResult {
    Done,
    Empty,       ///< The sample has no frames: the engine was not touched.
    EngineLost,  ///< The engine stopped answering: the sample is as it was.
    BlockFailed, ///< The engine answered that it could not process a block: the sample is as it was.
    NoMemory,    ///< The range's output could not be held aside: the sample is as it was.
};

/// Runs frames `start`..`end` through the engine in blocks of `DenoiseBlockFrames`, with the engine's latency fed
/// past the end (silence beyond the sample) and taken off the front, so that the output lines up with the input.
/// An analysis leaves the audio alone and takes the engine's learnt profile into `learnt`; any other run sets the
/// engine to `profile` when its size fits, and writes the range back only once the whole of it came through. Both
/// convert the sample to 32-bit float on success. Progress goes to the calling thread's record, from `sender`.
TDenoiseResult RunDenoiseRange(IDenoiseEngine& engine, TWAVSample& sample, int start, int end,
                               const TDenoiseSettings& settings, bool analyze, bool preview,
                               std::span<const float> profile, std::vector<float>& learnt, TObject* sender = nullptr);

inline constexpr int32_t DenoiseBlockFrames = 16384;

/// Why a run changed nothing, for the hint line; empty when it did its work.
TStringView DenoiseFailureText(TDenoiseResult result);

} // namespace kestrin
