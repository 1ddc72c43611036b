/*
 * Drives sample mode as a user does, with mouse, gestures, shortcuts and menu items, and checks
 * the frames, regions, history, hints and painted pixels that result. A test attaches a sample
 * first, since Mode() dereferences the editor's sample mode, and repaints before it reads the
 * screen or the places of region tabs. Undo files go to a folder of the test's own, where they can
 * be counted or taken away. Clipboard hooks, tool launchers and the data folder are shared by the
 * whole process, so the helpers that replace them put them back at the end of the test. A few
 * tests need no editor and work on the scope or the regions directly.
 */
#include "audio/Hooks.h"
#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Stream.h"
#include "editor/SampleEditorFixture.h"
#include "editor/commands/RegionCommands.h"
#include "editor/commands/SampleCommands.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/commands/SampleMenus.h"
#include "editor/core/SampleRegions.h"
#include "editor/core/Settings.h"
#include "editor/display/WAVScope.h"
#include "forms/menus/Menu.h"
#include "forms/menus/ShortCut.h"
#include "support/Folders.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/QuietPrompts.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/TestEditor.h"
#include "support/WaitCursorCount.h"

namespace kestrin {
namespace {

/// An editor over a sample, with its undo files in a folder of the test's own.
class SampleMode : public TAttachingEditorFixture {
protected:
    // The result holds for the present zoom and scroll position, so it has to be asked for again
    // after either changes. The height of 80 is half of the editor's 160 and lies well below the
    // tabs at the top.
    TPoint AtFrame(double frame) const {
        return {Editor.Core.Viewport.TimeToPixel(Editor.Core.SampleEditor()->FramesToTime(frame)), 80};
    }
    int UndoFiles() const { return int(ReadFolder(UndoFolder).size()); }
};

// Without a tempo a unit is half a second, 22050 frames at 44100 Hz, so four seconds are 8 units
// long.
TEST_F(SampleMode, TheTimeUnitIsHalfASecondOrABeat) {
    TTestSample sample(Sine(44100 * 4, 100));
    Attach(sample);
    EXPECT_FALSE(Mode().TempoBased());
    EXPECT_EQ(Mode().TimeToFrames(1), 22050);
    EXPECT_EQ(Mode().FramesToTime(44100), 2);
    EXPECT_EQ(Editor.Core.Document.Length(), 8);

    // At 120 beats a minute a beat also lasts half a second, so TimeToFrames gives the same 22050.
    // TempoBased is what tells the two cases apart here.
    sample.SetTempo(120);
    Mode().RecalcState();
    EXPECT_TRUE(Mode().TempoBased());
    EXPECT_EQ(Mode().TimeToFrames(1), 22050);
    // A tempo of 1000 does not count as one, and TempoBased says so at once, without another
    // RecalcState.
    sample.SetTempo(1000);
    EXPECT_FALSE(Mode().TempoBased());
}

TEST_F(SampleMode, TheSelectionIsHeldInFramesWithinTheSample) {
    TTestSample sample(Sine(1000, 100));
    Attach(sample);
    // The -1 values show that GetSelection fills both results even when it returns false: without
    // a selection they span the whole sample, 0 to 999.
    int start = -1, end = -1;
    EXPECT_FALSE(Mode().GetSelection(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 999));

    // The ends are given in reverse, 600 before 100, and come back in order. Frame 600 is where
    // the selection stops, so 599 is the last one inside.
    Editor.Core.View.SetSelection(Mode().FramesToTime(600), Mode().FramesToTime(100));
    EXPECT_TRUE(Mode().GetSelection(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(100, 599)); // The end's own frame is left out...
    Editor.Core.View.SetSelection(Mode().FramesToTime(10.2), Mode().FramesToTime(10.4));
    Mode().GetSelection(start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(10, 10)); // ...but a sliver still takes one.
    // An end at 5000 lies past the 1000 frames and is cut to the last one, 999.
    Editor.Core.View.SetSelection(Mode().FramesToTime(900), Mode().FramesToTime(5000));
    Mode().GetSelection(start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(900, 999));
}

TEST_F(SampleMode, TheBackgroundGradientLiesUnderTheWaveformAndNotOverAFullSpectrum) {
    TTestSample sample(Sine(44100, 100, 44100, 0.9));
    Attach(sample);
    // Takes a copy of the screen, because the next call paints over the same bitmap. The redraw is
    // asked for explicitly, as the setting is written straight into the record.
    const auto painted = [&](bool gradient) {
        Editor.Core.Settings.ViewGradient = gradient;
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        return TDIB::CreateCopy(Editor.Screen, true);
    };
    // A column where the waveform runs through: the gradient shows above and below it, not on it.
    const TOwned<TDIB> plain = painted(false), shaded = painted(true);
    SavePicture(*shaded, u"sample-gradient");
    // Level 0.5 is the zero line of the waveform. The wave reaches 0.9 of full scale, so row 2 is
    // background, while the pixel five rows above the zero line belongs to the wave.
    const int x = Editor.Core.Viewport.Size.Width / 2, centre = Editor.Core.Viewport.LevelToPixel(0.5);
    EXPECT_NE(shaded->GetPixel(x, 2), plain->GetPixel(x, 2));
    EXPECT_EQ(shaded->GetPixel(x, centre - 5), plain->GetPixel(x, centre - 5));
    Mode().SetVisMode(1);
    // With the spectrum over the whole height there is no free background, so the two pictures
    // have to agree in the full column. ASSERT stops at the first row that differs instead of
    // reporting them all.
    const TOwned<TDIB> spectrum = painted(false), shadedSpectrum = painted(true);
    for (int y = 0; y < Editor.Core.Viewport.LevelToPixel(0); ++y)
        ASSERT_EQ(shadedSpectrum->GetPixel(x, y), spectrum->GetPixel(x, y)) << y;
}

TEST_F(SampleMode, TheTimeScrollersOverviewRepaintsWithTheSelectionTheSampleAndGlowingMarkers) {
    TTestSample sample(Noise(44100));
    Attach(sample);
    // Returns how many repaints of the overview one change caused. Taking the difference keeps the
    // repaints of earlier steps out of the count.
    const auto repaints = [&](const std::function<void()>& change) {
        const int before = Editor.ScrollerRepaints;
        change();
        return Editor.ScrollerRepaints - before;
    };
    EXPECT_GT(repaints([&] { Mode().SelectFrames(100, 2000); }), 0);
    EXPECT_GT(repaints([&] { Editor.Core.Document.Redraw(); }), 0);
    EXPECT_GT(repaints([&] { Editor.Core.Markers.SetMarker({1, 1, msGlow, 3}); }), 0);
    // A plain line marker is the counterpart to the glowing one: the overview must not be
    // repainted for it at all.
    EXPECT_EQ(repaints([&] { Editor.Core.Markers.SetMarker({1, 1, msLine, 4}); }), 0);
}

TEST_F(SampleMode, ARegionLightsUpOnlyWhileItsEdgeIsDragged) {
    TTestSample sample(Noise(44100));
    sample.AddRegion("r", 10000, 30000);
    Attach(sample);
    Editor.Repaint();
    const TRect tab = Mode().VisRegions().at(0).StartRect;
    // The second point is halfway between the region's start and its end, far from both tabs, so
    // its colour shows the light on the region's body and not that of a tab.
    const TPoint onTab{tab.Left + 1, tab.Top + 1}, inside{(tab.Left + AtFrame(30000).X) / 2, 80};
    const TARGB plain = Editor.Screen.GetPixel(inside.X, inside.Y);
    Editor.Core.MouseMove({}, onTab); // Hovering shows the cursor, not the light...
    // This makes sure that the pointer did hit the tab. Without it the unchanged pixel below would
    // prove nothing.
    ASSERT_EQ(Mode().FHotRegion, 0);
    Editor.Core.Document.Redraw();
    Editor.Repaint();
    EXPECT_EQ(Editor.Screen.GetPixel(inside.X, inside.Y), plain);
    Editor.Core.MouseDown(mbLeft, {}, onTab); // ...which the drag brings.
    Editor.Core.Document.Redraw();
    Editor.Repaint();
    EXPECT_NE(Editor.Screen.GetPixel(inside.X, inside.Y), plain);
    // The release must take the light away again although the pointer still rests on the tab.
    Editor.Core.MouseUp({});
    Editor.Core.Document.Redraw();
    Editor.Repaint();
    EXPECT_EQ(Editor.Screen.GetPixel(inside.X, inside.Y), plain);
}

TEST_F(SampleMode, TheBeatsTurnGreenWhileABeatIsDraggedToTuneTheTempo) {
    TTestSample sample(Noise(441000));
    sample.SetTempo(120);
    sample.SetDownbeat(0);
    Attach(sample);
    // The shift state in a mouse event does not say which Shift key is down, so the test editor is
    // told separately that it is the right one.
    Editor.RightShift = true;
    // How much more a bar line lifts green than red over the grid beside it.
    const auto greenOfBarLine = [&] {
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        const TEditorGrid& grid = Editor.Core.Grids[axTime];
        // A grid without bars has a BarCount of 0; then the major lines are measured instead.
        const int bars = grid.BarCount > 0 ? grid.BarCount : grid.MajorCount;
        int x = 0;
        // Walks from bar line to bar line until one lies at least 10 pixels in, clear of the left
        // edge. Starting at k = 1 skips the line at the grid's own offset.
        for (int k = 1; x < 10; ++k) x = Editor.Core.Viewport.TimeToPixel(grid.Offset + k * bars * grid.LineStep);
        const TARGB line = Editor.Screen.GetPixel(x, 3), beside = Editor.Screen.GetPixel(x + 3, 3);
        // A neutral grey line lifts green and red alike and gives about 0. Subtracting the red
        // part leaves just the shift towards green, whatever the line's brightness.
        return (line.G() - beside.G()) - (line.R() - beside.R());
    };
    const int plain = greenOfBarLine();
    // Frame 88200 is two seconds in, the fourth beat after the downbeat at 0 when the tempo is
    // 120. The downbeat has to exist already, or the press would set one instead of taking hold of
    // a beat.
    Editor.Core.MouseDown(mbLeft, {ssShift}, AtFrame(88200));
    ASSERT_TRUE(Mode().TuningTempo());
    EXPECT_GT(greenOfBarLine(), plain + 20);
    SavePicture(Editor.Screen, u"tempo-tuning");
    Editor.Core.MouseUp({});
    EXPECT_FALSE(Mode().TuningTempo());
}

TEST_F(SampleMode, TheLeftChannelIsTintedRedAndTheRightCyan) {
    // The 8820 values are interleaved, so the sample has 4410 frames, a tenth of a second. Both
    // channels are shown with the same paint and point, and just the chosen lane changes.
    TTestSample sample(Sine(2 * 4410, 441, 44100, 0.9), 2);
    Attach(sample);
    // Three rows above the zero line the pixel lies on the wave, not on the line itself.
    const int x = Editor.Core.Viewport.Size.Width / 2, y = Editor.Core.Viewport.LevelToPixel(0.5) - 3;
    for (const int lane : {2, 3}) { // Left alone, then right alone.
        Editor.Core.Settings.ScopeStereo = lane;
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        const TARGB pixel = Editor.Screen.GetPixel(x, y);
        if (lane == 2)
            EXPECT_GT(pixel.R(), pixel.B()) << "left";
        else
            EXPECT_LT(pixel.R(), pixel.B()) << "right";
    }
}

TEST_F(SampleMode, TheSpectrumsRowsFollowTheDisplaysHeight) {
    TTestSample sample(Sine(44100, 1000));
    Attach(sample);
    Editor.Core.Settings.SpecNatView = false;
    Mode().SetVisMode(1);
    const size_t before = Mode().Scope().BandMap().size();
    // The height is changed in the viewport directly, which tells nobody. DisplayResized is the
    // call that has to make the scope build a new band map with more rows.
    Editor.Core.Viewport.Size.Height *= 2;
    Editor.Core.View.DisplayResized();
    EXPECT_GT(Mode().Scope().BandMap().size(), before);
}

TEST_F(SampleMode, AGlowingMarkerLineTrailsOffToOneSideOverTheSample) {
    TTestSample sample(Sine(44100, 100));
    Attach(sample);
    Editor.Repaint();
    const TOwned<TDIB> plain = TDIB::CreateCopy(Editor.Screen, true);
    const double time = Mode().FramesToTime(22050);
    const int x = Editor.Core.Viewport.TimeToPixel(time), y = 25; // Above the waveform.
    const int length = Editor.Core.Markers.GlowLength();
    // The trail is measured as added green against the picture without a marker, so the background
    // and the grid cancel out.
    const auto lift = [&](int column) {
        return Editor.Screen.GetPixel(column, y).G() - plain->GetPixel(column, y).G();
    };
    for (const bool right : {false, true}) {
        // Both turns use the same number 7, so the second marker has to replace the first. Were
        // the left trail still there, the check for nothing on the other side would fail on the
        // turn to the right.
        Editor.Core.Markers.SetMarker({time, time, msGlow, 7, TARGB{0xFF80FF80}, right});
        Editor.Repaint();
        SavePicture(Editor.Screen, right ? u"marker-glow-right" : u"marker-glow-left");
        const int step = right ? 1 : -1;
        EXPECT_EQ(lift(x - step), 0);                // Nothing on the other side...
        EXPECT_EQ(lift(x + step * length), 0);       // ...nor past the trail's end.
        EXPECT_GT(lift(x + step * (length - 1)), 0); // Faint at its end.
        // The trail may stay level from one pixel to the next but must not grow brighter away from
        // the line.
        for (int i = 1; i < length; ++i) EXPECT_LE(lift(x + step * i), lift(x + step * (i - 1))) << i;
        // The loop above would also pass for a trail of constant strength. This asks for a real
        // fall by the middle of its length.
        EXPECT_GT(lift(x), lift(x + step * (length / 2)));
    }
    Editor.Core.Markers.ClearMarkers();
}

TEST_F(SampleMode, ASampleWithoutFramesHasNothingToSelect) {
    TWAVSample empty;
    Attach(empty);
    // The request is a valid span of time, but no frame lies under it, so no selection may come to
    // exist.
    Editor.Core.View.SetSelection(1, 2);
    EXPECT_FALSE(Editor.Core.Document.Selection().Exists());
}

TEST_F(SampleMode, AOneFrameSpikeInTenMinutesOfSilenceShowsAtEveryZoom) {
    // Ten minutes are 26,460,000 frames. In the widest view one pixel stands for more than 45,000
    // of them, so a display that looked at some frames of a pixel and not at the rest would miss
    // the spike.
    constexpr int Frames = 44100 * 600, Spike = Frames / 3 + 7;
    TWAVSample sample(1, TSampleFormat::Int16, Frames);
    sample.SetValue(Spike, 0, 0.9f);
    Attach(sample);
    const TARGB background = Editor.Screen.GetPixel(5, 5);
    // The steps run from the whole sample down to ten pixels for a frame, and so pass through
    // views with many frames in a pixel and views with many pixels to a frame.
    for (const double framesPerPixel : {Frames / 580.0, 20000.0, 500.0, 30.0, 2.0, 0.5, 0.1}) {
        const double span = Mode().FramesToTime(framesPerPixel * 588);
        const double at = Mode().FramesToTime(Spike);
        // The view starts a third of its span before the spike, which puts the spike well inside
        // the display. At the widest zoom that start would still be positive or is held at 0.
        Editor.Core.View.JumpTo(axTime, {std::max(0.0, at - span / 3), span});
        Editor.Repaint();
        // Asked for after the jump, since the column depends on the zoom.
        const int column = AtFrame(Spike).X;
        int inked = 0; // Above the zero line, round the spike's column.
        // Two columns on either side allow for rounding. The rows stop 10 short of the zero line,
        // so that the line of silence, which is there with or without a spike, is not counted.
        for (int x = column - 2; x <= column + 2; ++x)
            for (int y = 10; y < Editor.Core.Viewport.LevelToPixel(0.5) - 10; ++y)
                inked += Editor.Screen.GetPixel(x, y) != background;
        EXPECT_GT(inked, 4) << framesPerPixel << " frames a pixel";
    }
}

TEST_F(SampleMode, TheNoiseThresholdTintsItsBandOverTheWaveformOnly) {
    TTestSample sample(Sine(44100, 100));
    Attach(sample);
    Editor.Repaint();
    const TOwned<TDIB> plain = TDIB::CreateCopy(Editor.Screen, true);
    Mode().SetNoiseThreshold(0.25f);
    Mode().SetViewNoise(true);
    Editor.Repaint();
    SavePicture(Editor.Screen, u"noise-threshold");
    const TViewport& view = Editor.Core.Viewport;
    // Amplitudes from -1 to 1 fill the levels from 0 to 1, so a threshold of 0.25 reaches 0.125 of
    // a level to each side of 0.5: from 0.625 down to 0.375. The bottom row belongs to the band,
    // hence the + 1.
    const int top = view.LevelToPixel(0.625), bottom = view.LevelToPixel(0.375) + 1;
    ASSERT_LT(top + 4, bottom);
    // Works the expected colour out as the painter must, stopping at 0 and 255 instead of wrapping
    // round.
    const auto shifted = [](int value, int by) { return Clamp(value + by, 0, 255); };
    int tinted = 0;
    for (int y = 0; y < view.Size.Height; ++y)
        for (int x = 0; x < view.Size.Width; x += 7) {
            const TARGB was = plain->GetPixel(x, y), is = Editor.Screen.GetPixel(x, y);
            if (y < top || y >= bottom) {
                // Outside the band nothing may change, not even by one step of a colour.
                ASSERT_EQ(is, was) << x << "," << y;
                continue;
            }
            ASSERT_EQ(is.R(), shifted(was.R(), -4)) << x << "," << y;
            ASSERT_EQ(is.G(), shifted(was.G(), 20)) << x << "," << y;
            ASSERT_EQ(is.B(), shifted(was.B(), -4)) << x << "," << y;
            ++tinted;
        }
    EXPECT_GT(tinted, 0);

    // Over a selection the band's tint comes second, which shows where a channel clips.
    Editor.Core.View.SetSelection(Mode().FramesToTime(0), Mode().FramesToTime(22050));
    Editor.Repaint();
    const int selectedX = AtFrame(11025).X;
    int differs = 0;
    for (int y = top; y < bottom; ++y) {
        // The plain picture was taken before the selection and the band, so both tints have to be
        // added to it: first the selection's, then the band's.
        const TARGB was = plain->GetPixel(selectedX, y), is = Editor.Screen.GetPixel(selectedX, y);
        const int r = shifted(shifted(was.R(), 48), -4), g = shifted(shifted(was.G(), -16), 20),
                  b = shifted(shifted(was.B(), -16), -4);
        ASSERT_EQ(std::tuple(is.R(), is.G(), is.B()), std::tuple(r, g, b)) << y;
        // The order shows just where a channel hits its limit. A green of 250 becomes 234 and then
        // 254 in this order, but 255 and then 239 in the other. The count makes sure that the
        // column holds at least one such pixel.
        differs += g != shifted(shifted(was.G(), 20), -16) || r != shifted(shifted(was.R(), -4), 48);
    }
    EXPECT_GT(differs, 0) << "no pixel tells the two orders apart";
    Editor.Core.View.SetSelection(-1, -1);

    Mode().SetVisMode(1); // The spectrum shows no band.
    Editor.Repaint();
    // Taken while the threshold is still switched on. When it is switched off below, the pixel in
    // the middle of the band must stay the same.
    const TOwned<TDIB> spectrum = TDIB::CreateCopy(Editor.Screen, true);
    Mode().SetViewNoise(false);
    Editor.Repaint();
    EXPECT_EQ(Editor.Screen.GetPixel(3, (top + bottom) / 2), spectrum->GetPixel(3, (top + bottom) / 2));
}

TEST_F(SampleMode, ASineIsBrightestAtItsFrequencyOnThreadsOrNot) {
    TTestSample sample(Sine(88200, 1000));
    Attach(sample);
    Editor.Core.Settings.VisMode = 1;
    std::vector<TARGB> greys(256);
    // Puts the same value into red, green and blue, so that entry i of the gradient has brightness
    // 3 * i. A brighter pixel then means a higher level, which the search for the brightest row
    // relies on.
    for (int i = 0; i < 256; ++i) greys[i] = TARGB(0xFF000000 | 0x010101 * i);
    Mode().Scope().SetGradient(greys);
    for (const bool threads : {true, false}) {
        Mode().Scope().SetOptions(threads ? soThreadBank : 0);
        // Settings and scope options are written directly here, so they have to be taken over
        // before the redraw.
        Mode().UpdateSpectrumSettings(false);
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        SavePicture(Editor.Screen, threads ? u"spectrum-sine-threads" : u"spectrum-sine");
        // Without this check both turns could run on one thread and the test would still pass.
        EXPECT_EQ(Mode().Scope().LastWorkers() > 1, threads);
        const int x = Editor.Core.Viewport.Size.Width / 2;
        int brightest = 0, row = -1;
        for (int y = 0; y <= Editor.Core.Viewport.LevelToPixel(0); ++y) {
            const TARGB pixel = Editor.Screen.GetPixel(x, y);
            const int light = pixel.R() + pixel.G() + pixel.B();
            // The comparison is strict, so of several equally bright rows the topmost is kept.
            if (light > brightest) brightest = light, row = y;
        }
        // Within the rows on either side.
        EXPECT_LT(Mode().RowToHz(row + 1), 1000) << row;
        // Frequencies rise towards the top of the display. The row below the brightest must lie
        // under 1000 Hz and the row above it over 1000 Hz, so the peak is right to within a row.
        EXPECT_GT(Mode().RowToHz(row - 1), 1000) << row;
    }
}

TEST(SpectrumPaintTime, IsSmoothedOverPaintsAndCountsASlowOneAsASecond) {
    struct TCase {
        float Smoothed;
        double Seconds;
        float Expected;
    };
    for (const TCase& c :
         {TCase{0, 0.05, 0.01f}, TCase{0.01f, 0.05, 0.018f}, TCase{0.5f, 7, 0.6f}, TCase{0.03f, -1, 0.024f}})
        EXPECT_FLOAT_EQ(SmoothRenderTime(c.Smoothed, c.Seconds), c.Expected) << c.Smoothed << " " << c.Seconds;
    // Three paints of 50 ms take the smoothed time past the point where zooms stop gliding.
    float smoothed = 0;
    // The smoothed time goes 0.01, 0.018, 0.0244, and the last of these must lie above the limit.
    for (int paint = 0; paint < 3; ++paint) smoothed = SmoothRenderTime(smoothed, 0.05);
    EXPECT_GT(smoothed, SlowSpectrumSeconds);
}

TEST_F(SampleMode, ASpectrumPaintTellsTheTimeScrollerWhetherZoomsGlide) {
    TTestSample sample(Sine(44100, 1000));
    Attach(sample);
    Editor.Repaint();
    // Zero means that no spectrum has been timed yet.
    EXPECT_EQ(Mode().FSpecRenderTime, 0); // The waveform alone is not timed, and its zooms glide...
    EXPECT_TRUE(Editor.TimeZoomSmoothing());
    Editor.Core.Settings.DualVisMode = true; // ...but not under a spectrum, until its paint time is known.
    // In the dual mode a spectrum is shown along with the waveform, so even mode 0 has one to
    // paint, and gliding has to wait for its time.
    Mode().SetVisMode(0);
    EXPECT_FALSE(Editor.TimeZoomSmoothing());
    Editor.Core.Settings.DualVisMode = false;
    Mode().SetVisMode(1);
    EXPECT_FALSE(Editor.TimeZoomSmoothing());
    Editor.Repaint();
    EXPECT_GT(Mode().FSpecRenderTime, 0);
    // How long the paint takes depends on the machine, so the test fixes no answer. It checks that
    // the decision agrees with the measured time.
    EXPECT_EQ(Editor.TimeZoomSmoothing(), Mode().FSpecRenderTime <= SlowSpectrumSeconds);
}

TEST_F(SampleMode, ScrollingRepaintsOnlyWhatComesIntoViewAndMatchesAFullRepaint) {
    TTestSample sample(Noise(44100 * 20));
    sample.AddRegion("r", 300000, 400000);
    Attach(sample);
    // The view shows 4 of the 20 seconds, which leaves room to scroll without meeting the end.
    const double span = Mode().FramesToTime(44100 * 4);
    Editor.Core.View.JumpTo(axTime, {0, span});
    Editor.Repaint();
    Editor.Core.Surface.Scroller(axTime).ScrollTo(span / 4);
    const int repainted = Editor.Repaint();
    const TSize size = Editor.Core.Viewport.Size;
    // Scrolling by a quarter of the view uncovers a quarter of the columns. The limit of a third
    // leaves some slack for columns repainted at the seam, yet fails if the whole display is
    // painted.
    EXPECT_LT(repainted, size.Width * size.Height / 3);
    // Painting little is no use if the moved part is stale, so the screen is also compared with
    // what a full repaint gives.
    EXPECT_TRUE(Editor.ScreenIsCurrent());
}

TEST_F(SampleMode, NaNsInTheDataPaintTheQuietestColour) {
    TSignal values = Sine(44100, 500);
    // 20,000 NaN frames are wide enough that the column checked, over their middle at frame 20000,
    // stays clear of the good frames on either side.
    for (int i = 10000; i < 30000; ++i) values[i] = NAN;
    TTestSample sample(values);
    Attach(sample);
    Editor.Core.Settings.VisMode = 1;
    // With three distinct greys the quietest colour is black, and a NaN that turned into some
    // other level would show as a lighter one.
    Mode().Scope().SetGradient({TARGB(0xFF000000), TARGB(0xFF808080), TARGB(0xFFFFFFFF)});
    // The reassigned spectrum and the plain one are checked in turn, since a NaN has to be caught
    // in both.
    for (const bool reassigned : {true, false}) {
        Editor.Core.Settings.SpecReassigned = reassigned;
        Mode().UpdateSpectrumSettings(false);
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        EXPECT_EQ(Editor.Screen.GetPixel(AtFrame(20000).X, 20), TARGB(0xFF000000));
    }
}

// Each pixel is the level that the bank's powers give, worked out in double, or one step beside it where single
// precision rounds a power that lies within a hair of a step to the other side. Four overlapping windows a column,
// the first and last columns reaching past the ends of the sample.
TEST(SpectrumLevels, AreWithinOneStepOfAComputationInDouble) {
    TSignal values = Noise(44100, 5);
    const TSignal tone = Sine(44100, 3000);
    // The tone gives one strong peak, and the quiet noise under it gives the other rows a power of
    // their own, so the comparison covers many levels and not just silence.
    for (size_t i = 0; i < values.size(); ++i) values[i] = values[i] * 0.01f + tone[i];
    TTestSample sample(values);
    // The scope runs without an editor or an owner. The fields and setters that follow give it
    // what sample mode would otherwise provide.
    const TOwned<THQWAVScope> owned = Make<THQWAVScope>(nullptr);
    THQWAVScope& scope = *owned;
    scope.FSample = &sample;
    scope.FRangeDB = 120;
    scope.FMaxSpan = 4 * 512;
    scope.FNatWeight = true;
    scope.SetFFTSize(256, 0);
    std::vector<TARGB> greys(256);
    for (int i = 0; i < 256; ++i) greys[i] = TARGB(0xFF000000 | 0x010101 * i);
    scope.SetGradient(greys);
    // The sample of 44100 frames fills 40 columns at 1102.5 frames each. Painting starts at column
    // 1, so columns 1 to 40 hold the sample, column 41 lies past its end, and column 0 is left
    // out.
    constexpr int Rows = 100, Columns = 42;
    scope.SetBandMap(Rows, {});
    const double framesPerPixel = 1102.5;
    TDIB picture(Columns, Rows);
    scope.PaintSpectrum(picture, 1, framesPerPixel, 0, Rows);
    // The reference below adds up exactly four windows, so it would be meaningless if the scope
    // had chosen another number.
    ASSERT_EQ(scope.LastWindows(), 4);

    const TFFTBank& bank = *scope.FFTBank();
    const int size = scope.FFTSize(), bins = size / 2 + 1, window = bank.Member(0).WindowLength();
    // Power and sum have two entries more than there are bins. They stay available for the band
    // map's upper indexes, which may point just past the last bin.
    std::vector<float> frames(window), power(bins + 2), sum(bins + 2), work(bank.GetBufferSize() / sizeof(float));
    int offBy1 = 0;
    for (int x = 1; x < Columns; ++x) {
        std::ranges::fill(sum, 0.0f);
        // The middle of the column in whole frames. For x = 1 that is 0.5 * 1102.5 = 551.25,
        // rounded to 551.
        const double centre = std::nearbyint((x - 1 + 0.5) * framesPerPixel);
        for (int i = 1; i <= 4; ++i) {
            // Four windows divide the column into five parts of 220.5 frames. Their offsets from
            // the middle are -330.75, -110.25, 110.25 and 330.75, rounded to -331, -110, 110 and
            // 331. Single precision is used on purpose here, as a different rounding would move a
            // window by a frame.
            const double offset = std::nearbyint(float(i) * float(framesPerPixel / 5) - float(framesPerPixel / 2));
            for (int k = 0; k < window; ++k) {
                const int64_t at = int64_t(centre + offset) - window / 2 + k;
                // Frames before the start or past the end count as silence, as they do at the
                // outer columns of the display.
                frames[k] = at >= 0 && at < sample.Length() ? values[size_t(at)] : 0;
            }
            // A true result means that there is nothing to add for this window, so its powers are
            // left out of the sum.
            if (bank.Analyze(frames.data(), power.data(), work.data())) continue;
            for (int k = 0; k < bins; ++k) sum[k] += power[k];
        }
        // FNatWeight is on, so the power grows in proportion to the bin's number counted from 1.
        // Leaving this out would make the high rows darker than the painted ones.
        for (int k = 0; k < bins; ++k) sum[k] *= float(32.0 / size * (k + 1));
        // The two spare entries are set to zero, so a row that reaches past the last bin adds
        // nothing from there.
        sum[bins] = sum[bins + 1] = 0;
        for (int y = 0; y < Rows; ++y) {
            const TSpecLineProp& line = scope.BandMap()[y];
            // A row covers a stretch of bins. The first and the last have weights of their own, as
            // the row may cover just part of them; the ones after the first are added below with
            // one common weight.
            double value = double(sum[line.Lo]) * line.WLo + double(sum[std::min(line.Hi, bins + 1)]) * line.WHi;
            for (int k = line.Lo + 1; k <= std::min(line.Lo + line.Count, bins + 1); ++k)
                value += double(line.Norm) * sum[k];
            // The sum is an average over four windows, hence the 4 in the divisor. The floor of
            // 1e-14 keeps the logarithm finite in silence; at -140 dB it lies below the 120 dB
            // range and still paints level 0.
            const double power = std::max(value * 172.265625 / (4 * 44100), 1e-14);
            // 0 dB is level 255 and -120 dB is level 0. A power of 1e-3, or -30 dB, gives 255 -
            // 63.75 = 191.25, so level 191.
            const double level = std::clamp(std::nearbyint(std::log10(power) * 255 * 10 / 120 + 255), 0.0, 255.0);
            // The gradient is a grey ramp, so the red channel is the level itself.
            const int painted = picture.GetPixel(x, y).R();
            ASSERT_LE(std::abs(painted - level), 1) << x << ", " << y;
            offBy1 += painted != level;
        }
    }
    // One step of difference is allowed, but for fewer than 42 of the 4200 pixels. A steady shift
    // of one step would pass the check of single pixels and fail here.
    EXPECT_LT(offBy1, Columns * Rows / 100);
}

TEST_F(SampleMode, RegionsLieOverTheSelectionExceptUnderAnEditedAmpEnvelope) {
    TTestSample sample(Noise(44100));
    sample.AddRegion("r", 10000, 30000);
    Attach(sample);
    // Looks the tab's place up again after each paint instead of keeping it, and reads a pixel
    // just inside its corner.
    const auto tabPixel = [&] {
        Editor.Core.Document.Redraw();
        Editor.Repaint();
        const TRect tab = Mode().VisRegions().at(0).StartRect;
        return Editor.Screen.GetPixel(tab.Left + 1, tab.Top + 1);
    };
    const TARGB plain = tabPixel();
    // The selection spans the whole region, from before its start to past its end. An unchanged
    // tab pixel therefore shows that the region is painted after the selection.
    Mode().SelectFrames(0, 40000);
    EXPECT_EQ(tabPixel(), plain);
    Mode().SelectAmpEnvelope(aeVolume); // There the regions are dimmed with the sample, and tinted.
    EXPECT_NE(tabPixel(), plain);
}

TEST_F(SampleMode, DraggedMarkersSnapAsTheGridSays) {
    TTestSample sample(Noise(44100 * 4));
    sample.AddRegion("m", 30000);
    Attach(sample);
    // With sliding off the drag moves the marker alone, and nothing else shifts with it.
    Editor.Core.Settings.SlidePoints = false;
    const auto tab = [&] {
        const TWAVVisRegion& place = Mode().VisRegions().at(0);
        return TPoint{place.StartRect.Left + 1, place.StartRect.Top + 1};
    };
    const TEditorGrid& grid = Editor.Core.Grids[axTime];
    for (const bool snapping : {false, true}) {
        Editor.Core.Settings.SnapToGrid = snapping;
        Editor.Repaint();
        // The free drag comes first and must land off the grid. The second starts from there, so
        // ending on a line is the work of snapping and no leftover of the first position.
        Editor.Drag(tab(), tab() + TPoint{snapping ? 157 : 83, 0});
        Editor.Repaint();
        const double time = Mode().FramesToTime(sample.Regions()[0].Start);
        // The marker's distance from the grid's origin in steps: a whole number means that it lies
        // on a line.
        const double steps = (time - grid.Offset) / grid.Step;
        if (snapping)
            EXPECT_NEAR(steps, std::nearbyint(steps), Mode().FramesToTime(1) / grid.Step);
        else
            EXPECT_GT(std::abs(steps - std::nearbyint(steps)), 0.01);
    }
    EXPECT_EQ(Editor.Core.Undo.GetUndoItem(0)->Name, u"move m");
}

TEST_F(SampleMode, DraggingSelectsAndAPressAdjustsTheNearerEnd) {
    TTestSample sample(Sine(44100, 100));
    Attach(sample);
    Editor.Click(AtFrame(1000));
    EXPECT_FALSE(Editor.Core.Document.Selection().Exists()); // A click selects nothing.

    // Dragged from right to left, and still the start comes out as the smaller frame.
    Editor.Drag(AtFrame(30000), AtFrame(10000));
    int start, end;
    ASSERT_TRUE(Mode().GetSelection(start, end));
    // A pixel stands for about 75 of the 44100 frames here, so a tolerance of 80 frames is about
    // one pixel.
    EXPECT_NEAR(start, 10000, 80);
    EXPECT_NEAR(end, 30000, 80);
    // A bracket groups changes into one undo step. One left open after the release would swallow
    // the steps that follow.
    EXPECT_EQ(Editor.OpenBrackets, 0);

    Editor.Drag(AtFrame(25000), AtFrame(40000)); // Nearer the end: the start stays.
    Mode().GetSelection(start, end);
    EXPECT_NEAR(start, 10000, 80);
    EXPECT_NEAR(end, 40000, 80);
    // Frame 12000 is near the start of the present selection, so a plain drag would move that
    // start and leave the end at 40000. With Ctrl the old selection is dropped, and the result
    // runs from 2000 to 12000.
    Editor.Drag(AtFrame(12000), AtFrame(2000), mbLeft, {ssCtrl}); // Ctrl starts anew.
    Mode().GetSelection(start, end);
    EXPECT_NEAR(start, 2000, 80);
    EXPECT_NEAR(end, 12000, 80);
}

// An empty sample has nothing to select: the left button offers a file instead, the others do what they always do.
TEST_F(SampleMode, ALeftPressOnAnEmptySampleOpensTheLoadDialog) {
    TTestSample empty(TSignal{});
    Attach(empty);
    Editor.Click({100, 80});
    Editor.Click({100, 80}, mbLeft, {ssShift});
    EXPECT_EQ(Editor.LoadDialogs, 2);
    EXPECT_FALSE(Editor.Core.Document.Selection().Exists());
    // Attaching a sample leaves a count of 1, so 1 means that the two presses added no step.
    EXPECT_EQ(Editor.Core.Undo.UndoCount(), 1) << "no selection step";
    Editor.Click({100, 80}, mbRight);
    Editor.Click({100, 80}, mbMiddle);
    EXPECT_EQ(Editor.SampleMenus, std::vector{smSampleMenu});
    EXPECT_EQ(Editor.ScrollerPans, 1);
    // Still 2 after the right and the middle button, which open the menu and start a pan instead.
    EXPECT_EQ(Editor.LoadDialogs, 2);
}

// Away from the regions the hint gives the level under the pointer in bold, then the time: decibels over the
// waveform, the note and its frequency over the spectrum.
TEST_F(SampleMode, TheHoverHintGivesTheLevelAndTheTimeUnderThePointer) {
    TTestSample sample(Sine(44100, 100));
    Attach(sample);
    TEditorCore& core = Editor.Core;
    TPoint at = AtFrame(22050);
    const auto hover = [&] {
        core.MouseMove({}, at);
        // Moves the pointer to wherever the variable stands now, so the later checks just change
        // it and call again.
        return Editor.Hint;
    };
    const TString time = core.Texts.FormatValue(axTime, core.Viewport.PixelToTime(at.X));
    const TString waveform = hover();
    // The two carets at the front start the bold part and the single one ends it. The expected
    // text is built with the editor's own formatter, so the test pins the order of the parts and
    // not the number format.
    EXPECT_EQ(waveform, u"^^" + core.Texts.FormatValue(axLevel, core.Viewport.PixelToLevel(at.Y)) + u"^" + time);
    // The waveform swings round the middle of the display: there it is silent, at the top and bottom at full scale.
    const auto amplitudeAt = [&](double level) {
        at.Y = core.Viewport.LevelToPixel(level);
        const std::string text = ToUTF8(hover());
        const size_t from = text.find("dB  ");
        // The amplitude is the number behind "dB" and two spaces. If the hint has no such part the
        // result is NaN, which fails the comparison instead of passing by chance.
        return from == std::string::npos ? NAN : std::stod(text.substr(from + 4));
    };
    EXPECT_NEAR(amplitudeAt(0.5), 0, 0.02);
    // The level runs from 0 to 1 and the amplitude from -1 to 1, so level 0.5 reads as 0, the top
    // as 1 and the bottom as -1.
    EXPECT_NEAR(amplitudeAt(1), 1, 0.02);
    EXPECT_NEAR(amplitudeAt(0), -1, 0.02);
    Mode().SetVisMode(1);
    // The amplitude checks moved the pointer to the bottom of the display, so it is put back to
    // the middle before the spectrum is asked.
    at = AtFrame(22050);
    const TString spectrum = hover();
    EXPECT_NE(spectrum.find(u"Hz"), TString::npos) << ToUTF8(spectrum);
    EXPECT_TRUE(spectrum.ends_with(u"^" + time)) << ToUTF8(spectrum);
}

/// Holds what is copied, in place of the system's clipboard.
struct TFakeClipboard {
    // The hooks are copied here, before the constructor's body replaces them, and the destructor
    // puts the copy back. The new hooks point to this object, so it has to stay alive and in place
    // for as long as something may use the clipboard.
    TAudioHooks Saved = AudioHooks;
    unsigned Format = 0;
    TBytes Data;

    TFakeClipboard() {
        AudioHooks.ClipboardHasFormat = [this](unsigned format) { return format == Format && !Data.empty(); };
        AudioHooks.ReadClipboard = [this](unsigned, TMemoryStream& data) { data.Bytes() = Data; };
        AudioHooks.WriteClipboard = [this](unsigned format, const TMemoryStream& data) {
            // Keeps the format together with the data, since the question for a format must be
            // answered with no until something was copied in exactly that one.
            std::tie(Format, Data) = std::tie(format, data.Bytes());
            return true;
        };
    }
    ~TFakeClipboard() { AudioHooks = Saved; }
};

// Loads one of the expected results from the build folder. A file that does not load is reported
// as a failure under its name, and the caller still gets a sample object, never a null pointer.
std::unique_ptr<TWAVSample> LoadReference(TStringView name) {
    auto sample = std::make_unique<TWAVSample>();
    EXPECT_EQ(LoadSampleFile(*sample, BuildFolder() + u"sox\\" + TString(name) + u".wav"), FileOK) << ToUTF8(name);
    return sample;
}

// The range that the references were edited on, and the clip that they pasted.
constexpr int EditStart = 1000, EditEnd = 2999, ClipStart = 3500, ClipFrames = 1500;

TEST_F(SampleMode, EditsGiveWhatSoxGivesAndUndoToTheOriginal) {
    TFakeClipboard clipboard;
    // The names are also the endings of the reference files: "cut" applied to int16-1 is compared
    // with int16-1-cut. A new edit needs a reference for each of the six sources.
    const std::pair<TStringView, std::function<void(TEditorCore&)>> edits[] = {
        {u"cut", [](TEditorCore& e) { RunSampleEdit(e, seCut); }},
        {u"trim", [](TEditorCore& e) { RunSampleEdit(e, seTrim); }},
        {u"clear", [](TEditorCore& e) { RunSampleEdit(e, seClear); }},
        {u"reverse", [](TEditorCore& e) { ReverseSample(e); }},
        {u"silence", [](TEditorCore& e) { RunSampleEdit(e, seInsertSilence); }},
        {u"paste", [](TEditorCore& e) { RunSampleEdit(e, sePasteInsert); }},
        {u"to16",
         [](TEditorCore& e) { ChangeSampleFormat(e, e.SampleEditor()->Sample().Channels(), TSampleFormat::Int16); }},
        {u"tofloat",
         [](TEditorCore& e) { ChangeSampleFormat(e, e.SampleEditor()->Sample().Channels(), TSampleFormat::Float32); }},
        {u"tomono", [](TEditorCore& e) { ChangeSampleFormat(e, 1, e.SampleEditor()->Sample().Format()); }},
    };
    for (const TStringView source : {u"int16-1", u"int16-2", u"int24-1", u"int24-2", u"float-1", u"float-2"}) {
        const std::unique_ptr<TWAVSample> loaded = LoadReference(source);
        TWAVSample& sample = *loaded;
        // The sample is attached once for all nine edits. Each of them ends with an undo that is
        // checked to give back the original, so the next edit starts from the same frames.
        Attach(sample);
        const TSignal original = ValuesOf(sample);
        for (const auto& [name, edit] : edits) {
            SCOPED_TRACE(ToUTF8(TString(source) + u"-" + TString(name)));
            // The clip is copied anew before each edit, whether it pastes or not, so that an
            // earlier cut cannot leave something else on the clipboard. It is frames 3500 to 4999.
            Mode().SelectFrames(ClipStart, ClipStart + ClipFrames - 1);
            RunSampleEdit(Editor.Core, seCopy);
            // Frames 1000 to 2999, both included, so 2000 frames. The edits that change the
            // sample's format work with the same selection.
            Mode().SelectFrames(EditStart, EditEnd);
            edit(Editor.Core);
            const std::unique_ptr<TWAVSample> reference = LoadReference(TString(source) + u"-" + TString(name));
            const TWAVSample& expected = *reference;
            const bool toInteger = name == u"to16";
            EXPECT_EQ(sample.Channels(), expected.Channels());
            // The sample model writes floats to 16 bits at 32767 steps a side, sox at 32768.
            const bool converted = toInteger || (name == u"tomono" && sample.Format() == TSampleFormat::Int16);
            // A result that was rounded to 16 bits may differ by one step of 1/32768, as the two
            // sides scale differently. The others have to match within float precision.
            EXPECT_LE(LargestError(ValuesOf(sample), ValuesOf(expected)), converted ? 1.001 / 32768 : 1e-7);
            if (toInteger) {
                EXPECT_EQ(sample.Format(), TSampleFormat::Int16);
            }
            EXPECT_EQ(Editor.OpenBrackets, 0);

            Editor.Core.Undo.UndoToggle();
            EXPECT_EQ(ValuesOf(sample), original);
            // The values alone do not tell how many frames they make up, so the length is checked
            // along with them.
            EXPECT_EQ(sample.Length(), 8000);
        }
    }
}

TEST_F(SampleMode, NineteenMixedStepsUndoToTheOriginalAndRedoToTheEnd) {
    TTestSample sample(Noise(2 * 20000), 2);
    sample.AddRegion("a", 1000, 2000);
    Attach(sample);
    const TSignal original = ValuesOf(sample);
    const TExtents originalRegions = ExtentsOf(sample);
    TEditorCore& core = Editor.Core;
    for (int step = 0; step < 19; ++step) {
        // The selection moves on and grows by 50 frames a step, so no two steps touch the same
        // stretch. The four deletes take 1151, 1351, 1551 and 1751 frames, which leaves 14196, and
        // the last selection ends at 7800, still inside.
        Mode().SelectFrames(500 + step * 300, 1500 + step * 350);
        // Four kinds of steps take turns: overwriting frames, reordering them, changing regions
        // alone and shortening the sample. Each asks for something different to be restored, and a
        // delete also shifts the regions behind it.
        switch (step % 4) {
        case 0: RunSampleEdit(core, seClear); break;
        case 1: ReverseSample(core); break;
        case 2: AddRegionAt(core, nrMarker, 100 * step, u"m"); break;
        case 3: RunSampleEdit(core, seDelete); break;
        }
    }
    const TSignal last = ValuesOf(sample);
    const TExtents lastRegions = ExtentsOf(sample);
    // Guards against edits that did nothing, which would make the undo below trivially right.
    EXPECT_NE(last, original);
    // The number counts steps back from the newest state: 19 is before the first step and 0 after
    // the last.
    core.Undo.UndoTo(19);
    EXPECT_EQ(ValuesOf(sample), original);
    EXPECT_EQ(ExtentsOf(sample), originalRegions);
    core.Undo.UndoTo(0);
    EXPECT_EQ(ValuesOf(sample), last);
    EXPECT_EQ(ExtentsOf(sample), lastRegions);

    // There must be files while the history exists, or finding none after it is cleared would say
    // nothing.
    EXPECT_GT(UndoFiles(), 0);
    core.Undo.ClearUndo();
    EXPECT_EQ(UndoFiles(), 0); // No step leaves its files behind.
}

TEST_F(SampleMode, AStepThatCannotBeKeptOrReadBackLeavesTheSampleAlone) {
    TTestSample sample(Noise(5000));
    Attach(sample);
    const TSignal original = ValuesOf(sample);
    // This folder does not exist, so the step cannot be written. The delete has to be given up as
    // a whole, since going ahead would lose 100 frames with no way back.
    Editor.Core.Undo.SetTempPath(UndoFolder + u"missing\\");
    Mode().SelectFrames(100, 199);
    RunSampleEdit(Editor.Core, seDelete);
    EXPECT_EQ(ValuesOf(sample), original);
    EXPECT_EQ(Editor.Core.Undo.UndoCount(), 1);

    Editor.Core.Undo.SetTempPath(UndoFolder);
    RunSampleEdit(Editor.Core, seDelete);
    const TSignal cut = ValuesOf(sample);
    // The control: with a folder that exists the same delete works and takes 100 of the 5000
    // frames.
    ASSERT_EQ(cut.size(), 4900u);
    // Takes the files of the step away behind the history's back. The undo must then leave the
    // shortened sample as it is and not count as a step back, or the history and the sample would
    // disagree.
    for (const TFolderEntry& file : ReadFolder(UndoFolder)) RemoveFile(UndoFolder + file.Name);
    Editor.Core.Undo.UndoToggle();
    EXPECT_EQ(ValuesOf(sample), cut);
    EXPECT_EQ(Editor.Core.Undo.UndoBack(), 0);
}

TEST_F(SampleMode, TheFileAndToolsItemsHangInTheSampleMenuAndFollowTheirRules) {
    TFakeClipboard clipboard;
    TTestSample empty(TSignal{}), plain(Noise(10000)), rich(Noise(10000));
    rich.SetTempo(120);
    TRecordingPrompts prompts;
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    // The item and the submenu it must hang in, then whether it is enabled on each of the three
    // samples, in the order in which the loop attaches them.
    struct TCase {
        TStringView Name, Submenu;
        bool Empty, Plain, Rich;
    };
    const TCase cases[] = {
        {u"NewMenu", u"FileMenu", true, true, true},
        {u"SaveSampleMenu", u"FileMenu", false, true, true},
        {u"SaveRegionsMenu", u"FileMenu", false, false, true},
        {u"SaveRegions1Menu", u"SaveRegionsMenu", false, false, true},
        {u"NormalizeMenu", u"ToolsMenu", false, true, true},
        {u"ReverseMenu", u"ToolsMenu", false, true, true},
        {u"NormalizeRegionsMenu", u"ToolsMenu", false, false, true},
        {u"GetNoiseThresMenu", u"ToolsMenu", false, false, true},
        {u"AmpMenu", u"ToolsMenu", true, true, true},
        {u"BlurMenu", u"ToolsMenu", true, true, true},
        {u"StretchMenu", u"ToolsMenu", true, true, true},
        {u"DLStretchMenu", u"ToolsMenu", true, true, true},
        {u"ReverbMenu", u"ToolsMenu", true, true, true},
        {u"EqualizeMenu", u"ToolsMenu", true, true, true},
        {u"LoopToolMenu", u"ToolsMenu", false, true, true},
        {u"PeriodCutterMenu", u"ToolsMenu", false, false, true},
        {u"WSPasteMenu", u"EditMenu", false, false, true},
        {u"WDPasteMenu", u"EditMenu", false, false, true},
        {u"BeatDetectMenu", u"RegionsMenu", false, true, true},
        {u"WAVPropMenu", u"FormatMenu", true, true, true},
        {u"WGenNoiseMenu", u"ToolsMenu", true, true, true},
        {u"RenameRegionsMenu", u"RegionsMenu", false, false, true},
        {u"AutoMediumMenu", u"AutoSliceMenu", false, true, true},
        {u"SelNextRegionMenu", u"SelectMenu", false, false, true},
        {u"DeclickInRegionsMenu", u"ToolsMenu", false, false, true},
        {u"PerfectRegionsMenu", u"ToolsMenu", false, false, true},
        {u"SwapChanMenu", u"ToolsMenu", false, false, false},
        {u"DenoiseMenu", u"ToolsMenu", false, true, true},
    };
    // The rich sample has to come last. Its copy fills the clipboard, and the paste items would
    // otherwise be enabled on the other two as well. All three are mono, so SwapChanMenu stays
    // disabled throughout.
    TTestSample* samples[] = {&empty, &plain, &rich};
    for (int which = 0; which < 3; ++which) {
        Attach(*samples[which]);
        if (which == 2) {
            // The rich sample has a tempo, a region, a selection and audio on the clipboard; the plain one has none.
            AddRegionAt(Editor.Core, nrRegion, -1, u"a");
            // Set after the region was added, since the rules look at the selection as it is when
            // the menu is updated, and the copy needs one too.
            Mode().SelectFrames(100, 1999);
            RunSampleEdit(Editor.Core, seCopy);
        }
        // The rules are applied here and not while the menu is built, so the items would otherwise
        // still show the state of the previous sample.
        menus.UpdateSampleMenu();
        for (const TCase& item : cases) {
            TMenuItem* found = menus.Item(item.Name);
            ASSERT_TRUE(found) << ToUTF8(item.Name);
            ASSERT_TRUE(found->Parent());
            EXPECT_EQ(found->Parent()->Name(), item.Submenu) << ToUTF8(item.Name);
            const bool expected = which == 0 ? item.Empty : which == 1 ? item.Plain : item.Rich;
            EXPECT_EQ(found->Enabled(), expected) << ToUTF8(item.Name) << " on sample " << which;
        }
    }
    // Pins the order of the submenus, which the lookups by name above do not notice.
    std::vector<TString> order;
    for (TMenuItem* submenu : menu->Items().Items()) order.push_back(submenu->Name());
    EXPECT_EQ(order, (std::vector<TString>{u"FileMenu", u"FormatMenu", u"EditMenu", u"ToolsMenu", u"RegionsMenu",
                                           u"ViewMenu", u"SnapMenu", u"SelectMenu", u"ZoomMenu"}));
    Editor.Core.AttachSample(nullptr);
}

// "Run script" lists the data folder's scripts, those of its subfolders too, by their names without the extension.
TEST_F(SampleMode, RunScriptListsTheScriptsOfTheDataFolder) {
    const TString data = FreshFolder();
    // One script with its extension in capitals, one in a subfolder and a text file that must not
    // be listed.
    for (const TStringView name : {u"Scripts\\b.RVSCRIPT", u"Scripts\\Drums\\a.rvscript", u"Scripts\\notes.txt"}) {
        ForceFolder(ExtractFilePath(data + TString(name)));
        // Writes nothing into the file: the list goes by names, so empty files are enough.
        SaveFileSafely(data + TString(name), [](TStream&) {});
    }
    // Builds a whole new menu for the given folder, as the scripts are read while the menu is
    // made.
    const auto listed = [&](TStringView folder) {
        SetEnvEditorDataPath(folder);
        TRecordingPrompts prompts;
        TSampleMenus menus(Editor.Core, prompts);
        const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
        menus.BuildSampleMenu(menu->Items());
        TMenuItem& scripts = *menus.Item(u"ScriptsMenu");
        std::vector<TString> captions;
        for (TMenuItem* item : scripts.Items()) captions.push_back(item->Caption());
        if (!captions.empty()) {
            // The caption is shortened, so the menu has to find the full path again. The second
            // item is the one in the subfolder, where a path made from the bare name would go
            // wrong.
            EXPECT_EQ(menus.ScriptFileName(*scripts.Items()[1]), data + u"Scripts\\Drums\\a.rvscript");
        }
        // An item with nothing below it has to be disabled.
        EXPECT_EQ(scripts.Enabled(), !captions.empty());
        return captions;
    };
    // The data folder is a setting of the whole process. It is reset even when a check ends the
    // test early.
    const TFinally noData([] { SetEnvEditorDataPath(u""); });
    EXPECT_EQ(listed(data), (std::vector<TString>{u"b", u"Drums\\a"}));
    EXPECT_EQ(listed(FreshFolder()), std::vector<TString>{}) << "no Scripts folder";
}

// Each submenu in its groups: titles by their captions, items by their names, the hidden ones left out.
TEST_F(SampleMode, TheSampleMenuStandsInItsGroups) {
    TRecordingPrompts prompts;
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    // Titles have no name of their own, so their caption stands in for it. Captions of titles
    // start with a dash, which is how the groups are found below.
    const auto shown = [&](TStringView submenu) {
        std::vector<TString> names;
        for (TMenuItem* item : menus.Item(submenu)->Items())
            if (item->Visible()) names.push_back(item->Name().empty() ? item->Caption() : item->Name());
        return names;
    };
    EXPECT_EQ(shown(u"FormatMenu").front(), u"WAVPropMenu");
    EXPECT_EQ(menus.Item(u"WAVPropMenu")->Parent(), menus.Item(u"FormatMenu"));
    // The groups in their order, each with the item that leads it, wherever that item was built.
    const std::vector<TString> tools = shown(u"ToolsMenu");
    std::vector<std::pair<TString, TString>> groups;
    // Pairs a title with the item after it. The bound i + 1 keeps the lookup inside the list if a
    // title should come last.
    for (size_t i = 0; i + 1 < tools.size(); ++i)
        if (tools[i].starts_with(u'-')) groups.emplace_back(tools[i], tools[i + 1]);
    EXPECT_EQ(groups, (std::vector<std::pair<TString, TString>>{{u"-Envelope", u"CancelVolMapMenu"},
                                                                {u"-Amp", u"MixVolMapMenu"},
                                                                {u"-Waveform", u"RemoveDCMenu"},
                                                                {u"-Time", u"ReverseMenu"},
                                                                {u"-Channels", u"SwapChanMenu"},
                                                                {u"-Synthesis", u"WGenNoiseMenu"},
                                                                {u"-Scripting", u"ScriptsMenu"},
                                                                {u"-Noise gating", u"GetNoiseThresMenu"},
                                                                {u"-Spectral", u"ReverbMenu"},
                                                                {u"-Regions", u"NormalizeRegionsMenu"}}));
    EXPECT_EQ(tools.back(), u"LoopToolMenu");
    EXPECT_EQ(std::ranges::find(tools, u"DenoiseMenu"), tools.end()) << "hidden";
    // Hiding an item must not cost it its shortcut, so the item is still in the menu and just not
    // shown.
    EXPECT_EQ(menus.Item(u"DenoiseMenu")->ShortCut(), TextToShortCut(u"Ctrl+U")) << "hidden, with its shortcut";
    EXPECT_EQ(
        shown(u"RegionsMenu"),
        (std::vector<TString>{u"AddRgnMenu", u"AddMarkerMenu", u"AddLoopMenu", u"AddDownbeatMenu", u"DelRegionsMenu",
                              u"RenameRegionsMenu", u"QuickRenameRegionsMenu", u"AutoRenameRegionsMenu",
                              u"AssignRegionsMenu", u"RegionsToMenu", u"-Detection", u"AutoSliceMenu",
                              u"BeatDetectMenu", u"PitchSliceMenu", u"ZXCheckRegionsMenu", u"LockRegionsMenu"}));
    EXPECT_EQ(shown(u"AutoSliceMenu"), (std::vector<TString>{u"AutoRoughMenu", u"AutoMediumMenu", u"AutoSharpMenu",
                                                             u"GridSmallMenu", u"GridMediumMenu", u"GridLargeMenu"}));
    EXPECT_EQ(shown(u"SelectMenu"), (std::vector<TString>{u"DeselMenu", u"SelLeftMenu", u"SelRightMenu", u"SelZoomMenu",
                                                          u"SelPrevRegionMenu", u"SelNextRegionMenu"}));
}

/// Answers the name prompts from a list, and cancels once it runs out; keeps where each prompt was to open.
struct TListedPrompts final : TQuietPrompts {
    std::vector<TString> Answers;
    std::vector<std::pair<TString, TPoint>> Asked;
    std::optional<TString> EditNameAt(TPoint point, const TString& title, const TString&) override {
        // The prompt is noted before the answer is looked up, so one that is cancelled is recorded
        // too.
        Asked.emplace_back(title, point);
        // With two answers the third prompt finds Asked at 3 and Answers at 2 and is cancelled.
        if (Asked.size() > Answers.size()) return std::nullopt;
        return Answers[Asked.size() - 1];
    }
};

TEST_F(SampleMode, RenameAllAsksEachRegionsNameAtItsStartAsOneStep) {
    TTestSample sample(Noise(10000));
    Attach(sample);
    // The middle one has no end and is a marker. The prompts have to name it as such, yet count it
    // along with the regions.
    sample.AddRegion("a", 0, 4999);
    sample.AddRegion("b", 5000);
    sample.AddRegion("c", 7000, 7999);
    TListedPrompts prompts;
    prompts.Answers = {u"kick", u"snare"};
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    menus.Item(u"RenameRegionsMenu")->Click();
    ASSERT_EQ(prompts.Asked.size(), 3u) << "the cancelled third ends the series";
    EXPECT_EQ(prompts.Asked[1].first, u"Marker #2 name");
    EXPECT_EQ(prompts.Asked[2].first, u"Region #3 name");
    // Zoomed out full, each prompt stands just right of its region's start.
    EXPECT_NEAR(prompts.Asked[1].second.X, Editor.Core.Viewport.TimeToPixel(Mode().FramesToTime(5000)) + 1, 1);
    EXPECT_EQ(prompts.Asked[1].second.Y, 14);
    EXPECT_EQ(sample.Regions()[0].Name, "kick");
    EXPECT_EQ(sample.Regions()[1].Name, "snare");
    // The cancelled region keeps its name, while the two names given before it stay in force.
    EXPECT_EQ(sample.Regions()[2].Name, "c");
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo rename regions");
    // A single undo takes back the whole series, however many names were entered.
    Editor.Core.Undo.UndoToggle();
    EXPECT_EQ(sample.Regions()[0].Name, "a");
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

// In fades each region's first frames, out its last; perfect moves both ends to zero crossings first, and fades both.
TEST_F(SampleMode, DeclickingAllRegionsSoftensTheirEdgesAsOneStep) {
    // Used after the loop, for the item that moves the edges, since that needs a wave with zero
    // crossings. The loop itself uses a constant level.
    TTestSample sine(Sine(20000, 100, 44100, 0.5));
    struct TCase {
        TStringView Item, Undo;
        bool In, Out;
    };
    const TCase cases[] = {{u"DeclickInRegionsMenu", u"declick in all regions", true, false},
                           {u"DeclickOutRegionsMenu", u"declick out all regions", false, true}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(ToUTF8(test.Item));
        // On a constant 0.5 a frame near 0 can come from nothing but a fade.
        TTestSample sample(TSignal(20000, 0.5f));
        Attach(sample);
        sample.AddRegion("a", 2000, 5999);
        // Added without an end, so this is a marker: what it covers runs from 8000 to the last
        // frame, 19999.
        sample.AddRegion("b", 8000);
        TRecordingPrompts prompts;
        TSampleMenus menus(Editor.Core, prompts);
        const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
        menus.BuildSampleMenu(menu->Items());
        menus.Item(test.Item)->Click();
        const TSignal after = ValuesOf(sample);
        EXPECT_EQ(after[1999], 0.5f) << "outside the regions";
        // Compares two truth values, so a case fails both when its own edge is not faded and when
        // the other edge is.
        EXPECT_EQ(std::abs(after[2000]) < 0.01f, test.In);
        EXPECT_EQ(std::abs(after[5999]) < 0.01f, test.Out);
        EXPECT_EQ(std::abs(after[8000]) < 0.01f, test.In);
        EXPECT_EQ(std::abs(after[19999]) < 0.01f, test.Out) << "a marker reaches to the end";
        // The middle of a region must keep its level, so the fade is confined to the edges.
        EXPECT_NEAR(after[4000], 0.5f, 1e-6f);
        EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo " + TString(test.Undo));
        Editor.Core.Undo.UndoToggle();
        EXPECT_EQ(ValuesOf(sample), TSignal(20000, 0.5f));
    }

    Attach(sine);
    sine.AddRegion("a", 1000, 3999);
    TRecordingPrompts prompts;
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildSampleMenu(menu->Items());
    menus.Item(u"PerfectRegionsMenu")->Click();
    const TWAVRegion& region = sine.Regions()[0];
    // The sine is made afresh, because the crossings have to be looked for in the wave before the
    // fades.
    const TSignal after = ValuesOf(sine), before = Sine(20000, 100, 44100, 0.5);
    // A crossing of the wave lies every 220.5 frames; the region begins on one and ends just before one.
    EXPECT_LT(std::abs(before[size_t(region.Start)]), 0.01f) << region.Start;
    // The end is the region's last frame, so the crossing lies at the one after it. Near a
    // crossing this sine changes by 0.5 * 2 * pi * 100 / 44100, about 0.007 a frame, so 0.01
    // allows for little more than one frame.
    EXPECT_LT(std::abs(before[size_t(region.End) + 1]), 0.01f) << region.End;
    EXPECT_LT(std::abs(after[size_t(region.Start) + 1]), 0.01f);
    // One frame inside either edge the result is still close to silent, as the fades have hardly
    // begun or are all but done.
    EXPECT_LT(std::abs(after[size_t(region.End) - 1]), 0.01f);
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo perfect all regions");
    Editor.Core.AttachSample(nullptr);
}

TEST_F(SampleMode, TheRegionMenuWorksOnTheRegionItOpenedOn) {
    TTestSample sample(Noise(10000));
    Attach(sample);
    TRecordingPrompts prompts;
    TSampleMenus menus(Editor.Core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildRegionMenu(menu->Items());
    const int index = AddRegionAt(Editor.Core, nrRegion, -1, u"a");
    // The menu works on the hot region, which hovering would set. Here it is set by hand, before
    // the update that reads it.
    Mode().FHotRegion = index;
    menus.UpdateRegionMenu();
    EXPECT_TRUE(menus.Item(u"SetRegionType1Menu")->Checked()); // Regions come in as beats.
    menus.Item(u"SetRegionType3Menu")->Click();
    EXPECT_EQ(sample.Regions()[0].Kind, TRegionKind::Track);
    prompts.Answer = u"b";
    menus.Item(u"RgnSetNameMenu")->Click();
    EXPECT_EQ(sample.Regions()[0].Name, "b");
    EXPECT_EQ(prompts.Title, u"Region #1 name");
    menus.Item(u"RgnChangeMenu")->Click();
    // The change turns a region into a marker, so the steps after it work on a marker and no
    // longer on a region.
    EXPECT_TRUE(sample.Regions()[0].IsMarker());
    menus.Item(u"RgnCloneMenu")->Click();
    ASSERT_EQ(sample.RegionCount(), 2);
    // The copy gets a name of its own, made from the original's with a number behind it.
    EXPECT_EQ(sample.Regions()[1].Name, "b #2");
    menus.Item(u"RgnNote61Menu")->Click();
    // The region is read through FHotRegion and not by a fixed index, so the check follows
    // whichever of the two the menu is now working on.
    EXPECT_EQ(sample.GetRegion(Mode().FHotRegion)->Key, 61);
    menus.Item(u"RgnDelMenu")->Click();
    EXPECT_EQ(sample.RegionCount(), 1);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

// A region selected by Ctrl and its tab, or by its menu, is brought into view and described in the hint: its start
// when it fits, else its end.
TEST_F(SampleMode, ASelectedRegionComesIntoViewWithItsLengthInTheHint) {
    TTestSample sample(Noise(40000));
    sample.AddRegion("long", 1000, 29999);
    sample.AddRegion("short", 35000, 35999);
    Attach(sample);
    TEditorCore& core = Editor.Core;
    const IAxisScroller& scroller = core.Surface.Scroller(axTime);
    // The view holds 4000 frames. The long region has 29000 and cannot fit, the short one has 1000
    // and does.
    core.View.ZoomTo(0, Mode().FramesToTime(4000));
    Editor.Repaint();
    const double pixel = core.Viewport.TimePerPixel();
    // VisRegions is a list of places on the display, so the region is searched by its index and
    // not taken by position.
    const auto tab = std::ranges::find(Mode().VisRegions(), 0, &TWAVVisRegion::Index);
    ASSERT_NE(tab, Mode().VisRegions().end());
    const TRect& rect = tab->StartRect;
    Editor.Click({(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}, mbLeft, {ssCtrl});
    const TSelection selection = core.Document.Selection();
    // The region's last frame is 29999, and the selection in time ends behind it, at 30000.
    EXPECT_EQ(selection, (TSelection{Mode().FramesToTime(1000), Mode().FramesToTime(30000)}));
    // The target is where the scroller is heading, so the check does not depend on a glide being
    // finished. It has to agree within a pixel.
    EXPECT_NEAR(scroller.Target().End(), selection.End, pixel) << "longer than the view: its end";
    EXPECT_EQ(Editor.Hint, u"^^" + core.Texts.FormatValue(axTime, selection.End - selection.Start, true) + u"^" +
                               core.Texts.FormatValue(axTime, selection.Start) + u" to " +
                               core.Texts.FormatValue(axTime, selection.End));

    TRecordingPrompts prompts;
    TSampleMenus menus(core, prompts);
    const TOwned<TPopupMenu> menu = Make<TPopupMenu>(nullptr);
    menus.BuildRegionMenu(menu->Items());
    // Back to the start, with the hint emptied, so that what is found below is the work of the
    // menu item and not left over from the click.
    core.View.ZoomTo(0, Mode().FramesToTime(4000));
    Editor.Hint.clear();
    Mode().FHotRegion = 1;
    menus.Item(u"RgnSelMenu")->Click();
    EXPECT_NEAR(scroller.Target().Start, Mode().FramesToTime(35000), pixel) << "it fits: its start";
    EXPECT_TRUE(Editor.Hint.starts_with(u"^^")) << ToUTF8(Editor.Hint);
}

// Without a selection silence as long as the sample goes on its end; an empty sample gets a second of it.
TEST_F(SampleMode, SilenceWithoutASelectionDoublesTheSampleOrLastsASecond) {
    for (const int frames : {1000, 0}) {
        TTestSample sample(TSignal(size_t(frames), 0.5f));
        Attach(sample);
        RunSampleEdit(Editor.Core, seInsertSilence);
        // 1000 frames become 2000. The empty sample gets the frames of 1000 ms at its own rate,
        // since twice nothing would still be nothing.
        const int expected = frames > 0 ? 2 * frames : Round(sample.MsToFrames(1000));
        ASSERT_EQ(sample.Length(), expected) << frames;
        if (frames > 0) {
            // The last of the old frames is unchanged, so the silence was put behind the sound.
            // The empty sample has no such frame to look at, hence the condition.
            EXPECT_EQ(sample.GetValue(frames - 1, 0), 0.5f);
        }
        EXPECT_EQ(sample.GetValue(expected - 1, 0), 0.0f);
    }
}

TEST_F(SampleMode, ClickFreeCopiesFadeOnlyTheCopyAndDisabledEditsDoNothing) {
    TFakeClipboard clipboard;
    TTestSample sample(TSignal(20000, 0.5f));
    Attach(sample);
    Editor.Core.Settings.ClickFree = true;
    Mode().SelectFrames(5000, 14999);
    RunSampleEdit(Editor.Core, seCopy);
    // The fade belongs to the copy alone, so the sample must still be 0.5 from end to end.
    EXPECT_EQ(ValuesOf(sample), TSignal(20000, 0.5f));
    TWAVSample copy;
    copy.PasteFromClipboard();
    ASSERT_EQ(copy.Length(), 10000);
    EXPECT_NEAR(copy.GetValue(0, 0), 0, 1e-3); // The copy fades in and out.
    // The middle of the copy keeps its level, so it was faded at its edges and not scaled as a
    // whole.
    EXPECT_NEAR(copy.GetValue(5000, 0), 0.5, 1e-6);
    EXPECT_NEAR(copy.GetValue(9999, 0), 0, 1e-3);

    // Trimming wants a selection, whether it comes from the menu or from a shortcut.
    Editor.Core.View.SetSelection(-1, -1);
    const int steps = Editor.Core.Undo.UndoCount();
    // The edit is called directly, past the menu, and so has to refuse by itself. Neither the
    // length nor the count of steps may change.
    RunSampleEdit(Editor.Core, seTrim);
    EXPECT_EQ(sample.Length(), 20000);
    EXPECT_EQ(Editor.Core.Undo.UndoCount(), steps);
}

/// The sample menu of an editor, whose shortcuts go through the rules of its items as the frame's do.
struct TSampleMenuFixture {
    TRecordingPrompts Prompts;
    TSampleMenus Menus;
    TOwned<TPopupMenu> Menu = Make<TPopupMenu>(nullptr);

    explicit TSampleMenuFixture(TEditorCore& core) : Menus(core, Prompts) {
        Menus.BuildSampleMenu(Menu->Items());
        // Brings the items up to date when the menu is about to open, so that their rules fit the
        // editor's present state.
        Menu->OnPopup = [this](TObject*) { Menus.UpdateSampleMenu(); };
    }
    void Press(TKey key, TShiftState shift = {}) { Menu->IsShortCut(ShortCut(key, shift)); }
    TMenuItem& Item(TStringView name) {
        // Updates first, so that Enabled, Checked, Visible and Caption of the item returned tell
        // the present state. A reference that was fetched before an edit may show an older one.
        Menus.UpdateSampleMenu();
        return *Menus.Item(name);
    }
};

// The edit items' keys, each asking its item's rule as the menu does: on an empty sample with nothing on the
// clipboard, and on one with a loop short of its end and audio on the clipboard.
TEST_F(SampleMode, TheEditShortcutsRunTheirItemsWhereTheirRulesAllow) {
    struct TCase {
        TStringView Name, Keys, Step;
    };
    const TCase cases[] = {
        {u"WCutMenu", u"Ctrl+X", u"cut"},
        {u"WPasteMenu", u"Ctrl+V", u"paste insert"},
        {u"WRPasteMenu", u"Alt+V", u"paste replace"},
        {u"WMPasteMenu", u"Shift+V", u"paste mix"},
        {u"WEMPasteMenu", u"Ctrl+Shift+V", u"paste mix (envelope)"},
        {u"WClearMenu", u"Shift+Del", u"clear"},
        {u"WDelMenu", u"Del", u"delete"},
        {u"WTrimMenu", u"Ctrl+Del", u"trim"},
        {u"DelAfterLoopMenu", u"Alt+Del", u"delete part after loop"},
        {u"WSilenceMenu", u"Ins", u"insert silence"},
    };
    TFakeClipboard clipboard;
    // The empty turn comes first, while the clipboard still holds nothing. The second turn fills
    // it.
    for (const bool rich : {false, true}) {
        for (const TCase& item : cases) {
            TTestSample sample(rich ? Noise(4000) : TSignal{});
            Attach(sample);
            TSampleMenuFixture menu(Editor.Core);
            if (rich) {
                // The loop ends at 1999 of 4000 frames, so there is a part after it for
                // DelAfterLoopMenu to delete.
                sample.SetLoop(0, 1999);
                Mode().SelectFrames(100, 199);
                RunSampleEdit(Editor.Core, seCopy);
                // Moved after the copy, so that what is pasted, 100 frames, differs in place and
                // length from the 500 frames it is pasted over.
                Mode().SelectFrames(1000, 1499);
            }
            TMenuItem& found = menu.Item(item.Name);
            EXPECT_EQ(found.ShortCut(), TextToShortCut(item.Keys)) << ToUTF8(item.Name);
            const bool enabled = found.Enabled();
            // On the empty sample just the insertion of silence makes sense, as it needs neither
            // frames nor a clipboard.
            EXPECT_EQ(enabled, rich || item.Name == u"WSilenceMenu") << ToUTF8(item.Name);
            menu.Menu->IsShortCut(TextToShortCut(item.Keys));
            // A freshly attached sample has a count of 1. An item that is allowed adds exactly one
            // step, and a disabled one must not run from its shortcut either.
            EXPECT_EQ(Editor.Core.Undo.UndoCount(), enabled ? 2 : 1) << ToUTF8(item.Name) << " " << rich;
            if (enabled) {
                EXPECT_EQ(Editor.Core.Undo.GetUndoItem(0)->Name, item.Step);
            }
        }
    }
    clipboard.Data.clear();
}

TEST_F(SampleMode, TheViewAndSnapItemsSetWhatTheyShowAndCheckIt) {
    TTestSample sample(Sine(44100, 1000));
    Attach(sample);
    TSampleMenuFixture menu(Editor.Core);
    const TEditorSettings& settings = Editor.Core.Settings;

    // The key switches the spectrum on, and the level grid has to go with it from decibels to
    // frequencies. The click on the item then switches both back.
    menu.Press(TKey('S'));
    EXPECT_EQ(settings.VisMode, 1);
    EXPECT_EQ(Editor.Core.Grids[axLevel].Value, vfFrequency);
    EXPECT_TRUE(menu.Item(u"ViewSpecMenu").Checked());
    menu.Item(u"ViewSpecMenu").Click();
    EXPECT_EQ(settings.VisMode, 0);
    EXPECT_EQ(Editor.Core.Grids[axLevel].Value, vfDecibels);

    // A spectrum setting brings the spectrum up.
    menu.Press(TKey('N'));
    EXPECT_TRUE(settings.SpecNatView);
    EXPECT_EQ(settings.VisMode, 1);
    menu.Item(u"SpecDraftMenu").Click();
    EXPECT_EQ(settings.SpecHQ, 0);
    menu.Item(u"Bands256Menu").Click();
    EXPECT_EQ(settings.SpecMaxBands, 256);
    // The band counts exclude each other, so checking one has to clear the other's mark.
    EXPECT_TRUE(menu.Item(u"Bands256Menu").Checked());
    EXPECT_FALSE(menu.Item(u"Bands1024Menu").Checked());
    menu.Item(u"ScopeChan2Menu").Click();
    EXPECT_EQ(settings.ScopeStereo, 2);
    EXPECT_EQ(settings.VisMode, 0); // The channels are the waveform's.

    menu.Item(u"TFSMenu").Click();
    EXPECT_EQ(Editor.Core.Grids.GetTimeFormat(), timeSamples);
    EXPECT_TRUE(menu.Item(u"TFSMenu").Checked());
    EXPECT_FALSE(menu.Item(u"TFAMenu").Checked());

    Mode().FViewPoints = false;
    menu.Item(u"ViewLoopMenu").Click();
    EXPECT_FALSE(settings.ViewLoop);
    EXPECT_FALSE(Mode().FViewPoints);
    menu.Item(u"ViewRegionsMenu").Click();
    EXPECT_FALSE(settings.ViewRegions);
    EXPECT_TRUE(Mode().FViewPoints); // Either of them asked about shows the marks.

    // Snapping: a number key picks the kind and switches snapping on.
    EXPECT_FALSE(settings.SnapToGrid);
    menu.Press(TKey('4'));
    EXPECT_EQ(settings.SnapKind, snapZeroCrossing);
    // The number key does two things: it picks zero crossings and turns on snapping, which was off
    // until then.
    EXPECT_TRUE(settings.SnapToGrid);
    EXPECT_TRUE(menu.Item(u"SnapZCMenu").Checked());
    EXPECT_FALSE(menu.Item(u"SnapGridMenu").Checked());

    menu.Press(TKey('C'));
    EXPECT_TRUE(settings.ClickFree);
    EXPECT_TRUE(menu.Item(u"CFEditingMenu").Checked());

    // The Regions submenu goes with the editing of regions.
    EXPECT_TRUE(menu.Item(u"RegionsMenu").Visible());
    // Hides the whole submenu, not just its items. The lookup applies the rules again, so the
    // change of the setting shows at once.
    Editor.Core.Settings.RegionEditing = false;
    EXPECT_FALSE(menu.Item(u"RegionsMenu").Visible());
    Editor.Core.Settings.RegionEditing = true;
}

TEST_F(SampleMode, TheHistoryGoesBackStepByStepOrToAnyLevel) {
    TTestSample sample(Noise(6000));
    Attach(sample);
    TSampleMenuFixture menu(Editor.Core);
    // The sample after 0, 1, 2 and 3 clears. The cleared stretches do not overlap, so the four
    // states all differ and a wrong level cannot pass for the right one.
    std::vector<TSignal> states{ValuesOf(sample)};
    for (const int start : {1000, 3000, 5000}) {
        Mode().SelectFrames(start, start + 499);
        RunSampleEdit(Editor.Core, seClear);
        states.push_back(ValuesOf(sample));
    }
    // With nothing undone yet, going back is the plain undo's business.
    EXPECT_FALSE(menu.Item(u"UndoBackMenu").Visible());
    EXPECT_EQ(menu.Item(u"UndoMenu").Caption(), u"&Undo clear");
    menu.Press(TKey('Z'), {ssCtrl});
    // One step back from states[3].
    EXPECT_EQ(ValuesOf(sample), states[2]);
    EXPECT_TRUE(menu.Item(u"UndoBackMenu").Visible());
    // A second plain undo would toggle back to the newest state. This shortcut goes on to the step
    // before, so the history now stands 2 steps back.
    menu.Press(TKey('Z'), {ssCtrl, ssAlt});
    EXPECT_EQ(ValuesOf(sample), states[1]);
    EXPECT_EQ(Editor.Core.Undo.UndoBack(), 2);

    // The history lists every step, oldest first, with the present one in bold; any of them can be gone to.
    TMenuItem& history = menu.Item(u"UndoHistMenu");
    history.Click();
    std::vector<TString> captions;
    for (const TMenuItem* item : history.Items()) captions.push_back(item->Caption());
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions.back(), u"Clear");
    TMenuItem& newest = *history.Items().back();
    // The present state is 2 steps back, so the newest entry is not the bold one.
    EXPECT_FALSE(newest.Default());
    newest.Click();
    EXPECT_EQ(ValuesOf(sample), states[3]);
    // The list is opened again, as going to another level changed it, and the entry is looked up
    // in the new one.
    history.Click();
    // The tag holds how many steps back an entry lies: 2 back from three clears is the state after
    // the first.
    const auto oldestClear = std::ranges::find(history.Items(), 2, &TMenuItem::Tag);
    ASSERT_NE(oldestClear, history.Items().end());
    (*oldestClear)->Click();
    EXPECT_EQ(ValuesOf(sample), states[1]);
}

TEST_F(SampleMode, ZoomingOnASelectionEdgeShowsAFrameAPixel) {
    TTestSample sample(Noise(100000));
    Attach(sample);
    TSampleMenuFixture menu(Editor.Core);
    // The last selected frame is 59999, so the right edge is at 60000, which the second pair below
    // expects.
    Mode().SelectFrames(20000, 59999);
    const IAxisScroller& scroller = Editor.Core.Surface.Scroller(axTime);
    const double width = Editor.Core.Viewport.Size.Width;
    for (const auto& [shortcut, edge] : {std::pair(u"Ctrl+Left", 20000.0), std::pair(u"Ctrl+Right", 60000.0)}) {
        menu.Menu->IsShortCut(TextToShortCut(shortcut));
        // A view as many frames long as it has pixels shows a frame a pixel. It begins half a
        // width before the edge, so the edge is in the middle.
        EXPECT_NEAR(scroller.Target().Start, Mode().FramesToTime(edge - width / 2), 1e-9);
        EXPECT_NEAR(scroller.Target().Length, Mode().FramesToTime(width), 1e-9);
    }
    Editor.Core.View.SetSelection(-1, -1);
    // Without a selection there is no edge to go to.
    EXPECT_FALSE(menu.Item(u"ZoomLSelMenu").Enabled());

    // "Zoom in" holds the middle from the menu, and what lies under the pointer from its shortcut.
    const auto middle = [&] { return scroller.Target().Start + scroller.Target().Length / 2; };
    const double before = middle();
    menu.Item(u"ZoomInMenu").Click();
    EXPECT_NEAR(middle(), before, 1e-9);
    Editor.Pointer = {60, 80};
    // Taken before the key is pressed: the time under column 60 must be the same after the zoom,
    // although the view's start and length change.
    const double under = Editor.Core.Viewport.PixelToTime(60);
    menu.Press(TKey(0x21)); // Page up
    EXPECT_NEAR(Editor.Core.Viewport.PixelToTime(60), under, Mode().FramesToTime(1));
    EXPECT_LT(scroller.Target().Length, Mode().FramesToTime(width));

    // The wheel zooms time alone over a sample, with Shift too, and finer with Ctrl; Alt leaves it be.
    for (const auto& [shift, step] : {std::pair(TShiftState{}, 0.075), std::pair(TShiftState{ssShift}, 0.075),
                                      std::pair(TShiftState{ssCtrl}, 0.075 / 4), std::pair(TShiftState{ssAlt}, 0.0)}) {
        const double length = scroller.Target().Length;
        const IAxisScroller::TSpan levels = Editor.Core.Surface.Scroller(axLevel).Target();
        Editor.Core.Navigator.Wheel({100, 80}, shift, 1);
        // A notch shortens the view by a power of two: 0.075 gives a factor of about 0.949, and
        // Ctrl, with a quarter of the step, about 0.987. With Alt the step is 0 and the length
        // stays.
        EXPECT_NEAR(scroller.Target().Length, length * std::exp2(-step), length * 1e-9);
        // The display is not zoomed vertically by the wheel, whatever key is held.
        EXPECT_EQ(Editor.Core.Surface.Scroller(axLevel).Target().Length, levels.Length);
    }
}

TEST_F(SampleMode, TheRightShiftKeySetsTheDownbeatAndThenDragsABeatToTuneTheTempo) {
    TTestSample sample(Noise(441000));
    Attach(sample);
    TEditorCore& core = Editor.Core;
    Editor.RightShift = true;
    // Without a tempo or a downbeat the first press sets both, selects from there on and shows three seconds around.
    core.MouseDown(mbLeft, {ssShift}, AtFrame(44100));
    EXPECT_EQ(sample.Tempo(), 120);
    EXPECT_FALSE(sample.NoTempo());
    ASSERT_NE(sample.FindDownbeat(), NoRegion);
    const int downbeat = sample.GetDownbeatPos();
    // The whole sample is in view, about 750 frames a pixel, so the downbeat may be off by about a
    // pixel.
    EXPECT_NEAR(downbeat, 44100, 800);
    EXPECT_NEAR(core.Grids[axTime].Offset, Mode().FramesToTime(downbeat), 1e-9);
    // The selection reaches from the new downbeat to the end of the sample.
    EXPECT_EQ(core.Document.Selection(), (TSelection{Mode().FramesToTime(downbeat), core.Document.Length()}));
    // Three seconds are 132300 frames, and the view holds that much on each side of the downbeat.
    EXPECT_NEAR(Mode().TimeToFrames(core.Surface.Scroller(axTime).Target().Length), 2 * 132300, 2);
    // The new downbeat is dragged with the cursor out of its way.
    EXPECT_TRUE(Editor.CursorHidden);
    core.MouseUp({});
    EXPECT_FALSE(Editor.CursorHidden);
    EXPECT_EQ(core.Undo.GetUndoRedoNames().first, u"Undo tempo tuning");

    // Then a beat is dragged: four beats taken to where eight were halve the tempo, and the bar around the beat is
    // selected.
    core.MouseDown(mbLeft, {ssShift}, AtFrame(downbeat + 88200));
    // The sample has a tempo and a downbeat now, so the same press with the same key tunes instead
    // of setting them. The cursor stays visible this time.
    EXPECT_EQ(Mode().FTuning, true);
    EXPECT_FALSE(Editor.CursorHidden);
    core.MouseMove({ssShift}, AtFrame(downbeat + 176400));
    // The beat taken hold of is the fourth, 4 * 22050 = 88200 frames after the downbeat. Drawn out
    // to 176400 frames, four beats take twice as long, and 120 becomes 60. The tolerance covers
    // the rounding to pixels.
    EXPECT_NEAR(sample.Tempo(), 60, 1);
    EXPECT_NEAR(core.Document.Selection().Start, core.Grids[axTime].Offset, 1e-9);
    // Times are in beats, so the bar around the fourth beat is 4 units long, counted from the
    // downbeat.
    EXPECT_NEAR(core.Document.Selection().End, core.Grids[axTime].Offset + 4, 1e-9);
    core.MouseMove({ssShift}, AtFrame(downbeat - 1000)); // Across the downbeat: nothing.
    // Before the downbeat the distance would be negative and no tempo fits it, so the last good
    // one is kept.
    EXPECT_NEAR(sample.Tempo(), 60, 1);
    core.MouseMove({ssShift}, AtFrame(downbeat + 400000));
    // Four beats over 400000 frames would be about 26 beats a minute. The tempo stops at 50, and
    // the result is exact since it no longer depends on the pointer.
    EXPECT_EQ(sample.Tempo(), 50);
    core.MouseUp({});
    EXPECT_FALSE(Mode().FTuning);
    // Tuning stretches the grid around the downbeat, which itself must not move.
    EXPECT_EQ(sample.GetDownbeatPos(), downbeat);
}

TEST_F(SampleMode, DraggingPastTheSideScrollsTheViewByTheClock) {
    TTestSample sample(Noise(441000));
    Attach(sample);
    // Time passes just when the test says so, so the scrolling does not depend on the speed of the
    // machine.
    TManualClock clock;
    TEditorCore& core = Editor.Core;
    // One second of ten is in view, which leaves room to scroll to the right.
    core.View.ZoomTo(0, Mode().FramesToTime(44100));
    const double before = core.Surface.Scroller(axTime).Target().Start;
    core.MouseDown(mbLeft, {}, {100, 80});
    // The pointer stops 40 pixels past the right side and then rests. The scrolling has to come
    // from the clock, as there are no more mouse moves.
    core.MouseMove({}, {core.Viewport.Size.Width + 40, 80});
    clock.Tick(5);
    EXPECT_GT(core.Surface.Scroller(axTime).Target().Start, before);
    core.MouseUp({});
    // The release must take the handler off the clock. The ticks below confirm that the view then
    // stays where it is.
    EXPECT_EQ(clock.HandlerCount(), 0);
    const double after = core.Surface.Scroller(axTime).Target().Start;
    clock.Tick(5);
    EXPECT_EQ(core.Surface.Scroller(axTime).Target().Start, after);
}

TEST_F(SampleMode, APressAndTapSelectsToTheRightAndZoomsToTheLeft) {
    TTestSample sample(Noise(100000));
    Attach(sample);
    TEditorCore& core = Editor.Core;
    const auto gesture = [&](TPoint finger, TPoint tap, TGestureFlags flags) {
        core.Gesture({.GestureID = igiPressAndTap, .Location = finger, .Flags = flags, .TapLocation = tap});
    };
    // The tap lies to the right of the finger, so the gesture selects. The finger slides from 100
    // to 200 while the tap stays at 300, and the selection follows the finger's last place.
    gesture({100, 80}, {300, 80}, {gfBegin});
    gesture({150, 80}, {300, 80}, {});
    gesture({200, 80}, {300, 80}, {gfEnd});
    EXPECT_NEAR(core.Document.Selection().Start, core.Viewport.PixelToTime(200), 1e-9);
    EXPECT_NEAR(core.Document.Selection().End, core.Viewport.PixelToTime(300), 1e-9);
    // The editor has to take edits again once the gesture is over.
    EXPECT_TRUE(core.Editable());

    const double whole = core.Surface.Scroller(axTime).Target().Length;
    // Here the tap lies to the left, so the 200 pixels between the two are zoomed to the full
    // width, about a third of what was in view. The gesture begins and ends in one message.
    gesture({300, 80}, {100, 80}, {gfBegin, gfEnd});
    EXPECT_NEAR(core.Surface.Scroller(axTime).Target().Length, whole / 3, whole / 100);
}

// With undo off for large samples a change of one gets no step, but the history stays: undoing the step before it
// writes the current sample into that step's redo, so nothing the user did is lost.
TEST_F(SampleMode, DisablingUndoForLargeSamplesKeepsTheHistoryWithoutAStep) {
    TTestSample small(TSignal(1000, 0.25f)), large(TSignal(4300000, 0.25f));
    Editor.Core.Settings.NoAudioUndo = true;
    Attach(small);
    Mode().SelectFrames(0, 99);
    RunSampleEdit(Editor.Core, seClear);
    // The setting is about large samples: a small one gets its step as always, kept in a single
    // file.
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo clear");
    EXPECT_EQ(UndoFiles(), 1);

    // Switched off for a moment, so that the large sample has one step in its history before undo
    // is disabled.
    Editor.Core.Settings.NoAudioUndo = false;
    Attach(large);
    Mode().SelectFrames(0, 99);
    RunSampleEdit(Editor.Core, seClear);
    ASSERT_EQ(Editor.Core.Undo.UndoCount(), 2);
    Editor.Core.Settings.NoAudioUndo = true;
    Mode().SelectFrames(1000, 1099);
    RunSampleEdit(Editor.Core, seClear);
    EXPECT_EQ(large.GetValue(1050, 0), 0);
    // The change at 1000 to 1099 was made, as the value above shows, but the count stays at 2 and
    // the name is still that of the first clear.
    EXPECT_EQ(Editor.Core.Undo.UndoCount(), 2);
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo clear");
    Editor.Core.Undo.UndoToggle();
    EXPECT_EQ(large.GetValue(50, 0), 0.25f);
    // The undo goes back to before the first clear, so the change that has no step of its own is
    // taken back with it.
    EXPECT_EQ(large.GetValue(1050, 0), 0.25f);
    Editor.Core.Undo.UndoToggle();
    EXPECT_EQ(large.GetValue(50, 0), 0);
    EXPECT_EQ(large.GetValue(1050, 0), 0) << "the change without a step came back with the redo";
}

// A rate that is no whole number survives undo and redo, with the frames in files or in memory.
TEST_F(SampleMode, UndoKeepsTheSampleRateExactly) {
    for (const bool inMemory : {false, true}) {
        TTestSample sample(Sine(2000, 300));
        // The half would be lost if the rate were kept as a whole number anywhere on the way into
        // a step and back.
        sample.SetSampleRate(22050.5);
        Attach(sample);
        if (inMemory) Editor.Core.Undo.SetTempPath(u"");
        ReverseSample(Editor.Core);
        Editor.Core.Undo.UndoToggle();
        EXPECT_EQ(sample.SampleRate(), 22050.5) << inMemory;
        Editor.Core.Undo.UndoToggle();
        EXPECT_EQ(sample.SampleRate(), 22050.5) << inMemory;
    }
}

/// Whether the spectral mask's dialog is accepted; the mask passes three quarters, its inverse the rest.
bool MaskAccepted = false;
/// How many waits were open while the dialog ran.
int WaitsOverMaskDialog = -1;
// Stands in for the dialog. It notes the depth of the wait cursor first, also when it is to be
// cancelled. A cancelled dialog returns false and never calls back; an accepted one hands over the
// mask before it returns.
bool AskFakeSpectralMask(TEditorCore&, const std::function<void(const TSpectralMaskProcess&)>& accepted) {
    WaitsOverMaskDialog = AudioHooks.WaitCursorDepth();
    if (!MaskAccepted) return false;
    accepted([](TWAVSample& sample, int start, int end, bool invert) {
        // The factors 0.75 and 0.25 add up to 1, so a sound passed through the mask and its
        // inverse would come out whole. It works on the first channel in place, with the end frame
        // included, which suits the mono samples used here.
        for (int i = start; i <= end; ++i) sample.SetValue(i, 0, sample.GetValue(i, 0) * (invert ? 0.25f : 0.75f));
    });
    return true;
}

TEST_F(SampleMode, PasteMixesCrossfadeThroughTheAllPurposeEnvelopeOrASpectralMask) {
    TFakeClipboard clipboard;
    SetSampleToolLaunchers({.AskSpectralMask = &AskFakeSpectralMask});
    const TFinally noLaunchers([] { SetSampleToolLaunchers({}); });
    TTestSample(TSignal(600, 0.25f)).CopyToClipboard(0, 599);
    // The level expected where clip and sample overlap. The envelope at 0.4 gives 0.25 * 0.4 + 0.5
    // * 0.6 = 0.4, the mask gives 0.25 * 0.75 + 0.5 * 0.25 = 0.3125, and a cancelled mask leaves
    // 0.5.
    struct TCase {
        TSampleEdit Edit;
        bool Accepted;
        float Mixed; ///< Where the clip lies over the sample.
    };
    const TCase cases[] = {
        {sePasteMixEnvelope, true, 0.25f * 0.4f + 0.5f * 0.6f},
        {sePasteMixSpectral, true, 0.25f * 0.75f + 0.5f * 0.25f},
        {sePasteMixSpectral, false, 0.5f},
    };
    for (const TCase& test : cases) {
        TTestSample sample(TSignal(1000, 0.5f));
        Attach(sample);
        TVolMap& allPurpose = *Mode().FEditVol.Maps[aeAllPurpose];
        // Done for each case anew, and Changed() has to follow so that the new level is taken up.
        allPurpose.SetFlat(0.4f);
        allPurpose.Changed();
        MaskAccepted = test.Accepted;
        // The selection has 100 frames but the clip has 600. The paste takes its start from the
        // selection and its length from the clip, so it ends at 1300, past the sample's 1000
        // frames.
        Mode().SelectFrames(700, 799);
        const int steps = Editor.Core.Undo.UndoCount();
        RunSampleEdit(Editor.Core, test.Edit);
        const TSignal after = ValuesOf(sample);
        if (!test.Accepted) {
            // Nothing changed: not the frames, nor the selection, nor the history.
            EXPECT_EQ(after, TSignal(1000, 0.5f));
            EXPECT_EQ(Mode().FramesToTime(800), Editor.Core.Document.Selection().End);
            EXPECT_EQ(Editor.Core.Undo.UndoCount(), steps);
            continue;
        }
        // The sample grew to hold the clip, which is selected; before it the sample is as it was, or as the
        // envelope scales it.
        ASSERT_EQ(after.size(), 1300u) << test.Edit;
        // The envelope covers the whole sample, so the old sound is scaled by 0.6 even before the
        // clip. The mask is applied just where the clip goes.
        const float outside = test.Edit == sePasteMixEnvelope ? 0.5f * 0.6f : 0.5f;
        EXPECT_NEAR(after[100], outside, 1e-6) << test.Edit;
        EXPECT_NEAR(after[900], test.Mixed, 1e-6) << test.Edit;
        // Past the old end there is no sound of the sample to mix with, so its share is
        // subtracted: 0.4 - 0.3 = 0.1 with the envelope and 0.3125 - 0.125 = 0.1875 with the mask.
        EXPECT_NEAR(after[1250], test.Mixed - 0.5f * (test.Edit == sePasteMixEnvelope ? 0.6f : 0.25f), 1e-6);
        EXPECT_EQ(Editor.Core.Document.Selection().Start, Mode().FramesToTime(700));
        EXPECT_EQ(Editor.Core.Document.Selection().End, Mode().FramesToTime(1300));
        EXPECT_EQ(allPurpose.PointCount(), 2);
        Editor.Core.Undo.UndoToggle();
        EXPECT_EQ(ValuesOf(sample), TSignal(1000, 0.5f));
    }
}

TEST_F(SampleMode, AnEarlierStateMixesBackThroughTheAllPurposeEnvelopeOrASpectralMask) {
    SetSampleToolLaunchers({.AskSpectralMask = &AskFakeSpectralMask});
    const TFinally noLaunchers([] { SetSampleToolLaunchers({}); });
    MaskAccepted = true;
    TTestSample sample(TSignal(1000, 0.5f));
    Attach(sample);
    TSampleMenuFixture menu(Editor.Core);
    // Nothing is selected, so the clear takes the whole sample and leaves silence to mix the old
    // state into.
    RunSampleEdit(Editor.Core, seClear);
    ASSERT_EQ(ValuesOf(sample), TSignal(1000, 0.0f));
    // Opens a history submenu, which fills it, and picks the state that lies the given number of
    // steps back, found by its tag.
    const auto mixFrom = [&](TStringView submenu, int level) {
        TMenuItem& history = menu.Item(submenu);
        history.Click();
        const auto found = std::ranges::find(history.Items(), level, &TMenuItem::Tag);
        ASSERT_NE(found, history.Items().end());
        (*found)->Click();
    };

    // The state before the clear comes back at the all-purpose envelope's level, over the whole sample.
    TVolMap& allPurpose = *Mode().FEditVol.Maps[aeAllPurpose];
    allPurpose.SetFlat(0.4f);
    allPurpose.Changed();
    mixFrom(u"UndoHistEMixMenu", 1);
    // Half of full scale at 0.4 and silence at 0.6 add up to 0.2.
    for (const float value : ValuesOf(sample)) ASSERT_NEAR(value, 0.2f, 1e-6);
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo Undo mix (envelope)");
    // The envelope has been used up by the mix and is back at its default, so it does not act on
    // the next one.
    EXPECT_TRUE(allPurpose.IsDefault());

    // Through the mask, only over the selection: three quarters of then, a quarter of now.
    Mode().SelectFrames(100, 199);
    // The envelope mix was a step too, so the state before the clear now lies 2 steps back and not
    // 1.
    mixFrom(u"UndoHistSMixMenu", 2);
    const TSignal after = ValuesOf(sample);
    ASSERT_EQ(after.size(), 1000u);
    // 0.5 * 0.75 + 0.2 * 0.25 = 0.425 inside the selection. Frame 500 lies outside it and keeps
    // its 0.2.
    EXPECT_NEAR(after[150], 0.5f * 0.75f + 0.2f * 0.25f, 1e-6);
    EXPECT_NEAR(after[500], 0.2f, 1e-6);
    Editor.Core.Undo.UndoToggle();
    for (const float value : ValuesOf(sample)) ASSERT_NEAR(value, 0.2f, 1e-6);
}

TEST_F(SampleMode, TheMaskDialogShowsTheNormalCursorInsideAMixThatWaits) {
    SetSampleToolLaunchers({.AskSpectralMask = &AskFakeSpectralMask});
    const TFinally noLaunchers([] { SetSampleToolLaunchers({}); });
    MaskAccepted = true;
    TTestSample sample(TSignal(1000, 0.5f));
    Attach(sample);
    RunSampleEdit(Editor.Core, seClear);
    // Begins to count before the mix starts, so that it sees the wait cursor come and go.
    const TWaitCursorCount count;
    // The mix takes the state one step back and, with true, goes through the spectral mask instead
    // of the envelope.
    UndoMix(Editor.Core, 1, true);
    EXPECT_EQ(Editor.Core.Undo.GetUndoRedoNames().first, u"Undo Undo mix (spectral)");
    // The fake dialog wrote down how many waits were open when it ran. Zero means that the mix had
    // let go of its wait cursor before asking.
    EXPECT_EQ(WaitsOverMaskDialog, 0);
    // The mix waits again once the mask is drawn, and ends as it began.
    EXPECT_GE(count.MostSeen, 1);
    EXPECT_EQ(count.WorkWithoutCursor, 0);
    // Waits are counted in pairs, and one left open would keep the wait cursor on screen after the
    // mix.
    EXPECT_EQ(count.Depth, 0);
}

// Frames for an end count as the place behind the region, so 260 makes 259 the last frame. A start
// dragged past its end stops there and leaves one frame, 199 to 199. With Slide the later regions
// move by the same distance: the start from 100 to 150 moves them by 50. The start from 300 to 900
// would move the marker from 600 to 1200, so all move by just 399, which puts it on the last
// frame, 999. WholeRegion without Slide moves one region and keeps its length.
TEST(SampleRegions, EdgesMoveAloneOrTakeTheLaterRegionsAlong) {
    struct TCase {
        TEdgeMove Move;
        TExtents Expected;
    };
    // Regions 100..199, 300..399 and a marker at 600, in a sample of 1000 frames.
    const TCase cases[] = {
        {{.Index = 0, .Edge = reStart, .Frame = 150}, {{150, 199}, {300, 399}, {600, MarkerEnd}}},
        {{.Index = 0, .Edge = reStart, .Frame = 250}, {{199, 199}, {300, 399}, {600, MarkerEnd}}},
        {{.Index = 0, .Edge = reEnd, .Frame = 260}, {{100, 259}, {300, 399}, {600, MarkerEnd}}},
        {{.Index = 0, .Edge = reStart, .Frame = 150, .Slide = true, .WholeRegion = true},
         {{150, 249}, {350, 449}, {650, MarkerEnd}}},
        // Sliding stops where the last region would leave the sample.
        {{.Index = 1, .Edge = reStart, .Frame = 900, .Slide = true, .WholeRegion = true},
         {{100, 199}, {699, 798}, {999, MarkerEnd}}},
        {{.Index = 0, .Edge = reStart, .Frame = 0, .WholeRegion = true}, {{0, 99}, {300, 399}, {600, MarkerEnd}}},
        {{.Index = 1, .Edge = reEnd, .Frame = 500, .Slide = true}, {{100, 199}, {300, 499}, {700, MarkerEnd}}},
    };
    for (const TCase& test : cases) {
        // Made anew for each case, as the expected places are counted from the same starting
        // positions.
        TWAVSample sample(1, TSampleFormat::Int16, 1000);
        TSampleRegions regions(sample);
        regions.CreateRegion(TRegionKind::Region, 100, 199, "a");
        regions.CreateRegion(TRegionKind::Region, 300, 399, "b");
        // A marker is created with MarkerEnd in place of an end, and that value has to survive the
        // moves unchanged.
        regions.CreateRegion(TRegionKind::Beat, 600, MarkerEnd, "m");
        regions.MoveEdge(test.Move);
        EXPECT_EQ(ExtentsOf(sample), test.Expected) << test.Move.Index << " to " << test.Move.Frame;
    }
}

TEST(SampleRegions, AMarkerDraggedPastARegionIsFollowedAfterSorting) {
    TWAVSample sample(1, TSampleFormat::Int16, 1000);
    TSampleRegions regions(sample);
    regions.CreateRegion(TRegionKind::Beat, 100, MarkerEnd, "m");
    regions.CreateRegion(TRegionKind::Region, 300, 399, "b");
    // The marker passes the region at 300 to 399, but moving it does not reorder the list. That is
    // left to the sort, so the index stays valid during the move.
    regions.MoveEdge({.Index = 0, .Edge = reStart, .Frame = 500});
    // Given the index of a region before the sort, the function returns where it is afterwards:
    // the marker goes from 0 to 1. A caller that kept the old index would go on with the other
    // region.
    EXPECT_EQ(regions.SortRegions(0), 1);
    EXPECT_EQ(sample.Regions()[1].Name, "m");
}

} // namespace
} // namespace kestrin
