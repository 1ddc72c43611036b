/*
 * Puts samples on the clipboard and takes them off again. A copy first offers the whole WAV image;
 * when that is refused, the image goes to one fixed temporary file and a small record with its
 * path is offered. A paste prefers such a record and otherwise parses the image on the clipboard.
 */
#include "audio/formats/AudioClipboard.h"

#include "audio/Hooks.h"
#include "audio/Platform.h"
#include "audio/formats/ByteReader.h"
#include "audio/formats/wav/WAVReader.h"
#include "audio/formats/wav/WAVWriter.h"

namespace kestrin {

namespace {

// The record that names a file.
constexpr size_t RecordSize = 268, PathOffset = 4, MaxPathLength = 261;

// A path of the full 261 bytes ends at byte 265 of the 268. The paste takes at most 261 bytes from
// offset 4, so even that one needs no closing zero.
bool CopyThroughFile(const TMemoryStream& image) {
    const TString folder = GetTempFolder(), fileName = folder + u"Audio clipboard.wav";
    const std::string path = ToANSI(fileName);
    // A name that does not survive the record would paste nothing, or something else.
    if (folder.empty() || path.size() > MaxPathLength || FromANSI(path) != fileName) return false;
    // The file has to be complete before its name is offered, or a paste could find the previous
    // copy or nothing.
    SaveFileSafely(fileName, [&](TStream& file) { file.WriteBytes(image.Bytes()); });

    TBytes record(RecordSize);
    std::ranges::copy(path, record.begin() + PathOffset);
    return AudioHooks.WriteClipboard(AudioFileClipboardFormat(), TMemoryStream(std::move(record)));
}

} // namespace

unsigned AudioFileClipboardFormat() {
    return RegisteredClipboardFormat(u"Audio clipboard file");
}

bool ClipboardHasAudio() {
    return AudioHooks.ClipboardHasFormat(WaveClipboardFormat) ||
           AudioHooks.ClipboardHasFormat(AudioFileClipboardFormat());
}

int LoadSampleFromClipboard(TWAVSample& sample) {
    sample.Reset();
    if (!AudioHooks.ClipboardHasFormat(AudioFileClipboardFormat())) return TParseWAV(sample).LoadFromClipboard();

    Guarded([&] {
        TMemoryStream record;
        AudioHooks.ReadClipboard(AudioFileClipboardFormat(), record);
        // A record that is too short gives a shorter or empty name here, never a read beyond its
        // end.
        LoadWAVFile(sample, FromANSI(UpToZero(TByteReader(record.Bytes()).Skip(PathOffset).Take(MaxPathLength))));
    });
    // The next copy replaces the file.
    sample.EnsureInMemory();
    return FileOK;
}

bool TWAVSample::CopyRangeToClipboard(int start, int end, TWAVWriteFlags flags) {
    TMemoryStream image;
    WriteWAVToStream(*this, image, start, end, flags);
    return AudioHooks.WriteClipboard(WaveClipboardFormat, image) ||
           GuardedOr(false, [&] { return CopyThroughFile(image); });
}

int TWAVSample::PasteFromClipboard() {
    return LoadSampleFromClipboard(*this);
}

} // namespace kestrin
