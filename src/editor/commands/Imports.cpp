/*
 * Turns the level of an audio file or the notes of a MIDI file into the points of the editor's
 * envelope. Both imports finish reading the file before they touch the envelope, so a failed load
 * returns false and leaves it as it was. The change itself then runs in an edit scope, and the
 * editor reloads to take it in. Neither import stores an undo step; AnalyzeAudioFileCommand does
 * so before it calls the analysis.
 */
#include "editor/commands/Imports.h"

#include "audio/Hooks.h"
#include "audio/WAVSample.h"
#include "audio/formats/SampleLoader.h"
#include "audio/formats/midi/MidiStream.h"

namespace kestrin {

namespace {

/// Shorter files are followed without smoothing.
constexpr double ShortestSmoothedMs = 50;
constexpr int NotesPerOctave = 12;

/// A loader that throws has failed like one that answers an error.
bool LoadAudio(TWAVSample& sample, TStringView fileName) {
    try {
        return LoadSampleFile(sample, fileName) == 0 && sample.Length() >= 1;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<TMidiStream> LoadMidi(TStringView fileName) {
    try {
        TMidiStream midi;
        midi.LoadFromFile(fileName);
        return midi;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Format 1 keeps its notes after the tempo track.
const TMidiTrack& NoteTrack(const TMidiStream& midi) {
    // A format 1 file with a single track falls back to track 0. With no tracks the index would be
    // -1, so callers must test the track count first.
    return midi.GetTrack(std::min(midi.Format() == 1 ? 1 : 0, midi.TrackCount() - 1));
}

void PlaceNotes(TCustomMEnvelope& envelope, const TMidiStream& midi, bool noteAxis) {
    const double ticksToQuarters = 1.0 / std::max(1, midi.Division());
    for (const TMidiEvent& event : NoteTrack(midi).Events) {
        const TChannelEvent* note = event.As<TChannelEvent>();
        // By MIDI convention a note-on with velocity 0 means note off, so it starts nothing.
        if (!note || note->Status != TChannelEvent::NoteOn || note->Channel != 0 || note->Data2 == 0) continue;
        const double time = event.Time * ticksToQuarters;
        if (noteAxis) {
            // Key 60 lies at 0.5 and an octave spans 0.1, so key 72 gives 0.6. Key 127 would give
            // about 1.06 and is held to the envelope's maximum.
            const double pitch = Clamp((note->Data1 - 60) / 120.0 + 0.5, envelope.MinValue(), envelope.MaxValue());
            const int index = envelope.InsertPointAt(time, float(pitch), 0);
            envelope.Points()[index].Kind = ckHold;
        } else {
            // Two points at one time make the vertical jump. A note at time 0 has nothing to jump
            // from and gets only the upper point.
            if (time > 0) envelope.InsertPointAt(time, 0, 0);
            envelope.InsertPointAt(time, 1, 0);
        }
    }
}

} // namespace

bool AnalyzeAudioFile(TEditorCore& editor, TStringView fileName) {
    TCustomMEnvelope* envelope = editor.Document.Envelope();
    if (!envelope) return false;
    const THookedWaitCursor waiting;
    TWAVSample sample;
    sample.SetLoadLimit(1 << 22); // The level analysis reads no more.
    const bool loaded = LoadAudio(sample, fileName);
    if (loaded) {
        // The analysis works on a clone, so the live envelope changes in one step, inside the edit
        // scope.
        const TOwned<TCustomMEnvelope> level = envelope->Clone();
        if (sample.FramesToMs(sample.Length()) < ShortestSmoothedMs)
            level->FromSampleLevel(sample, 0, 0, {TSampleLevelOption::KeepLevel, TSampleLevelOption::Signed});
        else
            level->FromSampleLevel(sample, 5, 150, {});
        const TEditScope edit(editor.Document, MEUpdate_All);
        envelope->Assign(*level);
        editor.Reload();
    }
    editor.Document.ShowHint({});
    return loaded;
}

bool AnalyzeAudioFileCommand(TEditorCore& editor, TStringView fileName) {
    if (!editor.Document.HasEnvelope()) return false;
    editor.Undo.SaveEnvelopeUndo(u"analyze audio file");
    return AnalyzeAudioFile(editor, fileName);
}

bool ImportMIDIFile(TEditorCore& editor, TStringView fileName) {
    TCustomMEnvelope* envelope = editor.Document.Envelope();
    if (!envelope) return false;
    std::optional<TMidiStream> midi;
    {
        const THookedWaitCursor waiting;
        midi = LoadMidi(fileName);
    }
    if (!midi) return false;

    const bool noteAxis = editor.Grids[axLevel].MajorCount == NotesPerOctave;
    const TEditScope edit(editor.Document, MEUpdate_All);
    // Guards NoteTrack, which needs at least one track.
    if (midi->TrackCount() > 0) {
        envelope->ClearPoints();
        PlaceNotes(*envelope, *midi, noteAxis);
        if (envelope->PointCount() == 0) envelope->Reset();
        if (envelope->FindPointAtTime(0) < 0) envelope->InsertPointAt(0, float(envelope->GetDefaultValue()), 0);
        envelope->SetEnabled(true);
        envelope->SetModeFlags(envelope->ModeFlags() | TEnvelopeModes{emTempoBased, emGlobal});
        envelope->RemoveRedundantPoints();
        envelope->Changed();
    }
    editor.Reload();
    return true;
}

} // namespace kestrin
