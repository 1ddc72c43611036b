#pragma once

// The codec library: Ogg Vorbis and FLAC files to and from floats at the full scale of 1. Texts and 8-bit file names
// are UTF-8. No entry throws, and any thread may call them.

#include "Export.h"

#include <cstdint>

enum TVeskitStatus : int32_t {
    VeskitOK,
    VeskitCannotOpen,
    VeskitUnknownFormat, ///< Neither of the two. That includes WAV, which callers read better themselves.
    VeskitDamaged,
    VeskitTooLarge, ///< More than 2 GB of floats, or more than there is memory for.
    VeskitCannotWrite,
    VeskitBadArgument,
};

enum TVeskitFormat : int32_t { VeskitVorbis, VeskitFLAC };

inline constexpr int32_t VeskitWriteTags = 1;

struct TVeskitEncoder;

#pragma pack(push, 1)

/// Clear it, and set `MaxSeconds`, before a load.
struct TVeskitInfo {
    int32_t SampleRate, Channels, Reserved1;
    float** Data;      ///< One buffer a channel.
    const char* Title; ///< Null when the file has none.
    const char* Comment;
    float MaxSeconds; ///< Where to stop; 0 for the whole file.
    int32_t Reserved2;
    int64_t Frames;
    void* Storage; ///< The library's own.
    uint8_t Reserved3[88];
};
static_assert(sizeof(TVeskitInfo) == 148);

struct TVeskitSaveConfig {
    int32_t SampleRate, Channels;
    float Quality; ///< Its magnitude counts, from 0 to 1: the Vorbis quality, or how hard FLAC compresses.
    const char *Software, *Title, *Comment;
    const char* Reserved1[3];
    int32_t Flags;
    TVeskitFormat Format;
    int32_t BitsPerSample; ///< For FLAC: 24, or else 16.
    uint8_t Reserved2[116];
};
static_assert(sizeof(TVeskitSaveConfig) == 188);

#pragma pack(pop)

using TVeskitProgress = void (*)(void* context, int32_t position, int32_t total);

/// Storage of the caller's that a load decodes straight into, as interleaved floats. The library calls both from the
/// loading thread; neither may throw.
struct TVeskitTarget {
    void* Context;
    /// The file's layout, before any frame: answers the most frames that the caller takes, or 0 or less to refuse it.
    int64_t (*Begin)(void* context, int32_t channels, int32_t sampleRate);
    /// Room for at least `frames` frames, keeping those written so far; may move them. Null when there is no memory.
    float* (*Reserve)(void* context, int64_t frames);
};

/// Decodes a whole file, chosen by its contents, also behind an ID3 tag. One that ends early gives what it has. After a
/// success, give the record to `VeskitFreeInfo`.
KESTRIN_EXPORT TVeskitStatus VeskitLoadFileW(const char16_t* fileName, TVeskitInfo* info, TVeskitProgress progress,
                                             void* context);
KESTRIN_EXPORT TVeskitStatus VeskitLoadFile(const char* fileName, TVeskitInfo* info, TVeskitProgress progress,
                                            void* context);
KESTRIN_EXPORT TVeskitStatus VeskitFreeInfo(TVeskitInfo* info);

/// Decodes as `VeskitLoadFileW` does, but into the target's storage, so that no second copy of the audio is ever made:
/// the record then has no `Data`, and its `Frames` is how many the target holds. A refused layout gives
/// `VeskitBadArgument`, no room `VeskitTooLarge`. After a success, give the record to `VeskitFreeInfo`.
KESTRIN_EXPORT TVeskitStatus VeskitDecodeFileW(const char16_t* fileName, TVeskitInfo* info, const TVeskitTarget* target,
                                               TVeskitProgress progress, void* context);

/// Creates the file, replacing any of that name. After a success, `VeskitSaveFinish` must follow.
KESTRIN_EXPORT TVeskitStatus VeskitSaveInitW(const char16_t* fileName, const TVeskitSaveConfig* config,
                                             TVeskitEncoder** encoder);
KESTRIN_EXPORT TVeskitStatus VeskitSaveInit(const char* fileName, const TVeskitSaveConfig* config,
                                            TVeskitEncoder** encoder);
KESTRIN_EXPORT TVeskitStatus VeskitSaveEncode(TVeskitEncoder* encoder, const float* interleaved, int32_t frames);

/// Completes and closes the file, and frees the encoder. Only a success here says that the file is whole.
KESTRIN_EXPORT TVeskitStatus VeskitSaveFinish(TVeskitEncoder* encoder);
