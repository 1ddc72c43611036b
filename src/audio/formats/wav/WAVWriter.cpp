/*
 * Writes a range of a sample as a RIFF file: the format and the audio first, then tuning, tempo,
 * cue points, texts and triggers. The size of a chunk is known only after its payload, so it goes
 * out as zero and is filled in afterwards, which needs a stream that can seek back. The chunks
 * share the `CueId` of the loop and the regions, and the list of regions that start inside the
 * range. These are set while writing, so the order of the steps matters, and the sample is changed
 * by it.
 */
#include "audio/formats/wav/WAVWriter.h"

#include "audio/formats/ByteReader.h"
#include "audio/formats/wav/WAVChunks.h"

#include <algorithm>

namespace kestrin {

namespace {

using namespace wav;
using enum TWAVWriteFlag;

// Regions are numbered from 1, so the loop's id stays apart from theirs below 131072 regions.
constexpr int LoopCueId = 0x20000, NoCueId = -1;

class TRIFFWriter {
public:
    explicit TRIFFWriter(TStream& stream) : FStream(stream), FOrigin(stream.Position()) {}

    TStream& Stream() const { return FStream; }
    // Counted from where the writer began, so bytes already in the stream do not matter.
    int64_t Written() const { return FStream.Position() - FOrigin; }

    /// Makes the sizes and the padding count bytes that the caller stores elsewhere.
    void LeaveOut(int64_t bytes) { FLeftOut += bytes; }

    /// Writes each number in the size of its type, and each text as it is.
    void Put(const auto&... fields) { (PutField(fields), ...); }

    // Chunks may nest. Each takes the growth of `FLeftOut` during its own payload, so bytes left
    // out of an inner chunk also count in the one around it.
    void Chunk(std::string_view id, const std::function<void()>& writePayload) {
        Put(id, uint32_t{0});
        const int64_t start = FStream.Position(), leftOutBefore = FLeftOut;
        writePayload();
        const int64_t end = FStream.Position(), size = end - start + FLeftOut - leftOutBefore;
        if (size > UINT32_MAX) throw EStreamError(u"The sample is too long for a WAV file.");
        FStream.SetPosition(start - sizeof(uint32_t));
        Put(uint32_t(size));
        FStream.SetPosition(end);
        // The padding byte comes after the size is taken. A payload of 5 bytes says 5, while the
        // chunk around it grows by 6.
        if (size & 1) Put(uint8_t{0});
    }

    void ChunkOf(std::string_view id, const auto&... fields) {
        Chunk(id, [&] { Put(fields...); });
    }

    /// A chunk of the fields and the text with its zero; none for an empty text.
    void TextChunk(std::string_view id, std::string_view text, const auto&... fieldsBefore) {
        if (!text.empty()) ChunkOf(id, fieldsBefore..., text, uint8_t{0});
    }

private:
    template <class T>
    void PutField(const T& field) {
        // The type of an argument is the file layout: a plain 0 takes four bytes, `uint8_t{0}` one
        // and an `int64_t` eight. Changing a type at a call moves all the fields after it.
        if constexpr (std::is_arithmetic_v<T>)
            FStream.WriteValue<T>(field);
        else
            FStream.WriteBytes(AsBytes(field));
    }

    TStream& FStream;
    int64_t FOrigin, FLeftOut = 0;
};

class TWAVWriter {
public:
    // The format holds a whole rate. A sample at 44100.4 Hz with a format of 44100 keeps its exact
    // rate here; if the format says 22050, that is taken.
    TWAVWriter(TWAVSample& sample, TStream& stream, int start, int end, TWAVWriteFlags flags, bool format24)
        : FSample(sample), FOut(stream), FFlags(flags), FFormat24(format24),
          FFormat(format24 ? TWaveFormat::Linear(TWaveFormat::PCM, sample.Channels(), Round(sample.SampleRate()), 24)
                           : sample.GetWaveFormat()),
          FRate(int(FFormat.SampleRate) == Round(sample.SampleRate()) ? sample.SampleRate() : FFormat.SampleRate) {
        // Is -1 for an empty sample, which makes `FEnd` -1 and `FStart` 0, and so gives 0 frames.
        const int last = sample.WrittenLength() - 1;
        FStart = Clamp(start, 0, std::max(last, 0));
        // An end at or past the sample's last frame, such as `MaxInt`, means all that is written,
        // even where the written length differs from the sample's own.
        FEnd = end >= sample.Length() - 1 ? last : Clamp(end, 0, last);
    }

    // Answers 0 when the audio is left out, because only the data chunk sets the length.
    int64_t Write() {
        if (FFlags.Has(NoHeader)) {
            WriteChunks();
        } else {
            FOut.Chunk("RIFF", [&] {
                FOut.Put("WAVE");
                WriteChunks();
            });
        }
        return FHeaderLength;
    }

private:
    int Frames() const { return std::max(FEnd - FStart + 1, 0); }
    bool IsWritten(int frame) const { return InRange64(frame, FStart, FEnd); }

    // `WriteSampler` and `NumberCues` set the ids that the labels use, and `WriteTriggers`
    // shortens the list of cues, so it must follow everything else that reads the list.
    void WriteChunks() {
        if (!FFlags.Has(NoAudio)) WriteAudio();
        if (FFlags.Has(NoMetadata)) return;
        WriteSampler();
        WriteInstrument();
        WriteTempo();
        NumberCues();
        if (!FCues.empty() && !FFlags.Has(NoSlicePoints)) WriteSlices();
        if (FSample.RegionCount() > 0 && !FFlags.Has(NoRegions)) WriteCues();
        WriteLabels();
        WriteTriggers();
        WriteInfo();
    }

    void WriteAudio() {
        // Only plain PCM goes without the size of the extension; every other tag carries it, 0 when it is empty.
        constexpr size_t PlainFormatSize = 16;
        TBytes record = FFormat.ToBytes();
        if (FFormat.Extra.empty() && FFormat.Tag == TWaveFormat::PCM) record.resize(PlainFormatSize);
        FOut.ChunkOf("fmt ", AsText(record));
        if (FFormat.Tag != TWaveFormat::PCM) FOut.ChunkOf("fact", Frames());
        FOut.Chunk("data", [&] {
            // Taken inside the payload, after the chunk's id and size. For plain PCM that is 12
            // bytes of RIFF header, 24 of format and 8 here: 44.
            FHeaderLength = FOut.Written();
            if (FFlags.Has(NoFrames))
                FOut.LeaveOut(int64_t{Frames()} * FFormat.BlockAlign);
            else if (FFormat24)
                FSample.WriteData24(FOut.Stream(), FStart, FEnd);
            else
                FSample.WriteData(FOut.Stream(), FStart, FEnd);
        });
    }

    int ShiftedRootNote(int semitones) const {
        // The sum is made in 64 bits, so that an extreme tuning cannot overflow before it is
        // limited to 0 to 127.
        return int(ClampInt64(int64_t{FSample.RootNote()} + semitones, 0, 127));
    }

    /// Whether the sample's tuning differs from what a reader assumes of a file without it.
    bool HasTuning() const { return FSample.RootNote() != TWAVSample::DefaultRootNote || FSample.FineTune() != 0; }

    // Chunks that would hold only what a reader assumes anyway are left out, so that a file saved again keeps the
    // chunks it had.

    void WriteSampler() {
        TWAVRegion& loop = FSample.Loop();
        const bool withLoop = !FFlags.Has(NoLoop) && IsWritten(loop.Start) && IsWritten(loop.End);
        // Set before the early return, since the labels read it even when this chunk is not
        // written.
        loop.CueId = withLoop ? LoopCueId : NoCueId;
        if (!withLoop && !HasTuning()) return;

        // This chunk can only tune upwards from a note.
        const int semitones = FloorToInt(FSample.FineTune() / 100);
        // With a fine tune of -30 cents the floor gives -1 semitone, which leaves 70 cents
        // upwards. Rounding just below a full semitone could pass 32 bits, hence the limit where
        // it is written.
        const int64_t fraction = Round64((FSample.FineTune() - semitones * 100.0) * PitchFractionPerCent);
        const uint32_t type = FSample.LoopMode() == TLoopMode::PingPong ? AlternatingLoop : 0;
        FOut.Chunk("smpl", [&] {
            // The third number is the length of a frame in nanoseconds: 22676 at 44100 Hz.
            FOut.Put(0, 0, Round(1e9 / FRate), ShiftedRootNote(semitones),
                     uint32_t(ClampInt64(fraction, 0, UINT32_MAX)));
            // The count of loops must take four bytes; a bare `bool` would be written as one.
            FOut.Put(0, 0, int{withLoop}, 0);
            if (withLoop) FOut.Put(LoopCueId, type, loop.Start - FStart, loop.End - FStart, 0, 0);
        });
    }

    void WriteInstrument() {
        const bool fullRange = FSample.LowNote() == 0 && FSample.HighNote() == 127 && FSample.LowVelocity() == 0 &&
                               FSample.HighVelocity() == 127;
        if (fullRange && !HasTuning()) return;
        // Cents can be negative here, so the nearest semitone is taken: 70 cents become 1 semitone
        // and -30 cents, where the sampler chunk has 0 and 70.
        const int semitones = Round(FSample.FineTune() / 100);
        const int cents = Clamp(Round(FSample.FineTune() - semitones * 100.0), -50, 50);
        FOut.ChunkOf("inst", uint8_t(ShiftedRootNote(semitones)), int8_t(cents), int8_t{0}, uint8_t(FSample.LowNote()),
                     uint8_t(FSample.HighNote()), uint8_t(FSample.LowVelocity()), uint8_t(FSample.HighVelocity()));
    }

    void WriteTempo() {
        constexpr uint16_t RootNote = 60, Reserved = 0x80, Meter = 4;
        // Without a tempo, a one-shot is what a file without the chunk reads as.
        if (FSample.Tempo() <= 0 && !FSample.Looped()) return;
        // At 120 beats a minute and 44100 Hz a beat lasts 22050 frames. A range of 90000 frames
        // rounds to 4 beats, or 88200 frames, which is more than 2 off and so counts as inexact.
        const double beatsPerFrame = (FSample.Tempo() > 0 ? FSample.Tempo() : 120) / (FRate * 60);
        const int beats = Round(Frames() * beatsPerFrame);
        // A reader takes the tempo from the beats unless it is told that they do not fill the file exactly.
        const bool inexact = std::abs(int64_t{Round(beats / beatsPerFrame)} - Frames()) > 2 && !FSample.NoTempo();
        const uint32_t flags = (inexact ? StretchFlag : 0) | (FSample.Looped() ? 0 : OneShotFlag);
        FOut.ChunkOf("acid", flags, RootNote, Reserved, 0.0f, beats, Meter, Meter,
                     float(FSample.NoTempo() ? 0 : FSample.Tempo()));
    }

    void NumberCues() {
        int number = 0;
        for (TWAVRegion& region : FSample.Regions()) {
            // Regions outside the range use up a number too: if the second of three is outside,
            // the others get 1 and 3.
            ++number;
            region.CueId = !FFlags.Has(NoRegions) && IsWritten(region.Start) ? number : NoCueId;
            if (region.CueId != NoCueId) FCues.push_back(&region);
        }
    }

    void WriteSlices() {
        // The header is the seven four-byte numbers written first, 28 bytes together.
        constexpr int HeaderSize = 28, Sensitivity = 10;
        const auto entry = [&](int32_t type, int64_t position) { FOut.Put(type, position, 0, 0, 0.0f); };
        FOut.Chunk("strc", [&] {
            // One more than the cues, for the entry at position 0 that precedes them.
            FOut.Put(HeaderSize, int(FCues.size()) + 1, 0, 0, 1, Sensitivity, 0);
            entry(DetectedSlice, 0);
            for (const TWAVRegion* cue : FCues) entry(UserSlice, cue->Start - FStart);
        });
    }

    // Positions count from the start of the range: with a range from 1000, a region at 1500 is
    // written as 500.
    void WriteCues() {
        FOut.Chunk("cue ", [&] {
            FOut.Put(int(FCues.size()));
            for (const TWAVRegion* cue : FCues)
                FOut.Put(cue->CueId, cue->Start - FStart, "data", 0, 0, cue->Start - FStart);
        });
    }

    void WriteLabels() {
        const auto texts = [&](const TWAVRegion& region) {
            FOut.TextChunk("labl", region.Name, region.CueId);
            FOut.TextChunk("note", region.Text, region.CueId);
        };
        const auto hasTexts = [](const TWAVRegion& region) { return !region.Name.empty() || !region.Text.empty(); };
        const bool loopTexts = FSample.Loop().CueId != NoCueId && hasTexts(FSample.Loop());
        // A beat marker without texts is fully described by its cue point. When there are only
        // such cues and the loop has no texts, the whole list is left out.
        const bool cueTexts = std::ranges::any_of(FCues, [&](const TWAVRegion* cue) {
            return hasTexts(*cue) || !cue->IsMarker() || cue->Kind != TRegionKind::Beat;
        });
        if (!loopTexts && !cueTexts) return;
        FOut.Chunk("LIST", [&] {
            FOut.Put("adtl");
            if (FSample.Loop().CueId != NoCueId) texts(FSample.Loop());
            for (const TWAVRegion* cue : FCues) {
                texts(*cue);
                if (cue->IsMarker() && cue->Kind == TRegionKind::Beat) continue;
                // A region may run past the range and is cut at its end: from 100 to 900 with the
                // last frame at 500, it is 401 frames long. A marker has length 0.
                const int length = cue->IsMarker() ? 0 : std::min(cue->End, FEnd) - cue->Start + 1;
                FOut.ChunkOf("ltxt", cue->CueId, length, RegionKindCodes[int(cue->Kind) % RegionKindCodes.size()], 0,
                             0);
            }
        });
    }

    void WriteTriggers() {
        constexpr uint8_t AnyChannel = 0xFF;
        // Cues without a key lose their id and leave the list, which the cue and label chunks must
        // have used by now.
        for (TWAVRegion* cue : FCues)
            if (cue->Key < 0) cue->CueId = NoCueId;
        std::erase_if(FCues, [](const TWAVRegion* cue) { return cue->CueId == NoCueId; });
        if (FCues.empty()) return;
        FOut.Chunk("tlst", [&] {
            FOut.Put(int(FCues.size()));
            // Triggers count cues from 0, so the cue with id 3 is written as 2.
            for (const TWAVRegion* cue : FCues)
                FOut.Put("cue ", cue->CueId - 1, MIDITrigger, AnyChannel, uint8_t(cue->Key), NoteOn, uint8_t{0}, 0, 0);
        });
    }

    void WriteInfo() {
        if (FSample.Title().empty() && FSample.Comment().empty() && InfoSoftware.empty()) return;
        FOut.Chunk("LIST", [&] {
            FOut.Put("INFO");
            FOut.TextChunk("INAM", ToUTF8(FSample.Title()));
            FOut.TextChunk("ICMT", ToUTF8(FSample.Comment()));
            FOut.TextChunk("ISFT", InfoSoftware);
        });
    }

    TWAVSample& FSample;
    TRIFFWriter FOut;
    TWAVWriteFlags FFlags;
    bool FFormat24;
    TWaveFormat FFormat;
    double FRate; ///< Of the written frames, which compression may have resampled.
    // Both ends are included.
    int FStart = 0, FEnd = 0;
    int64_t FHeaderLength = 0;
    // Points into the sample's own regions, so none may be added or removed while writing.
    std::vector<TWAVRegion*> FCues;
};

} // namespace

int64_t WriteWAVToStream(TWAVSample& sample, TStream& stream, int start, int end, TWAVWriteFlags flags, bool format24) {
    // Must come before the writer is made, whose constructor reads the wave format and the written
    // length. The 24-bit path builds its own format instead.
    if (!format24) sample.PrepareToWrite();
    return TWAVWriter(sample, stream, start, end, flags, format24).Write();
}

void TWAVSample::SaveToWAVFile(TStringView fileName, int start, int end, TWAVWriteFlags flags, bool format24) {
    SaveFileSafely(fileName, [&](TStream& file) { WriteWAVToStream(*this, file, start, end, flags, format24); });
}

} // namespace kestrin
