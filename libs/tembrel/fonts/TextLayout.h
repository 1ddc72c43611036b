#pragma once

#include "tembrel/fonts/GlyphSet.h"

#include <string_view>

namespace kestrin::fonts {

/// One character of a text, with its place.
struct TCell {
    enum class TKind : std::uint8_t {
        Letter,
        Blank,
        Mark, ///< Has no width and belongs to the letter before it: an accent, a style code, an accelerator's "&".
        LineBreak,
        Elided, ///< Gave way to an ellipsis.
    };

    TGlyph* Glyph = nullptr; ///< Null when there is nothing to draw.
    char32_t Character = 0;
    TKind Kind = TKind::Mark;
    std::uint8_t Units = 1; ///< UTF-16 units of the text.
    std::uint8_t Opacity = 255;
    bool Underlined = false;
    double Kerning = 0; ///< With the letter before it.
    double Left = 0;    ///< The pen.
    double Right = 0;

    bool HasWidth() const { return Kind == TKind::Letter || Kind == TKind::Blank; }
};

struct TLine {
    std::size_t First = 0; ///< Its cells, up to and including its line break.
    std::size_t End = 0;
    bool Wrapped = false; ///< The paragraph goes on below.
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double BaseLine = 0; ///< A whole number, so that the glyphs' hinting holds.
};

/// Breaks a job's text into lines and places every character. It keeps its memory from job to job.
class TTextLayout {
public:
    void Arrange(TGlyphSet& glyphs, const TQFTextJob& job);

    std::span<const TLine> Lines() const { return FLines; }
    std::span<const TCell> CellsOf(const TLine& line) const {
        return std::span(FCells).subspan(line.First, line.End - line.First);
    }
    TBox LayoutBox() const;
    /// A point at the start of the first base line when there is no ink.
    TBox InkBox() const;
    /// Writes an entry for each unit of the text and one more.
    void GetPositions(TQFCharPos* positions) const;

private:
    bool Has(TTextFlags flags) const { return (FFlags & flags) != 0; }
    std::span<TCell> Cells(const TLine& line) { return std::span(FCells).subspan(line.First, line.End - line.First); }

    void ReadCells(std::u16string_view text);
    void BreakLines();
    /// Where the line that starts at `first` has to end.
    TLine FindLine(std::size_t first) const;
    void ArrangeLine(TLine& line);
    /// Sets the cells side by side from 0 and returns the width.
    double Spread(std::span<TCell> cells, double letterSpacing, double blankSpacing) const;
    /// Hands what a line leaves of the rectangle's width to its letters and blanks, and returns the new width.
    double Stretch(const TLine& line, double width);
    void Elide(std::span<TCell> cells);
    void AlignLine(TLine& line, double width);
    void StackLines();
    TBox InkOf(const TLine& line) const;

    TGlyphSet* FGlyphs = nullptr;
    TTextFlags FFlags = tfLeft;
    TBox FRect;
    double FSpacing = 0;
    double FMaxSpacing = 0;
    double FLinePitch = 0;
    std::vector<TCell> FCells;
    std::vector<TLine> FLines;
};

} // namespace kestrin::fonts
