#pragma once

// Conversion between any two wave formats. Whatever fails leaves its target empty.

#include "audio/WAVSample.h"
#include "audio/formats/codecs/CodecManager.h"

namespace kestrin {

/// Converts 24-bit and 32-bit audio itself and everything else through the system's codecs, by way of PCM where no
/// codec does it in one step. The loop and regions of `sample` are announced to an encoder that cares. Reports
/// progress.
TConversionResult ConvertAudioFormat(TByteView source, TSampleBuffer& target, const TWaveFormat& from,
                                     const TWaveFormat& to, const TWAVSample* sample = nullptr,
                                     const TCodecDriver& driver = {});

/// The part of uncompressed audio that holds the first frames; compressed audio as it is.
TByteView FirstFrames(TByteView source, const TWaveFormat& format, int frames);

/// Replaces the sample's frames by the source, converted to the format and rate that the sample has been given, and
/// no more of them than its `DecodeLimit`.
TConversionResult DecodeToSample(TByteView source, TWAVSample& sample, const TWaveFormat& from,
                                 const TCodecDriver& driver = {});

/// One step through one codec.
TConversionResult ConvertWithACM(TByteView source, TSampleBuffer& target, const TWaveFormat& from,
                                 const TWaveFormat& to, const TWAVSample* sample = nullptr,
                                 const TCodecDriver& driver = {});

/// Runs the source through an open codec, and stops early once there are more than `enough` bytes.
TConversionResult FeedCodec(TCodecStream& codec, TByteView source, TSampleBuffer& target, double enough = MaxInt);

/// The stretches around the ends of the loop and the regions, in order and without overlaps.
std::vector<TLoopPoint> CollectLoopPoints(const TWAVSample& sample);

} // namespace kestrin
