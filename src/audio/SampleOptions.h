#pragma once

// The choices that the operations of a TWAVSample take.

#include "base/Flags.h"
#include "base/Numbers.h"

namespace kestrin {

/// What a loader found in the file.
enum class TSampleFlag { DirectlyUsable, HadRegions, HadTransients };
using TSampleFlags = TFlags<TSampleFlag, uint8_t>;

enum class TLoopMode : uint8_t { Normal, PingPong };

/// What `Assign` takes over.
enum class TSamplePart {
    FileNames,
    Texts,
    Rates,
    Loop,
    Regions,
    Tempo,
    Tuning, ///< With the key and velocity ranges.
    LoadOptions,
    Flags,
    CopyData, ///< With the format. A mapped file is shared.
    MoveData, ///< With the format. The source is left empty.
    LoopMode, ///< How and whether the loop plays, without its place.
};
using TSampleParts = TFlags<TSamplePart>;
inline constexpr TSampleParts AllSampleParts = TSampleParts::FromBits(0x3FF);
inline constexpr TSampleParts AllPartsButData = AllSampleParts.Without(TSamplePart::CopyData);

/// What `MatchFormat` makes equal.
enum class TFormatPart { Channels, Format, Rate };
using TFormatParts = TFlags<TFormatPart>;
inline constexpr TFormatParts AllFormatParts{TFormatPart::Channels, TFormatPart::Format, TFormatPart::Rate};

/// The best kernel, and a steep low-pass first when the rate goes down.
inline constexpr int PrefilteredQuality = 10;

inline constexpr int RandomSeed = MaxInt;

enum class TPasteMode { Insert, Replace, Mix };

enum class TFadeKind {
    OnePole,     ///< A line, bent upwards by a smoother.
    SpreadPoles, ///< The same with three poles; the tension is their spread.
    Linear,
    Tension, ///< Exponential, or logarithmic for a negative tension.
    RaisedCosine,
};

struct TFadeShape {
    TFadeKind Kind;
    bool CosineWhenShort; ///< A fade of 50 ms or less is a raised cosine, whatever its kind.

    constexpr TFadeShape(TFadeKind kind, bool cosineWhenShort = false) : Kind(kind), CosineWhenShort(cosineWhenShort) {}
};

/// What the WAV writer leaves out.
enum class TWAVWriteFlag {
    NoMetadata,
    NoLoop,
    NoRegions,
    NoSlicePoints,
    NoAudio,  ///< Neither the format nor the data chunk.
    NoHeader, ///< Bare chunks.
    NoFrames, ///< All sizes count the frames, but the caller stores them elsewhere.
};
using TWAVWriteFlags = TFlags<TWAVWriteFlag>;

} // namespace kestrin
