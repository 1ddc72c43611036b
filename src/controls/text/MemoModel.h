// The text of a text field, and the ways of changing it. Portable.
#pragma once

#include "base/Text.h"

#include <limits>

namespace kestrin {

/// A text with its caret and selection. Places lie between characters, from 0 before the first.
struct TQuickMemoStrings {
    TString Text;
    int Caret = 0;
    int SelStart = -1; ///< The selection's anchor; negative for none.
    int SelEnd = -1;   ///< The end that moves.
};

/// The places `Start` up to `End`.
struct TTextRange {
    int Start = 0;
    int End = 0;

    bool IsEmpty() const { return End <= Start; }
    bool operator==(const TTextRange&) const = default;
};

enum TTextUnit { tuCharacter, tuWord, tuParagraph };

/// Edits a text, with one level of undo. A line break is a lone CR. Any place may be passed in: it is brought inside
/// the text and out of the middle of a surrogate pair.
class TMemoModel {
public:
    bool SingleLine = true; ///< Line breaks that come in become spaces.
    int MaxLength = std::numeric_limits<int>::max();

    const TString& Text() const { return FState.Text; }
    int Length() const { return static_cast<int>(Text().size()); }
    /// Drops the selection and what could be undone.
    void SetText(TStringView text);

    // The caret and the selection

    int Caret() const { return Snap(FState.Caret); }
    /// With `extend` the selection follows, starting at the old caret if there is none. Otherwise it is dropped.
    void MoveCaret(int place, bool extend);
    void Select(int anchor, int end);
    void SelectAll() { Select(0, Length()); }
    int SelectionAnchor() const { return HasSelection() ? Snap(FState.SelStart) : Caret(); }
    /// Empty, at the caret, when nothing is selected.
    TTextRange GetSelRange() const;
    bool HasSelection() const { return !GetSelRange().IsEmpty(); }
    TString GetSelText() const;

    // Finding places. `direction` is -1 or 1.

    /// One character from the caret, or from there on to the start of a word.
    int Step(int direction, TTextUnit unit) const;
    /// Back to the start of the word or paragraph at `place`, or forward to the start of the next.
    int MoveByWord(int place, int direction, TTextUnit unit) const;
    int ParagraphStart() const;
    int ParagraphEnd() const;

    // Edits. Each replaces the selection, and can be undone.

    /// False when there is no room.
    bool InsertChar(char16_t character);
    void InsertText(TStringView text);
    void DeleteSelection();
    /// Without a selection, deletes a character or a word to one side of the caret.
    void Delete(int direction, TTextUnit unit);

    bool CanUndo() const { return FUndoState.has_value(); }
    /// A second call redoes.
    void Undo();

private:
    int Snap(int place) const;
    bool SplitsPair(int place) const;
    TString Normalized(TStringView text) const;
    void Replace(TTextRange range, TStringView text);

    TQuickMemoStrings FState;
    std::optional<TQuickMemoStrings> FUndoState;
};

/// The capital without its accent for a Latin letter; any other character as it is.
char16_t FoldLatinChar(char16_t character);

} // namespace kestrin
