// Envelopes made from other files: the level of an audio file, and the notes of a MIDI file.
#pragma once

#include "editor/EditorCore.h"

namespace kestrin {

inline constexpr TStringView AnalyzeAudioFilter =
    u"Microsoft wave file (*.wav)|*.wav|Apple AIFF audio file (*.aif;*.aiff;*.snd)|*.aif;*.aiff;*.snd|WavPack audio "
    u"file (*.wv)|*.wv|MPEG 3 audio file (*.mp3)|*.mp3|Ogg Vorbis audio file (*.ogg)|*.ogg|FLAC audio file "
    u"(*.flac)|*.flac|ReCycle loop file (*.rx2;*.rex;*.rcy)|*.rx2;*.rex;*.rcy|Supported sound file "
    u"(*.wav;*.aif;*.aiff;*.snd;*.wv;*.mp3;*.ogg;*.flac;*.rx2;*.rex;*.rcy)|*.wav;*.aif;*.aiff;*.snd;*.wv;*.mp3;*.ogg;"
    u"*.flac;*.rx2;*.rex;*.rcy";
/// The filter that the dialog starts with, counted from 1: every supported kind.
inline constexpr int AnalyzeAudioFilterIndex = 8;

/// Replaces the envelope by the level curve of an audio file. A file that does not load changes nothing and is
/// answered with false; it is left where it is either way. The caller stores the undo step.
bool AnalyzeAudioFile(TEditorCore& editor, TStringView fileName);
/// The menu's command: the undo step "analyze audio file", then the analysis.
bool AnalyzeAudioFileCommand(TEditorCore& editor, TStringView fileName);

/// Replaces the points by the notes of a MIDI file's first channel: on a note axis each note is a held level at its
/// pitch, otherwise a jump from 0 to 1. Times are in quarter notes. A file that does not load changes nothing. The
/// caller stores the undo step.
bool ImportMIDIFile(TEditorCore& editor, TStringView fileName);

} // namespace kestrin
