#pragma once

// MP3 is decoded by the system's codec and encoded by our encoder library: see `TWAVSample::SaveToMP3File`.

#include "base/Stream.h"

namespace kestrin {

class TWAVSample;

/// Decodes a whole file, with the title, comment and tempo of its tags, into a sample that has been reset. The frames
/// are 16-bit and keep the encoder's delay. Answers a `TFileResult` and reports progress.
int LoadMP3FromMemory(TWAVSample& sample, TByteView file);

/// Throws EStreamError when the file cannot be read.
int LoadMP3File(TWAVSample& sample, TStringView fileName);

/// Writes the frames without any tag. A `maxBitrate` that is neither 0 nor the minimum makes the bit rate variable.
[[nodiscard]] int EncodeMP3Stream(const TWAVSample& sample, TStream& stream, int minBitrate, int maxBitrate);

bool LoadLAMEEncoder();
void FreeLAMEEncoder();

} // namespace kestrin
