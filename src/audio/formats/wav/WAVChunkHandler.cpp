// What each chunk of a WAV file means to a sample.

#include "audio/formats/ByteReader.h"
#include "audio/formats/FileAccess.h"
#include "audio/formats/codecs/AudioConversion.h"
#include "audio/formats/wav/WAVChunks.h"
#include "audio/formats/wav/WAVReader.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace kestrin {

namespace {

using namespace wav;

/// Whether files of half a minute or more stay on the disk without being asked to.
constexpr bool MapLongFiles = false;
constexpr double LongFileMs = 30000;

/// Whether the format has more than 16 bits in a layout that we convert ourselves.
bool NeedsFloats(const TWaveFormat& format) {
    // 20 or 24 bits count only when packed in 3 bytes, and 32 only in 4, so 24 bits in a 4-byte
    // container answer false.
    const int bits = format.BitsPerSample;
    const bool wide = ((bits == 20 || bits == 24) && format.HasValuesOf(3)) || (bits == 32 && format.HasValuesOf(4));
    if (format.Tag == TWaveFormat::IEEEFloat) return wide && bits == 32;
    return wide && (format.Encoding() == TWaveFormat::PCM || format.Encoding() == TWaveFormat::IEEEFloat);
}

// The tag itself is compared, not `Encoding()`, so PCM under another tag is decoded rather than
// used in place.
bool IsDirectlyUsable(const TWaveFormat& format) {
    return IsAllowedChannelCount(format.Channels) && ((format.Tag == TWaveFormat::PCM && format.BitsPerSample == 16) ||
                                                      (format.Tag == TWaveFormat::IEEEFloat && NeedsFloats(format)));
}

/// Whether float frames hold a NaN or an infinity, which every sum and filter downstream would spread.
bool HasNonFinite(TByteView data) {
    for (size_t at = 0; at + sizeof(float) <= data.size(); at += sizeof(float)) {
        float value;
        // The payload can start at an address that does not suit a float, so the value is copied
        // out.
        std::memcpy(&value, &data[at], sizeof value);
        if (!std::isfinite(value)) return true;
    }
    return false;
}

/// Leaves the frames in the file, where the sample asks for that and they lie well. Floats that are not all
/// finite are decoded instead, so that they can be made silent.
bool KeepMapped(TParseWAV& parser, TByteView data) {
    TWAVSample& sample = parser.Sample();
    if (sample.Format() == TSampleFormat::Float32 && HasNonFinite(data)) return false;
    const auto frames = int(data.size() >> sample.FrameShift());
    if (MapLongFiles && sample.FramesToMs(frames) >= LongFileMs) sample.SetMapFile(true);
    // The frames will be read in place, so they must start at a multiple of the value's size:
    // offset 46 suits 16-bit values but not floats.
    const bool aligned = parser.OffsetOf(data) % sample.BytesPerSample() == 0;
    if (!sample.MapFile() || !parser.Mapping() || !aligned || frames > sample.MaxLength()) return false;
    sample.SetMappedData(parser.Mapping(), parser.OffsetOf(data), frames);
    return true;
}

/// Uncompressed frames of more channels than a sample holds, cut down to the front pair as stereo keeps it.
struct TFrontPair {
    TSampleBuffer Frames;
    TWaveFormat Format;

    static std::optional<TFrontPair> Of(TByteView data, const TWaveFormat& format) {
        const uint16_t encoding = format.Encoding();
        // Six channels of 24 bits have a `BlockAlign` of 18, so a value takes 3 bytes, a stereo
        // frame 6, and the first 6 of every 18 bytes are copied below.
        const int valueBytes = format.Channels > 0 ? format.BlockAlign / format.Channels : 0;
        if (format.Channels <= 2 || (encoding != TWaveFormat::PCM && encoding != TWaveFormat::IEEEFloat) ||
            valueBytes == 0 || !format.HasValuesOf(valueBytes))
            return {};

        TWaveFormat stereo = format;
        stereo.Tag = encoding;
        stereo.Channels = 2;
        stereo.BlockAlign = uint16_t(2 * valueBytes);
        stereo.BytesPerSecond = stereo.SampleRate * stereo.BlockAlign;
        stereo.Extra.clear();
        const size_t frames = data.size() / format.BlockAlign;
        // This can run out of memory, which `ReadData` catches and reports.
        TSampleBuffer pairs(frames * stereo.BlockAlign);
        for (size_t i = 0; i < frames; ++i)
            std::memcpy(pairs.Data() + i * stereo.BlockAlign, &data[i * format.BlockAlign], stereo.BlockAlign);
        return TFrontPair{std::move(pairs), stereo};
    }
};

// The test of `BlockAlign` also keeps `WholeFrames` from dividing by zero.
bool IsUncompressed(const TWaveFormat& format) {
    const uint16_t encoding = format.Encoding();
    return (encoding == TWaveFormat::PCM || encoding == TWaveFormat::IEEEFloat) && format.BlockAlign > 0;
}

/// Uncompressed frames as far as they are whole: a writer that was cut off, or that miscounted, leaves part of a frame
/// at the end, which is read as a file cut off inside its chunk is.
TByteView WholeFrames(TByteView data, const TWaveFormat& format) {
    if (!IsUncompressed(format)) return data;
    // With 4-byte frames, 1003 bytes become 1000.
    return data.first(data.size() - data.size() % format.BlockAlign);
}

int ReadData(TParseWAV& parser, TByteView data) {
    const TWaveFormat* format = parser.ClaimData();
    // Not an error: a chunk before the format, or a second one, is passed over and the walk goes
    // on. The parser itself reports a file in which no data was claimed.
    if (!format) return FileOK;
    TWAVSample& sample = parser.Sample();
    sample.FreeData();
    if (format->Channels == 0 || !InRange64(format->SampleRate, 1, MaxInt)) return FileBadAudio;
    data = WholeFrames(data, *format);

    // Codecs would be asked to drop the channels, and some of them only pretend to.
    std::optional<TFrontPair> pair;
    try {
        // Cut to the load limit first, so that the copy is no larger than what can be loaded.
        pair = TFrontPair::Of(FirstFrames(data, *format, sample.LoadLimit()), *format);
    } catch (const std::bad_alloc&) {
        return FileNoMemory;
    }
    const TWaveFormat& layout = pair ? pair->Format : *format;
    const bool allowed = IsAllowedChannelCount(layout.Channels);
    // A layout that a sample cannot hold is decoded to 16-bit stereo.
    sample.SetFormat(allowed ? layout.Channels : 2,
                     allowed && NeedsFloats(layout) ? TSampleFormat::Float32 : TSampleFormat::Int16);
    sample.SetSampleRate(format->SampleRate);
    // A file of no frames is a valid empty sound in its format.
    if (data.empty() && IsUncompressed(*format)) return FileOK;
    // The file's own format is tested, not the cut-down pair's, since mapped frames have to lie in
    // the file just as the sample holds them.
    if (IsDirectlyUsable(*format)) {
        sample.IncludeFlags(TSampleFlag::DirectlyUsable);
        if (KeepMapped(parser, FirstFrames(data, *format, DecodeLimit(sample)))) return FileOK;
    }
    const TByteView frames = pair ? TByteView(pair->Frames.Bytes()) : data;
    const bool decoded = DecodeToSample(frames, sample, layout) == TConversionResult::OK;
    // Done even when decoding failed, so that whatever frames the sample holds by then are finite.
    if (sample.Format() == TSampleFormat::Float32)
        for (float& value : sample.Values<float>())
            if (!std::isfinite(value)) value = 0;
    return decoded ? FileOK : FileBadAudio;
}

void ReadSampler(TWAVSample& sample, TByteReader chunk) {
    const auto note = chunk.Skip(12).Little<uint32_t>();
    const auto fraction = chunk.Little<uint32_t>();
    // The pitch is set before the loop is read, so a chunk that ends early can still give its root
    // note and tuning.
    if (chunk.Overran()) return;
    sample.SetRootNote(note <= 127 ? int(note) : TWAVSample::DefaultRootNote);
    // A fraction of 0x80000000 is half a semitone and gives 50 cents.
    sample.SetFineTune(fraction / PitchFractionPerCent);

    const auto loops = chunk.Skip(8).Little<uint32_t>();
    const auto id = chunk.Skip(4).Little<int32_t>();
    const auto type = chunk.Little<uint32_t>();
    const auto start = chunk.Little<int32_t>(), end = chunk.Little<int32_t>();
    // Only the first loop is read. One whose start equals its end is accepted.
    if (chunk.Overran() || loops == 0 || end < start) return;
    sample.SetLoop(start, end);
    // Kept so that `ReadLabel` can match a later label to the loop.
    sample.Loop().CueId = id;
    sample.SetLoopMode(type == AlternatingLoop ? TLoopMode::PingPong : TLoopMode::Normal);
}

void ReadInstrument(TWAVSample& sample, TByteReader chunk) {
    const auto [note, cents, gain, lowNote, highNote, lowVelocity, highVelocity] =
        chunk.Little<std::array<uint8_t, 7>>();
    if (chunk.Overran()) return;
    // A tuning other than 0 that is already there wins, together with its root note. A "smpl"
    // chunk that comes later sets both again.
    if (sample.FineTune() == 0) {
        // The byte is signed: 246 stands for -10 cents.
        sample.SetFineTune(int8_t(cents));
        sample.SetRootNote(note);
    }
    sample.SetNoteRange(lowNote, highNote);
    sample.SetVelocityRange(lowVelocity, highVelocity);
}

// The flags are at byte 0, the beats at 12 and the tempo at 20, so a chunk under 24 bytes changes
// nothing. Neither does one for a sample that already has a tempo.
void ReadTempo(TWAVSample& sample, TByteReader chunk) {
    const auto flags = chunk.Little<uint32_t>();
    const auto beats = chunk.Skip(8).Little<uint32_t>();
    const auto tempo = chunk.Skip(4).Little<float>();
    if (chunk.Overran() || sample.Tempo() != 0) return;
    // With any of these flags the written tempo is taken, or 0 when it is not plausible; otherwise
    // the beat count is.
    if (flags & (OneShotFlag | StretchFlag | HighOctaveFlag))
        sample.SetTempo(TWAVSample::IsFileTempo(tempo) ? tempo : 0);
    else
        sample.SetBeatCount(beats);
    sample.SetLooped(DefaultLooped && !(flags & OneShotFlag));
}

// Text that is not valid UTF-8 up to its first zero is dropped whole.
TString InfoText(TByteView payload) {
    return IsValidUTF8(UpToZero(payload)) ? FromUTF8(UpToZero(payload)) : u"";
}

/// The slice points of a "strc" chunk, no two of them within 10 ms.
class TSlicePoints {
public:
    // At 44100 Hz the spacing is 441 frames. It is at least 1, so the grid's stride is never 0.
    TSlicePoints(TWAVSample& sample, TByteView chunk) : FSpacing(std::max(Round(sample.SampleRate() * 0.01), 1)) {
        TByteReader header(chunk);
        const auto firstEntry = header.Little<uint32_t>(), count = header.Little<uint32_t>();
        const auto sensitivity = header.Skip(12).Little<int32_t>();
        const int gridExponent = header.Byte();

        // The entries' offset counts from the start of the chunk, hence the second reader. The
        // product is 64-bit, as a count from the file could overflow 32.
        const TByteView entries = TByteReader(chunk).Skip(firstEntry).Take(uint64_t{count} * SliceEntrySize);
        // The order sets the priority, because `Add` refuses a point too near an earlier one: the
        // user's slices come first, then the detected ones, then the grid.
        AddEntries(entries, [](int32_t type, float) { return type == UserSlice; });
        AddEntries(entries, [threshold = Threshold(sensitivity)](int32_t type, float strength) {
            return type == DetectedSlice && strength > threshold;
        });
        sample.FixTempo();
        // If four beats take 88200 frames, an exponent of 4 gives a step of 5512.5.
        if (sample.Tempo() > 0) AddGrid(sample, std::ldexp(sample.BeatsToFrames(4, 0), -gridExponent));
    }

    const std::set<int>& Positions() const { return FPositions; }

private:
    static double Threshold(int sensitivity) {
        constexpr std::array<double, 8> Coarse{100000, 100, 50, 25, 12, 6, 3, 2.5};
        // Sensitivity 0 gives 100000, 7 gives 2.5 and 100 gives 1.1. The unsigned comparison sends
        // a negative value to the formula instead of before the table's start.
        return unsigned(sensitivity) < Coarse.size() ? Coarse[sensitivity] : 2.1 - sensitivity / 100.0;
    }

    void Add(int position) {
        // With a spacing of 441, position 1000 looks for the first point from 560 on and is added
        // only if that point is at 1441 or later. Positions come from the file, so the sums are
        // 64-bit.
        const auto next = FPositions.lower_bound(SaturateToInt(int64_t{position} - FSpacing + 1));
        if (next == FPositions.end() || int64_t{*next} - position >= FSpacing) FPositions.insert(position);
    }

    void AddEntries(TByteView entries, auto wanted) {
        for (TByteReader entry(entries); entry.Remaining() >= SliceEntrySize;) {
            const auto type = entry.Little<int32_t>(), position = entry.Little<int32_t>();
            // The strength is read even for entries that are not wanted, which moves the reader
            // over all 24 bytes: 4, 4, 12 and 4.
            if (wanted(type, entry.Skip(12).Little<float>())) Add(position);
        }
    }

    void AddGrid(const TWAVSample& sample, double step) {
        // A finer grid would add no points, and might never get to the end.
        const auto stride = float(Clamp(step, FSpacing, MaxInt));
        // Floats near 2^30 lie 128 apart, so adding a stride of 50 would leave `x` where it is;
        // the second condition ends the loop then. `Add` still checks the spacing, as snapping can
        // bring points together.
        for (float x = 0; Round(x) < sample.Length() && x + stride > x; x += stride)
            Add(sample.SnapToZeroCrossing(Round(x)));
    }

    int FSpacing;
    std::set<int> FPositions;
};

// Sorts chunks by their id into the methods below and keeps what they share during one load: the
// map from cue points to regions, and the budgets for work that a file could ask for without end.
class TChunkHandler {
public:
    int operator()(TParseWAV& parser, std::string_view id, TByteView payload) {
        TWAVSample& sample = parser.Sample();
        const TByteReader chunk(payload);
        // Ids inside a list are looked up separately, so a "data" chunk in a list is not taken for
        // audio.
        if (parser.IsInList()) {
            if (id == "labl") ReadLabel(sample, chunk, &TWAVRegion::Name);
            if (id == "note") ReadLabel(sample, chunk, &TWAVRegion::Text);
            if (id == "ltxt") ReadExtent(sample, chunk);
            if (id == "INAM") sample.SetTitle(InfoText(payload));
            if (id == "ICMT") sample.SetComment(InfoText(payload));
            return FileOK;
        }
        if (id == "data") return ReadData(parser, payload);
        if (id == "smpl") ReadSampler(sample, chunk);
        if (id == "inst") ReadInstrument(sample, chunk);
        if (id == "acid") ReadTempo(sample, chunk);
        if (id == "cue ") ReadCues(sample, chunk);
        if (id == "tlst") ReadTriggers(sample, chunk);
        if (id == "strc") ReadSlices(sample, payload);
        return FileOK;
    }

private:
    /// Calls `change` for the regions of a cue point. A file can give one identifier to thousands of points and then
    /// repeat its label, so the work is rationed.
    void ForCue(TWAVSample& sample, int id, size_t cost, auto change) {
        // Each region costs `cost + 1`, so a label of 99 characters on 1000 points uses 100000 of
        // the 33554432. Asking for more than `cost` beforehand keeps the unsigned budget from
        // wrapping.
        for (auto cue = FCues.lower_bound(id); cue != FCues.end() && cue->first == id && FWorkLeft > cost; ++cue) {
            FWorkLeft -= cost + 1;
            change(sample.Regions()[cue->second]);
        }
    }

    void ReadCues(TWAVSample& sample, TByteReader chunk) {
        constexpr size_t PointSize = 24;
        sample.IncludeFlags(TSampleFlag::HadRegions);
        if (!sample.ReadRegions()) return;
        sample.Regions().clear();
        // The map holds indices into the regions, so the two are always cleared together.
        FCues.clear();
        // The bytes present limit the loop, not only the count: a count of a million with 240
        // bytes left gives 10 points.
        for (auto count = chunk.Little<uint32_t>(); count > 0 && chunk.Remaining() >= PointSize; --count) {
            TByteReader point(chunk.Take(PointSize));
            const auto id = point.Little<int32_t>();
            FCues.emplace(id, sample.RegionCount());
            sample.Regions().push_back({.Start = point.Little<int32_t>(), .CueId = id});
        }
    }

    void ReadTriggers(TWAVSample& sample, TByteReader chunk) {
        for (auto count = chunk.Little<uint32_t>(); count > 0; --count) {
            const bool isCue = chunk.Text(4) == "cue ";
            const auto cueIndex = chunk.Little<uint32_t>();
            const auto kind = chunk.Little<int32_t>();
            const auto [channel, key, status, unused] = chunk.Little<std::array<uint8_t, 4>>();
            const auto function = chunk.Little<int32_t>();
            const auto extraBytes = chunk.Little<uint32_t>();
            // Also ends the loop early when the count is far larger than the chunk.
            if (chunk.Overran()) return;
            // The trigger's index counts from 0 and is matched to identifiers from 1, so index 0
            // finds cue point 1. This works only for cue points that were read before.
            if (isCue && kind == MIDITrigger && status == NoteOn && function == 0)
                ForCue(sample, int(cueIndex + 1), 0, [key = std::min<int>(key, 127)](TWAVRegion& r) { r.Key = key; });
            chunk.Skip(extraBytes);
        }
    }

    void ReadLabel(TWAVSample& sample, TByteReader chunk, std::string TWAVRegion::*field) {
        const auto id = chunk.Little<int32_t>();
        const std::string_view text = UpToZero(chunk.Rest());
        if (chunk.Overran()) return;
        // The loop and cue points can share an identifier, and then both get the text.
        if (sample.Loop().CueId == id) sample.Loop().*field = text;
        ForCue(sample, id, text.size(), [&](TWAVRegion& region) { region.*field = text; });
    }

    void ReadExtent(TWAVSample& sample, TByteReader chunk) {
        const auto id = chunk.Little<int32_t>(), length = chunk.Little<int32_t>();
        const auto code = std::ranges::find(RegionKindCodes, chunk.Text(4));
        if (chunk.Overran()) return;
        ForCue(sample, id, 0, [&](TWAVRegion& region) {
            // The end is inclusive: start 100 and length 50 give 149. The sum is 64-bit and stays
            // below `MarkerEnd`, so a long region is not mistaken for a marker. A length of 0 or
            // less leaves the end as it was.
            if (length > 0) region.End = int(std::min<int64_t>(int64_t{region.Start} + length - 1, MarkerEnd - 1));
            // A code that is not in the table becomes `Beat`.
            region.Kind =
                code != RegionKindCodes.end() ? TRegionKind(code - RegionKindCodes.begin()) : TRegionKind::Beat;
        });
    }

    void ReadSlices(TWAVSample& sample, TByteView chunk) {
        sample.IncludeFlags(TSampleFlag::HadTransients);
        if (!sample.ReadTransients() || FSliceChunksLeft == 0) return;
        --FSliceChunksLeft;
        const TSlicePoints points(sample, chunk);
        // The slices replace any cue regions. The map goes with them, or a later label would
        // change a region by an index that no longer fits.
        sample.Regions().clear();
        FCues.clear();
        for (const int position : points.Positions()) sample.Regions().push_back({.Start = position});
    }

    std::multimap<int, int> FCues; ///< From a cue point's identifier to its region's index.
    size_t FWorkLeft = 1 << 25;
    int FSliceChunksLeft = 4; ///< Each one searches the whole sample.
};

} // namespace

TWAVChunkEvent WAVChunkHandler() {
    // A reused handler would start with the last load's cue indices and with budgets partly spent,
    // so each call makes a new one.
    return TChunkHandler();
}

} // namespace kestrin
