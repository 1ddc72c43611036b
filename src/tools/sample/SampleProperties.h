// What the sample properties dialog computes, apart from its form: the numbers of its fields, the tempo and the beat
// count that follow each other, the tempo folding and estimate, the pitch buttons, and the values that Accept writes.
#pragma once

#include "audio/WAVSample.h"
#include "editor/EditorCore.h"

#include <optional>

namespace kestrin {

/// The number typed into a field, "." as the decimal separator, or `fallback` for a text that is no finite number.
/// Infinity and NaN are refused here, so that nothing downstream counts towards them.
double FieldNumber(TStringView text, double fallback);
/// A number as the fields show it: the general format with up to 15 significant digits.
TString FieldText(double value);

/// The caption of item `key` of the note lists, "C5" for 60, and its hint, "MIDI note 60".
TString NoteItemCaption(int key);
TString NoteItemHint(int key);

/// The dialog's tempo arithmetic over the frames it measures: the selection, or the whole sample without one.
struct TTempoFields {
    const TWAVSample& Sample;
    double SelLength;
    double DefaultTempo;

    /// The beats that the tempo typed gives; an unreadable tempo counts as the default, a huge one as 100000.
    double BeatsForTempo(TStringView tempoText) const;
    /// The tempo that the beat count typed gives; an unreadable count counts as 1 beat.
    double TempoForBeats(TStringView beatsText) const;
    /// "Quick estimation for short loops": 2, 4 a bar, at most 256 beats, or 0 when the tempo would leave 30..240.
    int QuickBeatCount() const;
};

/// Folds a tempo above 1 into `low` .. 2 x `low` by halving or doubling; 1 or less stays.
double LimitTempo(double tempo, int low);

/// A detected pitch as the note below it and 0..99 cents upwards; nothing for a failed detection (negative).
struct TPitchSplit {
    int Note;
    int Cents;
};
std::optional<TPitchSplit> SplitPitch(double pitch);
/// "Round": the middle note moved by the fine tune's whole semitones, within 0..127.
int RoundPitchNote(int middleNote, TStringView fineTuneText);

/// The default middle, low and high notes of "Default".
inline constexpr int DefaultMiddleNote = 60, DefaultLowNote = 0, DefaultHighNote = 127;

/// What an accepted dialog hands the properties command, as its fields show it.
struct TSampleProperties {
    TString Title, Comment;
    TString RateText;
    bool Resample = false;
    int Channels = 2;
    TSampleFormat Format = TSampleFormat::Float32;
    TString TempoText;
    bool TempoSync = false;
    TString FineTuneText;
    int RootNote = DefaultMiddleNote, LowNote = DefaultLowNote, HighNote = DefaultHighNote;
};

/// The fields as they show a sample.
TSampleProperties PropertiesOf(const TWAVSample& sample);

/// Why the sample cannot take the properties, such as "The sample would be too long."; empty when it can.
TString CheckSampleProperties(const TWAVSample& sample, const TSampleProperties& properties);

/// Writes the properties into the sample, all or none: it throws, with the sample as it was, when the check above
/// refuses them or memory runs out. The values: the rate within 1 .. 100000000 Hz (resampled, or only relabelled), the
/// format and channels converted, the tempo within 0..960, the fine tune and the notes. An unreadable number keeps
/// the sample's own value; an empty fine tune is none.
void ApplySampleProperties(TWAVSample& sample, const TSampleProperties& properties);

/// "Edit properties..." once the dialog is accepted: checks the values, takes the undo step "edit properties" and
/// applies them, then shows the whole sample without a selection. Values that the sample cannot take, or an undo
/// step that cannot be kept, leave everything as it was and say why in a hint. Answers whether they were applied.
/// Main thread only.
bool ApplyPropertiesCommand(TEditorCore& editor, const TSampleProperties& properties);

} // namespace kestrin
