/*
 * Turns MP3 data into samples and samples into MP3 files. Loading cuts off the leading tag, finds
 * a frame header that settles the sample's format, has the codec decode the audio and takes the
 * texts from the tags last. Saving writes a tag first and then streams 16-bit chunks through the
 * encoder library, which is loaded on first use. Results travel back as file result codes, and a
 * library that is missing or refuses the settings is one of them.
 */
#include "audio/formats/mp3/MP3Files.h"

#include "audio/Platform.h"
#include "audio/formats/FileAccess.h"
#include "audio/formats/codecs/AudioConversion.h"
#include "audio/formats/mp3/ID3v1.h"
#include "audio/formats/mp3/ID3v2.h"
#include "audio/formats/mp3/MPEGFrames.h"
#include "base/Progress.h"
#include "lameenc/LAMEEnc.h"

#include <chrono>

namespace kestrin {

namespace {

// The types come from the library's own header. decltype does not evaluate its operand, so naming
// the functions here does not link to them.
struct TEncoderEntries {
    decltype(&beInitStream) InitStream;
    decltype(&beEncodeChunk) EncodeChunk;
    decltype(&beDeinitStream) DeinitStream;
    decltype(&beCloseStream) CloseStream;

    // All four entries must be found; the first one missing ends the search.
    bool Bind(const TSharedLibrary& library) {
        return library.Bind(InitStream, "beInitStream") && library.Bind(EncodeChunk, "beEncodeChunk") &&
               library.Bind(DeinitStream, "beDeinitStream") && library.Bind(CloseStream, "beCloseStream");
    }
};

constinit TLazyLibrary<TEncoderEntries> EncoderLibrary(u"LAMEEnc.dll");

void TakeTags(TWAVSample& sample, TByteView file) {
    // The two tag classes share no base, only the names of these methods, hence the generic
    // parameter.
    const auto takeTexts = [&](const auto& tag) {
        sample.SetTitle(FromANSI(tag.Title()));
        sample.SetComment(FromANSI(tag.Comment()));
    };
    // A new-style tag that exists wins over the old one, even when its texts are empty. Only this
    // kind carries a tempo.
    if (TID3v2 tag; tag.ReadFromMemory(file) && tag.Exists()) {
        takeTexts(tag);
        // A text that is no number becomes -1, and the sample's tempo changes only when
        // IsFileTempo accepts the value.
        if (const double tempo = StrToFloatDef(FromLatin1(tag.Tempo()), -1); TWAVSample::IsFileTempo(tempo))
            sample.SetTempo(tempo);
    } else {
        TID3Tag oldTag;
        oldTag.ReadFromMemory(file);
        takeTexts(oldTag);
    }
}

TID3v2 TagOf(const TWAVSample& sample) {
    using namespace std::chrono;
    TID3v2 tag;
    tag.SetTitle(ToANSI(sample.Title()));
    tag.SetComment(ToANSI(sample.Comment()));
    // The year of saving, by UTC.
    tag.SetYear(std::to_string(int(year_month_day(floor<days>(system_clock::now())).year())));
    tag.SetEncoder("LAME");
    tag.SetTempo(ToLatin1(FloatToStr(sample.Tempo())));
    return tag;
}

TMP3Config ConfigFor(const TWAVSample& sample, int minBitrate, int maxBitrate) {
    // The output gets the next of the three MPEG-1 rates that is not lower, or else the highest:
    // 22050 becomes 32000, and 96000 becomes 48000.
    const int rate = Round(sample.SampleRate());
    return {.SampleRate = rate,
            .OutputSampleRate = rate <= 32000   ? 32000
                                : rate <= 44100 ? 44100
                                                : 48000,
            .Mode = sample.Channels() == 1 ? MP3Mono : MP3JointStereo,
            .Bitrate = std::min(minBitrate, MaxMP3Bitrate),
            .MaxBitrate = std::min(maxBitrate, MaxMP3Bitrate),
            .Preset = MP3HighQuality,
            .MPEGVersion = 1,
            .CRC = true,
            .Copyright = true,
            .Original = true,
            .VariableBitrate = maxBitrate != 0 && maxBitrate != minBitrate};
}

} // namespace

bool LoadLAMEEncoder() {
    return EncoderLibrary.Load() != nullptr;
}

void FreeLAMEEncoder() {
    EncoderLibrary.Free();
}

int LoadMP3FromMemory(TWAVSample& sample, TByteView file) {
    const TByteView audio = WithoutID3v2(file);
    auto header = ScanMPEGFrames(audio);
    // The strict search wants several frames in a row; very short or damaged data gets a second,
    // more lenient one.
    if (!header) header = ScanMPEGData(audio);
    if (!header) return FileCannotOpen;

    // The format must be set before decoding, as the samples are stored in it.
    sample.SetFormat(header->Channels, TSampleFormat::Int16);
    sample.SetSampleRate(header->SampleRate);
    if (DecodeToSample(audio, sample, header->WaveFormat(), FindMP3Codec()) != TConversionResult::OK)
        return FileBadAudio;
    // This needs the whole file, since `audio` no longer has the leading tag.
    TakeTags(sample, file);
    return FileOK;
}

int LoadMP3File(TWAVSample& sample, TStringView fileName) {
    return LoadFromFileBytes(sample, fileName, LoadMP3FromMemory);
}

int EncodeMP3Stream(const TWAVSample& sample, TStream& stream, int minBitrate, int maxBitrate) {
    const TEncoderEntries* lame = EncoderLibrary.Load();
    const TForeignCodeScope foreign;
    const TMP3Config config = ConfigFor(sample, minBitrate, maxBitrate);
    uint32_t chunkFrames = 0, outputSize = 0, written = 0;
    TMP3Encoder* encoder = nullptr;
    if (!lame || lame->InitStream(&config, &chunkFrames, &outputSize, &encoder) != MP3OK) return FileLibraryFailed;
    // From here every way out closes the encoder, exceptions included. `foreign` was declared
    // earlier and so is still in force during that call.
    const TFinally close = [&] { lame->CloseStream(encoder); };
    // With 0 frames a chunk the loop would never advance, and a count above MaxInt would not fit
    // the int arithmetic below.
    if (!InRange64(chunkFrames, 1, MaxInt)) return FileLibraryFailed;

    std::vector<int16_t> input(size_t{chunkFrames} * sample.Channels());
    TBytes output(outputSize);
    for (int done = 0; done < sample.Length();) {
        const int count = std::min(int(chunkFrames), sample.Length() - done);
        // The end of the range is inclusive. With chunks of 1152, a sample of 3000 frames is taken
        // as 0 to 1151, 1152 to 2303 and 2304 to 2999.
        sample.ExtractRange(input.data(), done, done + count - 1, sample.Channels(), TSampleFormat::Int16);
        // The encoder counts single values, not frames: 1152 stereo frames are 2304.
        if (lame->EncodeChunk(encoder, count * sample.Channels(), input.data(), output.data(), &written) != MP3OK)
            return FileLibraryFailed;
        stream.WriteBuffer(output.data(), written);
        done += count;
        ReportProgress(nullptr, done, sample.Length());
    }
    // The encoder hands over what it still holds, so these bytes must be written as well, and
    // before the stream is closed.
    if (lame->DeinitStream(encoder, output.data(), &written) != MP3OK) return FileLibraryFailed;
    stream.WriteBuffer(output.data(), written);
    return FileOK;
}

int TWAVSample::SaveMP3ToStream(TStringView fileName, int minBitrate, int maxBitrate, const TID3v2* tag) const {
    return SaveFileOnSuccess(fileName, [&](TStream& file) {
        // The tag has to come before the first frame. Without one from the caller it is made from
        // the sample.
        file.WriteBytes((tag ? *tag : TagOf(*this)).ToBytes());
        return EncodeMP3Stream(*this, file, minBitrate, maxBitrate);
    });
}

int TWAVSample::SaveToMP3File(TStringView fileName, int bitrate, const TID3v2* tag) const {
    // Equal limits make the bit rate constant.
    return SaveMP3ToStream(fileName, bitrate, bitrate, tag);
}

} // namespace kestrin
