#include "tools/sample/SampleProperties.h"

#include "editor/SampleEditor.h"

#include "audio/Hooks.h"
#include "base/Errors.h"
#include "base/Progress.h"

#include <cmath>

namespace kestrin {
namespace {

constexpr double MaxTypedTempo = 100000;
constexpr double MaxTempo = 960;
constexpr double MinRate = 1, MaxRate = 100000000;
constexpr int ResampleQuality = 10;
constexpr int QuickBars = 4, MaxQuickBeats = 256;
constexpr double MinQuickTempo = 30, MaxQuickTempo = 240;
constexpr TStringView TooLong = u"The sample would be too long.";

} // namespace

double FieldNumber(TStringView text, double fallback) {
    const std::optional<double> value = TryStrToFloat(Trim(text));
    return value && std::isfinite(*value) ? *value : fallback;
}

TString FieldText(double value) {
    return FloatToStr(value, 15);
}

TString NoteItemCaption(int key) {
    return KeyName(key);
}

TString NoteItemHint(int key) {
    return u"MIDI note " + IntToStr(key);
}

double TTempoFields::BeatsForTempo(TStringView tempoText) const {
    double tempo = Clamp(FieldNumber(tempoText, DefaultTempo), 0.0, MaxTypedTempo);
    double beats = 0;
    Sample.SolveTempo(SelLength, beats, tempo);
    return beats;
}

double TTempoFields::TempoForBeats(TStringView beatsText) const {
    double beats = FieldNumber(beatsText, 1), tempo = 0;
    Sample.SolveTempo(SelLength, beats, tempo);
    return tempo;
}

int TTempoFields::QuickBeatCount() const {
    const double bar = Sample.MsToFrames(240000 / DefaultTempo);
    int beats = QuickBars;
    if (SelLength > 0) {
        const double bars = SelLength / bar;
        beats = bars < 0.75 ? 2 : std::min(QuickBars * Round(bars), MaxQuickBeats);
    }
    double count = beats, tempo = 0;
    Sample.SolveTempo(SelLength, count, tempo);
    return tempo >= MinQuickTempo && tempo <= MaxQuickTempo ? beats : 0;
}

double LimitTempo(double tempo, int low) {
    if (!(tempo > 1) || !std::isfinite(tempo)) return tempo;
    if (tempo > 2.0 * low)
        while (tempo > 2.0 * low) tempo /= 2;
    else
        while (tempo < low) tempo *= 2;
    return tempo;
}

std::optional<TPitchSplit> SplitPitch(double pitch) {
    if (!(pitch >= 0)) return std::nullopt;
    const int cents = Round(pitch * 100);
    return TPitchSplit{cents / 100, cents % 100};
}

int RoundPitchNote(int middleNote, TStringView fineTuneText) {
    // No fine tune moves a note further than the keyboard is wide; the clamp comes before the conversion.
    constexpr double MaxSemitones = 256;
    const double semitones = Clamp(FieldNumber(fineTuneText, 0) / 100, -MaxSemitones, MaxSemitones);
    return Clamp(middleNote + Round(semitones), 0, 127);
}

TSampleProperties PropertiesOf(const TWAVSample& sample) {
    return {.Title = sample.Title(),
            .Comment = sample.Comment(),
            .RateText = FieldText(sample.SampleRate()),
            .Channels = sample.Channels(),
            .Format = sample.Format(),
            .TempoText = sample.Tempo() != 0 ? FieldText(sample.Tempo()) : TString(),
            .TempoSync = sample.Looped(),
            .FineTuneText = sample.FineTune() != 0 ? FieldText(sample.FineTune()) : TString(),
            .RootNote = sample.RootNote(),
            .LowNote = sample.LowNote(),
            .HighNote = sample.HighNote()};
}

namespace {

/// The rate that the field asks for, within 1 .. 100000000 Hz; the sample's own for an unreadable number.
double RateOf(const TWAVSample& sample, const TSampleProperties& properties) {
    return Clamp(FieldNumber(properties.RateText, sample.SampleRate()), MinRate, MaxRate);
}

} // namespace

TString CheckSampleProperties(const TWAVSample& sample, const TSampleProperties& properties) {
    const double rate = RateOf(sample, properties);
    int64_t length = sample.Length();
    if (properties.Resample && rate != sample.SampleRate() && !sample.IsEmpty()) {
        // The resampler writes 32-bit floats in the sample's channels, which the conversion then takes.
        length = Round64(double(length) * (rate / sample.SampleRate()));
        if (length > MaxSampleLength(sample.Channels(), TSampleFormat::Float32)) return TString(TooLong);
    }
    if (length > MaxSampleLength(Clamp(properties.Channels, 1, 2), properties.Format)) return TString(TooLong);
    return {};
}

void ApplySampleProperties(TWAVSample& sample, const TSampleProperties& properties) {
    if (const TString problem = CheckSampleProperties(sample, properties); !problem.empty())
        throw ESampleError(problem);
    // What can still fail, for want of memory, goes first, and each step leaves the sample whole when it does.
    const double rate = RateOf(sample, properties);
    ThreadProgress().SetStatusText(u"Resampling to " + IntToStr(Round(rate)) + u"Hz");
    const TFinally noStatus([] { ThreadProgress().SetStatusText({}); });
    sample.SetSampleRate(rate, properties.Resample ? ResampleQuality : 0);
    sample.ConvertFormat(properties.Channels, properties.Format, false, true);

    sample.SetTitle(properties.Title);
    sample.SetComment(properties.Comment);
    const double tempo = Clamp(FieldNumber(properties.TempoText, sample.Tempo()), 0.0, MaxTempo);
    sample.SetTempo(tempo);
    sample.SetNoTempo(tempo == 0);
    sample.SetLooped(properties.TempoSync);

    // The field shows no fine tune as empty, and "Default" empties it: so empty is no fine tune.
    const bool noFineTune = Trim(properties.FineTuneText).empty();
    sample.SetFineTune(noFineTune ? 0 : FieldNumber(properties.FineTuneText, sample.FineTune()));
    sample.SetRootNote(Clamp(properties.RootNote, 0, 127));
    sample.SetNoteRange(Clamp(properties.LowNote, 0, 127), Clamp(properties.HighNote, 0, 127));
}

bool ApplyPropertiesCommand(TEditorCore& editor, const TSampleProperties& properties) {
    TSampleEditor* mode = editor.SampleEditor();
    if (!mode || !editor.Document.SampleMode()) return false;
    // Values that the sample cannot take change nothing at all, and take no undo step.
    if (const TString problem = CheckSampleProperties(mode->Sample(), properties); !problem.empty()) {
        editor.Document.ShowHint(problem);
        return false;
    }
    if (!editor.Undo.SaveSampleUndo(u"edit properties")) return false;
    TString failure;
    {
        const TEditScope edit(editor.Document, MEUpdate_All);
        {
            const THookedWaitCursor wait;
            try {
                ApplySampleProperties(mode->Sample(), properties);
            } catch (...) {
                failure = CurrentExceptionMessage();
            }
        }
        mode->SampleChanged();
        if (failure.empty()) {
            editor.Grids.UpdateTimeGrid();
            // The time axis follows the rate, so the old selection and view mean nothing any more.
            {
                const TEditScope selection(editor.Document, MEUpdate_Selection);
                editor.View.SetSelection(-1, -1);
            }
            editor.View.ZoomTo(-1, -1);
        }
    }
    if (failure.empty()) return true;
    // Memory ran out between the resampling and the conversion: the step just taken brings the sample back whole.
    editor.Undo.UndoTo(1);
    editor.Document.ShowHint(u"The properties were not applied: " + failure);
    return false;
}

} // namespace kestrin
