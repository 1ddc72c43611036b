// A sample's tempo, pitch and texts.

#include "audio/WAVSample.h"
#include "base/FileNames.h"
#include "dsp/Units.h"

namespace kestrin {

double TWAVSample::BeatsToFrames(double beats, double defaultTempo) const {
    // Four beats at tempo 120 and 44100 Hz are 88200 frames. The default counts only while the
    // sample has no positive tempo of its own.
    return beats * FSampleRate * 60 / (FTempo > 0 ? FTempo : defaultTempo);
}

double TWAVSample::FramesToBeats(double frames, double defaultTempo) const {
    return frames * (FTempo > 0 ? FTempo : defaultTempo) / (FSampleRate * 60);
}

// A known tempo gives the beats; a tempo of zero is worked out from them. With neither a tempo nor
// frames, both values stay as they are.
void TWAVSample::SolveTempo(double frames, double& beats, double& tempo) const {
    if (tempo != 0)
        beats = frames * tempo / (FSampleRate * 60);
    else if (frames > 0)
        tempo = FSampleRate * beats * 60 / frames;
}

void TWAVSample::SetBeatCount(double beats) {
    // While the sample is empty, the beat count is parked in FTempo as a negative number, which
    // FixTempo resolves once there are frames. Zero makes SolveTempo compute the tempo.
    FTempo = IsEmpty() ? -beats : 0;
    if (IsEmpty()) return;
    SolveTempo(FLength, beats, FTempo);
    // A count read from a file can say anything; a tempo beyond reason would make a beat shorter than a frame.
    if (!IsFileTempo(FTempo)) FTempo = 0;
}

void TWAVSample::FixTempo() {
    if (FTempo < 0) SetBeatCount(-FTempo);
    if (FTempo > 0) return;
    // Reached with no usable tempo, including a parked count whose sample is still empty.
    FTempo = 0;
    FLooped = false;
}

double TWAVSample::GetRootPeriod() const {
    // One period is 1000 / Hz milliseconds: 440 Hz at a rate of 44100 is about 100.2 frames.
    return MsToFrames(1000 / NoteToHz(RootNote() + FineTune() / 100));
}

TString TWAVSample::GetTitle() const {
    return FTitle.empty() ? ExtractFileNameNoExt(FFileName) : FTitle;
}

TString TWAVSample::GetDescription(bool withTitle) const {
    static constexpr const char16_t* FormatTexts[] = {u"16Bit int", u"32Bit float", u"64Bit float"};
    const TString title = withTitle ? GetTitle() : u"";
    return title + (title.empty() ? u"" : u" ") + IntToStr(Round(FSampleRate)) + u"Hz, " + FormatTexts[int(FFormat)] +
           (FChannels == 1 ? u" mono, " : u" stereo, ") + SecondsToTimeText(FramesToMs(FLength) / 1000);
}

} // namespace kestrin
