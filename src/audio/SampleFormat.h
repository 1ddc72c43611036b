#pragma once

#include "base/Errors.h"
#include "base/Numbers.h"
#include "dsp/Constants.h"

#include <type_traits>

namespace kestrin {

/// How one value is stored, from the narrowest to the widest. Floats may exceed the full scale of 1.
enum class TSampleFormat : uint8_t { Int16, Float32, Float64 };

/// Bit n allows n channels, and format n. Loaders convert everything else.
inline constexpr unsigned AllowedChannels = 0b110;
inline constexpr unsigned AllowedFormats = 0b011;

constexpr bool IsAllowedChannelCount(int channels) {
    return channels >= 0 && channels < 8 && (AllowedChannels >> channels & 1);
}
constexpr bool IsAllowedFormat(TSampleFormat format) {
    return AllowedFormats >> int(format) & 1;
}

constexpr int BytesPerValue(TSampleFormat format) {
    return 2 << int(format);
}

/// A frame of one or two channels has 1 << shift bytes.
constexpr int FrameShiftOf(int channels, TSampleFormat format) {
    return int(format) + channels;
}

inline constexpr int MaxSampleBytes = 0x7FFEFFFF;

constexpr int MaxSampleLength(int channels, TSampleFormat format) {
    return MaxSampleBytes >> FrameShiftOf(channels, format);
}

/// An operation was refused, and the sample is as it was.
class ESampleError : public EError {
    using EError::EError;
};

/// Answers a length that a sample can hold, or throws ESampleError.
inline int CheckedSampleLength(int64_t frames, int channels, TSampleFormat format) {
    if (frames > MaxSampleLength(channels, format)) throw ESampleError(u"The sample would be too long.");
    return int(std::max<int64_t>(frames, 0));
}

/// A stored value at the full scale of 1.
template <class T>
float LoadValue(T stored) {
    return std::is_integral_v<T> ? float(stored) * Int16ToFloatScale : float(stored);
}

/// The reverse, which saturates in 16 bits.
template <class T>
T StoreValue(float value) {
    if constexpr (std::is_integral_v<T>)
        return value == value ? T(Round(Clamp(value * 32768.0, -32768, 32767))) : 0;
    else
        return value;
}

/// Calls `visit` with `values` as a pointer to the format's own type.
template <class TVoid, class TVisitor>
decltype(auto) VisitValues(TSampleFormat format, TVoid* values, TVisitor&& visit) {
    const auto as = [&]<class T>(T) {
        return visit(reinterpret_cast<std::conditional_t<std::is_const_v<TVoid>, const T, T>*>(values));
    };
    if (format == TSampleFormat::Int16) return as(int16_t());
    return format == TSampleFormat::Float32 ? as(float()) : as(double());
}

/// Converts interleaved frames; source and target do not overlap. Stereo to mono averages. Going to 16 bits, values
/// are limited to full scale, which `normalize` avoids by scaling an overloaded signal down first. It allocates
/// nothing.
void ConvertSampleData(const void* source, void* target, int frames, int sourceChannels, int targetChannels,
                       TSampleFormat sourceFormat, TSampleFormat targetFormat, bool normalize = false);

} // namespace kestrin
