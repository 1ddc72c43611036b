#include "veskit/Codecs.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace kestrin::veskit {

namespace {

constexpr int BlockFrames = 4096;

/// The part of a file from the first Ogg page on.
struct TOggSource {
    std::FILE* File;
    int64_t Origin = ftello64(File);

    static TOggSource& Of(void* self) { return *static_cast<TOggSource*>(self); }
};

/// Without a way to seek, the library reads the file straight through, link after link, and does not go looking for
/// the later links first: where it finds one of them damaged it forgets a list of its own.
constexpr ov_callbacks SourceCallbacks{
    .read_func = [](void* data, size_t size, size_t count,
                    void* self) { return std::fread(data, size, count, TOggSource::Of(self).File); },
    .seek_func = nullptr,
    .close_func = nullptr,
    .tell_func = nullptr,
};

/// The position after the last frame of the stream, from the last of its pages near the end of the file: only a
/// hint, for the storage and the progress. 0 when there is none.
int64_t LastGranule(const TOggSource& source, int serial) {
    constexpr int64_t tail = 65536;
    const int64_t start = ftello64(source.File);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    int64_t granule = 0;
    if (fseeko64(source.File, 0, SEEK_END) == 0) {
        const int64_t end = ftello64(source.File);
        const int64_t from = std::max(source.Origin, end - tail);
        char* buffer = ogg_sync_buffer(&sync, long(end - from));
        if (buffer && fseeko64(source.File, from, SEEK_SET) == 0) {
            ogg_sync_wrote(&sync, long(std::fread(buffer, 1, size_t(end - from), source.File)));
            for (ogg_page page; ogg_sync_pageseek(&sync, &page) != 0;)
                if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) > 0)
                    granule = ogg_page_granulepos(&page);
        }
    }
    ogg_sync_clear(&sync);
    fseeko64(source.File, start, SEEK_SET);
    return granule;
}

/// libvorbisfile loses a list of its own when it finds the headers of a file's first link damaged: a few bytes each
/// time, and nothing that it hands back could free them. So the headers are read here first, the way that it reads
/// them, and it is given only a file whose headers it takes.
class THeaderCheck {
public:
    explicit THeaderCheck(const TOggSource& source) : FFile(source.File) {
        ogg_sync_init(&FSync);
        ogg_stream_init(&FStream, -1);
        vorbis_info_init(&FInfo);
        vorbis_comment_init(&FComment);
    }
    ~THeaderCheck() {
        vorbis_comment_clear(&FComment);
        vorbis_info_clear(&FInfo);
        ogg_stream_clear(&FStream);
        ogg_sync_clear(&FSync);
    }
    THeaderCheck(const THeaderCheck&) = delete;

    /// What the library would make of the headers. Leaves the file where it was.
    TVeskitStatus Check() {
        const int64_t start = ftello64(FFile);
        const TVeskitStatus status = ReadHeaders();
        fseeko64(FFile, start, SEEK_SET);
        return status;
    }

private:
    // As the library reads: in steps of this many bytes, and a page no further on than the other.
    static constexpr long ReadSize = 2048;
    static constexpr int64_t PageDistance = 65536;

    bool NextPage(ogg_page& page) {
        const int64_t boundary = FOffset + PageDistance;
        while (FOffset < boundary) {
            const long more = ogg_sync_pageseek(&FSync, &page);
            if (more > 0) {
                FOffset += more;
                return true;
            }
            if (more < 0) {
                FOffset -= more;
                continue;
            }
            char* buffer = ogg_sync_buffer(&FSync, ReadSize);
            const size_t read = buffer ? std::fread(buffer, 1, ReadSize, FFile) : 0;
            if (read == 0 || ogg_sync_wrote(&FSync, long(read)) != 0) return false;
        }
        return false;
    }

    /// The first link's streams begin, one of them Vorbis, whose three headers then follow whole.
    TVeskitStatus ReadHeaders() {
        ogg_page page;
        if (!NextPage(page)) return VeskitUnknownFormat;
        std::vector<int> serials;
        bool found = false;
        while (ogg_page_bos(&page)) {
            const int serial = ogg_page_serialno(&page);
            if (std::ranges::find(serials, serial) != serials.end()) return VeskitDamaged;
            serials.push_back(serial);
            if (!found) {
                ogg_stream_reset_serialno(&FStream, serial);
                ogg_stream_pagein(&FStream, &page);
                ogg_packet packet;
                if (ogg_stream_packetout(&FStream, &packet) > 0 && vorbis_synthesis_idheader(&packet)) {
                    found = true;
                    if (vorbis_synthesis_headerin(&FInfo, &FComment, &packet) != 0) return VeskitDamaged;
                }
            }
            if (!NextPage(page)) return VeskitUnknownFormat;
            if (found && FStream.serialno == ogg_page_serialno(&page)) {
                ogg_stream_pagein(&FStream, &page);
                break;
            }
        }
        if (!found) return VeskitUnknownFormat;

        bool allBegun = false;
        for (int headers = 0; headers < 2;) {
            ogg_packet packet;
            const int result = ogg_stream_packetout(&FStream, &packet);
            if (result < 0) return VeskitDamaged;
            if (result > 0) {
                if (vorbis_synthesis_headerin(&FInfo, &FComment, &packet) != 0) return VeskitDamaged;
                ++headers;
                continue;
            }
            for (;;) {
                if (!NextPage(page)) return VeskitDamaged;
                if (FStream.serialno == ogg_page_serialno(&page)) {
                    ogg_stream_pagein(&FStream, &page);
                    break;
                }
                if (ogg_page_bos(&page) && std::exchange(allBegun, true)) return VeskitDamaged;
            }
        }
        return VeskitOK;
    }

    std::FILE* FFile;
    ogg_sync_state FSync{};
    ogg_stream_state FStream{};
    vorbis_info FInfo{};
    vorbis_comment FComment{};
    int64_t FOffset = 0;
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
    // The library also forgets its list where the first link's headers are damaged, so they are read here first.
    if (const TVeskitStatus headers = THeaderCheck(source).Check(); headers != VeskitOK) return headers;
    OggVorbis_File ogg;
    if (const int error = ov_open_callbacks(&source, &ogg, nullptr, 0, SourceCallbacks); error != 0)
        return error == OV_ENOTVORBIS ? VeskitUnknownFormat : VeskitDamaged;
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> closer(&ogg, ov_clear);

    const vorbis_info* info = ov_info(&ogg, -1);
    if (!info || !decoded.Begin(info->channels, info->rate, LastGranule(source, ogg.os.serialno)))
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
