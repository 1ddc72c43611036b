#pragma once

// Ogg Vorbis and FLAC, through our codec library. These answer a `TFileResult` and report progress.

#include "base/Text.h"

namespace kestrin {

class TWAVSample;

bool LoadCodecLibrary();
void FreeCodecLibrary();

/// The frames arrive as 32-bit floats. The library goes by what the file holds, not by its name.
int LoadCodecFile(TWAVSample& sample, TStringView fileName);

/// The extensions ".flac" and ".ogg" overrule `flac`. FLAC takes 16 or 24 bits. After a failure an existing file is as
/// it was.
[[nodiscard]] int SaveCodecFile(const TWAVSample& sample, TStringView fileName, int bits, float quality, bool flac);

} // namespace kestrin
