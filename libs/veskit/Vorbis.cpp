#include "veskit/Codecs.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrin::veskit {

namespace {

constexpr int BlockFrames = 4096;

/// The part of a file from the first Ogg page on.
struct TOggSource {
    std::FILE* File;
    int64_t Origin = ftello64(File);

    static TOggSource& Of(void* self) { return *static_cast<TOggSource*>(self); }
};

constexpr ov_callbacks SourceCallbacks{
    .read_func = [](void* data, size_t size, size_t count,
                    void* self) { return std::fread(data, size, count, TOggSource::Of(self).File); },
    .seek_func =
        [](void* self, ogg_int64_t offset, int origin) {
            const TOggSource& source = TOggSource::Of(self);
            return fseeko64(source.File, offset + (origin == SEEK_SET ? source.Origin : 0), origin);
        },
    .close_func = nullptr,
    .tell_func = [](void* self) { return long(ftello64(TOggSource::Of(self).File) - TOggSource::Of(self).Origin); },
};

class TVorbisEncoder final : public TFormatEncoder {
public:
    TVorbisEncoder() {
        vorbis_info_init(&FInfo);
        vorbis_comment_init(&FComments);
    }

    ~TVorbisEncoder() override {
        ogg_stream_clear(&FStream);
        vorbis_block_clear(&FBlock);
        vorbis_dsp_clear(&FState);
        vorbis_comment_clear(&FComments);
        vorbis_info_clear(&FInfo);
    }

    bool Start(std::FILE* file, const TEncoding& encoding) override {
        FFile = file;
        // Files that are joined end to end need different serial numbers.
        const auto serial = int(std::chrono::steady_clock::now().time_since_epoch().count() & INT32_MAX);
        if (vorbis_encode_init_vbr(&FInfo, encoding.Channels, encoding.Rate, encoding.Quality) != 0 ||
            vorbis_analysis_init(&FState, &FInfo) != 0 || vorbis_block_init(&FState, &FBlock) != 0 ||
            ogg_stream_init(&FStream, serial) != 0)
            return false;
        for (const std::string& tag : encoding.Tags) vorbis_comment_add(&FComments, tag.c_str());

        ogg_packet headers[3];
        if (vorbis_analysis_headerout(&FState, &FComments, &headers[0], &headers[1], &headers[2]) != 0) return false;
        for (ogg_packet& header : headers) ogg_stream_packetin(&FStream, &header);
        return WritePages(ogg_stream_flush); // The audio must begin on a page of its own.
    }

    bool Encode(const float* interleaved, int frames) override {
        for (; frames > 0; frames -= BlockFrames) {
            const int count = std::min(frames, BlockFrames);
            float** channels = vorbis_analysis_buffer(&FState, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < FInfo.channels; ++c) channels[c][i] = Tamed(*interleaved++);
            if (!Submit(count)) return false;
        }
        return true;
    }

    bool Finish() override { return Submit(0) && WritePages(ogg_stream_flush); }

private:
    /// The encoder indexes tables by level, and is not made for values beyond all reason.
    static float Tamed(float value) { return std::isnan(value) ? 0 : std::clamp(value, -256.0f, 256.0f); }

    /// No frames end the stream.
    bool Submit(int frames) {
        if (vorbis_analysis_wrote(&FState, frames) != 0) return false;
        while (vorbis_analysis_blockout(&FState, &FBlock) == 1) {
            if (vorbis_analysis(&FBlock, nullptr) != 0 || vorbis_bitrate_addblock(&FBlock) != 0) return false;
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&FState, &packet) == 1;)
                if (ogg_stream_packetin(&FStream, &packet) != 0) return false;
        }
        return WritePages(ogg_stream_pageout);
    }

    bool WritePages(int (*nextPage)(ogg_stream_state*, ogg_page*)) {
        const auto write = [&](const uint8_t* bytes, size_t count) {
            return std::fwrite(bytes, 1, count, FFile) == count;
        };
        for (ogg_page page; nextPage(&FStream, &page) != 0;)
            if (!write(page.header, page.header_len) || !write(page.body, page.body_len)) return false;
        return true;
    }

    std::FILE* FFile = nullptr;
    vorbis_info FInfo{};
    vorbis_comment FComments{};
    vorbis_dsp_state FState{};
    vorbis_block FBlock{};
    ogg_stream_state FStream{};
};

} // namespace

TVeskitStatus DecodeVorbis(std::FILE* file, TDecoded& decoded) {
    TOggSource source{file};
    OggVorbis_File ogg;
    if (const int error = ov_open_callbacks(&source, &ogg, nullptr, 0, SourceCallbacks); error != 0)
        return error == OV_ENOTVORBIS ? VeskitUnknownFormat : VeskitDamaged;
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> closer(&ogg, ov_clear);

    const vorbis_info* info = ov_info(&ogg, -1);
    if (!info || !decoded.Begin(info->channels, info->rate, ov_pcm_total(&ogg, -1)))
        return decoded.Refused() ? VeskitBadArgument : VeskitDamaged;
    if (const vorbis_comment* tags = ov_comment(&ogg, -1))
        for (int i = 0; i < tags->comments; ++i)
            decoded.OfferTag({tags->user_comments[i], size_t(tags->comment_lengths[i])});

    while (!decoded.IsFull()) {
        float** channels = nullptr;
        const long frames = ov_read_float(&ogg, &channels, BlockFrames, nullptr);
        if (frames == OV_HOLE) continue;
        if (frames < 0) return VeskitDamaged;
        // A chained file may go on with other channels or another rate, which one sample cannot hold.
        info = ov_info(&ogg, -1);
        if (frames == 0 || !info || !decoded.HasLayout(info->channels, info->rate)) break;
        const auto copy = [&](size_t c, float* target, int64_t count, int64_t stride) {
            for (int64_t i = 0; i < count; ++i) target[i * stride] = channels[c][i];
        };
        if (!decoded.Append(frames, copy)) return VeskitTooLarge;
    }
    return VeskitOK;
}

std::unique_ptr<TFormatEncoder> NewVorbisEncoder() {
    return std::make_unique<TVorbisEncoder>();
}

} // namespace kestrin::veskit
