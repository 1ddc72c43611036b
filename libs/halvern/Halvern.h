#pragma once

// The stretch library: time stretching and pitch shifting, a resampling reader, a beat tracker and a pitch analyser.
// Every object is made by a plain entry and then called by its slots, so the slot order below is the binary interface;
// slots that nobody calls are kept as reserved places. No slot lets an exception out, and none allocates in the
// audio path once the object is made. An object serves one thread at a time; several may run at once.
//
// Audio is one buffer of floats a channel. Frames are counted in Int32, flags are Int32 0 (off) or -1 (on).

#include "Export.h"

#include <cstdint>

namespace halvern {

/// What the engines are best at. The numbers are those that callers pass at creation.
enum THalvernMode : int32_t {
    hmGeneric = 0,   ///< Any material: a phase vocoder with phase locking.
    hmTransient = 2, ///< Drums and plucks: attacks are played once and whole.
    hmMonoV3 = 3,    ///< A single pitched voice, for the newer engine.
    hmMono = 4,      ///< A single pitched voice: pitch-synchronous overlap-add in the time domain.
    hmSpeech = 5,    ///< Speech: the time-domain path with shorter grains for unvoiced sounds.
};
// The time-domain modes (hmMonoV3, hmMono, hmSpeech) keep the shape of every period, so their formants move with
// the pitch, and they ignore the formant factor and the envelope order; only the vocoder modes honour them.

/// The older engine. Cycle: `SetStretchPitch`, `FramesNeeded`, fill that many frames, `Process`, which leaves exactly
/// one block in the same buffers. The first call asks for the look-ahead as well, so the output starts with the input.
class IElProEngine {
public:
    virtual void Release() = 0;                                                   // 0
    virtual int32_t Process(float** inputs, int32_t frames, float** outputs) = 0; // 1
    virtual void Reserved2() {}                                                   // 2
    virtual int32_t FramesNeeded() = 0;                                           // 3
    virtual void Reserved4() {}                                                   // 4
    virtual void Reserved5() {}                                                   // 5
    virtual void Reset() = 0;                                                     // 6
    /// After the last input: at most a block each call until the output covers the input times Time; then 0.
    virtual int32_t Flush(float** outputs) = 0; // 7
    virtual void Reserved8() {}                 // 8
    virtual void Reserved9() {}                 // 9
    /// The spectral envelope moves by Pitch / Factor: 1 lets the formants follow the pitch. Vocoder modes only.
    virtual void SetFormantFactor(float factor) = 0; // 10
    /// The envelope's resolution is 44100 / Order Hz.
    virtual void SetEnvelopeOrder(int32_t order) = 0; // 11
    virtual void Reserved12() {}                      // 12
    virtual void Reserved13() {}                      // 13
    virtual void Reserved14() {}                      // 14
    virtual void Reserved15() {}                      // 15
    virtual void Reserved16() {}                      // 16
    /// Time from 0.1 to 10 (larger values up to 100 are taken), pitch from 0.25 to 4; may change every block.
    virtual void SetStretchPitch(float time, const float* pitch, int32_t flag) = 0; // 17

protected:
    ~IElProEngine() = default;
};

/// The newer engine: the same cycle in other slots, and a mode flag for very large stretches.
class IElProV3Engine {
public:
    virtual void Release() = 0;                                                     // 0
    virtual void Reserved1() {}                                                     // 1
    virtual void Reserved2() {}                                                     // 2
    virtual int32_t Process(float** inputs, int32_t frames, float** outputs) = 0;   // 3
    virtual void Reserved4() {}                                                     // 4
    virtual int32_t FramesNeeded() = 0;                                             // 5
    virtual void Reserved6() {}                                                     // 6
    virtual void Reserved7() {}                                                     // 7
    virtual void SetStretchPitch(float time, const float* pitch, int32_t flag) = 0; // 8
    virtual void SetFormantFactor(float factor) = 0;                                // 9
    virtual void SetEnvelopeOrder(int32_t order) = 0;                               // 10
    virtual void Reset() = 0;                                                       // 11
    virtual int32_t Flush(float** outputs) = 0;                                     // 12
    virtual void Reserved13() {}                                                    // 13
    virtual void Reserved14() {}                                                    // 14
    virtual void Reserved15() {}                                                    // 15
    /// On (-1): stretches above 6 smear less and keep their noise. The second argument is reserved, 0.
    virtual void SetModeFlag(int32_t on, int32_t reserved) = 0; // 16

protected:
    ~IElProV3Engine() = default;
};

/// Where a resample source reads its input: `count` frames from `start`, which may be negative.
class IResampleInput {
public:
    virtual void FillNextInputBlock(int64_t start, int32_t count, float* const* channels) = 0; // 0

protected:
    ~IResampleInput() = default;
};

/// A windowed-sinc reader that turns input at one rate into output at another.
class IResampleSource {
public:
    virtual void Release() = 0;                      // 0
    virtual void Reserved1() {}                      // 1
    virtual void Reserved2() {}                      // 2
    virtual void SetReadPosition(double frames) = 0; // 3
    /// Writes `count` frames and answers the read position after them, in input frames.
    virtual double Render(float* const* outputs, int32_t count) = 0; // 4

protected:
    ~IResampleSource() = default;
};

/// Per-thread preparation that the resampler's caller does first.
class IStretchContext {
public:
    virtual void Release() = 0; // 0
    virtual void Reserved1() {} // 1
    virtual void Reserved2() {} // 2
    /// Options for the next resample sources: `HalvernLongKernel` gives them the longer sinc.
    virtual void SetResampleOptions(int32_t options) = 0; // 3
    virtual void Reserved4() {}                           // 4
    /// Makes the calling thread flush denormals, which the filters would otherwise crawl through.
    virtual void PrepareThread() = 0; // 5

protected:
    ~IStretchContext() = default;
};

inline constexpr int32_t HalvernLongKernel = 0x1000000;

#pragma pack(push, 4)
/// An attack found by the beat tracker.
struct THalvernOnset {
    int32_t Frame;
    float Strength;
    int32_t Reserved[2];
};
static_assert(sizeof(THalvernOnset) == 16);

/// One beat of the grid, with the local tempo around it.
struct THalvernBeat {
    int32_t Frame;
    float Tempo;
};
static_assert(sizeof(THalvernBeat) == 8);

/// One stable note. The weight is its length times its strength.
struct THalvernSegment {
    float Pitch; ///< MIDI note number: 440 Hz is 69.0.
    float Strength;
    int32_t Weight;
    int32_t Start, End; ///< Frames, End inclusive.
    int32_t Reserved[2];
};
static_assert(sizeof(THalvernSegment) == 28);
#pragma pack(pop)

/// Follows the beat of the audio that it is fed, and then lays a grid of beats over it.
class IBeatTracker {
public:
    virtual void Release() = 0;                                 // 0
    virtual void Reserved1() {}                                 // 1
    virtual void Process(float** channels, int32_t frames) = 0; // 2
    virtual void EndOfInput(int32_t reserved) = 0;              // 3
    /// Nonzero once some ten seconds were heard.
    virtual int32_t FirstEstimateReady() = 0; // 4
    virtual float Tempo() = 0;                // 5
    /// The library keeps the array until the tracker is released.
    virtual void GetOnsets(THalvernOnset** onsets, int32_t* count) = 0; // 6
    virtual void Reserved7() {}                                         // 7
    virtual void Reserved8() {}                                         // 8
    virtual void Reserved9() {}                                         // 9
    /// Lays the grid; `minimumTempo` bounds the tempi it considers from below. The rest is reserved, 0.
    virtual void ComputeGrid(float minimumTempo, int32_t reserved1, int32_t reserved2, int32_t reserved3) = 0; // 10
    virtual int32_t BeatCount() = 0;                                                                           // 11
    virtual void Reserved12() {}                                                                               // 12
    /// The index of the first beat that starts a bar of that many beats.
    virtual int32_t FirstBarStart(int32_t beatsPerBar) = 0;      // 13
    virtual void GetBeat(int32_t index, THalvernBeat* beat) = 0; // 14

protected:
    ~IBeatTracker() = default;
};

/// Settings that a pitch analyser reads when it is made.
class IPitchMarks {
public:
    virtual void Release() = 0;                      // 0
    virtual void Reserved1() {}                      // 1
    virtual void Reserved2() {}                      // 2
    virtual void SetBlockLength(int32_t frames) = 0; // 3

protected:
    ~IPitchMarks() = default;
};

/// Finds the notes of a melody: fed blocks of the marks' length, it answers one segment for each stable note.
class IPitchAnalyser {
public:
    virtual void Release() = 0;                                 // 0
    virtual void Process(float** channels, int32_t frames) = 0; // 1
    virtual void Reserved2() {}                                 // 2
    virtual void Reserved3() {}                                 // 3
    /// 0 on success.
    virtual int32_t Finish() = 0; // 4
    /// The library keeps the array until the analyser is released.
    virtual int32_t GetSegments(THalvernSegment** segments) = 0; // 5
    virtual void Reserved6() {}                                  // 6
    virtual void Reserved7() {}                                  // 7
    virtual void Reserved8() {}                                  // 8
    /// How far the material lies from 440 Hz tuning, in semitones.
    virtual float TuningOffset() = 0; // 9

protected:
    ~IPitchAnalyser() = default;
};

} // namespace halvern

// Each answers the object, or null when it cannot be made.

KESTRIN_EXPORT halvern::IElProEngine* ElPro_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate,
                                                           int32_t mode);
/// The Direct forms play the input at once, without look-ahead; they take the same arguments.
KESTRIN_EXPORT halvern::IElProEngine* ElProDirect_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate,
                                                                 int32_t mode);
KESTRIN_EXPORT halvern::IElProV3Engine* ElProV3_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate,
                                                               int32_t mode, float minimumFactor);
KESTRIN_EXPORT halvern::IElProV3Engine* ElProV3Direct_CreateInstance(uint32_t maxFrames, uint32_t channels, float rate,
                                                                     int32_t mode, float minimumFactor);
/// `quality` 1, `bandwidth` 0.1, `cutoff` in Hz and `reserved` 0 are what callers pass.
KESTRIN_EXPORT halvern::IResampleSource*
ElResampleSource_CreateInstance(halvern::IResampleInput* input, uint32_t channels, float sourceRate, float outputRate,
                                int32_t quality, float bandwidth, int32_t cutoff, int32_t reserved);
KESTRIN_EXPORT halvern::IBeatTracker* Auftakt_CreateInstance(uint32_t rate, uint32_t channels);
KESTRIN_EXPORT halvern::IPitchMarks* SolPitchAn_CreatePitchMarks();
KESTRIN_EXPORT halvern::IPitchAnalyser* SolPitchAn_CreateInstance(halvern::IPitchMarks* marks, float rate,
                                                                  uint32_t channels);
/// The context that the services library hands over with the module.
KESTRIN_EXPORT halvern::IStretchContext* Halvern_GetContext();
