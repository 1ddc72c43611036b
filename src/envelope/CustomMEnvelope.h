#pragma once

#include "base/Flags.h"
#include "base/Object.h"
#include "base/Text.h"
#include "envelope/MEnvPlayState.h"
#include "envelope/MEnvPoint.h"

#include <span>

struct IStream;

namespace kestrin {

class TStream;
class TWAVSample;

/// The first field of an envelope's stream. An envelope reads only streams of its own kind.
enum TEnvelopeKind : int32_t { ekCustom = 0, ekEnvelope = 1, ekLFO = 2, ekMap = 3, ekVolMap = 6, ekEQMap = 7 };

/// What an envelope allows and what its editor offers.
enum TEnvelopeCap : uint8_t {
    ecTempo,           ///< The editor offers tempo-based time.
    ecGlobal,          ///< The editor offers global mode.
    ecLoop,            ///< Loop start and sustain markers.
    ecDecay,           ///< The decay marker and the ADSR settings.
    ecArpBreaks,       ///< Arpeggiator breaks.
    ecTimeScroller,    ///< The editor shows its time scroller.
    ecLevelScroller,   ///< The editor shows its level scroller.
    ecFullReleaseLevel ///< The level offset does not fade out during the release.
};
using TEnvelopeCaps = TFlags<TEnvelopeCap, uint8_t>;

/// Switches that are stored with an envelope.
enum TEnvelopeMode : uint8_t {
    emTempoBased,     ///< Time is counted in beats.
    emGlobal,         ///< Notes share one play state, or one LFO phase.
    emBipolarTension, ///< See `TLFOWave::BipolarTension`.
    emFrozen          ///< The LFO's phase stands still.
};
using TEnvelopeModes = TFlags<TEnvelopeMode, uint8_t>;

enum class TEnvelopeSmoothing { AttackRelease, Convolution };

enum class TSampleLevelOption {
    KeepLevel,    ///< Scale the peak to 1 only when it is higher.
    Signed,       ///< Follow the waveform itself, with silence at 0.5.
    SmoothPoints, ///< Join the points with smooth curves.
};
using TSampleLevelOptions = TFlags<TSampleLevelOption>;

/// The maximum length of an envelope that has none.
inline constexpr double UnlimitedLength = 2147483647.0;

/// A list of points joined by curves, with a decay point, a loop and a sustain point: the base of note envelopes, LFOs
/// and maps. Create one with `Make`, set it up, and call `Changed` before the first evaluation.
///
/// The const operations may run on many threads at once; an edit needs the envelope to itself. Times are in the
/// envelope's own units and count from 0, except for a point's `Delta`.
class TCustomMEnvelope : public TObject {
public:
    TCustomMEnvelope() = default;

    // Settings. None of the plain setters recomputes anything.

    TEnvelopeKind Kind() const { return FKind; }
    TEnvelopeCaps Caps() const { return FCaps; }
    void SetCaps(TEnvelopeCaps caps) { FCaps = caps; }
    TEnvelopeModes ModeFlags() const { return FModeFlags; }
    void SetModeFlags(TEnvelopeModes flags) { FModeFlags = flags; }
    /// Playback of a disabled envelope finishes at once, with the value 0.
    bool Enabled() const { return FEnabled != 0; }
    void SetEnabled(bool enabled) { FEnabled = enabled ? EnabledWord : 0; }
    /// Where the editor's time axis starts.
    double MinTime() const { return FMinTime; }
    double MaxLength() const { return FMaxLength; }
    void SetMaxLength(double length) { FMaxLength = length; }
    bool IsUnlimited() const { return FMaxLength == UnlimitedLength; }
    /// Time units per second.
    double TimeUnit() const { return FTimeUnit; }
    void SetTimeUnit(double unitsPerSecond) { FTimeUnit = unitsPerSecond; }
    /// Whether a value moved by a level offset is kept within `MinValue`..`MaxValue`.
    bool Clamp() const { return FClamp; }
    void SetClamp(bool clamp) { FClamp = clamp; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    /// Subtracted from every value read: 0 for a unipolar envelope, 0.5 for a bipolar one.
    double ValueOffset() const { return FValueOffset; }
    /// Ends with `Changed`.
    virtual void SetValueOffset(double offset);
    bool IsBipolar() const { return FValueOffset == BipolarOffset; }
    void SetBipolar(bool bipolar) { SetValueOffset(bipolar ? BipolarOffset : 0); }
    /// The value that `Reset` gives the points.
    virtual double GetDefaultValue() const { return 1 - FValueOffset; }

    /// Envelope time units per playback time unit.
    double TimeScale() const { return FTimeScale; }
    /// Takes the scale that fits the time mode and returns the ratio of the new scale to the old.
    virtual double SetTimeScale(double normal, double tempoBased);
    double TimeScaleRatio() const { return FTimeScaleRatio; }

    // Points and markers. Whoever writes them directly calls `Changed` afterwards.

    const TMEnvPoints& Points() const { return FPoints; }
    TMEnvPoints& Points() { return FPoints; }
    int PointCount() const { return int(FPoints.size()); }
    int LastPointIndex() const { return PointCount() - 1; }
    /// The three markers are point indices, or -1.
    int DecayIndex() const { return FDecayIndex; }
    void SetDecayIndex(int index) { FDecayIndex = index; }
    int LoopStartIndex() const { return FLoopStartIndex; }
    void SetLoopStartIndex(int index) { FLoopStartIndex = index; }
    int SustainIndex() const { return FSustainIndex; }
    void SetSustainIndex(int index) { FSustainIndex = index; }
    /// The sustain point, or else the last point; -1 when there is no loop start.
    int GetLoopEndIndex() const;
    /// Whether arpeggiator breaks take part in playback.
    bool ArpActive() const { return FArpActive; }

    /// Recomputes everything that is derived from the points, markers and settings.
    virtual void Changed();
    /// Back to one point at the default value, without markers or modes. No `Changed`.
    virtual void Reset();

    virtual bool CanMovePoint(int index) const { return index > 0 && index <= LastPointIndex(); }
    virtual bool CanDeletePoint(int index) const { return index > 0 && index <= LastPointIndex(); }
    /// True for a point that carries a marker or an arpeggiator break, which no clean-up may remove.
    bool IsPointFixed(int index) const;
    /// The point's value, moved by its share of the level offset `amount`, less the value offset.
    float GetPointValue(int index, float amount = 0) const;
    double GetPointTime(int index) const;
    double GetLength() const { return GetPointTime(LastPointIndex()); }
    /// The first point within `EnvelopeEpsilon` of the time, or -1.
    int FindPointAtTime(double time) const;
    /// See the functions of these names in Curves.h.
    int GetStepCount(int index) const;
    TString GetTensionText(int index) const;

    // Streams and files.

    /// Throws EStreamError when the stream takes less than it is given.
    void SaveToStream(TStream& stream) const;
    /// Reads all or nothing: false for a stream of another kind or a newer version, and for a cut or damaged one.
    bool LoadFromStream(TStream& stream);
    /// Saves or loads; false when nothing was loaded. A subclass may store its points otherwise than it holds them.
    virtual bool StreamData(TStream& stream, bool save);
    /// The same on a COM stream. Windows only.
    bool StreamDataIStream(IStream* source, bool save);
    /// Saves or loads a .znv file, which holds one stream. A failure leaves both the file and the envelope as they
    /// were. Virtual for the same reason as `StreamData`.
    virtual bool SaveLoadFile(const TString& fileName, bool save);
    /// Copies what a stream would carry; nothing when the kinds differ.
    void Assign(const TCustomMEnvelope& source);
    /// Moves the points, markers and modes over from an envelope that is set up like this one. Ends with `Changed`.
    void TakeCurve(TCustomMEnvelope& source);
    /// A new envelope of the same class with the same settings and points.
    virtual TOwned<TCustomMEnvelope> Clone() const;

    // The scan: the curve as it is drawn, without loops or markers.

    virtual void StartScanState(TMEnvPlayState& state) const;
    void AdvanceScan(TMEnvPlayState& state, double step) const;
    /// Scans from the start. Down to -1 a negative time gives the first point's value, below that the last point's.
    float GetValueAt(double time) const;
    /// Samples the curve from time 0. A step of 0 spreads the maximum length over the buffer, both ends included.
    virtual void RenderSingles(std::span<float> buffer, double step = 0) const;
    virtual void RenderDoubles(std::span<double> buffer, double step = 0) const;
    /// Samples the maximum length stretched over `frameCount` frames that begin at `startPos` in the buffer.
    void RenderFrom(std::span<float> buffer, double startPos, double frameCount) const;

    // Playback: the curve as a note plays it. Steps and positions are in playback time units.

    virtual void StartPlayState(TMEnvPlayState& state) const;
    virtual void AdvancePlayState(TMEnvPlayState& state, double step) const;
    /// Lets go of the note: playback goes on after the sustain point, from the current value.
    void ReleasePlayState(TMEnvPlayState& state) const;
    /// Starts a state at a position; a negative one delays the start.
    virtual void SeekPlayState(TMEnvPlayState& state, double position);
    /// Folds a time after the loop start into the loop.
    double WrapLoopTime(double time) const;

    // Editing. Each operation ends with `Changed` unless it says otherwise.

    /// Inserts a point after any others at that time, but never before the first. Returns its index.
    int InsertPointAt(double time, float value, float tension);
    /// The index of the point at that time, which is inserted on the curve when there is none.
    int AddPointAt(double time);
    /// No checks and no `Changed`.
    void AppendPoint(double delta, float value, float tension);
    /// Appends at a time counted from 0. No `Changed`.
    void AppendPointAfter(double time, float value, float tension);
    void DeletePoint(int index);
    /// Moves a point as far as it may go; with `moveLater` the later points go along. Both ends of a loop share a
    /// value.
    void SetPoint(int index, double delta, float value, bool moveLater);
    /// Keeps the markers on their points after an insertion (+1) or a deletion (-1) at the index. No `Changed`.
    void ShiftMarkers(int index, int delta);
    /// No `Changed`.
    void ClearPoints() { FPoints.clear(); }
    /// No `Changed`.
    void ClearMarkers() { FDecayIndex = FLoopStartIndex = FSustainIndex = -1; }
    /// A level line over the maximum length, without markers. No `Changed`.
    void SetFlat(float value);

    /// Sets both markers; a loop's start takes the value of its end. `Changed` only when a loop results.
    void SetLoop(int loopStart, int sustain);
    /// Loops everything, with a jump back to the first value at the end where one is needed.
    void LoopWhole();

    /// Removes the points in the middle of level stretches.
    void RemoveRedundantPoints();
    /// Removes the points of kind `ckRemoved`; the others keep their times and markers.
    void CompactPoints();
    /// Cuts the curve at the maximum length.
    void TruncateToLength();
    /// Stretches the curve over exactly the maximum length. No `Changed` after the stretch.
    void FitToLength();
    /// No `Changed`.
    void ScaleTimes(double factor);
    /// Makes each `Delta` a time counted from 0, until `TimesToDeltas`, which returns the length. No `Changed`.
    void DeltasToTimes();
    double TimesToDeltas();
    void InvertValues();
    /// Stretches the values over `low`..`high`; a flat envelope stays as it is.
    void ScaleValuesTo(double low, double high);
    /// Gives sudden jumps a little time, in proportion to their height, so that they do not click.
    void SpreadClosePoints();
    /// Removes the points between `start` and `end` that lie within `threshold` of a straight line through those that
    /// stay. A negative `start` means everywhere. Reports progress.
    void Decimate(double threshold, double start, double end);

    /// Renders the curve at one value a millisecond, filters that and turns it back into points. `time1` and `time2`
    /// are the attack and the release in milliseconds, and each split is the share of the pass that runs forward. A
    /// convolution needs only `impulse`, in mono floats. A positive offset delays the curve.
    void SmoothFrom(TEnvelopeSmoothing mode, double time1, double split1, double time2, double split2, double offset,
                    TWAVSample* impulse, double decimateThreshold);
    /// Rebuilds the envelope from the level of a sample, in beats when the sample has a tempo. Reports progress.
    void FromSampleLevel(const TWAVSample& sample, double attackMs, double releaseMs, TSampleLevelOptions options);

protected:
    static constexpr double BipolarOffset = 0.5;
    static constexpr int32_t EnabledWord = -1;

    void AfterConstruction() override;

    /// A new envelope of this class, for `Clone`. Every subclass overrides it.
    virtual TOwned<TCustomMEnvelope> CreateNew() const;
    /// Writes what a subclass keeps after the common part of the stream.
    virtual void SaveSettings(TStream&) const {}
    /// Reads that back, or throws EStreamError before changing anything. It is the last step of a load that can fail.
    virtual void LoadSettings(TStream&, int /*version*/) {}

    double FTimeScaleRatio = 0;
    double FTimeScale = 1;
    double FValueOffset = 0;
    TEnvelopeCaps FCaps{ecTempo, ecGlobal, ecLoop, ecDecay, ecArpBreaks, ecTimeScroller};
    bool FClamp = true;
    TMEnvPoints FPoints;
    TEnvelopeModes FModeFlags;
    int32_t FEnabled = EnabledWord;
    int FDecayIndex = -1;
    int FLoopStartIndex = -1;
    int FSustainIndex = -1;
    TEnvelopeKind FKind = ekCustom;
    double FMinTime = 0;
    double FMaxLength = UnlimitedLength;
    double FMinValue = 0;
    double FMaxValue = 1;
    double FTimeUnit = 2;

private:
    /// What playback does at the end of a segment.
    enum class TMove { Forward, Loop, Stop };

    bool HasPoint(int index) const { return index >= 0 && index < PointCount(); }
    /// The point after which the release begins, and the one after which the loop does.
    int SustainOrLast() const { return HasPoint(FSustainIndex) ? FSustainIndex : LastPointIndex(); }
    int LoopStartOrEnd() const { return HasPoint(FLoopStartIndex) ? FLoopStartIndex : SustainOrLast(); }

    void DropWhatCapsForbid();
    void DeriveSegments();
    void DeriveLevelWeights();
    const TMEnvPoint* Neighbour(int index, int distance) const;

    void EnterFirstSegment(TMEnvPlayState& state) const;
    void UpdateValue(TMEnvPlayState& state) const;
    void PassArpBreak(TMEnvPlayState& state) const;
    TMove MoveToNextPoint(TMEnvPlayState& state) const;
    double SegmentDuration(const TMEnvPlayState& state) const;
    bool HasArpBreakAhead(const TMEnvPlayState& state) const;

    int FLoopEndIndex = -1;
    bool FHoldAtLoopEnd = false;
    bool FArpActive = false;
};

} // namespace kestrin
