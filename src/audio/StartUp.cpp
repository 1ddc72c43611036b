/*
 * Start-up only calls the two clipboard format functions and drops whatever they return; shutdown
 * calls the release functions of the codec libraries one after another, the codec manager's last.
 */
#include "audio/StartUp.h"

#include "audio/formats/AudioClipboard.h"
#include "audio/formats/CodecFiles.h"
#include "audio/formats/codecs/CodecManager.h"
#include "audio/formats/midi/MidiStream.h"
#include "audio/formats/mp3/MP3Files.h"
#include "audio/formats/rex/REXLibrary.h"
#include "audio/formats/wavpack/WavPackLibrary.h"

namespace kestrin {

void StartUpAudio() {
    AudioFileClipboardFormat();
    MidiClipboardFormat();
}

void ShutDownAudio() {
    REXUninitialize();
    FreeWavPackLibrary();
    FreeLAMEEncoder();
    FreeCodecLibrary();
    ShutDownCodecManager();
}

} // namespace kestrin
