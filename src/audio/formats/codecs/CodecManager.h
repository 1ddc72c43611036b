#pragma once

// The system's audio compression manager. The native build has none: there, nothing opens.

#include "audio/WaveFormat.h"

#include <memory>
#include <optional>

namespace kestrin {

enum class TConversionResult { OK, CannotOpen, CannotEstimate, CannotPrepare, Failed, Exception };

/// A stretch of frames that a lossy encoder should keep precise, because playback jumps there.
struct TLoopPoint {
    int First = 0, Count = 0;
    int Before = 0, After = 0; ///< The margins around the point itself; 0 where the data ends.

    bool operator==(const TLoopPoint&) const = default;
};

/// One running conversion.
class TCodecStream {
public:
    static constexpr size_t PieceSize = 65536;

    struct TStep {
        size_t Used;      ///< How much of the input the codec took.
        TByteView Output; ///< Good until the next step.
    };

    virtual ~TCodecStream() = default;
    virtual void Announce(const TLoopPoint& point) = 0;
    /// The input that makes one block of output, for an encoder that takes nothing less; otherwise 1.
    virtual size_t InputBlock() const { return 1; }
    /// Offers at most `PieceSize` bytes. Nothing when the codec fails.
    virtual std::optional<TStep> Convert(TByteView input, bool isFirst, bool isLast) = 0;
};

/// An open codec driver. Null stands for whichever the manager finds.
using TCodecDriver = std::shared_ptr<void>;

/// Null, with the reason in `failure`, when no codec does this conversion.
std::unique_ptr<TCodecStream> OpenCodecStream(const TWaveFormat& from, const TWaveFormat& to,
                                              const TCodecDriver& driver, TConversionResult& failure);

/// The PCM format that goes best with a compressed one.
std::optional<TWaveFormat> SuggestPCMFormat(const TWaveFormat& format);

/// Opens the system's own MP3 codec, where it has one. The search for it is remembered.
TCodecDriver FindMP3Codec(bool searchAgain = false, bool includeLocal = false);

/// Shows the manager's dialog, starting on the last choice. With a hint it lists only what that format can be turned
/// into. Nothing when the user cancels. Main thread only.
std::optional<TWaveFormat> ChooseACMFormat(const TString& title, const TWaveFormat* hint);

/// Forgets the codec and the last choice.
void ShutDownCodecManager();

} // namespace kestrin
