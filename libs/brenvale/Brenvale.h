#pragma once

// The denoise engine: a spectral denoiser that subtracts a learnt noise profile, a declipper and a declicker, each
// switchable, on one stereo bus (mono arrives with a silent second channel). It is an engine with the plain entries of
// Engine.h; this header adds its parameters and its own operations.
//
// Output lags input by exactly `BrenvaleLatency` frames at every rate, with every section on or off, for blocks of any
// size. The noise profile holds `BrenvaleProfileSize` values from the start: the level of the noise in dB (0 dB is a
// full-scale sine) on bins spaced evenly from 0 Hz to half the sample rate. It is learnt by processing noise with
// `bpAnalyse` on, and survives `EngineReset`, which is where a learning run ends.

#include "Engine.h"

#include <cstdint>

/// The parameters, each 0..1 (p below).
enum TBrenvaleParameter : int32_t {
    bpThreshold = 0,    ///< Where the denoiser begins, relative to the profile: 12p - 6 dB.
    bpAmount = 1,       ///< The most that the denoiser takes away: 37p + 3 dB.
    bpClipLevel = 2,    ///< The declipper's threshold: -9p dBFS.
    bpClickSensitivity, ///< The declicker's sensitivity, 1 + 9p: higher finds smaller clicks.
    bpDenoise = 4,      ///< The denoiser is on above 0.5; so are the switches below.
    bpAnalyse = 5,      ///< Learns the profile instead of denoising; the last latency frames of a run do not count.
    bpDeclip = 6,
    bpDeclick = 7,
    bpRemovedOnly = 8, ///< Outputs only what the engine took away.
    bpPreview = 9,     ///< Set while the output is only listened to; the engine works the same.
    BrenvaleParameterCount = 10
};

/// The operations of `EngineDispatch`. Profile values travel as floats through `data`, `index` of them.
enum TBrenvaleOperation : int32_t {
    boGetProfileSize = 0x75920000, ///< Answers `BrenvaleProfileSize`.
    boGetProfile = 0x75920001,     ///< Fills `data`; answers the number of values written.
    boSetProfile = 0x75920002,     ///< Takes the profile from `data` when `index` is the profile size; answers 1.
    boPrepare = 0x75930000,        ///< Forgets the audio that the engine holds, as `EngineReset` does.
    boStartUp = 0x75930001,        ///< What a caller sends before `boPrepare`: answers the engine's version, 1.
};

constexpr int32_t BrenvaleFFTOrder = 11;
constexpr int32_t BrenvaleProfileSize = (1 << BrenvaleFFTOrder) / 2 + 1;
constexpr int32_t BrenvaleHop = (1 << BrenvaleFFTOrder) / 4;
/// A hop of input gathering, a hop of look-ahead for the repairs, and the transform less one hop.
constexpr int32_t BrenvaleLatency = 5 * BrenvaleHop;
