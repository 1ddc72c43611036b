/*
 * Feeds a whole sample to the stretch library's pitch analyser in fixed blocks, then reads back
 * the segments it found. The constructor builds the analyser, `Feed` supplies the audio, and
 * `Detect` finishes the analysis, picks the weightiest segment and, if asked, writes regions. Each
 * stage that fails ends `Detect` with a negative answer.
 */
#include "analysis/PitchDetector.h"

#include "audio/formats/FileAccess.h"
#include "base/Errors.h"
#include "base/Numbers.h"
#include "base/Progress.h"
#include "base/Text.h"

#include <vector>

namespace kestrin {

namespace {

constexpr int BlockLength = 8192;
constexpr int ProgressMark = 65536;

// Judged after rounding: -0.4 passes as 0, while 127.6 does not.
bool IsNote(float pitch) {
    const double rounded = std::nearbyint(double(pitch));
    return rounded >= 0 && rounded <= 127;
}

} // namespace

std::string NoteRegionName(int note) {
    // Counted from 1200, so that the octave's division stays whole for notes below 0.
    const int g = note + 1200;
    // Note 60 gives 1260, so name 0 and octave 105 - 100 = 5; note -1 gives name 11 and octave -1.
    return ToUTF8(NoteNames[size_t(g % 12)]) + std::to_string(g / 12 - 100);
}

TPitchDetector::TPitchDetector(TWAVSample& sample) : FMarks(CreatePitchMarks()), FSample(sample) {
    // Without marks there is no analyser either, which `Detect` reports as `pdNoAnalyser`.
    if (!FMarks) return;
    FMarks->SetBlockLength(BlockLength);
    FAnalyser.reset(CreatePitchAnalyser(*FMarks, float(sample.SampleRate()), unsigned(sample.Channels())));
}

bool TPitchDetector::Feed() {
    const int length = FSample.Length(), channels = FSample.Channels();
    std::vector<float> interleaved(size_t(BlockLength) * channels), split(size_t(BlockLength) * channels);
    // One plane a channel, for mono or stereo; in mono the second pointer is never written
    // through.
    float* buffers[] = {split.data(), split.data() + BlockLength};
    int nextMark = 0;
    for (int pos = 0; pos < length; pos += BlockLength) {
        // The last block is padded with silence: the analyser always takes whole blocks.
        FSample.ExtractRange(interleaved.data(), pos, pos + BlockLength - 1, channels, TSampleFormat::Float32);
        for (int i = 0; i < BlockLength; ++i)
            for (int c = 0; c < channels; ++c) buffers[c][i] = interleaved[size_t(i * channels + c)];
        if (!Guarded([&] { FAnalyser->Process(buffers, BlockLength); })) return false;
        // Reports after the first block, then about once every 65536 frames.
        if (pos + BlockLength > nextMark) {
            ReportProgress(this, std::min(pos + BlockLength, length), length);
            nextMark = (pos + BlockLength) / ProgressMark * ProgressMark + ProgressMark;
        }
    }
    return true;
}

float TPitchDetector::Detect(int options) {
    FSegments = {};
    if (!FAnalyser) return pdNoAnalyser;
    const TForeignCodeScope floatingPoint;
    if (!Feed()) return pdAnalyserFailed;
    ReportProgressText(this, u"Computing segments...", 0, 0);
    if (FAnalyser->Finish() != 0) return pdNoAnalyser;

    FReference = FAnalyser->TuningOffset();
    const bool writeRegions = (options & pdWriteRegions) != 0;
    // Cleared only once the analysis has succeeded, so a failure leaves the old regions in place.
    if (writeRegions) FSample.ClearAllRegions(AllKindsButLoop);
    halvern::THalvernSegment* segments = nullptr;
    const int count = FAnalyser->GetSegments(&segments);
    if (segments && count > 0) FSegments = {segments, size_t(count)};

    float bestPitch = -1;
    int bestWeight = -1;
    for (const halvern::THalvernSegment& segment : FSegments) {
        if (!IsNote(segment.Pitch)) continue;
        if (writeRegions)
            FSample.AddRegion(NoteRegionName(Round(segment.Pitch - FReference)), segment.Start, segment.End);
        // Of equal weights the first wins, and a weight of 0 still counts.
        if (segment.Weight > bestWeight) {
            bestWeight = segment.Weight;
            bestPitch = segment.Pitch;
        }
    }
    // Answers an octave below the analyser's pitch: 72.3 becomes 60.3.
    return bestWeight < 0 ? pdNoNote : bestPitch - 12;
}

} // namespace kestrin
