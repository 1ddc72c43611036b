#pragma once

#include "audio/WAVSample.h"

#include <optional>

namespace kestrin {

/// A copy of a sample that is made to be saved: it writes itself, always whole, through one of the system's codecs.
class TCompressedWAVSample : public TWAVSample {
public:
    using TWAVSample::TWAVSample;

    /// Asks the user; false when cancelled. With `useHint`, only formats that this sample can be turned into are
    /// listed.
    bool ChooseFormat(bool useHint);
    void SetCompressedFormat(const TWaveFormat& format) { FCompressedFormat = format, FCompressed.reset(); }

    /// Encodes the frames, which become 16-bit. When the format has another rate, the loop and the regions move to
    /// where they will be in the file.
    bool Compress();

    TWaveFormat GetWaveFormat() const override;
    /// Compresses unless that has been done, and throws when it fails.
    void PrepareToWrite() override;
    int WrittenLength() const override { return Round(Length() * FRateRatio); }
    void WriteData(TStream& stream, int start, int end) override;

private:
    std::optional<TWaveFormat> FCompressedFormat;
    std::optional<TSampleBuffer> FCompressed;
    double FRateRatio = 1;
};

} // namespace kestrin
