#pragma once

#include "audio/SampleBuffer.h"
#include "audio/SampleFormat.h"
#include "audio/SampleOptions.h"
#include "audio/WAVMipMap.h"
#include "audio/WAVRegion.h"
#include "audio/WaveFormat.h"
#include "audio/mapping/WAVMapView.h"
#include "base/Object.h"

#include <functional>
#include <list>

namespace kestrin {

class TID3v2;
class TWAVStreaming;
struct TStereoGains;

/// Frames that may lie partly outside a sample: either the sample's own, or a copy padded with silence.
struct TRangeCopy {
    const uint8_t* Frames = nullptr;
    TSampleBuffer Copy;
};

/// One or two channels of audio with their loop, regions, tuning and tempo. The frames are interleaved, and lie in
/// memory or in a read-only mapping of the WAV file they came from; the first edit brings them into memory.
///
/// Positions count frames from 0. A range `start`, `end` includes its last frame, and what lies outside the data is
/// ignored. An operation that lacks memory throws std::bad_alloc, and one that would make the sample too long throws
/// ESampleError; neither loses audio. There is no lock: a sample belongs to one thread at a time.
///
/// It may live on the stack or as a member. To load one, see formats/SampleLoader.h.
class TWAVSample : public TObject {
public:
    static constexpr double DefaultSampleRate = 44100;
    static constexpr int DefaultRootNote = 60;

    /// Empty, 16-bit stereo.
    TWAVSample();
    TWAVSample(int channels, TSampleFormat format, int frames, bool zeroFill = true);
    /// Everything of `source`, with or without its frames.
    TWAVSample(const TWAVSample& source, bool withData);
    TWAVSample(const TWAVSample&) = delete;
    TWAVSample& operator=(const TWAVSample&) = delete;
    ~TWAVSample() override;

    /// Back to the state of a new sample. The load options stay unless `all`.
    void Reset(bool all = false);
    /// Takes over the chosen parts. False, with no frames left, when there is no memory for a copy of them.
    bool Assign(const TWAVSample& source, TSampleParts parts = AllSampleParts);
    /// The same for a source that may give its frames away (`MoveData`).
    bool Assign(TWAVSample& source, TSampleParts parts = AllSampleParts);

    // Format and storage

    int Channels() const { return FChannels; }
    TSampleFormat Format() const { return FFormat; }
    /// Relabels the data without touching it: for a sample that is empty or about to get new data.
    void SetFormat(int channels, TSampleFormat format);
    int FrameShift() const { return FrameShiftOf(FChannels, FFormat); }
    int BytesPerFrame() const { return 1 << FrameShift(); }
    int BytesPerSample() const { return BytesPerValue(FFormat); }
    int DataSize() const { return FLength << FrameShift(); }

    int Length() const { return FLength; }
    int MaxLength() const { return MaxSampleLength(FChannels, FFormat); }
    bool IsEmpty() const { return FLength <= 0; }
    /// Replaces the data by that many frames, at most `MaxLength`. False, and empty, when there is no memory.
    bool SetLength(int frames, bool zeroFill = true);
    /// Adopts a buffer of frames in this sample's format.
    void SetData(TSampleBuffer buffer, int frames);
    /// Gives the frames in memory away and is empty afterwards.
    TSampleBuffer DetachData();
    /// Without `clearLength` the caller must supply new data before anything reads it.
    void FreeData(bool clearLength = true);
    /// To be called after writing to the frames directly.
    void DataChanged(bool keepMipMaps = false);

    bool IsInMemory() const { return !FMapping; }
    const std::shared_ptr<const TFileMapping>& Mapping() const { return FMapping; }
    int64_t MapDataOffset() const { return FMapDataOffset; }
    /// Replaces the data by frames that stay in a file.
    void SetMappedData(std::shared_ptr<const TFileMapping> mapping, int64_t offset, int frames);
    /// Lets go of the file, and with it of its frames.
    void CloseMapping();
    /// False, and empty, when the frames cannot be copied from their file.
    bool LoadIntoMemory();
    bool EnsureInMemory() { return LoadIntoMemory(); }
    /// Has a mapped sample read ahead of its player.
    void StartStreaming();
    void StopStreaming();
    TWAVStreaming* Streaming() const { return FStreaming.get(); }

    // Properties

    double SampleRate() const { return FSampleRate; }
    /// The rate last asked of `SetSampleRate`.
    double Rate2() const { return FRate2; }
    /// The product of all factors given to `ScalePositions` since the last reset.
    float PosScale() const { return FPosScale; }

    const TString& FileName() const { return FFileName; }
    void SetFileName(TStringView name) { FFileName = name; }
    const TString& FileName2() const { return FFileName2; }
    void SetFileName2(TStringView name) { FFileName2 = name; }
    const TString& Title() const { return FTitle; }
    void SetTitle(TStringView title) { FTitle = title; }
    const TString& Comment() const { return FComment; }
    void SetComment(TStringView comment) { FComment = comment; }
    /// The title, or else the file's bare name.
    TString GetTitle() const;
    /// As "drum 44100Hz, 16Bit int stereo, 1:500".
    TString GetDescription(bool withTitle = true) const;

    TSampleFlags Flags() const { return FFlags; }
    void IncludeFlags(TSampleFlags flags) { FFlags.Include(flags); }

    /// Load option: leave the frames of a WAV file in the file, where they can be used as they are.
    bool MapFile() const { return FMapFile; }
    void SetMapFile(bool on) { FMapFile = on; }
    /// Load option: make regions of a file's markers and slices.
    bool ReadRegions() const { return FReadRegions; }
    void SetReadRegions(bool on) { FReadRegions = on; }
    /// Load option: make markers of a file's transients.
    bool ReadTransients() const { return FReadTransients; }
    void SetReadTransients(bool on) { FReadTransients = on; }
    /// Load option: decode no more than so many frames of a file, for a caller that needs only its start. Loaders
    /// stop at `MaxLength` in any case.
    int LoadLimit() const { return std::min(FLoadLimit, MaxLength()); }
    void SetLoadLimit(int frames) { FLoadLimit = std::max(frames, 0); }

    int RootNote() const { return FTuning.RootNote; }
    void SetRootNote(int note) { FTuning.RootNote = note; }
    /// In cents.
    double FineTune() const { return FTuning.FineTune; }
    void SetFineTune(double cents) { FTuning.FineTune = cents; }
    int LowNote() const { return FTuning.LowNote; }
    int HighNote() const { return FTuning.HighNote; }
    void SetNoteRange(int low, int high) { FTuning.LowNote = low, FTuning.HighNote = high; }
    int LowVelocity() const { return FTuning.LowVelocity; }
    int HighVelocity() const { return FTuning.HighVelocity; }
    void SetVelocityRange(int low, int high) { FTuning.LowVelocity = low, FTuning.HighVelocity = high; }

    /// Beats a minute; 0 or less when unknown.
    /// The fastest tempo that a file may give; a faster one is none, as is a slower one than 0.
    static constexpr double MaximumTempo = 960;
    static bool IsFileTempo(double tempo) { return tempo > 0 && tempo <= MaximumTempo; }
    double Tempo() const { return FTempo; }
    void SetTempo(double tempo) { FTempo = tempo; }
    /// The user has cleared the tempo, so files are written without one.
    bool NoTempo() const { return FNoTempo; }
    void SetNoTempo(bool on) { FNoTempo = on; }
    /// The material follows the song's tempo; it is no one-shot.
    bool Looped() const { return FLooped; }
    void SetLooped(bool on) { FLooped = on; }

    // Time and tempo

    double MsToFrames(double ms) const { return ms * FSampleRate * 0.001; }
    double FramesToMs(double frames) const { return frames * 1000 / FSampleRate; }
    double BeatsToFrames(double beats, double defaultTempo) const;
    double FramesToBeats(double frames, double defaultTempo) const;
    /// Finds the beats from the tempo or, when that is 0, the tempo from the beats.
    void SolveTempo(double frames, double& beats, double& tempo) const;
    /// Sets the tempo at which the sample lasts that long. An empty one keeps the count for `FixTempo`.
    void SetBeatCount(double beats);
    /// A loader's last step: turns a waiting beat count into a tempo.
    void FixTempo();
    /// One period of the root pitch, in frames.
    double GetRootPeriod() const;

    // Frames and values

    bool IsValidPos(int pos) const { return pos >= 0 && pos < FLength; }
    /// These two move positions into the data, so a range outside it becomes its first or last frame.
    void ClampPos(int& pos) const { pos = Clamp(pos, 0, FLength - 1); }
    void ClampRange(int& start, int& end) const;

    /// The frames in memory, unchecked. T is the format's own type.
    uint8_t* GetFramePtr(int frame) { return FData.Data() + (ptrdiff_t{frame} << FrameShift()); }
    const uint8_t* GetFramePtr(int frame) const { return FData.Data() + (ptrdiff_t{frame} << FrameShift()); }
    template <class T>
    std::span<T> Values() {
        return FData.As<T>();
    }
    template <class T>
    std::span<const T> Values() const {
        return FData.As<const T>();
    }

    /// One value at the full scale of 1; silence outside the data.
    float GetValue(int frame, int channel) const { return GetValueMapped(FView, frame, channel); }
    /// Through the caller's view, so that several threads can read at once.
    float GetValueMapped(TWAVMapView& view, int frame, int channel) const;
    /// Needs the data in memory, and `DataChanged` afterwards.
    void SetValue(int frame, int channel, float value);
    TRangeCopy GetRangeCopy(int start, int end) const;
    /// Hands over a range piece by piece, so that a file is never mapped whole. Throws when it cannot be mapped.
    void ForEachBlock(int start, int end, const std::function<void(const uint8_t* frames, int count)>& use) const;

    /// The larger magnitude of a frame's channels.
    float GetFramePeak(int frame) const;
    float GetPeak(int start, int end) const;
    double GetRMS(int start, int end) const;
    /// True for one channel, and for two equal ones.
    bool IsMonoSignal() const;

    /// To and from one buffer a channel. Frames outside the data read as silence.
    void ReadChannels(std::span<float* const> buffers, int start, int end) const;
    void WriteChannels(std::span<const float* const> buffers, int start, int end);
    /// Writes the range to `target` in another format, with silence outside the data.
    void ExtractRange(void* target, int start, int end, int channels, TSampleFormat format) const;
    /// The same through the caller's view, for a range inside the data. False when nothing was written.
    bool ExtractRangeMapped(TWAVMapView& view, void* target, int start, int end, int channels,
                            TSampleFormat format) const;

    // Overview levels. They stay valid until the data changes.

    /// Builds the level, or extends it over appended frames.
    const TWAVMipMap& GetMipMap(int blockSize, int channel) const;
    void ClearMipMaps() { FMipMaps.clear(); }
    /// Scans frames inside the data. Leaves `extremes` alone when they cannot be mapped.
    void GetBlockMinMax(int start, int count, int channel, TMinMax& extremes) const;
    /// Widens `extremes` by those of the frames. Whole blocks come from `level`, which may be null; with `wholeBlocks`
    /// the range is widened to them, and no frame is read.
    void GetMinMax(int start, int count, int channel, TMinMax& extremes, const TWAVMipMap* level = nullptr,
                   bool wholeBlocks = false) const;

    // The loop and the regions. An index counts regions in the order of their starts, or is `LoopRegionIndex`.

    /// Whoever moves a region directly sorts or validates afterwards.
    TWAVRegions& Regions() { return FRegions; }
    const TWAVRegions& Regions() const { return FRegions; }
    int RegionCount() const { return int(FRegions.size()); }
    TWAVRegion& Loop() { return FLoop; }
    const TWAVRegion& Loop() const { return FLoop; }
    bool HasLoop() const { return !FLoop.IsEmpty(); }
    void SetLoop(int start, int end) { FLoop.Start = start, FLoop.End = end; }
    TLoopMode LoopMode() const { return FLoopMode; }
    void SetLoopMode(TLoopMode mode) { FLoopMode = mode; }
    bool LoopOn() const { return FLoopOn; }
    void SetLoopOn(bool on) { FLoopOn = on; }
    /// Edits leave the loop and the regions where they are. True after every reset and load.
    bool RegionsFixed() const { return FRegionsFixed; }
    void SetRegionsFixed(bool on) { FRegionsFixed = on; }

    bool RegionExists(int index) const;
    /// Null for an unknown index; the loop's record also while it is empty.
    TWAVRegion* GetRegion(int index);
    const TWAVRegion* GetRegion(int index) const;
    TRegionKind GetRegionKind(int index) const;
    /// Its name, or one such as "Marker #1".
    TString GetRegionName(int index) const;
    /// For a marker, the frame before the next region.
    int GetRegionEnd(int index) const;
    /// Its own key, or else the one that follows from its index.
    int GetRegionKey(int index) const;
    int GetFirstRegionKey() const;
    bool HasSlices() const { return RegionCount() > 3; }
    /// Whether an earlier region covers the same frames. Markers never do.
    bool IsDuplicateRegion(int index) const;

    /// The first of those kinds that covers exactly the range, or `NoRegion`.
    int FindRegion(int start, int end, TRegionKinds kinds, TString* name = nullptr) const;
    /// The last of those kinds that starts at or before `pos`, or `NoRegion`. A loop that starts later hides them all.
    int RegionIndexAt(int pos, TRegionKinds kinds) const;
    int FindDownbeat() const;
    int GetDownbeatPos() const;
    void SetDownbeat(int pos);

    /// Answers its index.
    int AddRegion(std::string name, int start, int end = MarkerEnd);
    void DeleteRegion(int index);
    /// Deletes those of the kinds that start or end in the range.
    void ClearRegionsInRange(int start, int end, TRegionKinds kinds);
    void ClearAllRegions(TRegionKinds kinds = AllRegionKinds) { ClearRegionsInRange(0, FLength - 1, kinds); }
    /// Equal starts keep their order. `trackedIndex` follows its region.
    void SortRegions();
    void SortRegions(int& trackedIndex);
    /// Fits the loop (when `parts` has its kind) and the regions (when it has any other) into the data, and sorts.
    /// Regions that start outside the data or last only one frame are dropped.
    void ValidateRegions(bool giveMarkersEnds, bool dropDuplicates, TRegionKinds parts = AllRegionKinds);
    virtual void Validate() { ValidateRegions(false, false); }
    void ScalePositions(double factor);

    // Conversion

    /// `onlyWiden` keeps the larger channel count and format. For `normalize` see `ConvertSampleData`.
    void ConvertFormat(int channels, TSampleFormat format, bool onlyWiden = false, bool normalize = false);
    void ConvertToSupportedFormat(bool normalize = false);
    /// Raises both samples to the higher rate, channel count and format.
    void MatchFormat(TWAVSample& other, TFormatParts parts = AllFormatParts);
    /// Quality 0 only relabels the data; any other resamples it.
    void SetSampleRate(double rate, int quality = 0);
    /// Makes the sample `ratio` times as long, in floats, regions included. The quality runs from 1 to 9, or is
    /// `PrefilteredQuality`. Reports progress.
    void Resample(double ratio, int quality);

    // Editing

    /// Inserts frames at `pos`, or deletes them there when `count` is negative.
    void InsertFrames(int pos, int count, bool zeroFill = true);
    void InsertSilence(int start, int end);
    void DeleteRange(int start, int end, bool toClipboard = false);
    void Crop(int start, int end);
    /// Deletes the edges of the range that stay within the threshold, but keeps one frame. `start` and `end` become
    /// the old positions of what is kept.
    void TrimSilence(int& start, int& end, float threshold);
    void Silence(int start, int end);
    /// `amplitude` is the deviation of Gaussian noise. A seed other than `RandomSeed` gives all channels the same.
    void GenerateNoise(int start, int end, bool gaussian, float amplitude, int seed = RandomSeed);
    /// Puts the source's frames from `sourcePos` on into the range, after `MatchFormat` has changed both samples. A
    /// negative `end` takes all of them. The range comes back as it was filled. The source may be this sample.
    void PasteSampleAt(TWAVSample& source, int sourcePos, int& start, int& end, TPasteMode mode, bool copyRegions);
    void PasteSample(TWAVSample& source, int& start, int& end, TPasteMode mode);
    void Reverse(int start, int end);
    void InvertPolarity(int start, int end);
    void SwapChannels(int start, int end);
    /// Puts one channel into both. Over the whole length, the sample becomes mono.
    void ChannelToMono(int start, int end, int channel);
    /// The best place for a cut near `pos`, between `from` and `to`; within 50 ms when `from` is negative.
    int FindZeroCrossing(int pos, int from, int to) const;
    int SnapToZeroCrossing(int pos) const { return FindZeroCrossing(pos, -1, -1); }

    // Levels. These leave the sample in 32-bit floats.

    void RemoveDC(int start, int end);
    /// Scales the peak or the RMS to `level`, with `onlyAbove` only downwards. Answers what it measured.
    float Normalize(int start, int end, float level, bool onlyAbove, bool useRMS, bool toFloat = true);
    /// Rotates all phases by the angle that gives the lowest peak, and answers that peak. With `normalize` it then
    /// scales to full level and answers the gain won.
    float LossyNormalize(int start, int end, bool normalize);
    void Amplify(int start, int end, float gain);
    /// One gain for each frame from `start` on.
    void ApplyGainCurve(int start, int end, std::span<const float> gains);
    /// A mono sample becomes stereo unless the gains treat both sides alike.
    void ApplyStereoMatrix(int start, int end, const TStereoGains& gains);
    /// Fades out quiet stretches longer than `minGap` frames (negative: 30 ms). `slice` cuts them out and marks the
    /// cuts; `trim` treats only the two edges, and cuts them off. Answers the range's new end.
    int GateNoise(int start, int end, float threshold, int minGap, bool slice, bool trim);
    void Fade(int start, int end, float fromGain, float toGain, TFadeShape shape, double tension = 0);
    /// A fade that fills up with `other`, read from `otherPos` on.
    void CrossFade(const TWAVSample* other, int otherPos, int start, int end, float fromGain, float toGain,
                   TFadeShape shape, double tension = 0);
    /// Takes the click out of one edge of the range.
    void Declick(int start, int end, bool atEnd, float scale = 1);

    // Output. A save that fails leaves an existing file as it was.

    virtual TWaveFormat GetWaveFormat() const;
    /// The WAV writer's first call, for a subclass that must encode its frames before it can describe them.
    virtual void PrepareToWrite() {}
    /// The frames that a file will hold, which is what the loop and the regions refer to.
    virtual int WrittenLength() const { return FLength; }
    /// The frames as `GetWaveFormat` describes them, or as 24-bit integers. Both throw unless all is written.
    virtual void WriteData(TStream& stream, int start, int end);
    void WriteData24(TStream& stream, int start, int end) const;

    /// These three write WAV files and throw when they fail.
    void SaveToWAVFile(TStringView fileName, int start, int end, TWAVWriteFlags flags = {}, bool format24 = false);
    void SaveToFileEx(TStringView fileName, bool format24) { SaveToWAVFile(fileName, 0, MaxInt, {}, format24); }
    void SaveToFile(TStringView fileName) { SaveToFileEx(fileName, false); }

    // These answer a code of formats/FileResults.h. For MP3, a file that cannot be written throws.

    /// The quality runs from 0 to 1 or -1, the compression level from 0 to 1.
    [[nodiscard]] int SaveToOggFile(TStringView fileName, float quality) const;
    [[nodiscard]] int SaveToFlacFile(TStringView fileName, int bits, float level) const;
    /// Bit rates are in kbit/s. Without a tag, one is made of the title, comment and tempo.
    [[nodiscard]] int SaveToMP3File(TStringView fileName, int bitrate, const TID3v2* tag = nullptr) const;
    [[nodiscard]] int SaveMP3ToStream(TStringView fileName, int minBitrate, int maxBitrate, const TID3v2* tag) const;

    /// False when the clipboard took nothing.
    bool CopyRangeToClipboard(int start, int end, TWAVWriteFlags flags);
    bool CopyToClipboard(int start, int end) { return CopyRangeToClipboard(start, end, {}); }
    /// Replaces the sample. It is empty when the clipboard held no audio that could be read.
    int PasteFromClipboard();

private:
    struct TTuning {
        double FineTune = 0;
        int RootNote = DefaultRootNote;
        int LowNote = 0, HighNote = 127;
        int LowVelocity = 0, HighVelocity = 127;
    };

    /// Cuts a range down to the data. False when nothing is left of it.
    bool Intersect(int& start, int& end) const;
    /// The same, with the data ready to be changed.
    bool BeginEdit(int& start, int& end);
    /// The values of the range, cut down to the data and converted to floats; none when nothing is left of it.
    std::span<float> BeginFloatEdit(int& start, int& end);
    void ClearLoop() { FLoop = {.Kind = TRegionKind::Loop}; }
    /// Lets `move` place the loop and each region anew, unless they are fixed.
    void MoveRegions(const std::function<void(TWAVRegion&)>& move);
    void OpenGap(int pos, int count, bool zeroFill);
    void CloseGap(int pos, int count);
    void PasteRegions(const TWAVSample& source, int sourcePos, int start, int count);

    int FChannels = 2;
    TSampleFormat FFormat = TSampleFormat::Int16;
    double FSampleRate = DefaultSampleRate;
    double FRate2 = DefaultSampleRate;
    TSampleBuffer FData;
    int FLength = 0;

    std::shared_ptr<const TFileMapping> FMapping;
    int64_t FMapDataOffset = 0;
    mutable TWAVMapView FView;
    std::unique_ptr<TWAVStreaming> FStreaming;
    mutable std::list<TWAVMipMap> FMipMaps;

    TString FFileName, FFileName2, FTitle, FComment;
    TSampleFlags FFlags;
    bool FMapFile = false, FReadRegions = true, FReadTransients = false;
    int FLoadLimit = MaxInt;

    TWAVRegions FRegions;
    TWAVRegion FLoop{.Kind = TRegionKind::Loop};
    TLoopMode FLoopMode = TLoopMode::Normal;
    bool FLoopOn = true, FRegionsFixed = true;
    float FPosScale = 1;

    TTuning FTuning;
    double FTempo = 0;
    bool FNoTempo = false, FLooped = false;
};

} // namespace kestrin
