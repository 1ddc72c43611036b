/*
 * Drives keyboard controls on a test sheet with mouse input and checks the keys, notes, layer and
 * pixels that come out. AddKeyboard gives the vector tests a common set-up, and KeyPoint turns a
 * key into a screen position for ClickMouse and DragMouse. TNoteLog hooks the note events and
 * keeps both their order and the number still sounding. The tests load the sheet before they use
 * the mouse or measure a control.
 */
#include "controls/keyboards/VectorMIDIKb.h"
#include "controls/panels/VectorPanel.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

#include <string>

namespace kestrin {
namespace {

constexpr TColor Face{0x6A6258};

TQuickVectorMIDIKb* AddKeyboard(TSheet& sheet, TPlacement place, TWinControl* parent = nullptr) {
    auto* keyboard = sheet.Add<TQuickVectorMIDIKb>(place, parent);
    keyboard->SetColor(Face);
    // The gutter takes 11 of the usual 36 pixels of height and leaves 25 for the keys; keys 0 to
    // 131 make eleven whole octaves.
    keyboard->SetGutterSize(11);
    keyboard->SetMaxKey(131);
    return keyboard;
}

/// Records the notes as "+60" and "-60".
struct TNoteLog {
    std::string Text;
    int Sounding = 0;

    // The handlers keep a pointer to this log, so it has to outlive every note that the keyboard
    // may still end.
    void Attach(TQuickMIDIKb& keyboard) {
        keyboard.OnNoteOn = [this](TObject*, int note, int) {
            Text += " +" + std::to_string(note);
            ++Sounding;
        };
        keyboard.OnNoteOff = [this](TObject*, int note, int velocity) {
            Text += " -" + std::to_string(note);
            --Sounding;
            EXPECT_EQ(velocity, 64);
        };
    }
};

// The distance counts from the key's own lower edge, which lies higher for a black key. The
// default of 3 hits a white key below the black ones, so a drag along that row meets white keys
// only.
TPoint KeyPoint(const TQuickMIDIKb& keyboard, int key, int fromBottom = 3) {
    const TRect rect = keyboard.GetKeyRect(key);
    return keyboard.ClientToScreen({(rect.Left + rect.Right) / 2, rect.Bottom - fromBottom});
}

TEST(VectorKeyboard, AnOctaveIs91PixelsAndTheControlSpansItsKeys) {
    TSheet sheet(1040, 190);
    auto* classic = AddKeyboard(sheet, {8, 8, 100, 36});
    classic->SetLayerKey(0, 55);
    classic->SetLayerKey(1, 76);
    classic->AddPressed(62);
    classic->AddPressed(63);
    auto* modern = AddKeyboard(sheet, {8, 56, 100, 50});
    modern->Style = Mkb_Modern;
    modern->SetOptions({kbUseLayer, kbUseMiddleNote, kbWhiteNoteLabel, kbSeparators});
    modern->SetLayerKey(0, 48);
    modern->SetLayerKey(1, 59);
    modern->AddPressed(50);
    auto* flat = AddKeyboard(sheet, {8, 118, 100, 36});
    flat->Style = Mkb_Flat;
    flat->AddPressed(61);
    sheet.Load();
    sheet.Save(u"Keyboards");

    const TKbDIBmpList_Vector& keys = *classic->VectorList();
    EXPECT_EQ(keys.DefaultWidth(), 91);
    const int lefts[] = {8, 23, 47, 61, 75};
    const int blacks[] = {1, 3, 6, 8, 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(keys.KeyRects()[blacks[i]], (TRect{lefts[i], 0, lefts[i] + 8, 17}));
    EXPECT_EQ(classic->Width(), 11 * 91);
    // Flat keys are uniform: all 132 are 13 wide, where the classic octave fits twelve keys into
    // 91.
    EXPECT_EQ(flat->Width(), 11 * 12 * 13);
    EXPECT_EQ(classic->GetKeyRect(60), (TRect{5 * 91, 11, 5 * 91 + 13, 36}));
    // Octaves are numbered from zero, so key 60 is in octave 60 / 12 = 5.
    EXPECT_EQ(KeyName(60), u"C5");
}

TEST(VectorKeyboard, SlidesOfTheMouseEndEachNoteTheyBegin) {
    TSheet sheet(1040, 60);
    auto* keyboard = AddKeyboard(sheet, {8, 8, 100, 36});
    TNoteLog log;
    log.Attach(*keyboard);
    sheet.Load();

    DragMouse(KeyPoint(*keyboard, 60), KeyPoint(*keyboard, 64), 8);
    EXPECT_EQ(log.Text, " +60 -60 +62 -62 +64 -64");
    EXPECT_EQ(log.Sounding, 0);
    EXPECT_TRUE(keyboard->PressedKeys().empty());

    // Black keys win above their lower end, and the white key behind them plays below it.
    log.Text.clear();
    // The black key ends at 28, so this clicks at 18. The next click, two pixels below that edge,
    // is at column 12 of the octave, still inside the white C that ends at 13.
    ClickMouse(KeyPoint(*keyboard, 61, 25 - 17 + 2));
    const TRect black = keyboard->GetKeyRect(61);
    ClickMouse(keyboard->ClientToScreen({(black.Left + black.Right) / 2, black.Bottom + 2}));
    EXPECT_EQ(log.Text, " +61 -61 +60 -60");
}

TEST(VectorKeyboard, LatchedKeysToggleAndEndWhenReleasedOrFreed) {
    TSheet sheet(1040, 60);
    auto* keyboard = AddKeyboard(sheet, {8, 8, 100, 36});
    keyboard->SetOptions({kbUseLayer, kbStayDown});
    TNoteLog log;
    log.Attach(*keyboard);
    sheet.Load();
    ClickMouse(KeyPoint(*keyboard, 60));
    ClickMouse(KeyPoint(*keyboard, 64));
    // The second click on 60 releases it, while 64 stays down with no button held.
    ClickMouse(KeyPoint(*keyboard, 60));
    EXPECT_EQ(log.Text, " +60 +64 -60");
    EXPECT_TRUE(keyboard->IsPressed(64));
    // log dies before sheet, so the keyboard is freed here, while its handlers can still write the
    // last note.
    keyboard->Free();
    EXPECT_EQ(log.Text, " +60 +64 -60 -64");
    EXPECT_EQ(log.Sounding, 0);
}

TEST(VectorKeyboard, TheGutterEditsTheLayerAndRightClicksTheMiddleNote) {
    TSheet sheet(1040, 60);
    auto* keyboard = AddKeyboard(sheet, {8, 8, 100, 36});
    int changes = 0;
    keyboard->OnLayerChange = [&changes](TObject*) { ++changes; };
    TNoteLog log;
    log.Attach(*keyboard);
    sheet.Load();

    // 31 pixels above the lower edge of 36 is y = 5, inside the gutter of 11. This holds for white
    // keys only, since black ones end higher.
    const auto gutter = [&](int key) { return KeyPoint(*keyboard, key, 36 - 5); };
    DragMouse(gutter(72), gutter(60), 6);
    EXPECT_EQ(keyboard->LayerMinKey(), 60);
    EXPECT_EQ(keyboard->LayerMaxKey(), 72);
    EXPECT_GT(changes, 0);
    // Dragged back over its anchor, the layer turns round.
    DragMouse(gutter(60), gutter(76), 6);
    EXPECT_EQ(keyboard->LayerMinKey(), 72);
    EXPECT_EQ(keyboard->LayerMaxKey(), 76);
    EXPECT_EQ(log.Text, "");

    ClickMouse(KeyPoint(*keyboard, 67), mbRight);
    EXPECT_EQ(keyboard->MiddleNote(), 67);
    sheet.Save(u"KeyboardLayer", 2);

    // Ctrl starts a new layer where an end would have moved; Alt, which window managers keep for themselves, resets.
    const int x40 = keyboard->GetKeyRect(40).Right - 3;
    keyboard->MouseDown(mbLeft, {ssCtrl}, x40, 5);
    keyboard->MouseUp(mbLeft, {ssCtrl}, x40, 5);
    EXPECT_EQ(keyboard->LayerMinKey(), 40);
    EXPECT_EQ(keyboard->LayerMaxKey(), 40);
    keyboard->MouseDown(mbLeft, {ssAlt}, 50, 5);
    EXPECT_EQ(keyboard->LayerMinKey(), 0);
    EXPECT_EQ(keyboard->LayerMaxKey(), 256);
    keyboard->SetLayerKey(0, 0);
    // Putting the upper end on the highest key, 131, leaves the layer open at 256 rather than
    // stopping it there.
    keyboard->SetLayerKey(1, 131);
    EXPECT_EQ(keyboard->LayerMaxKey(), 256);
}

/// Released keys white and black, pressed ones orange and red.
void PaintGlyph(TKbDIBmpList& list) {
    auto glyph = Make<TDIBmp>();
    // Two octaves side by side, the released one at 0 and the pressed one at 91.
    glyph->SetSizeAndDepth(2 * 91, 25, 32);
    // White keys are filled first because the black ones overlap them.
    for (int state = 0; state < 2; ++state)
        for (const int black : {0, 1})
            for (int i = 0; i < 12; ++i)
                if (IsBlackKey(i) == bool(black))
                    glyph->FillRect(list.KeyRects()[i].Moved(state * 91, 0),
                                    black ? (state ? TARGB{0xFFC00000} : TARGB{0xFF000000})
                                          : (state ? TARGB{0xFFFF9000} : TARGB{0xFFFFFFFF}));
    list.SetGlyph(glyph.get());
}

TEST(GlyphKeyboard, PressedWhiteKeysStayBehindTheBlackOnesAndAFreedListIsForgotten) {
    TSheet sheet(400, 60);
    auto list = Make<TKbDIBmpList>(nullptr);
    list->SetDefaultWidth(91);
    list->SetDefaultHeight(25);
    // PaintGlyph reads the key rectangles, so they must be set before it runs.
    list->SetStandardKeys(13, 8, 17, 1, 1);
    PaintGlyph(*list);
    // A new glyph makes itself one cell; the cell is an octave.
    list->SetDefaultWidth(91);
    list->SetDefaultHeight(25);
    auto* keyboard = sheet.Add<TQuickMIDIKb>({8, 8, 300, 25});
    keyboard->SetKbBmpList(list.get());
    keyboard->SetMinKey(12);
    sheet.Load();
    keyboard->AddPressed(14);
    keyboard->AddPressed(18);
    TOwned<TDIB> picture = sheet.Render();
    SavePicture(*picture, u"GlyphKeyboard", 3);
    const TPoint origin{8, 8};
    const auto at = [&](int x, int y) { return picture->GetPixel(origin.X + x, origin.Y + y).Value & 0xFFFFFF; };
    EXPECT_EQ(at(12, 5), 0x000000u);  // C#, over the pressed D
    EXPECT_EQ(at(20, 5), 0xFF9000u);  // D
    EXPECT_EQ(at(14, 20), 0xFF9000u); // D, below the black keys
    EXPECT_EQ(at(50, 5), 0xC00000u);  // F#
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);   // C

    int velocity = 0;
    // A point left of the control still answers its lowest key, 12.
    EXPECT_EQ(keyboard->KeyAtPoint(-20, 5, velocity), 12);
    list.reset();
    EXPECT_EQ(keyboard->KbBmpList(), nullptr);
    EXPECT_EQ(keyboard->GetKeyRect(14), TRect{});
    // Painting has to work without a list as well.
    sheet.Render();
}

TEST(VectorKeyboard, APanelScrollsTheKeysIntoView) {
    TSheet sheet(400, 80);
    auto* panel = sheet.Add<TVectorPanel>({8, 8, 300, 60});
    panel->SetColor(Face);
    panel->SetScrollOptions({sbScrollChildren, sbAutoHMax});
    auto* keyboard = AddKeyboard(sheet, {0, 0, 100, 36}, panel);
    sheet.Load();
    ASSERT_TRUE(panel->CanScroll(trHorizontal));
    keyboard->ScrollKeyIntoView(120);
    // Without this, Left() could still be on its way to the target.
    panel->StopScrollerSmoothing();
    // Key 120 starts at 10 * 91 = 910, far outside the 300 pixels of the panel; adding Left()
    // gives panel coordinates.
    const TRect key = keyboard->GetKeyRect(120).Moved(keyboard->Left(), 0);
    EXPECT_LE(key.Right, panel->GetViewRect().Right);
    EXPECT_GE(key.Left, 0);
}

} // namespace
} // namespace kestrin
