#pragma once

// Samples travel over the clipboard as WAV images. One that is too large for it goes to a temporary file, and the
// clipboard gets that file's name. Main thread only; see also `TWAVSample::CopyToClipboard`.

namespace kestrin {

class TWAVSample;

/// The system's own format for WAV images, and ours for the name of a file.
inline constexpr unsigned WaveClipboardFormat = 12;
unsigned AudioFileClipboardFormat();

bool ClipboardHasAudio();

/// Answers a `TFileResult`, but `FileOK` for any named file: judge success by the sample's length.
int LoadSampleFromClipboard(TWAVSample& sample);

} // namespace kestrin
