#pragma once

#include "base/Stream.h"

namespace kestrin {

class TWAVSample;

/// Renders the slices of a REX, RX2 or RCY file one after the other into a sample that has been reset, with a marker
/// for each. Answers a `TFileResult`.
int LoadREXFromMemory(TWAVSample& sample, TByteView file);

/// Throws EStreamError when the file cannot be read.
int LoadREXFile(TWAVSample& sample, TStringView fileName);

} // namespace kestrin
