/*
 * Holds a text with its caret and selection, and edits it by whole-state replacement. The edits
 * work out a range and a text and pass both to Replace, which saves the state for Undo, moves the
 * caret behind the new text and drops the selection. Stored places may be out of date after the
 * text changes, so the readers snap them each time. SetText bypasses Replace and forgets the saved
 * state.
 */
#include "controls/text/MemoModel.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

// Folding first lets accented letters count. Letters that do not fold to A to Z, such as those of
// other scripts, separate words.
bool IsWordChar(char16_t character) {
    const char16_t folded = FoldLatinChar(character);
    return IsDigit(folded) || (folded >= u'A' && folded <= u'Z');
}

} // namespace

char16_t FoldLatinChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (c < 0xC0) {
        return c;
    }
    const auto within = [c](char16_t from, char16_t to) { return c >= from && c <= to; };
    if (within(0xC0, 0xC5) || within(0xE0, 0xE5)) return u'A';
    if (c == 0xC7 || c == 0xE7) return u'C';
    if (within(0xC8, 0xCB) || within(0xE8, 0xEB)) return u'E';
    if (within(0xCC, 0xCF) || within(0xEC, 0xEF)) return u'I';
    if (c == 0xD0) return u'D';
    if (c == 0xD1 || c == 0xF1) return u'N';
    if (within(0xD2, 0xD6) || c == 0xD8 || within(0xF2, 0xF6) || c == 0xF8) return u'O';
    if (within(0xD9, 0xDC) || within(0xF9, 0xFC)) return u'U';
    if (c == 0xDD || c == 0xFD || c == 0xFF || c == 0x178) return u'Y';
    if (c == 0x160 || c == 0x161) return u'S';
    return c;
}

void TMemoModel::SetText(TStringView text) {
    FState.Text = Normalized(text);
    if (static_cast<int>(FState.Text.size()) > MaxLength) {
        // Snap measures the text just stored, so the cut cannot leave half a surrogate pair: with
        // a pair at 4 and 5, a limit of 5 cuts at 4.
        FState.Text.resize(static_cast<size_t>(Snap(MaxLength)));
    }
    FState.SelStart = FState.SelEnd = -1;
    // In a text of several lines the caret keeps its old place, which Caret brings inside the new
    // text.
    if (SingleLine) FState.Caret = Length();
    FUndoState.reset();
}

int TMemoModel::Snap(int place) const {
    place = std::clamp(place, 0, Length());
    // Goes to the front of the pair, so a place of 3 between its halves becomes 2.
    return SplitsPair(place) ? place - 1 : place;
}

bool TMemoModel::SplitsPair(int place) const {
    const TString& text = Text();
    return place > 0 && place < Length() && IsHighSurrogate(text[static_cast<size_t>(place - 1)]) &&
           IsLowSurrogate(text[static_cast<size_t>(place)]);
}

TString TMemoModel::Normalized(TStringView text) const {
    TString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t character = text[i];
        // Skips the LF of a CR LF pair, so that the pair counts as one break and "a", CR, LF, "b"
        // comes out three long.
        if (character == CR && i + 1 < text.size() && text[i + 1] == LF) ++i;
        // A lone LF would break a line for the font but not for the paragraph keys, so it becomes a CR too.
        if (character == LF) character = CR;
        if (character == CR && SingleLine) character = u' ';
        result += character;
    }
    return result;
}

void TMemoModel::MoveCaret(int place, bool extend) {
    if (extend) {
        // Without a selection the anchor is the caret, so it must be read before the caret moves
        // below.
        const int anchor = SelectionAnchor();
        FState.SelStart = anchor;
        FState.SelEnd = Snap(place);
    } else {
        FState.SelStart = FState.SelEnd = -1;
    }
    FState.Caret = Snap(place);
}

void TMemoModel::Select(int anchor, int end) {
    FState.SelStart = Snap(anchor);
    FState.SelEnd = Snap(end);
    FState.Caret = FState.SelEnd;
}

TTextRange TMemoModel::GetSelRange() const {
    if (FState.SelStart < 0 || FState.SelEnd < 0) return {Caret(), Caret()};
    const int a = Snap(FState.SelStart);
    const int b = Snap(FState.SelEnd);
    return {std::min(a, b), std::max(a, b)};
}

TString TMemoModel::GetSelText() const {
    const TTextRange range = GetSelRange();
    return Text().substr(static_cast<size_t>(range.Start), static_cast<size_t>(range.End - range.Start));
}

int TMemoModel::Step(int direction, TTextUnit unit) const {
    int place = std::clamp(Caret() + direction, 0, Length());
    // Goes on in the same direction. Snapping would always go back, and a step forward from 2 over
    // a pair at 2 and 3 would never get past it.
    if (SplitsPair(place)) place += direction;
    return unit == tuCharacter ? place : MoveByWord(place, direction, unit);
}

int TMemoModel::MoveByWord(int place, int direction, TTextUnit unit) const {
    // Q counts characters from 1, as a place does from 0 before them.
    const TString& text = Text();
    const int length = Length();
    const auto inRange = [length](int q) { return q >= 1 && q <= length; };
    const auto at = [&text](int q) { return text[static_cast<size_t>(q - 1)]; };

    // Both cases first go back to a word or paragraph character, even when moving forward, and
    // then run through it. In "one two", place 5 is q = 6; going back stops on the blank at 4, and
    // the result is place 4, before "two". Going forward from place 0 also gives 4.
    int q = std::min(place + 1, length);
    if (unit == tuParagraph) {
        while (inRange(q) && at(q) == CR) --q;
        while (inRange(q) && at(q) != CR) q += direction;
        if (direction < 0) {
            ++q;
        } else {
            while (inRange(q) && at(q) == CR) q += direction;
        }
    } else {
        while (inRange(q) && !IsWordChar(at(q))) --q;
        while (inRange(q) && IsWordChar(at(q))) q += direction;
        // Backwards the run ends on the character before the word, or at 0, so one is added again.
        // Forwards the blanks after the word are skipped too, but not a line break.
        if (direction < 0) {
            ++q;
        } else {
            while (inRange(q) && !IsWordChar(at(q)) && at(q) != CR) q += direction;
        }
    }
    return Snap(q - 1);
}

// On an empty paragraph this and ParagraphEnd both return the caret.
int TMemoModel::ParagraphStart() const {
    int place = Caret();
    while (place > 0 && Text()[static_cast<size_t>(place - 1)] != CR) --place;
    return place;
}

int TMemoModel::ParagraphEnd() const {
    int place = Caret();
    while (place < Length() && Text()[static_cast<size_t>(place)] != CR) ++place;
    return place;
}

// The range must be ordered and lie inside the text.
void TMemoModel::Replace(TTextRange range, TStringView text) {
    // Copied before anything changes, so Undo brings back the caret and selection along with the
    // text.
    FUndoState = FState;
    FState.Text.replace(static_cast<size_t>(range.Start), static_cast<size_t>(range.End - range.Start), text);
    FState.Caret = range.Start + static_cast<int>(text.size());
    // A selection that an edit leaves behind, even an empty one, would swallow the next Backspace.
    FState.SelStart = FState.SelEnd = -1;
}

bool TMemoModel::InsertChar(char16_t character) {
    const TTextRange range = GetSelRange();
    // Replacing a selection does not lengthen the text, so it is allowed even at the limit.
    if (range.IsEmpty() && Length() >= MaxLength) return false;
    const char16_t normalized = (character == CR || character == LF) && SingleLine ? u' ' : character;
    Replace(range, TStringView(&normalized, 1));
    return true;
}

void TMemoModel::InsertText(TStringView text) {
    const TTextRange range = GetSelRange();
    TString insert = Normalized(text);
    // What does not fit is left out of the pasted text, never cut from the end of the old one.
    const int64_t room = int64_t{MaxLength} - (Length() - (range.End - range.Start));
    if (static_cast<int64_t>(insert.size()) > room) {
        // Room is negative when the text is already longer than the limit. With a limit of 10, a
        // text of 8 and 3 selected, 5 characters fit.
        size_t size = static_cast<size_t>(std::max<int64_t>(room, 0));
        // Rather one character less than a high surrogate without its partner.
        if (size > 0 && IsHighSurrogate(insert[size - 1])) --size;
        insert.resize(size);
    }
    // Returning here keeps the saved undo state from being replaced by an edit that changes
    // nothing.
    if (insert.empty() && range.IsEmpty()) return;
    Replace(range, insert);
}

void TMemoModel::DeleteSelection() {
    const TTextRange range = GetSelRange();
    if (!range.IsEmpty()) Replace(range, {});
}

void TMemoModel::Delete(int direction, TTextUnit unit) {
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    const int caret = Caret();
    if (direction > 0) {
        if (caret >= Length()) return;
        int end = Step(1, tuCharacter);
        // The word move may not advance: in " ab" at place 0 it finds no word behind and returns
        // 0. The single step makes sure that something is deleted.
        if (unit != tuCharacter) end = std::max(end, MoveByWord(caret, 1, unit));
        Replace({caret, end}, {});
    } else {
        if (caret <= 0) return;
        int start = Step(-1, tuCharacter);
        if (unit != tuCharacter) start = MoveByWord(start, -1, unit);
        Replace({start, caret}, {});
    }
}

void TMemoModel::Undo() {
    if (!FUndoState) return;
    // The state undone takes the place of the saved one, which is what makes the next call redo.
    std::swap(FState, *FUndoState);
}

} // namespace kestrin
