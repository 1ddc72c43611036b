/*
 * Turns a REX image into one float sample: the slices are laid end to end, each as a region, and
 * then rendered into the stretch that its region marks. `LayOutSlices` has to run before
 * `RenderSlices`, as it sets the sample's length and leaves each slice's frame count in `CueId`.
 * The loop handle lives for one load.
 */
#include "audio/formats/rex/REXReader.h"

#include "audio/Platform.h"
#include "audio/WAVSample.h"
#include "audio/formats/FileAccess.h"
#include "audio/formats/rex/REXLibrary.h"
#include "dsp/buffers/SplitStereo.h"

namespace kestrin {

namespace {

constexpr int MaxSlices = 1 << 20;

TString CreatorText(const TREXCreatorInfo& creator) {
    // The reference keeps the field an array, so `sizeof` gives its 256 bytes; taken by value it
    // would be a pointer's size.
    const auto text = [](const auto& field) { return FromANSI(BoundedText(field, sizeof field)); };
    return u"Created by: " + text(creator.Name) + u"\r\nCopyright: " + text(creator.Copyright) + u"\r\nURL: " +
           text(creator.URL) + u"\r\nEmail: " + text(creator.Email) + u"\r\n\r\n" + text(creator.FreeText);
}

/// Adds a marker for each slice, with its length in `CueId`, and makes room for them all.
bool LayOutSlices(TWAVSample& sample, TREXLoop* loop, int count) {
    // Slices of 100, 0 and 50 frames start at 0, 100 and 100 and make 150. The sum is 64-bit, so
    // it is compared with the limit before it can overflow an int.
    int64_t length = 0;
    for (int i = 0; i < count; ++i) {
        TWAVRegion region{.Start = int(length), .Text = "REX slice #" + std::to_string(i + 1), .CueId = 0};
        // A slice without info still gets a region, of length 0, because `RenderSlices` takes a
        // region's index for the slice's number.
        if (TREXSliceInfo slice{}; REXGetSliceInfo(loop, i, slice) == TREXResult::OK) {
            region.CueId = std::max(slice.Frames, 0);
            region.Value = double(slice.PPQPosition) / REXPulsesPerBeat;
        }
        length += region.CueId;
        if (length > sample.MaxLength()) return false;
        sample.Regions().push_back(std::move(region));
    }
    return sample.SetLength(int(length));
}

/// A slice that fails stays silent.
void RenderSlices(TWAVSample& sample, TREXLoop* loop) {
    // A sample with frames has at least one region, which `max` below requires.
    if (sample.IsEmpty()) return;
    TSplitStereo buffers;
    // One pair of buffers serves all slices, so it is sized for the longest.
    AllocSplitStereo(buffers, std::ranges::max(sample.Regions(), {}, &TWAVRegion::CueId).CueId);
    float* const channels[] = {buffers.Left.data(), sample.Channels() == 2 ? buffers.Right.data() : nullptr};
    const float* const written[] = {channels[0], channels[1]};
    for (int i = 0; i < sample.RegionCount(); ++i) {
        const int start = sample.Regions()[i].Start, frames = sample.Regions()[i].CueId;
        if (frames > 0 && REXRenderSlice(loop, i, frames, channels[0], channels[1]) == TREXResult::OK)
            sample.WriteChannels(written, start, start + frames - 1);
    }
}

} // namespace

int LoadREXFromMemory(TWAVSample& sample, TByteView file) {
    const TForeignCodeScope foreign;
    TREXLoop* loop = nullptr;
    // The size is tested before it is narrowed to the int that the library takes.
    if (REXInitialize() != TREXResult::OK || file.size() > size_t{MaxInt} ||
        REXCreate(loop, file.data(), int(file.size())) != TREXResult::OK)
        return FileLibraryFailed;
    const TFinally release = [&] { REXDelete(loop); };

    TREXInfo info{};
    if (REXGetInfo(loop, info) != TREXResult::OK || info.SampleRate <= 0 || !InRange64(info.SliceCount, 0, MaxSlices))
        return FileLibraryFailed;
    if (TREXCreatorInfo creator{}; REXGetCreatorInfo(loop, creator) == TREXResult::OK)
        sample.SetComment(CreatorText(creator));

    sample.SetFormat(Clamp(info.Channels, 1, 2), TSampleFormat::Float32);
    if (!LayOutSlices(sample, loop, info.SliceCount)) return FileLibraryFailed;
    RenderSlices(sample, loop);

    sample.SetSampleRate(info.SampleRate);
    // A length of 61440 pulses gives 4 beats.
    sample.SetBeatCount(double(info.PPQLength) / REXPulsesPerBeat);
    sample.SetLooped(DefaultLooped);
    sample.IncludeFlags(TSampleFlag::HadRegions);
    // Rendering needed the regions, so they can be dropped only now.
    if (!sample.ReadRegions()) sample.Regions().clear();
    sample.Validate();
    sample.ConvertToSupportedFormat();
    return FileOK;
}

int LoadREXFile(TWAVSample& sample, TStringView fileName) {
    // Without the library the file is not even opened, and the sample is left reset.
    if (REXInitialize() == TREXResult::OK) return LoadFromFileBytes(sample, fileName, LoadREXFromMemory);
    sample.Reset();
    return FileLibraryFailed;
}

} // namespace kestrin
