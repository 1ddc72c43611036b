#pragma once

#include "base/Stream.h"

namespace kestrin {

class TWAVSample;

/// Reads AIFF, and AIFC with little-endian PCM, into a sample that has been reset. Answers a `TFileResult`. A file
/// that ends early gives the frames it has.
int LoadAIFFFromMemory(TWAVSample& sample, TByteView bytes);

/// Throws EStreamError when the file cannot be read.
int LoadAIFFFile(TWAVSample& sample, TStringView fileName);

} // namespace kestrin
