/*
 * Checks the sample properties dialog's logic without its window: reading and writing field texts,
 * converting between tempo and beats, naming notes, and applying the result to a sample.
 * PropertiesOf fills the fields from a sample, a test edits them, and ApplySampleProperties writes
 * them back within limits. Unreadable text falls back to a given or current value.
 * ApplyPropertiesCommand does the same through the editor, with a hint on refusal and an undo step
 * on success.
 */
#include "tools/sample/SampleProperties.h"
#include "analysis/PitchDetector.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

TEST(SampleProperties, FieldsRefuseWhatIsNoFiniteNumber) {
    // The second argument is the fallback and comes back for anything but a finite number,
    // including 1e999, which is too large for a double.
    for (const TStringView text : {u"inf", u"-inf", u"nan", u"1e999", u"", u"abc", u"Infinity"})
        EXPECT_EQ(FieldNumber(text, 7), 7) << ToUTF8(text);
    EXPECT_EQ(FieldNumber(u" 12.5 ", 7), 12.5);
    EXPECT_EQ(FieldText(120), u"120");
    EXPECT_EQ(FieldText(85.5), u"85.5");
}

TEST(SampleProperties, TempoAndBeatsFollowEachOther) {
    TWAVSample sample(1, TSampleFormat::Float32, 88200);
    const TTempoFields fields{sample, 88200, 120};
    // 88200 frames are two seconds, so 120 beats a minute make 4 beats, and 8 beats below make 8 *
    // 60 / 2 = 240.
    EXPECT_DOUBLE_EQ(fields.BeatsForTempo(u"120"), 4);
    EXPECT_DOUBLE_EQ(fields.BeatsForTempo(u""), 4); // The default tempo, not 0.
    EXPECT_DOUBLE_EQ(fields.BeatsForTempo(u"0"), 0);
    // Tempos are capped somewhere at or below 100000, so both texts count the same.
    EXPECT_DOUBLE_EQ(fields.BeatsForTempo(u"200000"), fields.BeatsForTempo(u"100000"));
    EXPECT_DOUBLE_EQ(fields.BeatsForTempo(u"inf"), 4);
    EXPECT_DOUBLE_EQ(fields.TempoForBeats(u"8"), 240);
    EXPECT_DOUBLE_EQ(fields.TempoForBeats(u"x"), 30); // One beat.
    // With no frames there is no duration to divide by, and the answer is 0.
    EXPECT_DOUBLE_EQ((TTempoFields{sample, 0, 120}.TempoForBeats(u"8")), 0);
}

TEST(SampleProperties, QuickEstimateOfShortLoops) {
    // A bar at the default tempo of 120 is 88200 frames.
    TWAVSample sample(1, TSampleFormat::Float32, 1);
    const struct {
        double Bars;
        int Beats;
    } cases[] = {{1, 4}, {0.7, 2}, {100, 256}, {300, 0}, {0, 0}};
    // The estimate is a power of two no larger than the beats at the default tempo: 0.7 bars are
    // 2.8 beats and give 2, 100 bars are 400 beats and give 256. The 1200 beats of 300 bars are
    // too many, and 0 means no estimate. The length comes from the fields, not from the one-frame
    // sample.
    for (const auto& test : cases)
        EXPECT_EQ((TTempoFields{sample, test.Bars * 88200, 120}.QuickBeatCount()), test.Beats) << test.Bars;
    EXPECT_NEAR((TTempoFields{sample, 0.7 * 88200, 120}.TempoForBeats(u"2")), 85.714, 1e-3);
    EXPECT_NEAR((TTempoFields{sample, 100 * 88200, 120}.TempoForBeats(u"256")), 76.8, 1e-9);
}

TEST(SampleProperties, LimitFoldsTheTempoIntoItsRange) {
    const struct {
        double Tempo;
        int Low;
        double Folded;
    } cases[] = {{330, 100, 165}, {45, 100, 180}, {200, 100, 200}, {100, 100, 100}, {400, 100, 200},
                 {50, 100, 100},  {1, 100, 1},    {0.5, 50, 0.5},  {-20, 75, -20}};
    // The range runs from Low to twice Low, both ends included: 45 doubles to 90 and then 180, 330
    // halves to 165. Tempos of 1 and below come back as they are. Halving and doubling are exact
    // in binary, so plain equality holds.
    for (const auto& test : cases) EXPECT_EQ(LimitTempo(test.Tempo, test.Low), test.Folded) << test.Tempo;
    // What reaches it from a field is finite, but it would not count towards infinity either.
    EXPECT_EQ(LimitTempo(INFINITY, 100), INFINITY);
}

TEST(SampleProperties, PitchButtons) {
    const std::optional<TPitchSplit> split = SplitPitch(59.97);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->Note, 59);
    EXPECT_EQ(split->Cents, 97);
    EXPECT_FALSE(SplitPitch(-1));
    EXPECT_FALSE(SplitPitch(NAN));
    // The text is in cents: 60 plus 150 cents is 61.5 and rounds to 62, while 49 cents stay on 60.
    // Results are held to the keys 0 to 127.
    EXPECT_EQ(RoundPitchNote(60, u"150"), 62);
    EXPECT_EQ(RoundPitchNote(60, u"49"), 60);
    EXPECT_EQ(RoundPitchNote(60, u"-7000"), 0);
    EXPECT_EQ(RoundPitchNote(120, u"1000"), 127);
    EXPECT_EQ(RoundPitchNote(60, u"nan"), 60);
    // Far beyond the keyboard: clamped before it becomes a whole number.
    EXPECT_EQ(RoundPitchNote(60, u"1e12"), 127);
    EXPECT_EQ(RoundPitchNote(60, u"-1e300"), 0);
    EXPECT_EQ(NoteItemCaption(0), u"C0");
    EXPECT_EQ(NoteItemCaption(60), u"C5");
    // The octave is the key divided by 12, counted from 0: 127 is 10 octaves and 7 semitones,
    // hence G10.
    EXPECT_EQ(NoteItemCaption(127), u"G10");
    EXPECT_EQ(NoteItemHint(61), u"MIDI note 61");
}

TEST(SampleProperties, AcceptWritesTheFieldsWithinTheirLimits) {
    TTestSample sample(Sine(4410, 441), 1, TSampleFormat::Int16);
    sample.SetFineTune(30);
    sample.SetTempo(100);
    TSampleProperties properties = PropertiesOf(sample);
    EXPECT_EQ(properties.RateText, u"44100");
    EXPECT_EQ(properties.FineTuneText, u"30");
    properties.Title = u"drum";
    properties.RateText = u"0";
    properties.TempoText = u"1000";
    properties.FineTuneText.clear(); // As "Default" leaves it.
    properties.Channels = 2;
    properties.Format = TSampleFormat::Float32;
    properties.RootNote = 48;
    ApplySampleProperties(sample, properties);
    EXPECT_EQ(sample.Title(), u"drum");
    EXPECT_EQ(sample.SampleRate(), 1);
    EXPECT_EQ(sample.Length(), 4410); // Relabelled only.
    EXPECT_EQ(sample.Tempo(), 960);
    // An empty fine tune means 0, unlike the unreadable text further down, which keeps the current
    // value. Fine tune is set to 12 before that check so that the two outcomes differ.
    EXPECT_EQ(sample.FineTune(), 0);
    EXPECT_EQ(sample.Channels(), 2);
    EXPECT_EQ(sample.Format(), TSampleFormat::Float32);
    EXPECT_EQ(sample.RootNote(), 48);

    properties.RateText = u"inf";
    properties.TempoText = u"nan";
    properties.FineTuneText = u"abc";
    sample.SetFineTune(12);
    ApplySampleProperties(sample, properties);
    EXPECT_EQ(sample.SampleRate(), 1);
    EXPECT_EQ(sample.Tempo(), 960);
    EXPECT_EQ(sample.FineTune(), 12);

    properties.RateText = u"2";
    properties.Resample = true;
    ApplySampleProperties(sample, properties);
    EXPECT_EQ(sample.SampleRate(), 2);
    // Going from rate 1 to rate 2 doubles the 4410 frames; the margin allows for the resampler's
    // rounding at the ends.
    EXPECT_NEAR(sample.Length(), 8820, 2);
}

// A rate whose resampling would make the sample too long is refused before anything is written, also by the dialog's
// command, which then takes no undo step.
TEST(SampleProperties, ValuesTheSampleCannotTakeChangeNothing) {
    TTestEditor editor({300, 120});
    const TString folder = FreshFolder();
    ForceFolder(folder);
    editor.Core.Undo.SetTempPath(folder);
    TTestSample sample(Sine(400000, 441), 2, TSampleFormat::Int16);
    sample.SetTitle(u"old");
    editor.Core.AttachSample(&sample);
    TString hint;
    editor.OnShowHint = [&](TObject*, const TString& text) { hint = text; };
    const TSignal before = ValuesOf(sample);
    TSampleProperties properties = PropertiesOf(sample);
    properties.Title = u"new";
    properties.Comment = u"comment";
    properties.TempoText = u"120";
    properties.RateText = u"100000000";
    properties.Resample = true;
    // Resampling 400000 frames from 44100 to 100000000 would make about 907 million. The title,
    // comment and tempo are valid by themselves, so finding them unchanged below shows that the
    // check precedes every write.
    EXPECT_EQ(CheckSampleProperties(sample, properties), u"The sample would be too long.");
    EXPECT_THROW(ApplySampleProperties(sample, properties), ESampleError);
    const int steps = editor.Core.Undo.UndoCount();
    EXPECT_FALSE(ApplyPropertiesCommand(editor.Core, properties));
    EXPECT_EQ(hint, u"The sample would be too long.");
    EXPECT_EQ(editor.Core.Undo.UndoCount(), steps);
    EXPECT_EQ(sample.Title(), u"old");
    EXPECT_EQ(sample.Comment(), u"");
    EXPECT_EQ(sample.Tempo(), 0);
    EXPECT_EQ(sample.SampleRate(), 44100);
    EXPECT_EQ(ValuesOf(sample), before);
    EXPECT_EQ(sample.Format(), TSampleFormat::Int16);

    // Relabelled only, the same rate is taken, exactly, as one step.
    properties.Resample = false;
    properties.RateText = u"22050.5";
    EXPECT_TRUE(ApplyPropertiesCommand(editor.Core, properties));
    EXPECT_EQ(sample.SampleRate(), 22050.5);
    EXPECT_EQ(sample.Title(), u"new");
    EXPECT_EQ(sample.Tempo(), 120);
    EXPECT_EQ(editor.Core.Undo.UndoCount(), steps + 1);
    // The first toggle takes the whole step back, title and rate together, and the second brings
    // it forward again.
    editor.Core.Undo.UndoToggle();
    EXPECT_EQ(sample.SampleRate(), 44100);
    EXPECT_EQ(sample.Title(), u"old");
    editor.Core.Undo.UndoToggle();
    EXPECT_EQ(sample.SampleRate(), 22050.5);
}

TEST(SampleProperties, A440SineReadsA4) {
    TTestSample sample(Sine(44100, 440));
    TPitchDetector detector(sample);
    const std::optional<TPitchSplit> split = SplitPitch(detector.Detect(0));
    ASSERT_TRUE(split);
    // The detector counts 440 Hz as key 57, which the note lists, where key 60 is "C5", name "A4".
    EXPECT_EQ(split->Note, 57);
    EXPECT_EQ(NoteItemCaption(split->Note), u"A4");
    EXPECT_TRUE(split->Cents <= 1 || split->Cents >= 99) << split->Cents;
}

} // namespace
} // namespace kestrin
