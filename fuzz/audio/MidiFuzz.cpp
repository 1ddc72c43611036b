/*
 * Hands the input bytes straight from memory to the MIDI stream's loader.
 */
#include "audio/formats/midi/MidiStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    TMidiStream().LoadFromMemory({data, size});
    return 0;
}
