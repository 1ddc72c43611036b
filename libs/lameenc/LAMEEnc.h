#pragma once

// The MP3 encoder library: a stream interface over LAME. Open a stream, feed it, flush it, close it. No entry throws.

#include "Export.h"

#include <cstdint>

enum TMP3Status : uint32_t { MP3OK, MP3BadFormat, MP3BadParameters, MP3NoMemory, MP3BadHandle, MP3EncodingFailed };
enum TMP3Mode : int32_t { MP3Stereo, MP3JointStereo, MP3DualChannel, MP3Mono };
enum TMP3Preset : int32_t { MP3NormalQuality, MP3LowQuality, MP3HighQuality };

inline constexpr int MaxMP3Bitrate = 320;

struct TMP3Encoder;

#pragma pack(push, 1)

struct TMP3Config {
    int32_t Kind = 256, Version = 1, Size = 327;
    int32_t SampleRate = 0;
    int32_t OutputSampleRate = 0; ///< 32000, 44100 or 48000.
    TMP3Mode Mode = MP3Stereo;
    int32_t Bitrate = 0, MaxBitrate = 0; ///< kbit/s. Each goes to the nearest that the format has.
    TMP3Preset Preset = MP3NormalQuality;
    int32_t MPEGVersion = 0, PsychoacousticModel = 0, Emphasis = 0; ///< The encoder decides these itself.
    int32_t Private = 0, CRC = 0, Copyright = 0, Original = 0;      ///< Bits of the frame headers.
    int32_t VariableBitrateHeader = 0;                              ///< Never written: a stream cannot go back for it.
    int32_t VariableBitrate = 0;
    uint8_t Reserved[259] = {};
};
static_assert(sizeof(TMP3Config) == 331);

struct TMP3EncoderVersion {
    uint8_t InterfaceMajor, InterfaceMinor, EngineMajor, EngineMinor;
};

#pragma pack(pop)

/// `chunkFrames` is the most that one call may encode, and `outputSize` the room that any call needs for its output.
KESTRIN_EXPORT TMP3Status beInitStream(const TMP3Config* config, uint32_t* chunkFrames, uint32_t* outputSize,
                                       TMP3Encoder** encoder);

/// `valueCount` is the frames times the channels of the interleaved input.
KESTRIN_EXPORT TMP3Status beEncodeChunk(TMP3Encoder* encoder, uint32_t valueCount, const int16_t* values,
                                        uint8_t* output, uint32_t* written);

/// Writes the last frames.
KESTRIN_EXPORT TMP3Status beDeinitStream(TMP3Encoder* encoder, uint8_t* output, uint32_t* written);
KESTRIN_EXPORT TMP3Status beCloseStream(TMP3Encoder* encoder);
KESTRIN_EXPORT void beVersion(TMP3EncoderVersion* version);
