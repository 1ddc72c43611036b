#include "audio/formats/codecs/AudioConversion.h"

#include "audio/formats/FileAccess.h"
#include "base/Processor.h"
#include "base/Progress.h"

#include <immintrin.h>

#include <cstring>

namespace kestrin {

namespace {

using enum TConversionResult;

TSampleBuffer NewAudio(size_t bytes) {
    if (bytes > size_t{MaxSampleBytes}) throw ESampleError(u"The sample would be too long.");
    return TSampleBuffer(bytes);
}

template <class T>
T Unaligned(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Makes one value of every `Size` bytes.
template <size_t Size>
TSampleBuffer MapValues(TByteView source, auto convert) {
    using T = decltype(convert(source.data()));
    TSampleBuffer target = NewAudio(source.size() / Size * sizeof(T));
    const std::span<T> values = target.As<T>();
    for (size_t i = 0; i < values.size(); ++i) values[i] = convert(source.data() + i * Size);
    return target;
}

/// Some programs write floats at the scale of 16 bits and call them PCM. Real integers, read as floats, soon give
/// one that is huge or no number at all.
bool HoldsFloats(TByteView source, const TWaveFormat& format) {
    if (format.Encoding() == TWaveFormat::IEEEFloat) return true;
    if (format.Tag == TWaveFormat::Extensible && format.Encoding() == TWaveFormat::PCM) return false;
    for (size_t i = 0; i + sizeof(float) <= source.size(); i += sizeof(float))
        if (!(std::abs(Unaligned<float>(&source[i])) <= 131072)) return false;
    return true;
}

TSampleBuffer From32Bits(TByteView source, const TWaveFormat& format, bool toFloat) {
    if (!HoldsFloats(source, format)) {
        if (toFloat) return MapValues<4>(source, [](auto* v) { return float(Unaligned<int32_t>(v)) * 0x1p-31f; });
        return MapValues<4>(source, [](auto* v) { return Unaligned<int16_t>(v + 2); });
    }
    const bool declared = format.Encoding() == TWaveFormat::IEEEFloat;
    if (toFloat && declared) return MapValues<4>(source, Unaligned<float>);
    if (toFloat) return MapValues<4>(source, [](auto* v) { return Unaligned<float>(v) * Int16ToFloatScale; });
    return MapValues<4>(source, [scale = declared ? 32767.0 : 1.0](auto* v) {
        return int16_t(Round(Clamp(Unaligned<float>(v) * scale, INT16_MIN, INT16_MAX)));
    });
}

float From24Bits(const uint8_t* v) {
    return float(Unaligned<int16_t>(v + 1) * 256 + v[0]) * 0x1p-23f;
}

/// Four values at a time: their three bytes each shuffled to the top of a 32-bit lane, where the highest keeps its
/// sign, and the lane scaled back down. Answers how many it converted: the last few are the caller's, since each step
/// reads four bytes beyond its twelve.
[[gnu::target("ssse3")]] size_t From24BitsInLanes(const uint8_t* source, size_t count, float* target) {
    const __m128i order = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128 scale = _mm_set1_ps(0x1p-31f);
    size_t i = 0;
    for (; 3 * i + 16 <= 3 * count; i += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * i));
        const __m128i values = _mm_shuffle_epi8(bytes, order);
        _mm_storeu_ps(target + i, _mm_mul_ps(_mm_cvtepi32_ps(values), scale));
    }
    return i;
}

TSampleBuffer From24Bits(TByteView source, bool toFloat) {
    if (!toFloat) return MapValues<3>(source, [](auto* v) { return Unaligned<int16_t>(v + 1); });
    TSampleBuffer target = NewAudio(source.size() / 3 * sizeof(float));
    const std::span<float> values = target.As<float>();
    // A value at the top of a 32-bit lane, times 2^-31, is the value itself times 2^-23, exactly.
    size_t i = ProcessorFeatures().SSSE3 ? From24BitsInLanes(source.data(), values.size(), values.data()) : 0;
    for (; i < values.size(); ++i) values[i] = From24Bits(source.data() + 3 * i);
    return target;
}

/// The audio in floats or in 16 bits, when it has one of the layouts that codecs do not take.
std::optional<TSampleBuffer> FromWideValues(TByteView source, const TWaveFormat& format, bool toFloat) {
    const int bits = format.BitsPerSample;
    if (format.Channels > 2) return {};
    if (bits == 32 && format.HasValuesOf(4)) return From32Bits(source, format, toFloat);
    if (format.Encoding() == TWaveFormat::PCM && (bits == 20 || bits == 24) && format.HasValuesOf(3))
        return From24Bits(source, toFloat);
    return {};
}

/// Codecs refuse PCM that is labelled as extensible, or whose rate in bytes is wrong.
TWaveFormat PlainlyLabelled(const TWaveFormat& format) {
    const bool plain = format.Encoding() == TWaveFormat::PCM && format.HasValuesOf(format.BitsPerSample / 8) &&
                       format.BitsPerSample % 8 == 0;
    return plain ? TWaveFormat::Linear(TWaveFormat::PCM, format.Channels, format.SampleRate, format.BitsPerSample)
                 : format;
}

/// The input of a codec in pieces. For one that takes only whole blocks, the last part of a block is filled up with
/// silence.
class TPaddedInput {
public:
    TPaddedInput(TByteView source, size_t block)
        : FSource(source), FPadding((block - source.size() % block) % block),
          FEnd(source.size() - source.size() % block), FBlock(block) {}

    size_t Size() const { return FSource.size() + FPadding; }

    /// At most one piece, from `offset` on.
    TByteView Piece(size_t offset) {
        if (FPadding == 0 || (offset < FEnd && FEnd - offset >= FBlock))
            return FSource.subspan(offset, std::min({FSource.size() - offset, FEnd - offset, TCodecStream::PieceSize}));
        if (FTail.empty() || offset < FTailStart) {
            FTailStart = offset;
            FTail.assign(FSource.begin() + offset, FSource.end());
            FTail.resize(Size() - offset);
        }
        return TByteView(FTail).subspan(offset - FTailStart, std::min(Size() - offset, TCodecStream::PieceSize));
    }

private:
    TByteView FSource;
    size_t FPadding, FEnd, FBlock, FTailStart = 0;
    TBytes FTail;
};

/// Whether a record can be handed to a codec: no field that it divides by is 0, and an ADPCM block holds the samples
/// that it claims, with the coefficients it names. What libsndfile refuses is refused here too.
bool AddsUp(const TWaveFormat& format) {
    constexpr uint16_t MSADPCM = 2, IMAADPCM = 0x11;
    const int channels = format.Channels, align = format.BlockAlign;
    if (channels == 0 || format.SampleRate == 0 || align == 0) return false;
    const auto extra = [&](size_t offset) {
        return offset + 2 <= format.Extra.size() ? std::optional(Unaligned<uint16_t>(&format.Extra[offset]))
                                                 : std::nullopt;
    };
    const auto samplesPerBlock = extra(0);
    if (format.Tag == MSADPCM) {
        const auto coefficients = extra(2);
        constexpr int HeaderBytes = 7, MostCoefficients = 256;
        return channels <= 2 && format.BitsPerSample == 4 && samplesPerBlock && coefficients &&
               align >= HeaderBytes * channels && *samplesPerBlock >= HeaderBytes * channels &&
               2 * align >= *samplesPerBlock * channels && InRange64(*coefficients, 1, MostCoefficients) &&
               format.Extra.size() >= 4 + 4 * size_t{*coefficients};
    }
    if (format.Tag == IMAADPCM) {
        // Each channel starts a block with 4 bytes that hold its first sample, then two samples in every byte.
        const int header = 4 * channels;
        return format.BitsPerSample == 4 && samplesPerBlock && align > header &&
               *samplesPerBlock == 2 * (align - header) / channels + 1;
    }
    return true;
}

bool IsVorbis(const TWaveFormat& format) {
    constexpr std::array<uint16_t, 6> Tags{0x674F, 0x6750, 0x6751, 0x676F, 0x6770, 0x6771};
    return std::ranges::count(Tags, format.Tag) > 0;
}

TConversionResult Convert(TByteView source, TSampleBuffer& target, TWaveFormat from, const TWaveFormat& to,
                          const TWAVSample* sample, const TCodecDriver& driver) {
    const bool toFloat = to.BitsPerSample == 32 && to.Channels == from.Channels && to.HasValuesOf(4);
    std::optional<TSampleBuffer> narrowed = FromWideValues(source, from, toFloat);
    if (narrowed) {
        from = TWaveFormat::Linear(TWaveFormat::PCM, from.Channels, from.SampleRate, 16);
        source = narrowed->Bytes();
    }
    from = PlainlyLabelled(from);
    if ((narrowed && toFloat) || (from == to && from.Tag == TWaveFormat::PCM)) {
        target = narrowed ? std::move(*narrowed) : TSampleBuffer(source);
        return OK;
    }

    const TConversionResult direct = ConvertWithACM(source, target, from, to, sample, driver);
    if (direct == OK || from.BlockAlign == 0) return direct;
    const auto between = SuggestPCMFormat(from.Tag != TWaveFormat::PCM ? from : to);
    if (!between) return direct;
    TSampleBuffer pcm;
    // The driver, if there is one, knows only the compressed side.
    const bool decodes = from.Tag != TWaveFormat::PCM;
    const TConversionResult first = ConvertWithACM(source, pcm, from, *between, nullptr, decodes ? driver : nullptr);
    return first != OK ? first : ConvertWithACM(pcm.Bytes(), target, *between, to, sample, decodes ? nullptr : driver);
}

} // namespace

TConversionResult ConvertAudioFormat(TByteView source, TSampleBuffer& target, const TWaveFormat& from,
                                     const TWaveFormat& to, const TWAVSample* sample, const TCodecDriver& driver) {
    target = {};
    if (source.empty()) return OK;
    if (!AddsUp(from) || !AddsUp(to)) return CannotOpen;
    const TForeignCodeScope foreign;
    return GuardedOr(Exception, [&] { return Convert(source, target, from, to, sample, driver); });
}

TByteView FirstFrames(TByteView source, const TWaveFormat& format, int frames) {
    const uint16_t encoding = format.Encoding();
    if ((encoding != TWaveFormat::PCM && encoding != TWaveFormat::IEEEFloat) || format.BlockAlign == 0) return source;
    return source.first(std::min<uint64_t>(source.size(), uint64_t(std::max(frames, 0)) * format.BlockAlign));
}

TConversionResult DecodeToSample(TByteView source, TWAVSample& sample, const TWaveFormat& from,
                                 const TCodecDriver& driver) {
    sample.FreeData();
    const int limit = DecodeLimit(sample);
    TSampleBuffer frames;
    const TConversionResult result =
        ConvertAudioFormat(FirstFrames(source, from, limit), frames, from, sample.GetWaveFormat(), nullptr, driver);
    const auto length = int(std::min<size_t>(frames.Size() >> sample.FrameShift(), limit));
    frames.Resize(size_t(length) << sample.FrameShift());
    sample.SetData(std::move(frames), length);
    return result;
}

TConversionResult ConvertWithACM(TByteView source, TSampleBuffer& target, const TWaveFormat& from,
                                 const TWaveFormat& to, const TWAVSample* sample, const TCodecDriver& driver) {
    target = {};
    if (!AddsUp(from) || !AddsUp(to)) return CannotOpen;

    TConversionResult failure = CannotOpen;
    const std::unique_ptr<TCodecStream> codec = OpenCodecStream(from, to, driver, failure);
    if (!codec) return failure;
    if (sample && IsVorbis(to))
        for (const TLoopPoint& point : CollectLoopPoints(*sample)) codec->Announce(point);
    return FeedCodec(*codec, source, target,
                     MaxDecodeSeconds > 0 ? double(MaxDecodeSeconds) * to.SampleRate * to.BitsPerSample : MaxInt);
}

TConversionResult FeedCodec(TCodecStream& codec, TByteView source, TSampleBuffer& target, double enough) {
    // A codec may empty its own buffers for a while without taking anything, but not for ever.
    constexpr int MostStalls = 4096;
    target = {};
    TPaddedInput input(source, codec.InputBlock());
    TSampleBuffer output;
    size_t used = 0, produced = 0;
    for (int calls = 0, stalls = 0; double(produced) <= enough; ++calls) {
        const TByteView piece = input.Piece(used);
        const bool isLast = used + piece.size() == input.Size();
        const auto step = codec.Convert(piece, calls == 0, isLast);
        if (!step && piece.empty()) break; // Not every codec likes to be asked for more.
        if (!step || step->Used > piece.size()) return Failed;

        if (step->Used == 0 && step->Output.empty()) {
            if (isLast) break; // What is left is less than a block.
            return Failed;
        }
        stalls = step->Used > 0 ? 0 : stalls + 1;
        const size_t needed = produced + step->Output.size();
        if (stalls > MostStalls || needed > size_t{MaxSampleBytes}) return Failed;
        if (needed > output.Size()) output.Resize(std::min<size_t>(needed + needed / 2, MaxSampleBytes));
        std::ranges::copy(step->Output, output.Data() + produced);
        produced = needed;
        used += step->Used;
        ReportProgress(nullptr, SaturateToInt(std::min(used, source.size())), SaturateToInt(source.size()));
    }
    if (produced == 0 && !source.empty()) return Failed;
    output.Resize(produced);
    target = std::move(output);
    return OK;
}

std::vector<TLoopPoint> CollectLoopPoints(const TWAVSample& sample) {
    std::vector<TLoopPoint> points;
    const auto add = [&](int64_t first, int64_t count, int margin) {
        const int64_t start = std::max<int64_t>(first, 0), limit = std::min<int64_t>(first + count, sample.Length());
        if (start < limit)
            points.push_back(
                {int(start), int(limit - start), start > first ? 0 : margin, limit < first + count ? 0 : margin});
    };
    const auto addEnds = [&](const TWAVRegion& region, double marginSeconds, double extraSeconds) {
        const int margin = Round(sample.SampleRate() * marginSeconds);
        const int64_t extra = Round(sample.SampleRate() * extraSeconds), count = extra + 2 * int64_t{margin};
        add(int64_t{region.Start} - margin, count, margin);
        if (!region.IsMarker()) add(region.End - extra - margin, count, margin);
    };
    if (sample.HasLoop()) addEnds(sample.Loop(), 0.015, 0.05);
    for (const TWAVRegion& region : sample.Regions()) addEnds(region, 0.005, 0);

    std::ranges::stable_sort(points, {}, &TLoopPoint::First);
    std::vector<TLoopPoint> merged;
    for (const TLoopPoint& point : points) {
        if (merged.empty() || point.First >= merged.back().First + merged.back().Count) {
            merged.push_back(point);
        } else if (const int count = point.First + point.Count - merged.back().First; count > merged.back().Count) {
            merged.back().Count = count;
            merged.back().After = point.After;
        }
    }
    return merged;
}

} // namespace kestrin
