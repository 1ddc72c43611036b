#include "tools/sample/SampleProperties.h"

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
    return Clamp(middleNote + Round(FieldNumber(fineTuneText, 0) / 100), 0, 127);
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

void ApplySampleProperties(TWAVSample& sample, const TSampleProperties& properties) {
    sample.SetTitle(properties.Title);
    sample.SetComment(properties.Comment);

    const double rate = Clamp(FieldNumber(properties.RateText, sample.SampleRate()), MinRate, MaxRate);
    ThreadProgress().SetStatusText(u"Resampling to " + IntToStr(Round(rate)) + u"Hz");
    sample.SetSampleRate(rate, properties.Resample ? ResampleQuality : 0);
    ThreadProgress().SetStatusText({});

    sample.ConvertFormat(properties.Channels, properties.Format, false, true);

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

} // namespace kestrin
