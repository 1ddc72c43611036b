/*
 * Reads and writes FLAC through libFLAC's stream callbacks. In a load, Run lets the library pull
 * bytes through Read; TakeMetadata opens the layout in TDecoded and offers it the tags, and
 * TakeFrame appends each block as floats. The callbacks leave their verdict in FStatus, which Run
 * weighs with how the stream ended. In a save, Start sets up the encoder, Encode turns floats into
 * integers and passes them on, and Finish completes the file.
 */
#include "veskit/Codecs.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kestrin::veskit {

namespace {

// The library's own delete function is given along with the pointer, and is not called for null.
template <class T>
using TOwnedByLibrary = std::unique_ptr<T, void (*)(T*)>;

/// No file holds more frames a byte: the smallest frame, a constant block of the largest size in one channel, takes
/// a dozen bytes. A stream's own length is believed up to this, so that an hour of silence is stored at once.
constexpr double MostFramesPerByte = 65536.0 / 12;

using TInts4 = int32_t __attribute__((vector_size(16)));
using TFloats4 = float __attribute__((vector_size(16)));

/// One channel's decoded integers times `scale` into every `stride`-th float of `target`. Mono and stereo, which are
/// nearly every file, go four values at a time; in stereo each step keeps the other channel's floats between them.
void ToFloats(const FLAC__int32* values, float scale, float* target, int64_t count, int64_t stride) {
    // Shared by all three loops: the last one finishes what the vector loops leave, and does
    // everything for other strides.
    int64_t i = 0;
    const auto load = [&](int64_t at) {
        TInts4 four;
        std::memcpy(&four, values + at, sizeof four);
        return __builtin_convertvector(four, TFloats4) * scale;
    };
    if (stride == 1) {
        for (; i + 4 <= count; i += 4) {
            const TFloats4 floats = load(i);
            std::memcpy(target + i, &floats, sizeof floats);
        }
    } else if (stride == 2) {
        // Each step rewrites the other channel's floats as it found them. It stops a frame early, so that it never
        // reaches past this block's last frame.
        for (; i + 5 <= count; i += 4) {
            // For the second channel `target` starts one float in, so the eighth float written
            // belongs to the next frame. With 8 frames, one step does frames 0 to 3 and the last
            // loop does 4 to 7.
            const TFloats4 floats = load(i);
            TFloats4 low, high;
            std::memcpy(&low, target + 2 * i, sizeof low);
            std::memcpy(&high, target + 2 * i + 4, sizeof high);
            // Indices 0 to 3 choose from the new floats and 4 to 7 from the old ones: 0, 5, 1, 7
            // gives new 0, old 1, new 1, old 3.
            low = __builtin_shufflevector(floats, low, 0, 5, 1, 7);
            high = __builtin_shufflevector(floats, high, 2, 5, 3, 7);
            std::memcpy(target + 2 * i, &low, sizeof low);
            std::memcpy(target + 2 * i + 4, &high, sizeof high);
        }
    }
    for (; i < count; ++i) target[i * stride] = float(values[i]) * scale;
}

class TFLACDecoder {
public:
    TFLACDecoder(std::FILE* file, TDecoded& decoded) : FFile(file), FDecoded(decoded) {}

    TVeskitStatus Run() {
        const TOwnedByLibrary<FLAC__StreamDecoder> decoder(FLAC__stream_decoder_new(), FLAC__stream_decoder_delete);
        if (!decoder) return VeskitTooLarge;
        // Only the stream information is delivered unasked; tags have to be requested.
        FLAC__stream_decoder_set_metadata_respond(decoder.get(), FLAC__METADATA_TYPE_VORBIS_COMMENT);
        if (FLAC__stream_decoder_init_stream(decoder.get(), Read, nullptr, nullptr, nullptr, nullptr, TakeFrame,
                                             TakeMetadata, NoteError, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return VeskitTooLarge;
        // False too when TakeFrame aborts, even for a load that has all the frames it wants, hence
        // IsFull below.
        const bool reachedEnd = FLAC__stream_decoder_process_until_end_of_stream(decoder.get()) ||
                                FLAC__stream_decoder_get_state(decoder.get()) == FLAC__STREAM_DECODER_END_OF_STREAM;
        if (FStatus != VeskitOK) return FStatus;
        if (FDecoded.Refused()) return VeskitBadArgument;
        // A stream that names a length but yields no frame is damaged; one that names none may be
        // empty.
        const bool lostAll = FDecoded.Frames() == 0 && FPromisesFrames;
        return FBegun && (FDecoded.IsFull() || (reachedEnd && !lostAll)) ? VeskitOK : VeskitDamaged;
    }

private:
    static TFLACDecoder& Of(void* self) { return *static_cast<TFLACDecoder*>(self); }

    static FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte* bytes, size_t* count,
                                              void* self) {
        *count = std::fread(bytes, 1, *count, Of(self).FFile);
        // Zero bytes mean the end only when there was no read error.
        if (std::ferror(Of(self).FFile)) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
        return *count > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    // The exception must not pass through the C library that calls this. Nothing can be returned
    // either, so the decoding goes on until TakeFrame sees FStatus.
    static void TakeMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self) try {
        TFLACDecoder& me = Of(self);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO && !me.FBegun) {
            const auto& info = block->data.stream_info;
            me.FBegun = me.FDecoded.Begin(info.channels, info.sample_rate, info.total_samples, MostFramesPerByte);
            // Zero stands for an unknown length in this format.
            me.FPromisesFrames = info.total_samples > 0;
        } else if (block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT && block->data.vorbis_comment.comments) {
            for (const auto& tag :
                 std::span(block->data.vorbis_comment.comments, block->data.vorbis_comment.num_comments))
                if (tag.entry) me.FDecoded.OfferTag({reinterpret_cast<const char*>(tag.entry), tag.length});
        }
    } catch (const std::bad_alloc&) {
        Of(self).FStatus = VeskitTooLarge;
    }

    static FLAC__StreamDecoderWriteStatus TakeFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                    const FLAC__int32* const* channels, void* self) {
        TFLACDecoder& me = Of(self);
        // At 16 bits this is 2^-15, so -32768 becomes -1 and 16384 becomes 0.5.
        const float scale = std::ldexp(1.0f, 1 - int(frame->header.bits_per_sample));
        // Append may pass a smaller count than the block has, where the frame limit cuts it.
        const auto convert = [&](size_t c, float* target, int64_t count, int64_t stride) {
            ToFloats(channels[c], scale, target, count, stride);
        };
        // Checked at each frame, because Append writes as many channels as Begin was told and
        // would read past a frame with fewer.
        if (!me.FDecoded.HasLayout(frame->header.channels, frame->header.sample_rate))
            me.FStatus = VeskitDamaged;
        else if (!me.FDecoded.Append(frame->header.blocksize, convert))
            me.FStatus = VeskitTooLarge;
        // A full buffer aborts as well, but leaves FStatus at VeskitOK, so that Run counts it as
        // success.
        const bool done = me.FStatus != VeskitOK || me.FDecoded.IsFull();
        return done ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    /// A lost synchronisation is harmless when it is only a tag after the audio. A wrong checksum never is.
    static void NoteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus error, void* self) {
        if (error == FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH) Of(self).FStatus = VeskitDamaged;
    }

    std::FILE* FFile;
    TDecoded& FDecoded;
    TVeskitStatus FStatus = VeskitOK;
    bool FBegun = false, FPromisesFrames = false;
};

class TFLACEncoder final : public TFormatEncoder {
public:
    bool Start(std::FILE* file, const TEncoding& encoding) override {
        constexpr int HighestLevel = 8;
        // Both are made with the object, where a failure cannot be reported; it comes out here.
        if (!FEncoder || !FTags) return false;
        FChannels = encoding.Channels;
        FFullScale = std::ldexp(1.0f, encoding.Bits - 1);
        for (std::string tag : encoding.Tags) {
            // The last argument of the append below has the library copy the text, so the loop's
            // own copy may go.
            const FLAC__StreamMetadata_VorbisComment_Entry entry{uint32_t(tag.size()),
                                                                 reinterpret_cast<uint8_t*>(tag.data())};
            // The library refuses a few code points. That is no reason to lose the audio.
            FLAC__metadata_object_vorbiscomment_append_comment(FTags.get(), entry, true);
        }

        FLAC__StreamEncoder* encoder = FEncoder.get();
        FLAC__StreamMetadata* blocks[] = {FTags.get()};
        FLAC__stream_encoder_set_channels(encoder, encoding.Channels);
        FLAC__stream_encoder_set_bits_per_sample(encoder, encoding.Bits);
        FLAC__stream_encoder_set_sample_rate(encoder, encoding.Rate);
        // The library would refuse a rate outside the subset while this is on.
        FLAC__stream_encoder_set_streamable_subset(encoder, FLAC__format_sample_rate_is_subset(encoding.Rate));
        // A quality of 0.5 gives level 4.
        FLAC__stream_encoder_set_compression_level(encoder, std::lrint(encoding.Quality * HighestLevel));
        FLAC__stream_encoder_set_metadata(encoder, blocks, 1);
        return FLAC__stream_encoder_init_stream(encoder, Write, Seek, Tell, nullptr, file) ==
               FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    }

    /// Full scale is a power of two, so that integers that were read as floats come back exactly.
    bool Encode(const float* interleaved, int frames) override {
        FValues.resize(size_t(frames) * FChannels);
        std::transform(interleaved, interleaved + FValues.size(), FValues.begin(), [&](float value) {
            // At 16 bits 0.5 gives 16384, -1 gives -32768 and 1 is held at 32767, since 32768 does
            // not fit. A NaN would come through the clamp, so it becomes silence first.
            return std::isnan(value) ? 0
                                     : int32_t(std::lrint(std::clamp(value * FFullScale, -FFullScale, FFullScale - 1)));
        });
        return frames == 0 || FLAC__stream_encoder_process_interleaved(FEncoder.get(), FValues.data(), frames);
    }

    // Writes what is still buffered, then goes back through Seek to complete the header, so the
    // file must be seekable.
    bool Finish() override { return FLAC__stream_encoder_finish(FEncoder.get()); }

private:
    static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*, const FLAC__byte* bytes, size_t count,
                                                uint32_t, uint32_t, void* file) {
        const bool written = std::fwrite(bytes, 1, count, static_cast<std::FILE*>(file)) == count;
        return written ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    }

    static FLAC__StreamEncoderSeekStatus Seek(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* file) {
        const bool moved = fseeko64(static_cast<std::FILE*>(file), offset, SEEK_SET) == 0;
        return moved ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* file) {
        const int64_t position = ftello64(static_cast<std::FILE*>(file));
        *offset = position;
        // The sign is tested on the signed value, since the unsigned offset cannot show a failure.
        return position >= 0 ? FLAC__STREAM_ENCODER_TELL_STATUS_OK : FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
    }

    TOwnedByLibrary<FLAC__StreamMetadata> FTags{FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT),
                                                FLAC__metadata_object_delete};
    // After FTags, so that it is destroyed first: it keeps a pointer to the tag block.
    TOwnedByLibrary<FLAC__StreamEncoder> FEncoder{FLAC__stream_encoder_new(), FLAC__stream_encoder_delete};
    int FChannels = 0;
    float FFullScale = 0;
    std::vector<int32_t> FValues;
};

} // namespace

TVeskitStatus DecodeFLAC(std::FILE* file, TDecoded& decoded) {
    return TFLACDecoder(file, decoded).Run();
}

std::unique_ptr<TFormatEncoder> NewFLACEncoder() {
    return std::make_unique<TFLACEncoder>();
}

} // namespace kestrin::veskit
