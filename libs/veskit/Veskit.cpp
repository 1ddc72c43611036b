/*
 * Checks the arguments of the library's entry points, picks the codec and turns each outcome into
 * a status code. A load opens the file, steps over a leading ID3 tag, lets the signature choose
 * the decoder and hands the decoded storage to the caller's record, which owns it until it is
 * freed. A save is a handle that goes through init, any number of encode calls and one finish.
 * That handle remembers a failed encode, so the finish cannot report success after one.
 */
#include "veskit/Codecs.h"

#include <algorithm>
#include <cmath>

using namespace kestrin::veskit;

// `File` stands before `Format` because members are destroyed in reverse: the format, which writes
// through the file, goes while the file is still open.
struct TVeskitEncoder {
    TFile File;
    std::unique_ptr<TFormatEncoder> Format;
    bool Failed = false;
};

namespace {

// Callers pass their work as a lambda, so the conversion of a file name to a path also runs inside
// the `try`.
TVeskitStatus Guard(auto work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return VeskitTooLarge;
    } catch (...) {
        return VeskitBadArgument;
    }
}

/// Moves the file past any ID3 tag, and answers the four bytes that stand there.
std::string FindSignature(std::FILE* file) {
    // A file shorter than ten bytes gives an empty header, and so an empty signature that matches
    // no format.
    constexpr int HeaderSize = 10, FooterFlag = 0x10;
    const auto peek = [&](long position) {
        std::string bytes(HeaderSize, 0);
        if (std::fseek(file, position, SEEK_SET) != 0 || std::fread(bytes.data(), 1, HeaderSize, file) != HeaderSize)
            bytes.clear();
        // Reading moved the file on, and decoding starts from wherever it stands.
        std::fseek(file, position, SEEK_SET);
        return bytes;
    };
    std::string header = peek(0);
    if (header.starts_with("ID3")) {
        long size = 0;
        // The size has seven bits a byte and leaves out the tag's header and footer. Bytes 0, 0,
        // 2, 1 give 2 x 128 + 1 = 257, so the audio starts at 267, or at 277 with a footer.
        for (const char sevenBits : header.substr(6)) size = size << 7 | (sevenBits & 0x7F);
        header = peek(size + (header[5] & FooterFlag ? 2 : 1) * HeaderSize);
    }
    return header.substr(0, 4);
}

TVeskitStatus Load(const std::filesystem::path& name, TVeskitInfo& info, TVeskitProgress progress, void* context,
                   const TVeskitTarget* target = nullptr) {
    const TFile file = OpenFile(name, false);
    if (!file) return VeskitCannotOpen;
    std::fseek(file.get(), 0, SEEK_END);
    // The braces copy `MaxSeconds`, since the record is packed and a reference to its field could
    // be misaligned.
    auto decoded = std::make_unique<TDecoded>(float{info.MaxSeconds}, ftello64(file.get()), progress, context, target);

    const std::string signature = FindSignature(file.get());
    if (signature != "OggS" && signature != "fLaC") return VeskitUnknownFormat;
    const TVeskitStatus status = (signature == "OggS" ? DecodeVorbis : DecodeFLAC)(file.get(), *decoded);
    // Only a success writes to `info`. From here the record owns the storage, and `VeskitFreeInfo`
    // deletes it; after a failure the `unique_ptr` does.
    if (status == VeskitOK) decoded.release()->Describe(info);
    return status;
}

TEncoding EncodingOf(const TVeskitSaveConfig& config) {
    // A quality of -0.4 counts as 0.4, and 3 as 1. The comparison below also turns NaN into 1.
    const float quality = std::abs(config.Quality);
    TEncoding encoding{config.Channels, config.SampleRate, config.BitsPerSample == 24 ? 24 : 16,
                       quality < 1 ? quality : 1};
    const auto addTag = [&](std::string prefix, const char* text) {
        if ((config.Flags & VeskitWriteTags) && text && *text) encoding.Tags.push_back(prefix + text);
    };
    addTag("TITLE=", config.Title);
    addTag("COMMENT=", config.Comment);
    addTag("ENCODER=", config.Software);
    return encoding;
}

TVeskitStatus StartSave(const std::filesystem::path& name, const TVeskitSaveConfig& config, TVeskitEncoder*& result) {
    // This comes before the file is opened, because opening for writing empties a file that
    // exists.
    if (config.Channels < 1 || config.Channels > 2 || config.SampleRate < 1) return VeskitBadArgument;
    auto encoder = std::make_unique<TVeskitEncoder>();
    encoder->Format = config.Format == VeskitFLAC ? NewFLACEncoder() : NewVorbisEncoder();
    encoder->File = OpenFile(name, true);
    if (!encoder->File) return VeskitCannotOpen;
    if (!encoder->Format->Start(encoder->File.get(), EncodingOf(config))) return VeskitCannotWrite;
    // `result` is set only on success. On the earlier returns the `unique_ptr` destroys the
    // encoder.
    result = encoder.release();
    return VeskitOK;
}

// A path takes `char8_t` text as UTF-8, but plain `char` text in the platform's own encoding.
std::u8string AsUTF8(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

TVeskitStatus VeskitLoadFileW(const char16_t* fileName, TVeskitInfo* info, TVeskitProgress progress, void* context) {
    return fileName && info ? Guard([&] { return Load(fileName, *info, progress, context); }) : VeskitBadArgument;
}

TVeskitStatus VeskitLoadFile(const char* fileName, TVeskitInfo* info, TVeskitProgress progress, void* context) {
    return fileName && info ? Guard([&] { return Load(AsUTF8(fileName), *info, progress, context); })
                            : VeskitBadArgument;
}

TVeskitStatus VeskitDecodeFileW(const char16_t* fileName, TVeskitInfo* info, const TVeskitTarget* target,
                                TVeskitProgress progress, void* context) {
    if (!fileName || !info || !target || !target->Begin || !target->Reserve) return VeskitBadArgument;
    return Guard([&] { return Load(fileName, *info, progress, context, target); });
}

TVeskitStatus VeskitFreeInfo(TVeskitInfo* info) {
    if (!info) return VeskitBadArgument;
    // `Storage` is a `void*`, so the cast is what makes the destructor run. Clearing the record
    // afterwards lets a second call delete null, which does nothing.
    delete static_cast<TDecoded*>(info->Storage);
    *info = {};
    return VeskitOK;
}

TVeskitStatus VeskitSaveInitW(const char16_t* fileName, const TVeskitSaveConfig* config, TVeskitEncoder** encoder) {
    if (!fileName || !config || !encoder) return VeskitBadArgument;
    return Guard([&] { return StartSave(fileName, *config, *encoder); });
}

TVeskitStatus VeskitSaveInit(const char* fileName, const TVeskitSaveConfig* config, TVeskitEncoder** encoder) {
    if (!fileName || !config || !encoder) return VeskitBadArgument;
    return Guard([&] { return StartSave(AsUTF8(fileName), *config, *encoder); });
}

TVeskitStatus VeskitSaveEncode(TVeskitEncoder* encoder, const float* interleaved, int32_t frames) {
    if (!encoder || !interleaved || frames < 0) return VeskitBadArgument;
    const TVeskitStatus status =
        Guard([&] { return encoder->Format->Encode(interleaved, frames) ? VeskitOK : VeskitCannotWrite; });
    // A failure stays set even if later blocks succeed. Rejected arguments return earlier and do
    // not count.
    encoder->Failed |= status != VeskitOK;
    return status;
}

TVeskitStatus VeskitSaveFinish(TVeskitEncoder* encoder) {
    if (!encoder) return VeskitBadArgument;
    // Owns the encoder from here on, so it is freed whatever the result.
    const std::unique_ptr<TVeskitEncoder> owned(encoder);
    const bool finished = !owned->Failed && owned->Format->Finish() && !std::ferror(owned->File.get());
    owned->Format.reset();
    // `fclose` stands first so that the file is closed even when `finished` is false. It also
    // writes out what is still buffered, so a full disk may show only here.
    return std::fclose(owned->File.release()) == 0 && finished ? VeskitOK : VeskitCannotWrite;
}
