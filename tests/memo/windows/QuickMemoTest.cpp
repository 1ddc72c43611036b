/*
 * Tests single-line and multi-line text fields as a user meets them, with simulated keys and
 * mouse, the clipboard, the context menu, scrolling and painting. A fixture holds two edits and a
 * memo on one sheet, dressed alike and loaded before each test. Input goes to the focused field,
 * so the keyboard tests call Focus first and then read text, caret or selection. Blinking is
 * driven by the manual clock, and painting is checked on rendered pictures or against the real
 * screen.
 */
#include "controls/text/QuickMemo.h"
#include "forms/application/Clipboard.h"
#include "forms/menus/Menu.h"
#include "support/Ink.h"
#include "support/ManualClock.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

/// Types a text with the real keyboard, as WM_CHAR messages.
void TypeText(TStringView text) {
    // VkKeyScanW gives the key in the low byte and the shift state in the high one, where bit 0 is
    // Shift. Other modifiers are not passed on, so the text must be typable with Shift alone on
    // the current keyboard layout.
    for (char16_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        TypeKey(static_cast<TKey>(LOBYTE(scan)), HIBYTE(scan) & 1 ? TShiftState{ssShift} : TShiftState{});
    }
}

/// What another process finds on the clipboard.
std::string ClipboardOfAnotherProcess() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command(self);
    command = command.substr(0, command.find_last_of(L'\\') + 1) + L"clipboard_reader.exe";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return "no pipe";
    // The child needs the write end only. The read end is kept from it, although the pipe was
    // created with inheritable handles.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = write};
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, which is why it gets the buffer of a string
    // of our own.
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // Our copy of the write end must go before the reading starts. While it is open the pipe has a
    // writer, and ReadFile would wait forever after the child has ended.
    CloseHandle(write);
    std::string output;
    if (started) {
        char buffer[256];
        DWORD got = 0;
        while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(read);
    return started ? output : "not started";
}

// The order of the members matters: the sheet has to exist before the fields, whose initialisers
// add them to it, and the clock outlives both.
struct QuickMemoTest : testing::Test {
    TManualClock Clock;
    TSheet Sheet{360, 200};
    TQuickEdit* Edit = Sheet.Add<TQuickEdit>({10, 10, 200, 24});
    TQuickMemo* Memo = Sheet.Add<TQuickMemo>({10, 50, 200, 120});
    TQuickEdit* Other = Sheet.Add<TQuickEdit>({230, 10, 100, 24});
    int Changes = 0;

    QuickMemoTest() {
        for (TQuickCustomMemo* field : {static_cast<TQuickCustomMemo*>(Edit), static_cast<TQuickCustomMemo*>(Memo),
                                        static_cast<TQuickCustomMemo*>(Other)}) {
            field->NeedQuickFont().SetName(u"OpenSans-Regular");
            field->QuickFont()->SetHeight(14);
            // White on a dark ground lets the caret test recognise ink by brightness alone.
            field->QuickFont()->SetColor(clWhite);
            field->SetColor(TColor{0x202020});
            field->SetTabStop(true);
        }
        Edit->OnChange = [this](TObject*) { ++Changes; };
        Sheet.Load();
    }

    // Gives the screen point at a character's left edge, halfway down its row, so that a click
    // there puts the caret before that character.
    TPoint At(const TQuickCustomMemo& field, int index) const {
        const TMemoCharPos p = field.GetCharPos(index);
        return field.ClientToScreen({Round(p.Left), Round(p.Top) + field.RowHeight() / 2});
    }

    // Pumps messages after the change of focus, so that the field has dealt with it before the
    // first key arrives.
    void Focus(TQuickCustomMemo& field) {
        field.SetFocus();
        PumpMessages();
    }
};

TEST_F(QuickMemoTest, SettingTheTextFiresOnChangeAndPutsTheCaretAtTheEnd) {
    Edit->SetText(u"one\r\ntwo");
    // One call is one change, although the line break was converted on the way.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Edit->Text(), u"one two");
    EXPECT_EQ(Edit->Caret(), 7);
    Memo->SetText(u"one\r\ntwo");
    EXPECT_EQ(Memo->Text(), u"one\rtwo");
}

TEST_F(QuickMemoTest, RealKeysTypeMoveSelectAndDelete) {
    Focus(*Edit);
    TypeText(u"hello world foo");
    EXPECT_EQ(Edit->Text(), u"hello world foo");
    std::vector<int> stops;
    for (int i = 0; i < 3; ++i) {
        TypeKey(VK_LEFT, {ssCtrl});
        stops.push_back(Edit->Caret());
    }
    EXPECT_EQ(stops, (std::vector<int>{12, 6, 0}));

    TypeKey(VK_RIGHT, {ssShift});
    TypeKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(Edit->GetSelText(), u"he");
    // The caret stands at 2 behind the selected "he". Left without Shift drops the selection and
    // takes one step from the caret, to 1, not to the selection's start.
    TypeKey(VK_LEFT);
    EXPECT_FALSE(Edit->HasSelection());
    EXPECT_EQ(Edit->Caret(), 1);

    TypeKey(VK_END);
    TypeKey(VK_BACK, {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"hello world ");
    TypeKey(VK_HOME);
    TypeKey(VK_DELETE, {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"world ");
    // Space with a modifier types a special blank: U+2000 with Ctrl and U+2006 with Shift, both
    // going in at the start of the text.
    TypeKey(VK_SPACE, {ssCtrl});
    TypeKey(VK_SPACE, {ssShift});
    EXPECT_EQ(Edit->Text(), u"\u2000\u2006world ");
}

TEST_F(QuickMemoTest, AClickLeavesNoSelectionToSwallowTheNextBackspace) {
    Edit->SetText(u"abcdef");
    Focus(*Edit);
    ClickMouse(At(*Edit, 3));
    EXPECT_EQ(Edit->Caret(), 3);
    // The x makes "abcxdef". The first Backspace takes it away again and the second must remove
    // the c; an empty selection left by the click would swallow one of them.
    TypeText(u"x");
    TypeKey(VK_BACK);
    TypeKey(VK_BACK);
    EXPECT_EQ(Edit->Text(), u"abdef");
}

TEST_F(QuickMemoTest, ShortcutsWorkWithoutTheMenuEverOpening) {
    Edit->SetText(u"copy me");
    Focus(*Edit);
    TypeKey('A', {ssCtrl});
    TypeKey('C', {ssCtrl});
    EXPECT_EQ(ClipboardOfAnotherProcess(), "copy me");
    // End drops the selection made by Ctrl+A, so that the paste appends instead of replacing the
    // text.
    TypeKey(VK_END);
    TypeKey('V', {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"copy mecopy me");
    TypeKey('Z', {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"copy me");
    // Undo keeps one state and swaps with it, so pressing Ctrl+Z again brings the paste back.
    TypeKey('Z', {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"copy mecopy me");
}

TEST_F(QuickMemoTest, ANumericalFieldRefusesLettersButTakesThemPasted) {
    Edit->SetOptions({qmSingleLine, qmNumerical});
    Edit->SetText(u"");
    Focus(*Edit);
    TypeText(u"1e5x-2.5");
    // Each typed character is judged by itself: the letters are dropped, while a minus in the
    // middle is accepted though the result is no number.
    EXPECT_EQ(Edit->Text(), u"15-2.5");
    Clipboard().SetAsText(u"1e5");
    TypeKey('V', {ssCtrl});
    EXPECT_EQ(Edit->Text(), u"15-2.51e5");
}

TEST_F(QuickMemoTest, ReadOnlySelectsAndCopiesButNeverChanges) {
    Memo->SetText(u"fixed text");
    Memo->SetAccessMode(qmReadOnly);
    Memo->SetFocus();
    PumpMessages();
    // With text on the clipboard, an unchanged memo shows that the paste was refused and not that
    // there was nothing to paste.
    Clipboard().SetAsText(u"pasted");
    TypeText(u"ab");
    for (TKey key : {TKey{VK_BACK}, TKey{VK_DELETE}}) TypeKey(key);
    TypeKey('V', {ssCtrl});
    EXPECT_EQ(Memo->Text(), u"fixed text");
    TypeKey(VK_HOME);
    TypeKey(VK_RIGHT, {ssShift, ssCtrl});
    EXPECT_EQ(Memo->GetSelText(), u"fixed ");
    Memo->CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), u"fixed ");

    Memo->SetAccessMode(qmViewOnly);
    EXPECT_EQ(Memo->GetPopupMenu(), nullptr);
}

TEST_F(QuickMemoTest, TheMouseSelectsWordsAndParagraphs) {
    Memo->SetText(u"hello world\rnext line");
    Focus(*Memo);
    DoubleClickMouse(At(*Memo, 8));
    EXPECT_EQ(Memo->GetSelText(), u"world");
    DoubleClickMouse(At(*Memo, 2));
    EXPECT_EQ(Memo->GetSelText(), u"hello ");
    // Below the text is its end, right of a line before its break.
    ClickMouse(Memo->ClientToScreen({100, 110}));
    // The text has 11 characters, a break and 9 more, so its end is 21.
    EXPECT_EQ(Memo->Caret(), 21);
    // The difference of the two screen heights turns the row's middle back into a client
    // coordinate.
    ClickMouse(Memo->ClientToScreen({190, At(*Memo, 0).Y - Memo->ClientToScreen({0, 0}).Y}));
    EXPECT_EQ(Memo->Caret(), 11);
    DragMouse(At(*Memo, 1), At(*Memo, 15));
    EXPECT_EQ(Memo->GetSelRange(), (TTextRange{1, 15}));
}

TEST_F(QuickMemoTest, TheFirstClickIntoAFieldKeepsItsSelection) {
    Edit->SetText(u"selected");
    Edit->SelectAll();
    Focus(*Other);
    // The click that brings the focus leaves the selection alone; only the next one, into a
    // focused field, places the caret.
    ClickMouse(At(*Edit, 3));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->GetSelText(), u"selected");
    ClickMouse(At(*Edit, 3));
    EXPECT_FALSE(Edit->HasSelection());
    EXPECT_EQ(Edit->Caret(), 3);
}

TEST_F(QuickMemoTest, EnterMovesOnAndEscapeLetsGo) {
    Focus(*Edit);
    TypeKey(VK_RETURN);
    EXPECT_FALSE(Edit->Focused());
    Focus(*Edit);
    TypeKey(VK_ESCAPE);
    EXPECT_FALSE(Edit->Focused());

    int exits = 0;
    // Attached after the first two losses of focus, so that only the last Enter is counted. With
    // qmNoUnfocusOnAccept that key still calls OnExit, though the field keeps the focus.
    Edit->OnExit = [&exits](TObject*) { ++exits; };
    Edit->SetOptions({qmSingleLine, qmNoUnfocusOnAccept});
    Focus(*Edit);
    TypeKey(VK_RETURN);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(exits, 1);
}

TEST_F(QuickMemoTest, TheCaretBlinksOnlyWhileFocused) {
    Edit->SetText(u"abc");
    // Counts the bright pixels in a strip 3 wide and 20 high, just right of the last character,
    // where the caret stands. The field's own position is added because the picture shows the
    // whole sheet.
    const auto caretInk = [this] {
        const TOwned<TDIB> picture = Sheet.Render();
        const TMemoCharPos p = Edit->GetCharPos(3);
        const TRect box = TRect::Bounds(Edit->Left() + Round(p.Right), Edit->Top() + 2, 3, Edit->Height() - 4);
        int lit = 0;
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) lit += picture->GetPixel(x, y).G() > 0x80;
        return lit;
    };
    EXPECT_EQ(caretInk(), 0);
    Focus(*Edit);
    EXPECT_GT(caretInk(), 4);
    Clock.Tick(25, 16); // 400 ms: near the middle of the dark half.
    EXPECT_EQ(caretInk(), 0);
    Focus(*Other);
    // Another 640 ms pass with the focus elsewhere, and the caret must not light up again.
    Clock.Tick(40, 16);
    EXPECT_EQ(caretInk(), 0);
}

TEST_F(QuickMemoTest, CtrlAndTheWheelZoomWithinLimitsKeepingTheLineUnderThePointer) {
    TString text;
    for (int i = 0; i < 40; ++i) text += u"line " + IntToStr(i) + u'\r';
    Memo->SetText(text);
    Memo->SetVPos(200);
    // Holds the index of the character at this point, not a row number. An index still names the
    // same text after the zoom has changed the row height and the wrapping.
    const int line = Memo->CharIndexAt(20, 60);
    const int top = Round(Memo->GetCharPos(line).Top) - Memo->VPos();
    MoveMouse(Memo->ClientToScreen({20, 60 - Memo->RowHeight() / 2}));
    PressKey(VK_CONTROL);
    TurnWheel(120);
    ReleaseKey(VK_CONTROL);
    EXPECT_EQ(Memo->QuickFont()->Height(), 15);
    // The line may shift by up to one row against the view, since rows have a new height after the
    // zoom.
    EXPECT_NEAR(Round(Memo->GetCharPos(line).Top) - Memo->VPos(), top, Memo->RowHeight());
    // Steps far beyond the range stop at heights of 8 and 32. The single-line field further down
    // ignores Zoom and keeps its 14.
    for (const auto& [step, expected] : {std::pair{-100, 8}, std::pair{100, 32}}) {
        Memo->Zoom(step, {20, 20});
        EXPECT_EQ(Memo->QuickFont()->Height(), expected);
    }
    Edit->Zoom(5, {0, 0});
    EXPECT_EQ(Edit->QuickFont()->Height(), 14);
}

TEST_F(QuickMemoTest, TheContextMenuOffersWhatTheFieldAllows) {
    // Lists the visible items in order, without separators, and marks a disabled one with a minus.
    // They are read after DoPopup, so that they reflect the field's state at that moment.
    const auto shown = [](TQuickCustomMemo& field) {
        TPopupMenu* menu = field.GetPopupMenu();
        menu->DoPopup();
        std::string items;
        for (TMenuItem* item : menu->Items().Items())
            if (item->Visible() && !item->IsLine()) items += ToUTF8(item->Caption()) + (item->Enabled() ? " " : "- ");
        return items;
    };
    // Paste depends on the clipboard, so some text is put there first.
    Clipboard().SetAsText(u"x");
    Edit->SetText(u"abc");
    EXPECT_EQ(shown(*Edit), "Undo- Cut- Copy- Paste Clear- Select all Character map ");
    Memo->SetText(u"abc");
    Memo->SelectAll();
    EXPECT_EQ(shown(*Memo), "Undo- Cut Copy Paste Clear Select all Character map Edit Zoom in Zoom out ");
    Memo->SetOptions({qmWordBreak, qmPassword});
    EXPECT_EQ(shown(*Memo), "Undo- Cut- Copy- Paste Clear- Select all Character map Edit Zoom in Zoom out ");
    // Read-only greys Paste as well, and the items for the character map and for editing disappear
    // altogether.
    Memo->SetAccessMode(qmReadOnly);
    EXPECT_EQ(shown(*Memo), "Undo- Cut- Copy- Paste- Clear- Select all Zoom in Zoom out ");
}

TEST_F(QuickMemoTest, ScrollingEqualsAFullRepaint) {
    TString text;
    for (int i = 0; i < 300; ++i) text += u"line " + IntToStr(i) + (i % 7 == 3 ? u" \uE5A0dimmed" : u"") + u'\r';
    Memo->SetText(text);
    Memo->SetStyle(psPaintBg);
    Focus(*Memo);
    Memo->SelectAll();
    PumpMessages();
    // The memo is 120 high. The move to 37 leaves most rows in view, while the later jumps, such
    // as 343 pixels to 380, leave none; the last two go upwards.
    for (int position : {37, 380, 1999, 1200, 5}) {
        Memo->ScrollTo(trVertical, position, {});
        Memo->Update();
        PumpMessages();
        // What scrolling has left on the screen must equal a complete painting, selection
        // included. Stops at the first mismatch, as later positions would build on a wrong
        // picture.
        ASSERT_EQ(Difference(*Screenshot(Sheet.Root().Handle()), *Sheet.Render()), TRect{}) << position;
    }
}

TEST_F(QuickMemoTest, Pictures) {
    Edit->SetText(u"A single line");
    Edit->SetStyle(psPaintBg);
    Memo->SetText(u"Several lines of text that wrap at their words, with a selection in the middle.\rA second "
                  u"paragraph.");
    Memo->SetStyle(psPaintBg);
    Other->SetOptions({qmSingleLine, qmNumerical});
    Other->SetAlignment(taRightJustify);
    Other->SetStyle(psPaintBg);
    Other->SetText(u"1.25");
    Focus(*Memo);
    Memo->SetFocus();
    TypeKey(VK_HOME, {ssCtrl});
    // Passes over "Several lines of " and then selects the three words "text that wrap ".
    for (int i = 0; i < 3; ++i) TypeKey(VK_RIGHT, {ssCtrl});
    for (int i = 0; i < 3; ++i) TypeKey(VK_RIGHT, {ssCtrl, ssShift});
    Sheet.Save(u"Memo", 2);
    const TOwned<TDIB> picture = Sheet.Render();
    // Checks merely that something was drawn; the saved picture is not compared with another one.
    EXPECT_GT(InkArea(*picture), 100);
}

TEST(QuickMemoStyles, Pictures) {
    TManualClock clock;
    TSheet sheet(460, 250);
    struct TSample {
        TQuickCustomMemo* Field;
        TStringView Label;
    };
    // Dresses a field and writes its label 14 pixels above it. It returns the common base type, so
    // the settings that follow must all be ones that edits and memos share.
    const auto add = [&sheet](TQuickCustomMemo* field, TStringView text, TStringView label, int x, int y) {
        field->NeedQuickFont().SetName(u"P_Normal");
        field->QuickFont()->SetColor(TColor{0xE0E0E0});
        field->SetColor(TColor{0x302C28});
        field->SetText(text);
        sheet.Label(x, y - 14, label);
        return field;
    };
    auto* sober = add(sheet.Add<TQuickEdit>({10, 20, 200, 22}), u"Sober", u"psSober", 10, 20);
    sober->SetStyle(psSober);
    auto* password = add(sheet.Add<TQuickEdit>({240, 20, 200, 22}), u"secret word", u"qmPassword", 240, 20);
    password->SetOptions({qmSingleLine, qmPassword});
    password->SetStyle(psSober);
    auto* readOnly = add(sheet.Add<TQuickMemo>({10, 70, 200, 80}),
                         u"A read-only memo shows its selection fainter, and no caret.", u"qmReadOnly", 10, 70);
    readOnly->SetStyle(psSober);
    readOnly->SetAccessMode(qmReadOnly);
    readOnly->SetSelColor(TARGB{0xFF0080FF});
    auto* fading = add(sheet.Add<TQuickMemo>({240, 70, 200, 80}),
                       u"The rows of the margins fade into the background at the top and the bottom of a view that "
                       u"is scrolled.",
                       u"qmVFadeOut", 240, 70);
    fading->SetStyle(psSober);
    fading->SetOptions({qmWordBreak, qmVFadeOut, qmFillWidth});
    fading->SetTextMargins({4, 6});
    fading->SetAccessMode(qmViewOnly);
    auto* centred = add(sheet.Add<TQuickEdit>({10, 190, 200, 22}), u"centred", u"taCenter", 10, 190);
    centred->SetAlignment(taCenter);
    centred->SetStyle(psSoberFocus);
    auto* numeric = add(sheet.Add<TQuickEdit>({240, 190, 200, 22}), u"-12.75", u"qmNumerical", 240, 190);
    numeric->SetOptions({qmSingleLine, qmNumerical});
    numeric->SetAlignment(taRightJustify);
    numeric->SetStyle(psSober);
    sheet.Load();
    readOnly->SelectAll();
    // Scrolled a little, so that text runs out of view at the top as well and the fade can be seen
    // at both margins.
    fading->SetVPos(8);
    sheet.Save(u"MemoStyles", 2);
}

} // namespace
} // namespace kestrin
