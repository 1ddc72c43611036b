#pragma once

// WavPack files. The chunks of a WAV file travel inside them, so the loop, regions, tempo and texts survive. All of
// these answer a `TFileResult` and report progress. They throw when a file cannot be opened or is no WavPack file.

#include "base/Stream.h"

namespace kestrin {

class TWAVSample;

/// Up to 16 bits load as 16-bit frames, all else as floats. Of more than two channels the first two are taken.
int DecodeWavPackStream(TWAVSample& sample, TStream& stream);
int LoadWavPackFile(TWAVSample& sample, TStringView fileName);

/// Mode 0 is lossless. A negative mode is that many bits a value, a positive one that many kbit/s.
[[nodiscard]] int EncodeWavPackStream(TWAVSample& sample, TStream& stream, int mode);
/// After a failure an existing file is as it was.
[[nodiscard]] int SaveWavPackFile(TWAVSample& sample, TStringView fileName, int mode);

} // namespace kestrin
