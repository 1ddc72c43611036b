#pragma once

#include "audio/formats/FileResults.h"
#include "base/Text.h"

namespace kestrin {

class TWAVSample;

enum class TSampleFileKind { Unknown = -1, WAV = 0, REX = 5, MP3, AIFF, Ogg, WavPack, FLAC };

/// By the extension alone, which may be all there is of the name.
TSampleFileKind GetSampleFileKind(TStringView fileName);

/// Loads any kind of audio file, and the slice grid that lies beside it. Answers a `TFileResult`; for an unknown kind
/// the sample is left alone. It throws when a file cannot be read or a library gives up. Reports progress.
int LoadSampleFile(TWAVSample& sample, TStringView fileName);

/// Tells whoever listens on this thread: "Loading: kick.wav".
void SetLoadingStatus(TStringView verb, TStringView fileName);

} // namespace kestrin
