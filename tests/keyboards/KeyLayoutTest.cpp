/*
 * Checks key geometry and note switching without any window. The layout tests treat one octave as
 * a cell and ask it for rectangles, hit keys and velocities. The note tests send key numbers
 * through a TNotePair into NoteSwitch and compare the order of the events, which TNoteLog writes
 * down as text.
 */
#include "controls/keyboards/KeyLayout.h"
#include "controls/keyboards/KeyNotes.h"
#include "support/Test.h"

#include <string>

namespace kestrin {
namespace {

/// The default keyboard: white keys 13 wide, black ones 8, keys 25 long.
TKeyLayout StandardLayout(TTrackBarOrientation orientation = trHorizontal) {
    TKeyLayout layout;
    layout.Orientation = orientation;
    // The cell is one octave of seven white keys, 91 pixels along the strip. The integer
    // arithmetic below makes the black keys 25 * 690 / 1000 = 17 long.
    layout.CellWidth = orientation == trHorizontal ? 7 * 13 : 25;
    layout.CellHeight = orientation == trHorizontal ? 25 : 7 * 13;
    layout.SetStandardKeys(13, 8, 25 * 690 / 1000, 1, 8 * 125 / 1000);
    return layout;
}

TEST(KeyLayout, AnOctaveIs91PixelsWithBlackKeysOnTheJoints) {
    const TKeyLayout layout = StandardLayout();
    // White keys meet at 13, 26, 52, 65 and 78. A centred black key would start 4 before that; C#
    // and F# sit one further left, D# and A# one further right, and G# is centred.
    const int lefts[] = {8, 23, 47, 61, 75};
    const int blacks[] = {1, 3, 6, 8, 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layout.KeyRects[blacks[i]], (TRect{lefts[i], 0, lefts[i] + 8, 17}));
    EXPECT_EQ(layout.KeyRects[11], (TRect{78, 0, 91, 25}));
    // Key 60 starts five octaves along, at 455; the scroll offset of 452 is subtracted, which
    // leaves 3.
    EXPECT_EQ(layout.KeyRect(60, 5 * 91 - 3, 11), (TRect{3, 11, 16, 36}));
}

TEST(KeyLayout, PointsFindBlackKeysOverWhiteOnesWithAVelocityAlongTheKey) {
    const TKeyLayout layout = StandardLayout();
    int velocity = -1;
    EXPECT_EQ(layout.KeyAtPoint(91 + 10, 5, velocity), 13);
    // Velocity runs from 0 at the first pixel to 128 at the last, so a key 17 long divides by 16:
    // row 5 gives 40.
    EXPECT_EQ(velocity, 5 * 128 / 16);
    EXPECT_EQ(layout.KeyAtPoint(91 + 10, 17, velocity), 12);
    EXPECT_EQ(layout.KeyAtPoint(10, 24, velocity), 0);
    EXPECT_EQ(velocity, 128);
    EXPECT_EQ(layout.KeyAtPoint(10, 400, velocity), 0);
    EXPECT_EQ(velocity, 128);
    EXPECT_EQ(layout.KeyAtPoint(20, -4, velocity), 2);
    EXPECT_EQ(velocity, 0);
    EXPECT_EQ(layout.KeyAtPoint(-1, 5, velocity), -1);

    // A vertical strip runs up from its origin, the keys growing away from the gutter at the left.
    const TKeyLayout vertical = StandardLayout(trVertical);
    EXPECT_EQ(vertical.KeyAtPoint(24, -5, velocity), 0);
    EXPECT_EQ(velocity, 128);
    EXPECT_EQ(vertical.KeyAtPoint(3, -91 - 10, velocity), 13);
    EXPECT_EQ(vertical.KeyAtPoint(3, 1, velocity), -1);
    EXPECT_EQ(vertical.KeyRect(0, 0, 0), (TRect{0, -13, 25, 0}));
}

TEST(KeyLayout, EmptySizesFindNoKeyAndNoOctave) {
    TKeyLayout layout;
    layout.SetUniformKeys(0);
    int velocity = 7;
    EXPECT_EQ(layout.KeyAtPoint(5, 5, velocity), -1);
    EXPECT_EQ(velocity, 0);
    int first = 0, last = 0;
    layout.VisibleOctaves(0, 100, 0, first, last);
    EXPECT_GT(first, last);

    // Keys one pixel long have no velocity range.
    layout.CellWidth = 12;
    layout.CellHeight = 1;
    layout.SetUniformKeys(1);
    EXPECT_EQ(layout.KeyAtPoint(13, 0, velocity), 13);
    EXPECT_EQ(velocity, 0);

    const TKeyLayout standard = StandardLayout();
    // Scrolled by 181, the 92 pixels cover 181 to 272: the last column of octave 1 and the whole
    // of octave 2.
    standard.VisibleOctaves(0, 92, 91 * 2 - 1, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
}

/// Records the note events as "+60" and "-60".
struct TNoteLog {
    TKeyNotes Notes;
    std::string Log;

    // The handlers capture this, so a log must stay where it was built.
    explicit TNoteLog(TMIDIKbOptions options) {
        Notes.Options = options;
        Notes.OnNoteOn = [this](int key, int) { Log += " +" + std::to_string(key); };
        Notes.OnNoteOff = [this](int key, int velocity) {
            Log += " -" + std::to_string(key);
            EXPECT_EQ(velocity, NoteOffVelocity);
        };
    }

    std::string Slide(std::initializer_list<int> keys) {
        Log.clear();
        TNotePair pair;
        for (const int key : keys) Notes.NoteSwitch(key, 100, pair);
        // -1 is no key and ends what the pair still holds.
        Notes.NoteSwitch(-1, 64, pair);
        EXPECT_TRUE(Notes.Pressed().empty());
        return Log;
    }
};

TEST(KeyNotes, SlidesEndEveryNoteThatTheyBegin) {
    // By default the old note ends before the new one begins; kbOffAfterOn swaps the two. With
    // kbMono the first note sounds on beneath the others, so coming back to 60 only ends 64.
    const std::pair<TMIDIKbOptions, std::string> cases[] = {
        {{}, " +60 -60 +62 -62 +64 -64 +60 -60"},
        {kbOffAfterOn, " +60 +62 -60 +64 -62 +60 -64 -60"},
        {kbMono, " +60 +62 -62 +64 -64 -60"},
        {{kbMono, kbOffAfterOn}, " +60 +62 -62 +64 -64 -60"},
    };
    for (const auto& [options, expected] : cases) EXPECT_EQ(TNoteLog(options).Slide({60, 62, 64, 60}), expected);

    TNoteLog outside({});
    outside.Notes.MaxKey = 61;
    EXPECT_EQ(outside.Slide({60, 62, 60}), " +60 -60 +60 -60");
}

TEST(KeyNotes, ExtraPressesCountAndReleasingAllEndsEachOne) {
    TNoteLog log({});
    int redraws = 0;
    log.Notes.OnKeyChanged = [&redraws](int) { ++redraws; };
    TNotePair first, second;
    log.Notes.NoteSwitch(60, 100, first);
    log.Notes.NoteSwitch(60, 100, second);
    log.Notes.NoteSwitch(200, 100, second);
    // OnKeyChanged leaves out the extra press, so two presses of 60 make two redraws in all, one
    // down and one up.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(log.Notes.Pressed().size(), 1u);
    log.Notes.ReleaseAllNotes();
    EXPECT_EQ(log.Log, " +60 +60 -60 -60");
    EXPECT_EQ(redraws, 2);

    // Reversed bounds still span 50 to 70.
    log.Notes.MinKey = 70;
    log.Notes.MaxKey = 50;
    EXPECT_EQ(log.Notes.ClampKey(10), 50);
    EXPECT_TRUE(log.Notes.InRange(60));
}

} // namespace
} // namespace kestrin
