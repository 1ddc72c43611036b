#pragma once

#include "audio/WAVSample.h"

namespace kestrin {

/// What a written file names as its software; nothing while it is empty. The text must outlive the writer.
inline constinit std::string_view InfoSoftware;

/// Writes the range with its loop, regions, tuning, tempo and texts at the stream's position, and throws unless all
/// was written. It renumbers the regions' `CueId`. Answers how many bytes come before the frames.
int64_t WriteWAVToStream(TWAVSample& sample, TStream& stream, int start, int end, TWAVWriteFlags flags = {},
                         bool format24 = false);

} // namespace kestrin
