/*
 * Loads and saves audio through entry points bound at run time from a separate library. For a
 * load, the library calls back into a decode target, first with the format and then for room, and
 * the finished buffer moves into the sample. For a save, the sample goes out in blocks of floats
 * to a temporary file, which replaces the wanted one only when everything has succeeded.
 * Exceptions raised in callbacks are stopped before they can pass through the library's frames.
 */
#include "audio/formats/CodecFiles.h"

#include "audio/WAVSample.h"
#include "audio/formats/FileAccess.h"
#include "base/Progress.h"
#include "veskit/Veskit.h"

namespace kestrin {

namespace {

struct TCodecEntries {
    decltype(&VeskitDecodeFileW) DecodeFile;
    decltype(&VeskitFreeInfo) FreeInfo;
    decltype(&VeskitSaveInitW) SaveInit;
    decltype(&VeskitSaveEncode) SaveEncode;
    decltype(&VeskitSaveFinish) SaveFinish;

    // The first missing entry ends the binding and leaves the later pointers null. `TLazyLibrary`
    // then drops the whole set, so callers never see a partial one.
    bool Bind(const TSharedLibrary& library) {
        return library.Bind(DecodeFile, "VeskitDecodeFileW") && library.Bind(FreeInfo, "VeskitFreeInfo") &&
               library.Bind(SaveInit, "VeskitSaveInitW") && library.Bind(SaveEncode, "VeskitSaveEncode") &&
               library.Bind(SaveFinish, "VeskitSaveFinish");
    }
};

constinit TLazyLibrary<TCodecEntries> CodecLibrary(u"Veskit.dll");

// The library calls this in the middle of decoding, so an exception from a progress listener must
// end here.
void ForwardProgress(void*, int position, int total) {
    Guarded([&] { ReportProgress(nullptr, position, total); });
}

/// The sample's own storage, which the library decodes into and grows as it goes.
class TDecodeTarget {
public:
    explicit TDecodeTarget(TWAVSample& sample) : FSample(sample) {}

    // The library gets a plain pointer to this object, which therefore has to stay where it is
    // until decoding ends.
    TVeskitTarget Entries() { return {this, Begin, Reserve}; }

    /// What the library's answer means for the load.
    int Result(int answer) const { return FResult != FileOK ? FResult : answer; }

    /// Hands the frames to the sample, which then holds exactly these.
    void Finish(int64_t frames) { FSample.SetData(std::move(FBuffer), int(frames)); }

private:
    static TDecodeTarget& Of(void* self) { return *static_cast<TDecodeTarget*>(self); }

    // Sets the sample's format and answers the most frames wanted. A refusal answers 0 and leaves
    // its reason in `FResult`, which `Result` prefers to the library's own code.
    static int64_t Begin(void* self, int32_t channels, int32_t rate) noexcept {
        TDecodeTarget& me = Of(self);
        if (!IsAllowedChannelCount(channels) || rate <= 0) {
            me.FResult = FileBadAudio;
            return 0;
        }
        // `DecodeLimit` depends on the format and the rate, so both are set before it is asked.
        me.FSample.SetFormat(channels, TSampleFormat::Float32);
        me.FSample.SetSampleRate(rate);
        return DecodeLimit(me.FSample);
    }

    // `frames` is the total wanted, not an addition. 1000 stereo frames take 1000 << 3 = 8000
    // bytes.
    static float* Reserve(void* self, int64_t frames) noexcept {
        TDecodeTarget& me = Of(self);
        // The length is checked before the shift, so a huge count is refused without asking for
        // memory.
        const bool grown =
            frames <= me.FSample.MaxLength() && Guarded([&] {
                me.FBuffer.Resize(size_t(frames) << FrameShiftOf(me.FSample.Channels(), TSampleFormat::Float32));
            });
        if (!grown) me.FResult = FileNoMemory;
        return grown ? me.FBuffer.As<float>().data() : nullptr;
    }

    TWAVSample& FSample;
    TSampleBuffer FBuffer;
    int FResult = FileOK;
};

// Sends the sample in order: 40000 frames go as 16384, 16384 and 7232. An empty sample sends
// nothing and still succeeds.
bool EncodeFrames(const TCodecEntries& codec, TVeskitEncoder* encoder, const TWAVSample& sample) {
    constexpr int BlockFrames = 16384;
    std::vector<float> block(BlockFrames * sample.Channels());
    for (int done = 0; done < sample.Length();) {
        const int count = std::min(BlockFrames, sample.Length() - done);
        // The end of the range is inclusive, hence the - 1.
        sample.ExtractRange(block.data(), done, done + count - 1, sample.Channels(), TSampleFormat::Float32);
        if (codec.SaveEncode(encoder, block.data(), count) != VeskitOK) return false;
        done += count;
        ReportProgress(nullptr, done, sample.Length());
    }
    return true;
}

bool EncodeFile(const TCodecEntries& codec, const TString& fileName, const TVeskitSaveConfig& config,
                const TWAVSample& sample) {
    const TForeignCodeScope foreign;
    TVeskitEncoder* encoder = nullptr;
    if (codec.SaveInit(fileName.c_str(), &config, &encoder) != VeskitOK) return false;
    // An exception becomes false here, so that the encoder is still finished below.
    const bool encoded = GuardedOr(false, [&] { return EncodeFrames(codec, encoder, sample); });
    // `SaveFinish` stands first because `&&` would skip it after a failed encoding, and the
    // encoder would stay open.
    return codec.SaveFinish(encoder) == VeskitOK && encoded;
}

} // namespace

bool LoadCodecLibrary() {
    return CodecLibrary.Load() != nullptr;
}

void FreeCodecLibrary() {
    CodecLibrary.Free();
}

// The library is looked up before the reset, so when it is missing the sample keeps what it had.
int LoadCodecFile(TWAVSample& sample, TStringView fileName) {
    const TCodecEntries* codec = CodecLibrary.Load();
    if (!codec) return FileCannotOpen;
    // The name may be a view of the sample's own, which the reset clears.
    const TString name(fileName);
    sample.Reset();

    const TForeignCodeScope foreign;
    TDecodeTarget target(sample);
    const TVeskitTarget entries = target.Entries();
    TVeskitInfo info{};
    // When the library fails, a reason noted by `Begin` or `Reserve` wins; otherwise the library's
    // code is passed on as it is.
    const int answer = GuardedOr<int>(
        FileNoMemory, [&] { return codec->DecodeFile(name.c_str(), &info, &entries, ForwardProgress, nullptr); });
    if (answer != VeskitOK) return target.Result(answer);
    // From here on `info` owns memory of the library, which is released even if setting a text
    // throws.
    const TFinally release = [&] { codec->FreeInfo(&info); };
    target.Finish(info.Frames);
    if (info.Title) sample.SetTitle(FromUTF8OrLatin1(info.Title));
    if (info.Comment) sample.SetComment(FromUTF8OrLatin1(info.Comment));
    sample.SetFileName(name);
    return FileOK;
}

int SaveCodecFile(const TWAVSample& sample, TStringView fileName, int bits, float quality, bool flac) {
    const TCodecEntries* codec = fileName.empty() ? nullptr : CodecLibrary.Load();
    if (!codec) return FileLibraryFailed;

    const TString extension = LowerCase(ExtractFileExt(fileName));
    // The configuration below only points into these strings, so they have to live until the
    // encoding is over.
    const std::string title = ToUTF8(sample.GetTitle()), comment = ToUTF8(sample.Comment());
    // ".ogg" gives Vorbis even when `flac` is set, and ".flac" gives FLAC even when it is not; any
    // other extension follows `flac`. A depth other than 16 or 24 is passed as 0.
    const TVeskitSaveConfig config{.SampleRate = Round(sample.SampleRate()),
                                   .Channels = sample.Channels(),
                                   .Quality = quality,
                                   .Software = "",
                                   .Title = title.c_str(),
                                   .Comment = comment.c_str(),
                                   .Flags = VeskitWriteTags,
                                   .Format = extension == u".flac" || (flac && extension != u".ogg") ? VeskitFLAC
                                                                                                     : VeskitVorbis,
                                   .BitsPerSample = bits == 16 || bits == 24 ? bits : 0};

    // The library opens the file itself, so it is given one that can be thrown away.
    const TString temporary = ExtractFilePath(fileName) + u"~" + NewGUIDString().substr(1, 8) + u".tmp";
    // After a successful rename nothing is left under this name; after a failure this removes the
    // partial file.
    const TFinally leaveNothing = [&] { RemoveFile(temporary); };
    // The order protects the existing file: the new one is encoded, then flushed, and only then
    // takes its place. The first step that fails skips the rest.
    const bool saved = EncodeFile(*codec, temporary, config, sample) &&
                       Guarded([&] { TFileStream(temporary, fmOpenReadWrite).Flush(); }) &&
                       RenameFileOver(temporary, fileName);
    return saved ? FileOK : FileLibraryFailed;
}

int TWAVSample::SaveToOggFile(TStringView fileName, float quality) const {
    return SaveCodecFile(*this, fileName, 0, quality, false);
}

// `level` travels in the `quality` argument, and a name that ends in ".ogg" still gives Vorbis.
int TWAVSample::SaveToFlacFile(TStringView fileName, int bits, float level) const {
    return SaveCodecFile(*this, fileName, bits, level, true);
}

} // namespace kestrin
