#include "audio/formats/CodecFiles.h"

#include "audio/WAVSample.h"
#include "audio/formats/FileAccess.h"
#include "base/Progress.h"
#include "veskit/Veskit.h"

namespace kestrin {

namespace {

struct TCodecEntries {
    decltype(&VeskitLoadFileW) LoadFile;
    decltype(&VeskitFreeInfo) FreeInfo;
    decltype(&VeskitSaveInitW) SaveInit;
    decltype(&VeskitSaveEncode) SaveEncode;
    decltype(&VeskitSaveFinish) SaveFinish;

    bool Bind(const TSharedLibrary& library) {
        return library.Bind(LoadFile, "VeskitLoadFileW") && library.Bind(FreeInfo, "VeskitFreeInfo") &&
               library.Bind(SaveInit, "VeskitSaveInitW") && library.Bind(SaveEncode, "VeskitSaveEncode") &&
               library.Bind(SaveFinish, "VeskitSaveFinish");
    }
};

constinit TLazyLibrary<TCodecEntries> CodecLibrary(u"Veskit.dll");

void ForwardProgress(void*, int position, int total) {
    Guarded([&] { ReportProgress(nullptr, position, total); });
}

int TakeDecoded(TWAVSample& sample, const TVeskitInfo& info) {
    if (!IsAllowedChannelCount(info.Channels) || info.SampleRate <= 0) return FileBadAudio;
    sample.SetFormat(info.Channels, TSampleFormat::Float32);
    sample.SetSampleRate(info.SampleRate);
    const int64_t decoded = info.Frames, frames = std::min<int64_t>(decoded, DecodeLimit(sample));
    if (frames < 0 || !sample.SetLength(int(frames), false)) return FileNoMemory;
    sample.WriteChannels({info.Data, size_t(info.Channels)}, 0, sample.Length() - 1);
    if (info.Title) sample.SetTitle(FromUTF8OrLatin1(info.Title));
    if (info.Comment) sample.SetComment(FromUTF8OrLatin1(info.Comment));
    return FileOK;
}

bool EncodeFrames(const TCodecEntries& codec, TVeskitEncoder* encoder, const TWAVSample& sample) {
    constexpr int BlockFrames = 16384;
    std::vector<float> block(BlockFrames * sample.Channels());
    for (int done = 0; done < sample.Length();) {
        const int count = std::min(BlockFrames, sample.Length() - done);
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
    const bool encoded = GuardedOr(false, [&] { return EncodeFrames(codec, encoder, sample); });
    return codec.SaveFinish(encoder) == VeskitOK && encoded;
}

} // namespace

bool LoadCodecLibrary() {
    return CodecLibrary.Load() != nullptr;
}

void FreeCodecLibrary() {
    CodecLibrary.Free();
}

int LoadCodecFile(TWAVSample& sample, TStringView fileName) {
    const TCodecEntries* codec = CodecLibrary.Load();
    if (!codec) return FileCannotOpen;
    const TString name(fileName);
    sample.Reset();

    const TForeignCodeScope foreign;
    const auto decode = [&](TVeskitInfo& info, float seconds) {
        info = {.MaxSeconds = seconds};
        return GuardedOr<int>(FileNoMemory,
                              [&] { return codec->LoadFile(name.c_str(), &info, ForwardProgress, nullptr); });
    };
    TVeskitInfo info;
    // The library stops after a time, and the caller counts frames: a first look that stops at once gives the rate.
    // Without a limit of the caller's, the library's own (2 GB of floats) is as far as a sample goes anyway.
    float seconds = MaxDecodeSeconds;
    if (sample.LoadLimit() < MaxSampleLength(2, TSampleFormat::Float32)) {
        if (const int answer = decode(info, 1e-9f); answer != VeskitOK) return answer;
        const int rate = info.SampleRate;
        codec->FreeInfo(&info);
        if (rate <= 0) return FileBadAudio;
        // A little more, which a time in single precision cannot undercut.
        const float needed = float((sample.LoadLimit() * (1 + 0x1p-20) + 1) / rate);
        seconds = seconds > 0 ? std::min(seconds, needed) : needed;
    }
    if (const int answer = decode(info, seconds); answer != VeskitOK) return answer;
    const TFinally release = [&] { codec->FreeInfo(&info); };
    const int result = TakeDecoded(sample, info);
    if (result == FileOK) sample.SetFileName(name);
    return result;
}

int SaveCodecFile(const TWAVSample& sample, TStringView fileName, int bits, float quality, bool flac) {
    const TCodecEntries* codec = fileName.empty() ? nullptr : CodecLibrary.Load();
    if (!codec) return FileLibraryFailed;

    const TString extension = LowerCase(ExtractFileExt(fileName));
    const std::string title = ToUTF8(sample.GetTitle()), comment = ToUTF8(sample.Comment());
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
    const TFinally leaveNothing = [&] { RemoveFile(temporary); };
    const bool saved = EncodeFile(*codec, temporary, config, sample) &&
                       Guarded([&] { TFileStream(temporary, fmOpenReadWrite).Flush(); }) &&
                       RenameFileOver(temporary, fileName);
    return saved ? FileOK : FileLibraryFailed;
}

int TWAVSample::SaveToOggFile(TStringView fileName, float quality) const {
    return SaveCodecFile(*this, fileName, 0, quality, false);
}

int TWAVSample::SaveToFlacFile(TStringView fileName, int bits, float level) const {
    return SaveCodecFile(*this, fileName, bits, level, true);
}

} // namespace kestrin
