#pragma once

#include "base/Stream.h"

namespace kestrin {

/// The record that describes audio in a WAV file and to the system's codecs.
struct TWaveFormat {
    static constexpr uint16_t PCM = 1, IEEEFloat = 3, MPEGLayer3 = 85, Extensible = 0xFFFE;

    uint16_t Tag = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t BytesPerSecond = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    TBytes Extra; ///< What follows the common fields; its meaning depends on the tag.

    /// Uncompressed frames of whole bytes.
    static TWaveFormat Linear(uint16_t tag, int channels, int rate, int bits);

    /// Fields that `record` is too short for are 0.
    static TWaveFormat FromBytes(TByteView record);

    /// With the size of the extra bytes, also when there are none.
    TBytes ToBytes() const;

    /// The tag; for an extensible record the tag that its sub-format stands for, when that is PCM or float.
    uint16_t Encoding() const;

    /// Whether a frame is exactly one value of this size for each channel.
    bool HasValuesOf(int bytes) const { return BlockAlign == Channels * bytes; }

    bool operator==(const TWaveFormat&) const = default;
};

} // namespace kestrin
