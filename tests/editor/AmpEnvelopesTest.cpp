#include "audio/formats/SampleLoader.h"
#include "editor/SampleEditorFixture.h"
#include "editor/commands/SampleCommands.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/SampleMenus.h"
#include "forms/menus/Menu.h"
#include "forms/menus/ShortCut.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

/// An editor over a sample with its amp envelopes.
class AmpEnvelopes : public TAttachingEditorFixture {
protected:
    TVolMap& Map(TAmpEnvelope index) { return *Mode().FEditVol.Maps[index]; }
    double Length() const { return Editor.Core.Document.Length(); }
    void SetFlat(TAmpEnvelope index, float value) {
        Map(index).SetFlat(value);
        Map(index).Changed();
    }
};

TEST_F(AmpEnvelopes, TheEnvelopeMouseEditsTheShownEnvelopeAndTheSampleMouseTheWaveform) {
    TTestSample sample(Sine(20000, 440));
    Attach(sample);
    TEditorCore& core = Editor.Core;
    ASSERT_TRUE(Mode().FEditVol.HasMaps());
    EXPECT_EQ(Map(aeVolume).PointCount(), 2);
    EXPECT_EQ(Map(aeVolume).GetDefaultValue(), 0.5);

    Mode().SelectAmpEnvelope(aeVolume);
    EXPECT_EQ(core.Document.Envelope(), &Map(aeVolume));
    EXPECT_EQ(core.Colors.CurveColors[0], TARGB(0xFFFFB870));
    EXPECT_EQ(core.Grids[axLevel].Value, vfDoubledDecibels);
    const TString before = core.Undo.GetUndoRedoNames().first;
    Editor.Drag(Editor.At(Length() / 2, 0.8), Editor.At(Length() / 2, 0.25), mbRight);
    // The right drag added a point and moved it, selected nothing, and is a step of its own.
    EXPECT_EQ(Map(aeVolume).PointCount(), 3);
    EXPECT_NEAR(Map(aeVolume).Points()[1].Value, 0.25, 0.02);
    EXPECT_FALSE(Map(aeVolume).IsDefault());
    EXPECT_FALSE(core.Document.Selection().Exists());
    EXPECT_NE(core.Undo.GetUndoRedoNames().first, before);
    EXPECT_EQ(ValuesOf(sample), ValuesOf(TTestSample(Sine(20000, 440))));

    Mode().SelectAmpEnvelope(-1);
    EXPECT_FALSE(core.Document.HasEnvelope());
    Editor.Drag(Editor.At(Length() / 4, 0.5), Editor.At(Length() / 2, 0.5));
    EXPECT_TRUE(core.Document.Selection().Exists());
}

TEST_F(AmpEnvelopes, AnEditedEnvelopeDimsTheSampleAndTheOthersChangedShowFaintly) {
    TTestSample sample(Sine(20000, 440));
    Attach(sample);
    Editor.Repaint();
    const TOwned<TDIB> plain = TDIB::CreateCopy(Editor.Screen, true);
    const TViewport& view = Editor.Core.Viewport;
    // The waveform's contrast along a row through it, clear of the envelopes' lines.
    const int row = view.LevelToPixel(0.65);
    const auto contrast = [&](const TDIB& bitmap) {
        int lo = 255, hi = 0;
        for (int x = 0; x < view.Size.Width; ++x) {
            const int green = bitmap.GetPixel(x, row).G();
            lo = std::min(lo, green), hi = std::max(hi, green);
        }
        return double(hi - lo);
    };
    // How much redder than before the rows round a level have become in one column.
    const int x = view.TimeToPixel(Length() / 4);
    const auto reddened = [&](const TDIB& before, double level) {
        int most = 0;
        for (int y = view.LevelToPixel(level) - 2; y <= view.LevelToPixel(level) + 2; ++y)
            most = std::max(most, Editor.Screen.GetPixel(x, y).R() - before.GetPixel(x, y).R());
        return most;
    };

    Mode().SelectAmpEnvelope(aeVolume);
    Editor.Repaint();
    EXPECT_LT(contrast(Editor.Screen), contrast(*plain) * 0.35);
    EXPECT_GT(contrast(Editor.Screen), contrast(*plain) * 0.1);
    const TOwned<TDIB> dimmed = TDIB::CreateCopy(Editor.Screen, true);

    // Panning at its default shape stays out of sight, and shows once it is changed: behind the edited volume
    // envelope dimmed with the sample, in full over the waveform.
    SetFlat(aePanning, 0.85f);
    Editor.Core.Document.Redraw();
    Editor.Repaint();
    SavePicture(Editor.Screen, u"amp-volume-over-panning");
    const int behind = reddened(*dimmed, 0.85);
    EXPECT_GT(behind, 8);
    Mode().SelectAmpEnvelope(-1);
    Editor.Repaint();
    EXPECT_EQ(contrast(Editor.Screen), contrast(*plain)); // The waveform alone is not dimmed.
    EXPECT_GT(reddened(*plain, 0.85), 2 * behind);
}

// What is heard is what a save writes; a sample loaded in starts with plain envelopes, and its undo brings the old
// ones back.
TEST_F(AmpEnvelopes, SavesMixTheEnvelopesDownAndLoadsStartThemPlain) {
    const TSignal original = Sine(20000, 440);
    TTestSample sample(original);
    Attach(sample);
    const TString folder = FreshFolder();
    SetFlat(aeVolume, 0.25f);
    ASSERT_TRUE(SaveSampleAs(Editor.Core, folder + u"heard.wav", 1));
    TWAVSample saved;
    ASSERT_EQ(LoadSampleFile(saved, folder + u"heard.wav"), FileOK);
    ASSERT_EQ(saved.Length(), 20000);
    EXPECT_NEAR(saved.GetValue(5000, 0), original[5000] / 2, 1e-3);
    EXPECT_TRUE(Map(aeVolume).IsDefault());
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo mixdown amp envelopes");

    SetFlat(aeVolume, 0.75f);
    ASSERT_TRUE(LoadFile(Editor.Core, folder + u"heard.wav"));
    EXPECT_TRUE(Map(aeVolume).IsDefault());
    Editor.Core.Undo.UndoToggle();
    EXPECT_NEAR(Map(aeVolume).Points()[0].Value, 0.75f, 1e-6f) << "the load's undo step kept them";
}

TEST_F(AmpEnvelopes, MixingDownAppliesTheGainLawAndThenResets) {
    const TSignal original = Sine(20000, 440);
    {
        // A flat volume of a quarter halves every value, and a mono sample stays mono.
        TTestSample sample(original);
        Attach(sample);
        SetFlat(aeVolume, 0.25f);
        Mode().MixdownAmpEnvelopes();
        ASSERT_EQ(sample.Channels(), 1);
        const TSignal mixed = ValuesOf(sample);
        for (size_t i = 0; i < original.size(); ++i) ASSERT_NEAR(mixed[i], original[i] / 2, 1e-6) << i;
        EXPECT_EQ(Map(aeVolume).PointCount(), 2);
        EXPECT_TRUE(Map(aeVolume).IsDefault());
        EXPECT_FALSE(Editor.Core.Document.HasEnvelope());
    }
    {
        // Panning makes a mono sample stereo; hard right leaves the left silent.
        TTestSample sample(original);
        Attach(sample);
        SetFlat(aePanning, 1.0f);
        Mode().MixdownAmpEnvelopes();
        ASSERT_EQ(sample.Channels(), 2);
        EXPECT_EQ(sample.Format(), TSampleFormat::Float32);
        float peakLeft = 0, peakRight = 0;
        for (int i = 0; i < sample.Length(); ++i) {
            peakLeft = std::max(peakLeft, std::abs(sample.GetValue(i, 0)));
            peakRight = std::max(peakRight, std::abs(sample.GetValue(i, 1)));
        }
        EXPECT_LT(peakLeft, 1e-6);
        EXPECT_GT(peakRight, 0.4);
    }
    {
        // Extra points at the default level: no step, no conversion, only two points again.
        TTestSample sample(original, 1, TSampleFormat::Int16);
        Attach(sample);
        Mode().SelectAmpEnvelope(aeSeparation);
        Editor.Core.View.SetSelection(0, Length());
        Mode().AddAmpPointsAtSelection();
        EXPECT_EQ(Map(aeSeparation).PointCount(), 3);
        const int steps = Editor.Core.Undo.UndoCount();
        Mode().MixdownAmpEnvelopes();
        EXPECT_EQ(Editor.Core.Undo.UndoCount(), steps);
        EXPECT_EQ(Map(aeSeparation).PointCount(), 2);
        EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
    }
}

TEST_F(AmpEnvelopes, PointsAreAddedAtRegionsOnTheCurve) {
    TTestSample sample(Sine(20000, 440));
    sample.AddRegion("a", 2000, 5999);
    sample.AddRegion("b", 6000, 9999);
    Attach(sample);
    Mode().AddAmpPointsAtRegions(); // Nothing is edited yet.
    EXPECT_EQ(Map(aeAllPurpose).PointCount(), 2);
    Mode().SelectAmpEnvelope(aeAllPurpose);
    Map(aeAllPurpose).SetFlat(0.2f);
    Map(aeAllPurpose).Changed();
    Mode().AddAmpPointsAtRegions();
    // The regions share an edge, which takes one point.
    EXPECT_EQ(Map(aeAllPurpose).PointCount(), 2 + 5);
    EXPECT_NEAR(static_cast<TCustomMEnvelope&>(Map(aeAllPurpose)).GetValueAt(Mode().FramesToTime(4000)), 0.2, 1e-6);
}

TEST_F(AmpEnvelopes, MixingThroughTheAllPurposeEnvelopeCrossfadesTheWholeSample) {
    const TSignal original = Sine(1000, 440);
    const TTestSample source(TSignal(600, 0.25f));
    for (const float level : {0.0f, 1.0f, 0.5f}) {
        TTestSample sample(original, 1, TSampleFormat::Int16);
        Attach(sample);
        const TSignal before = ValuesOf(sample);
        SetFlat(aeAllPurpose, level);
        int start = 700, end = 0;
        Mode().MixWithEnvelope(source, start, end);
        EXPECT_EQ(end, 1299);
        ASSERT_EQ(sample.Length(), 1300) << level; // Grown with silence to hold the source.
        const TSignal after = ValuesOf(sample);
        for (int i = 0; i < 1300; ++i) {
            const float underneath = i < 1000 ? before[i] : 0, mixed = i >= 700 ? 0.25f : 0;
            ASSERT_NEAR(after[i], mixed * level + underneath * (1 - level), 1.0 / 32768) << level << " " << i;
        }
        EXPECT_EQ(Map(aeAllPurpose).PointCount(), 2);
    }
}

TEST_F(AmpEnvelopes, ScratchingPlaysThePositionsTheAllPurposeEnvelopeGives) {
    const TSignal original = Sine(4000, 300);
    for (const bool backwards : {false, true}) {
        TTestSample sample(original);
        Attach(sample);
        Map(aeAllPurpose).Points()[0].Value = backwards ? 1 : 0;
        Map(aeAllPurpose).Points()[1].Value = backwards ? 0 : 1;
        Map(aeAllPurpose).Changed();
        Mode().ScratchWithEnvelope();
        const TSignal scratched = ValuesOf(sample);
        ASSERT_EQ(scratched.size(), original.size());
        const int n = int(original.size());
        // Away from the ends, where the kernel sees held frames.
        for (int i = 300; i < n - 300; ++i)
            ASSERT_NEAR(scratched[i], original[backwards ? n - i : i], 2e-3) << backwards << " " << i;
        EXPECT_TRUE(Map(aeAllPurpose).IsDefault());
        Editor.Core.Undo.UndoToggle();
        EXPECT_EQ(ValuesOf(sample), original);
    }
}

TEST_F(AmpEnvelopes, EnvelopeStepsAndMixdownsUndoByteForByte) {
    TTestSample sample(Noise(2 * 8000), 2, TSampleFormat::Int16);
    Attach(sample);
    TEditorCore& core = Editor.Core;
    const TSignal original = ValuesOf(sample);
    const TBytes flat = Mode().SaveAmpEnvelopes();

    Mode().SelectAmpEnvelope(aePanning);
    Editor.Drag(Editor.At(Length() / 2, 0.2), Editor.At(Length() / 2, 0.8), mbRight);
    Mode().SelectAmpEnvelope(aeVolume);
    Editor.Drag(Editor.At(Length() / 3, 0.8), Editor.At(Length() / 3, 0.3), mbRight);
    const TBytes shaped = Mode().SaveAmpEnvelopes();
    ASSERT_NE(shaped, flat);
    Mode().MixdownAmpEnvelopes();
    const TSignal mixed = ValuesOf(sample);
    ASSERT_NE(mixed, original);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), flat);

    core.Undo.UndoToggle(); // The mixdown: the frames and the shaped envelopes come back.
    EXPECT_EQ(ValuesOf(sample), original);
    EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), shaped);
    core.Undo.UndoTo(3);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), flat);
    core.Undo.UndoTo(0);
    EXPECT_EQ(ValuesOf(sample), mixed);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), flat);

    // A sample edit hears the envelopes first, and its undo brings back the frames and the envelopes apart.
    SetFlat(aeVolume, 0.25f);
    const TBytes quiet = Mode().SaveAmpEnvelopes();
    ReverseSample(core);
    const TSignal reversed = ValuesOf(sample);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), flat);
    EXPECT_NEAR(reversed.front(), mixed[mixed.size() - 2] / 2, 1.0 / 32768);
    core.Undo.UndoToggle();
    EXPECT_EQ(ValuesOf(sample), mixed);
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), quiet);
    core.Undo.UndoToggle();
    EXPECT_EQ(ValuesOf(sample), reversed);

    // Cancelling is a step too.
    Mode().SelectAmpEnvelope(aeAllPurpose);
    Editor.Drag(Editor.At(Length() / 2, 0.2), Editor.At(Length() / 2, 0.9), mbRight);
    const TBytes beforeCancel = Mode().SaveAmpEnvelopes();
    Mode().CancelAmpEnvelopes();
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), flat);
    core.Undo.UndoToggle();
    EXPECT_EQ(Mode().SaveAmpEnvelopes(), beforeCancel);
}

TEST_F(AmpEnvelopes, TheEnvelopeItemsRunFromTheirShortcutsOnlyWhereTheirRulesAllow) {
    const TSignal original = Sine(20000, 440);
    TTestSample sample(original);
    sample.AddRegion("a", 2000, 5999);
    Attach(sample);
    TRecordingPrompts prompts;
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    menu->OnPopup = [&](TObject*) { menus.UpdateSampleMenu(); };
    const auto press = [&](TKey key, TShiftState shift = {}) { menu->IsShortCut(ShortCut(key, shift)); };
    const auto enabled = [&](TStringView name) {
        menus.UpdateSampleMenu();
        return menus.Item(name)->Enabled();
    };
    ASSERT_EQ(menus.Item(u"MixVolMapMenu")->Parent()->Name(), u"ToolsMenu");
    // The envelope's own items lead the tools; the mixdown heads the amp group and scratching joins the time group.
    const auto at = [&](TStringView name) { return menus.Item(name)->MenuIndex(); };
    EXPECT_EQ(at(u"CancelVolMapMenu"), 1);
    EXPECT_EQ(at(u"MixVolMapMenu") + 1, at(u"AmpMenu"));
    EXPECT_EQ(menus.Item(u"ToolsMenu")->Items()[size_t(at(u"MixVolMapMenu") - 1)]->Caption(), u"-Amp");
    EXPECT_EQ(at(u"PeriodCutterMenu") + 1, at(u"ScratchMenu"));

    // While the waveform is edited the envelope items are off, and so is their shortcut.
    Editor.Core.View.SetSelection(Length() / 4, Length() / 2);
    EXPECT_FALSE(enabled(u"VolMapAddPointsMenu"));
    EXPECT_FALSE(enabled(u"VolMapFlipMenu"));
    EXPECT_FALSE(enabled(u"MixVolMapMenu"));
    EXPECT_FALSE(enabled(u"CancelVolMapMenu"));
    press(TKey('P'));
    EXPECT_EQ(Map(aeVolume).PointCount(), 2);

    Mode().SelectAmpEnvelope(aeVolume);
    EXPECT_TRUE(enabled(u"VolMapAddPointsRMenu"));
    press(TKey('P'));
    EXPECT_EQ(Map(aeVolume).PointCount(), 5);
    menus.Item(u"VolMapScaleLevelsMenu")->Click();
    EXPECT_EQ(prompts.Tool, etScaleLevels);

    // Ctrl+E mixes the quieter volume in and goes back to the waveform.
    SetFlat(aeVolume, 0.25f);
    press(TKey('E'), {ssCtrl});
    EXPECT_NEAR(ValuesOf(sample)[5], original[5] / 2, 1e-6);
    EXPECT_EQ(Mode().FAmpEnvIndex, -1);
    EXPECT_FALSE(enabled(u"MixVolMapMenu"));

    // Alt+E puts a shaped all-purpose envelope back, which a mixdown leaves alone.
    SetFlat(aeAllPurpose, 0.7f);
    EXPECT_FALSE(enabled(u"MixVolMapMenu"));
    EXPECT_TRUE(enabled(u"CancelVolMapMenu"));
    press(TKey('E'), {ssAlt});
    EXPECT_TRUE(Map(aeAllPurpose).IsDefault());
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo cancel envelope");
}

} // namespace
} // namespace kestrin
