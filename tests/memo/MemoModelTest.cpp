/*
 * Exercises the text, caret, selection and undo state of a memo without a window or font. Most
 * tests start from ModelWith, make a few edits and compare text and caret with values worked out
 * by hand. The last one runs thousands of random edits on the model and on a plain string side by
 * side, and stops at the first step where they disagree.
 */
#include "controls/text/MemoModel.h"
#include "support/Test.h"

#include <random>

namespace kestrin {
namespace {

// SingleLine has to be set before the text, because it decides whether line breaks are kept or
// become spaces. SetText leaves the caret at the end.
TMemoModel ModelWith(TStringView text, bool singleLine = false) {
    TMemoModel model;
    model.SingleLine = singleLine;
    model.SetText(text);
    return model;
}

TEST(MemoModel, CtrlLeftStepsOneCharacterAndThenByWord) {
    TMemoModel model = ModelWith(u"hello world foo");
    model.MoveCaret(model.Length(), false);
    std::vector<int> stops;
    for (int i = 0; i < 4; ++i) {
        model.MoveCaret(model.Step(-1, tuWord), false);
        stops.push_back(model.Caret());
    }
    // The words begin at 0, 6 and 12. A caret already at a word's start goes on to the word
    // before, 12 to 6, and the fourth step finds nothing and stays at 0.
    EXPECT_EQ(stops, (std::vector<int>{12, 6, 0, 0}));

    stops.clear();
    for (int i = 0; i < 4; ++i) {
        model.MoveCaret(model.Step(1, tuWord), false);
        stops.push_back(model.Caret());
    }
    EXPECT_EQ(stops, (std::vector<int>{6, 12, 15, 15}));
}

TEST(MemoModel, WordsAndParagraphsAroundAPlace) {
    // The three breaks are at 11, 12 and 13, so the next paragraph begins at 14.
    const TMemoModel model = ModelWith(u"hello world\r\r\rnext line");
    // A double click selects a word with what follows it, up to a line break.
    EXPECT_EQ(model.MoveByWord(8, 1, tuWord), 11);
    EXPECT_EQ(model.MoveByWord(8, -1, tuWord), 6);
    EXPECT_EQ(model.MoveByWord(2, 1, tuWord), 6);
    // A paragraph takes its run of line breaks with it.
    EXPECT_EQ(model.MoveByWord(3, -1, tuParagraph), 0);
    EXPECT_EQ(model.MoveByWord(3, 1, tuParagraph), 14);
    // Accented capitals and small letters are word characters alike.
    EXPECT_EQ(ModelWith(u"Äpfel élan").MoveByWord(0, 1, tuWord), 6);
    EXPECT_EQ(FoldLatinChar(u'ÿ'), u'Y');
    EXPECT_EQ(FoldLatinChar(u'š'), u'S');
    // The multiplication sign sits among the accented capitals in Latin-1 but is no letter, so it
    // must come back unchanged.
    EXPECT_EQ(FoldLatinChar(u'×'), u'×');
}

TEST(MemoModel, DeletingWordsAndCharacters) {
    // Direction -1 deletes as Backspace does and 1 as Delete does. The last two cases stand at an
    // end of the text with nothing to remove, and neither text nor caret may change.
    struct TCase {
        int Caret;
        int Direction;
        TTextUnit Unit;
        TStringView Expected;
        int ExpectedCaret;
    };
    const TCase cases[] = {
        {11, -1, tuWord, u"hello ", 6},        {0, 1, tuWord, u"world", 0},
        {5, 1, tuCharacter, u"helloworld", 5}, {5, -1, tuCharacter, u"hell world", 4},
        {0, -1, tuWord, u"hello world", 0},    {11, 1, tuWord, u"hello world", 11},
    };
    for (const TCase& c : cases) {
        TMemoModel model = ModelWith(u"hello world");
        model.MoveCaret(c.Caret, false);
        model.Delete(c.Direction, c.Unit);
        EXPECT_EQ(model.Text(), c.Expected) << c.Caret << " " << c.Direction;
        EXPECT_EQ(model.Caret(), c.ExpectedCaret);
    }
}

TEST(MemoModel, SurrogatePairsStayWhole) {
    // The emoji takes two UTF-16 units, 1 and 2, which puts the b at 3 and makes the length 4.
    TMemoModel model = ModelWith(u"a\U0001F3B9b");
    model.MoveCaret(2, false); // The middle of the pair.
    EXPECT_EQ(model.Caret(), 1);
    model.MoveCaret(model.Step(1, tuCharacter), false);
    EXPECT_EQ(model.Caret(), 3);
    model.Delete(-1, tuCharacter);
    EXPECT_EQ(model.Text(), u"ab");
    model.Undo();
    model.MaxLength = 6; // Room for one pair, not for two.
    model.MoveCaret(4, false);
    // With 4 of 6 units used, two are free. The first pair fits, and the second is dropped whole
    // rather than cut in half.
    model.InsertText(u"\U0001F3B9\U0001F3B9");
    EXPECT_EQ(model.Text(), u"a\U0001F3B9b\U0001F3B9");
}

TEST(MemoModel, LineBreaksBecomeALoneCROrASpace) {
    EXPECT_EQ(ModelWith(u"a\r\nb\nc\rd").Text(), u"a\rb\rc\rd");
    TMemoModel field = ModelWith(u"", true);
    // The pair of CR and LF counts as one break and so gives one space, not two.
    field.InsertText(u"a\r\nb");
    EXPECT_EQ(field.Text(), u"a b");
    field.InsertChar(u'\r');
    EXPECT_EQ(field.Text(), u"a b ");
    EXPECT_EQ(ModelWith(u"xyz", true).Caret(), 3);
}

TEST(MemoModel, UndoSwapsWithTheStateBeforeTheLastEdit) {
    TMemoModel model;
    model.SingleLine = false;
    EXPECT_FALSE(model.CanUndo());
    model.InsertChar(u'a');
    model.InsertChar(u'b');
    model.Undo();
    EXPECT_EQ(model.Text(), u"a");
    EXPECT_EQ(model.Caret(), 1);
    // There is a single saved state, and Undo swaps it with the present one. A second Undo
    // therefore redoes the b instead of going back to the empty text.
    model.Undo();
    EXPECT_EQ(model.Text(), u"ab");
    model.SetText(u"new");
    EXPECT_FALSE(model.CanUndo());
}

TEST(MemoModel, AnEmptySelectionIsNoneAndEditsDropIt) {
    TMemoModel model = ModelWith(u"abc");
    model.Select(1, 1);
    EXPECT_FALSE(model.HasSelection());
    // If the empty selection at 1 were kept, the Backspace after the typing would remove that
    // selection, which is nothing, and leave the x behind.
    model.InsertChar(u'x');
    model.Delete(-1, tuCharacter);
    EXPECT_EQ(model.Text(), u"abc");

    // Selected backwards, from 3 to 1: the caret lands on the second argument, while the range is
    // still reported in ascending order.
    model.Select(3, 1);
    EXPECT_EQ(model.GetSelRange(), (TTextRange{1, 3}));
    EXPECT_EQ(model.GetSelText(), u"bc");
    EXPECT_EQ(model.Caret(), 1);
    model.InsertChar(u'z');
    EXPECT_EQ(model.Text(), u"az");
    EXPECT_FALSE(model.HasSelection());

    // Extending without a selection starts one at the caret.
    model.MoveCaret(0, false);
    model.MoveCaret(1, true);
    model.MoveCaret(2, true);
    EXPECT_EQ(model.GetSelText(), u"az");
    model.MoveCaret(1, false);
    EXPECT_FALSE(model.HasSelection());
}

TEST(MemoModel, MaxLengthRefusesTypingButLetsASelectionBeReplaced) {
    TMemoModel model = ModelWith(u"abcd");
    model.MaxLength = 4;
    EXPECT_FALSE(model.InsertChar(u'e'));
    // A full text leaves no room for a paste, not even for part of it.
    model.InsertText(u"xyz");
    EXPECT_EQ(model.Text(), u"abcd");
    model.Select(0, 2);
    EXPECT_TRUE(model.InsertChar(u'e'));
    EXPECT_EQ(model.Text(), u"ecd");
    // Replacing two characters with one has left room for one more, so only the x of the paste
    // goes in, at the caret behind the e.
    model.InsertText(u"xyz");
    EXPECT_EQ(model.Text(), u"excd");
}

// Random edits against a plain string, which knows nothing of pairs, paragraphs or undo beyond a copy.
TEST(MemoModel, RandomEditsAgreeWithAPlainString) {
    // A fixed seed repeats the same edits on each run, so the step number in a failure message can
    // be used to find it again.
    std::mt19937 random(7);
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // No character here needs a surrogate pair, which lets the plain string erase one unit for
    // each deleted character.
    const char16_t alphabet[] = u"ab \r.9";
    TMemoModel model = ModelWith(u"");
    TString text;
    TString saved;
    bool canUndo = false;
    for (int i = 0; i < 20000; ++i) {
        const int length = static_cast<int>(text.size());
        // Runs from -1 to length + 1, one beyond either end. With 3 characters that is -1 to 4, so
        // the model's clamping is tried along with valid places.
        const int a = below(length + 3) - 1;
        const int b = below(length + 3) - 1;
        const int lo = std::clamp(std::min(a, b), 0, length);
        const int hi = std::clamp(std::max(a, b), 0, length);
        switch (below(6)) {
        case 0: {
            const char16_t c = alphabet[below(6)];
            model.MoveCaret(a, false);
            saved = text;
            model.InsertChar(c);
            text.insert(static_cast<size_t>(std::clamp(a, 0, length)), 1, c);
            canUndo = true;
            break;
        }
        case 1:
            model.Select(a, b);
            // Deleting an empty range changes nothing, and so it must not replace the saved state.
            // The same holds below for an empty insertion and for a deletion at the text's end.
            if (lo < hi) {
                saved = text;
                canUndo = true;
            }
            model.DeleteSelection();
            text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
            break;
        case 2: {
            const TString piece(static_cast<size_t>(below(4)), alphabet[below(6)]);
            model.Select(a, b);
            if (lo < hi || !piece.empty()) {
                saved = text;
                canUndo = true;
            }
            model.InsertText(piece);
            text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), piece);
            break;
        }
        case 3: {
            model.MoveCaret(a, false);
            const int caret = std::clamp(a, 0, length);
            const int direction = below(2) ? 1 : -1;
            if (direction > 0 ? caret < length : caret > 0) {
                saved = text;
                canUndo = true;
                text.erase(static_cast<size_t>(direction > 0 ? caret : caret - 1), 1);
            }
            model.Delete(direction, tuCharacter);
            break;
        }
        case 4:
            // The swap mirrors the model's own undo: the state left behind becomes the one that
            // the next Undo returns to.
            if (canUndo) std::swap(text, saved);
            model.Undo();
            break;
        default:
            // Only caret and selection move here, so the comparison after the switch also proves
            // that moving never touches the text or the undo state.
            model.MoveCaret(b, below(2) != 0);
            model.MoveCaret(model.Step(below(2) ? 1 : -1, below(2) ? tuWord : tuParagraph), below(2) != 0);
            EXPECT_GE(model.Caret(), 0);
            EXPECT_LE(model.Caret(), model.Length());
            break;
        }
        ASSERT_EQ(model.Text(), text) << "after step " << i;
        ASSERT_EQ(model.CanUndo(), canUndo);
    }
}

} // namespace
} // namespace kestrin
