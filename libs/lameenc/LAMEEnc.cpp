/*
 * Turns 16-bit PCM into MP3 through a LAME encoder kept behind an opaque handle. beInitStream
 * checks the settings, configures LAME and reports the chunk and buffer sizes; beEncodeChunk then
 * takes the input chunk by chunk, beDeinitStream drains what LAME still holds, and beCloseStream
 * frees the handle. Encoding and flushing both tell LAME that the output has OutputSize bytes of
 * room, so the caller's buffer must be that large.
 */
#include "lameenc/LAMEEnc.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// Lame is null when lame_init fails, which beInitStream tests before use; otherwise deleting the
// struct closes it.
struct TMP3Encoder {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> Lame{lame_init(), lame_close};
    int Channels = 0;
    int OutputSize = 0;
};

namespace {

constexpr int ChunkFrames = 1152;

/// Further apart, the rates are beyond the encoder's resampler.
constexpr int LowestRate = 1000, HighestRate = 768000;

// Clamping first keeps the subtraction from overflowing. A tie goes to the lower rate, as the
// first minimum wins: 144 is 16 away from both 128 and 160 and gives 128.
int NearestBitrate(int wanted) {
    constexpr int Legal[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    wanted = std::clamp(wanted, 0, MaxMP3Bitrate);
    return std::ranges::min(Legal, {}, [&](int bitrate) { return std::abs(bitrate - wanted); });
}

/// The encoder's own worst case, for the frames after upsampling and for all that it holds back until the flush.
int OutputSizeFor(const TMP3Config& config) {
    constexpr int HeldBackFrames = 4 * ChunkFrames, Reservoir = 7200;
    // The added 1 covers what the integer division drops. From 44100 to 44100 Hz this is 2, and
    // the size (1152 + 4608) * 2 * 5 / 4 + 7200 = 21600 bytes.
    const int upsampling = config.OutputSampleRate / config.SampleRate + 1;
    return (ChunkFrames + HeldBackFrames) * upsampling * 5 / 4 + Reservoir;
}

bool Configure(lame_t lame, const TMP3Config& config, int channels) {
    constexpr MPEG_mode Modes[] = {STEREO, JOINT_STEREO, STEREO, MONO};
    lame_set_num_channels(lame, channels);
    // Dual channel is encoded as plain stereo. beInitStream has already limited Mode to the
    // table's four indices.
    lame_set_mode(lame, Modes[config.Mode]);
    lame_set_in_samplerate(lame, config.SampleRate);
    lame_set_out_samplerate(lame, config.OutputSampleRate);
    lame_set_quality(lame, config.Preset == MP3HighQuality ? 2 : config.Preset == MP3LowQuality ? 9 : 5);
    lame_set_extension(lame, config.Private != 0);
    lame_set_error_protection(lame, config.CRC != 0);
    lame_set_copyright(lame, config.Copyright != 0);
    lame_set_original(lame, config.Original != 0);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    if (config.VariableBitrate) {
        // Sorted, so that the range holds in either order: Bitrate 192 with MaxBitrate 0 allows 32
        // to 192.
        const auto [lowest, highest] = std::minmax({NearestBitrate(config.Bitrate), NearestBitrate(config.MaxBitrate)});
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_q(lame, 0);
        lame_set_VBR_min_bitrate_kbps(lame, lowest);
        lame_set_VBR_max_bitrate_kbps(lame, highest);
    } else {
        lame_set_brate(lame, NearestBitrate(config.Bitrate));
    }
    return lame_init_params(lame) >= 0;
}

TMP3Status Finish(int bytes, uint32_t* written) {
    *written = std::max(bytes, 0);
    // Zero bytes is a success: LAME may hold input back until a later call.
    return bytes >= 0 ? MP3OK : MP3EncodingFailed;
}

} // namespace

TMP3Status beInitStream(const TMP3Config* config, uint32_t* chunkFrames, uint32_t* outputSize, TMP3Encoder** encoder) {
    if (!config || !chunkFrames || !outputSize || !encoder) return MP3BadParameters;
    if (config->Kind != TMP3Config().Kind) return MP3BadFormat;
    const int outputRate = config->OutputSampleRate;
    // The unsigned cast makes a negative mode large, so one comparison bounds both ends. The lower
    // rate limit also keeps OutputSizeFor from dividing by zero.
    if (config->SampleRate < LowestRate || config->SampleRate > HighestRate || uint32_t(config->Mode) > MP3Mono ||
        (outputRate != 32000 && outputRate != 44100 && outputRate != 48000))
        return MP3BadParameters;

    std::unique_ptr<TMP3Encoder> fresh(new (std::nothrow) TMP3Encoder{.Channels = config->Mode == MP3Mono ? 1 : 2,
                                                                      .OutputSize = OutputSizeFor(*config)});
    if (!fresh || !fresh->Lame) return MP3NoMemory;
    // A failure up to here frees the encoder through `fresh` and leaves the caller's outputs
    // untouched.
    if (!Configure(fresh->Lame.get(), *config, fresh->Channels)) return MP3BadParameters;
    *chunkFrames = ChunkFrames;
    *outputSize = fresh->OutputSize;
    *encoder = fresh.release();
    return MP3OK;
}

TMP3Status beEncodeChunk(TMP3Encoder* encoder, uint32_t valueCount, const int16_t* values, uint8_t* output,
                         uint32_t* written) {
    if (!encoder) return MP3BadHandle;
    const uint32_t frames = valueCount / encoder->Channels;
    if (!values || !output || !written || frames > ChunkFrames) return MP3BadParameters;
    lame_t lame = encoder->Lame.get();
    // LAME's interleaved call expects two channels, so mono goes through the call with separate
    // buffers.
    if (encoder->Channels == 1)
        return Finish(lame_encode_buffer(lame, values, values, int(frames), output, encoder->OutputSize), written);
    return Finish(
        lame_encode_buffer_interleaved(lame, const_cast<int16_t*>(values), int(frames), output, encoder->OutputSize),
        written);
}

// The handle stays allocated after the flush, and beCloseStream must still free it.
TMP3Status beDeinitStream(TMP3Encoder* encoder, uint8_t* output, uint32_t* written) {
    if (!encoder) return MP3BadHandle;
    if (!output || !written) return MP3BadParameters;
    return Finish(lame_encode_flush(encoder->Lame.get(), output, encoder->OutputSize), written);
}

TMP3Status beCloseStream(TMP3Encoder* encoder) {
    if (!encoder) return MP3BadHandle;
    delete encoder;
    return MP3OK;
}

void beVersion(TMP3EncoderVersion* version) {
    lame_version_t engine;
    get_lame_version_numerical(&engine);
    if (version) *version = {1, 0, uint8_t(engine.major), uint8_t(engine.minor)};
}
