// A sample's birth and copies, and where its frames lie.

#include "audio/WAVSample.h"
#include "audio/mapping/WAVStreaming.h"

namespace kestrin {

TWAVSample::TWAVSample() = default;
TWAVSample::~TWAVSample() = default;

TWAVSample::TWAVSample(int channels, TSampleFormat format, int frames, bool zeroFill) {
    // Comes first, because the length check and the buffer size depend on the format.
    SetFormat(channels, format);
    if (!SetLength(CheckedSampleLength(frames, FChannels, FFormat), zeroFill)) throw std::bad_alloc();
}

TWAVSample::TWAVSample(const TWAVSample& source, bool withData) {
    SetFormat(source.FChannels, source.FFormat);
    if (!Assign(source, withData ? AllSampleParts : AllPartsButData)) throw std::bad_alloc();
}

void TWAVSample::Reset(bool all) {
    // A temporary cannot bind to the moving overload, so this copies from an empty sample. The
    // load options are reset only when `all` is set.
    Assign(TWAVSample(), AllSampleParts.With(TSamplePart::LoadOptions, all));
}

// Moves the frames over if asked to, leaving `source` without data, and lets the copying overload
// do the other parts. CopyData takes precedence over MoveData.
bool TWAVSample::Assign(TWAVSample& source, TSampleParts parts) {
    using enum TSamplePart;
    if (&source != this && parts.Has(MoveData) && !parts.Has(CopyData)) {
        SetFormat(source.FChannels, source.FFormat);
        // Read before DetachData, which sets the source's length to zero.
        const int length = source.FLength;
        if (source.IsInMemory())
            SetData(source.DetachData(), length);
        else
            SetMappedData(source.FMapping, source.FMapDataOffset, length);
        source.FreeData();
        StartStreaming();
    }
    return Assign(std::as_const(source), parts.Without(MoveData));
}

bool TWAVSample::Assign(const TWAVSample& source, TSampleParts parts) {
    using enum TSamplePart;
    // Without this, FreeData below would destroy the very frames that are to be copied.
    if (&source == this) return true;
    const auto take = [&](TSampleParts when, auto... fields) {
        if (parts.HasAny(when)) ((this->*fields = source.*fields), ...);
    };
    take(FileNames, &TWAVSample::FFileName, &TWAVSample::FFileName2);
    take(Texts, &TWAVSample::FTitle, &TWAVSample::FComment);
    take(Rates, &TWAVSample::FSampleRate, &TWAVSample::FRate2);
    take(Loop, &TWAVSample::FLoop);
    take({Loop, LoopMode}, &TWAVSample::FLoopMode, &TWAVSample::FLoopOn);
    take(Regions, &TWAVSample::FRegions);
    take({Loop, Regions}, &TWAVSample::FRegionsFixed);
    take(Tempo, &TWAVSample::FTempo, &TWAVSample::FNoTempo, &TWAVSample::FLooped);
    take(Tuning, &TWAVSample::FTuning);
    take(Flags, &TWAVSample::FFlags, &TWAVSample::FPosScale);
    take(LoadOptions, &TWAVSample::FMapFile, &TWAVSample::FReadRegions, &TWAVSample::FReadTransients,
         &TWAVSample::FLoadLimit);
    // Runs even if no frames are taken over, so overview levels and the current view are dropped
    // in any case.
    DataChanged();
    if (!parts.HasAny({CopyData, MoveData})) return true;

    // The old frames go before the new ones are allocated, so the two need not fit in memory
    // together. If the copy fails, this sample is left empty.
    FreeData();
    SetFormat(source.FChannels, source.FFormat);
    if (source.IsInMemory()) return Guarded([&] { SetData(TSampleBuffer(source.FData.Bytes()), source.FLength); });
    // A mapped source shares its mapping, and no frames are copied.
    SetMappedData(source.FMapping, source.FMapDataOffset, source.FLength);
    StartStreaming();
    return true;
}

void TWAVSample::SetFormat(int channels, TSampleFormat format) {
    FChannels = Clamp(channels, 1, 2);
    FFormat = format;
}

bool TWAVSample::SetLength(int frames, bool zeroFill) {
    // The old frames are discarded, not carried over into the new length.
    FreeData();
    frames = Clamp(frames, 0, MaxLength());
    return Guarded([&] { SetData(TSampleBuffer(size_t(frames) << FrameShift(), zeroFill), frames); });
}

void TWAVSample::SetData(TSampleBuffer buffer, int frames) {
    FreeData();
    // The buffer limits the length: 1001 bytes with 4-byte frames give 250 frames. DataSize below
    // is asked after the length is set.
    FLength = int(ClampInt64(frames, 0, std::min<int64_t>(buffer.Size() >> FrameShift(), MaxLength())));
    FData = std::move(buffer);
    if (FData.Size() != size_t(DataSize())) FData.Resize(DataSize());
}

TSampleBuffer TWAVSample::DetachData() {
    // Moved out first, since FreeData empties FData.
    TSampleBuffer data = std::move(FData);
    FreeData();
    return data;
}

void TWAVSample::FreeData(bool clearLength) {
    // Saved because CloseMapping sets the length to zero, even when the caller wants to keep it.
    const int length = FLength;
    CloseMapping();
    FData = {};
    FLength = clearLength ? 0 : length;
    DataChanged();
}

void TWAVSample::DataChanged(bool keepMipMaps) {
    if (!keepMipMaps) ClearMipMaps();
    // The view holds a reference to its mapping, so dropping it here also lets go of the file.
    FView.Unmap();
}

// `mapping` is taken by value, so it stays alive while FreeData gives up this sample's own
// reference.
void TWAVSample::SetMappedData(std::shared_ptr<const TFileMapping> mapping, int64_t offset, int frames) {
    FreeData();
    FMapping = std::move(mapping);
    FMapDataOffset = offset;
    FLength = Clamp(frames, 0, MaxLength());
}

void TWAVSample::CloseMapping() {
    if (IsInMemory()) return;
    // Waits for a step in progress. The streaming object shares the mapping, so the file would
    // stay open if it were left running.
    StopStreaming();
    FMapping.reset();
    FLength = 0;
    DataChanged();
}

bool TWAVSample::LoadIntoMemory() {
    if (IsInMemory()) return true;
    const bool loaded = Guarded([&] {
        // The copy is complete before SetData closes the mapping it is read from.
        TSampleBuffer copy(DataSize());
        uint8_t* next = copy.Data();
        ForEachBlock(0, FLength - 1, [&](const uint8_t* frames, int count) {
            next = std::copy_n(frames, count << FrameShift(), next);
        });
        // The frames are the same, so the overview levels still hold.
        auto levels = std::move(FMipMaps);
        // The levels are set aside around this call because SetData clears them through FreeData.
        SetData(std::move(copy), FLength);
        FMipMaps = std::move(levels);
    });
    // A sample that cannot be loaded ends up empty rather than still mapped.
    if (!loaded) FreeData();
    return loaded;
}

void TWAVSample::StartStreaming() {
    // Reading ahead only saves time: without its thread the sample plays all the same.
    if (!IsInMemory() && !FStreaming) Guarded([&] { FStreaming = std::make_unique<TWAVStreaming>(*this); });
}

void TWAVSample::StopStreaming() {
    FStreaming.reset();
}

} // namespace kestrin
