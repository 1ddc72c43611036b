#pragma once

#include "audio/WaveFormat.h"

#include <optional>

namespace kestrin {

/// What the four bytes in front of an MPEG audio frame say.
struct TMPEGHeader {
    enum class TVersion { MPEG1, MPEG2, MPEG25 };

    TVersion Version;
    int Layer;
    bool HasCRC;
    int Bitrate; ///< kbit/s
    int SampleRate;
    bool Padded;
    int Channels;
    int FrameLength; ///< Bytes, with the header.

    /// The valid header at the start of the bytes, if there is one.
    static std::optional<TMPEGHeader> Decode(TByteView bytes);

    /// The format that a Layer-3 decoder is opened with.
    TWaveFormat WaveFormat() const;
};

/// The first header that two more frames follow.
std::optional<TMPEGHeader> ScanMPEGFrames(TByteView data);

/// The second chance for short or damaged data: the first header whose frame fits. Where that frame counts the file's
/// frames, its length and bit rate become the averages.
std::optional<TMPEGHeader> ScanMPEGData(TByteView data);

} // namespace kestrin
