/*
 * Turns a job's text into cells, one for each character, and gives every cell a line and a pen
 * position. `Arrange` runs the stages in a fixed order: `ReadCells` finds glyphs and kerning,
 * `BreakLines` cuts the cells into lines, `ArrangeLine` spreads a line from 0 and then aligns it,
 * and `StackLines` sets the heights last. Each stage builds on what the earlier ones left in
 * `FCells` and `FLines`. The cells point into the glyph set, so a layout holds only until the
 * set's `Trim`.
 */
#include "tembrel/fonts/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace kestrin::fonts {
namespace {

using TKind = TCell::TKind;

constexpr char32_t Ellipsis = 0x2026;
constexpr char32_t Replacement = 0xFFFD;
/// Text fits a width that was rounded to the nearest pixel from its own measure.
constexpr double FitSlack = 0.5;

// Halves go up below zero too: -2.5 gives -2, so a shift by whole pixels never changes how a value
// rounds.
double RoundHalfUp(double value) {
    return std::floor(value + 0.5);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || (c >= 0x2000 && c <= 0x200A) || c == 0x3000;
}

/// Whether a line may end after this letter although no blank follows.
bool EndsWord(char32_t c) {
    const bool ideograph = (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
    return c == U'-' || c == 0x2013 || c == 0x2014 || ideograph;
}

/// Reads the character at the start of the text; CR LF is one.
TCell ReadCharacter(std::u16string_view text) {
    TCell cell;
    const char32_t unit = text[0], next = text.size() > 1 ? text[1] : 0;
    cell.Character = unit;
    // The top six bits tell the halves of a surrogate pair apart: D83D DE00 gives 0x10000 + 0xF400
    // + 0x200 = 0x1F600.
    if (unit >> 10 == 0xD800 >> 10 && next >> 10 == 0xDC00 >> 10) {
        cell.Character = 0x10000 + ((unit & 0x3FF) << 10 | (next & 0x3FF));
        cell.Units = 2;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        // Half a pair on its own still counts as one unit, so the positions stay in step with the
        // text.
        cell.Character = Replacement;
    } else if (unit == U'\r' && next == U'\n') {
        cell.Units = 2;
    }
    return cell;
}

/// The cells without the blanks and the line break at their end.
std::span<TCell> Trimmed(std::span<TCell> cells) {
    while (!cells.empty() && cells.back().Kind != TKind::Letter) cells = cells.first(cells.size() - 1);
    return cells;
}

} // namespace

void TTextLayout::Arrange(TGlyphSet& glyphs, const TQFTextJob& job) {
    FGlyphs = &glyphs;
    FFlags = job.Flags;
    FRect = {job.Left, job.Top, job.Right, job.Bottom};
    FMaxSpacing = job.MaxXSpacing;
    FSpacing = job.XSpacing;
    if (FSpacing == AutomaticSpacing) {
        FSpacing = glyphs.Params().Weight;
        if (Has(tfFillWidth)) FSpacing = std::min(FSpacing, FMaxSpacing);
    }
    // A whole pitch gives all line tops the same fraction of a pixel, so they round alike and the
    // lines stay evenly spaced.
    FLinePitch = std::nearbyint(glyphs.Metrics().LineHeight * job.YSpacing);

    ReadCells(job.Text ? job.Text : u"");
    BreakLines();
    for (TLine& line : FLines) ArrangeLine(line);
    StackLines();
}

void TTextLayout::ReadCells(std::u16string_view text) {
    FCells.clear();
    std::uint8_t opacity = 255;
    bool afterAmpersand = false;
    const TGlyph* previous = nullptr;
    while (!text.empty()) {
        TCell& cell = FCells.emplace_back(ReadCharacter(text));
        text.remove_prefix(cell.Units);
        const char32_t c = cell.Character;

        if (c == U'\r' || c == U'\n') {
            cell.Kind = TKind::LineBreak;
            previous = nullptr;
        } else if (const TGlyphRangeKind range = GetGlyphRangeKind(c); range != grText) {
            // The code's low byte sets the opacity of all that follows, across line breaks too,
            // until the next code. Its own cell stays a mark without a glyph.
            if (range == grOpacityCode) opacity = (c & 0xFF) != 0 ? c & 0xFF : 255;
        } else if (c == U'&' && !Has(tfLiteral) && !afterAmpersand && !text.empty() && text[0] > u' ') {
            afterAmpersand = true; // One before a blank, as in "Drum & Bass", marks nothing and stays.
        } else {
            cell.Glyph = &FGlyphs->Find(c);
            cell.Opacity = opacity;
            // "&File" underlines the F; "&&" draws one plain ampersand.
            cell.Underlined = afterAmpersand && c != U'&';
            afterAmpersand = false;
            // An accent is drawn but stays a mark. It leaves `previous` alone, so the letters on
            // either side of it still kern.
            if (cell.Glyph->Advance == 0) continue;
            cell.Kind = IsBlank(c) ? TKind::Blank : TKind::Letter;
            if (previous) cell.Kerning = FGlyphs->Kerning(*previous, *cell.Glyph);
            previous = cell.Glyph;
        }
    }
}

// Lines

void TTextLayout::BreakLines() {
    FLines.clear();
    // Even an empty text gets one line, which `StackLines` and the results count on. A line break
    // at the very end opens no further line.
    do {
        FLines.push_back(FindLine(FLines.empty() ? 0 : FLines.back().End));
    } while (FLines.back().End < FCells.size());
}

TLine TTextLayout::FindLine(std::size_t first) const {
    const double room = FRect.Right - FRect.Left + FitSlack;
    double pen = 0;
    bool started = false, wordEnded = false;
    std::size_t wordStart = first;
    for (std::size_t i = first; i < FCells.size(); ++i) {
        const TCell& cell = FCells[i];
        if (cell.Kind == TKind::LineBreak) return {first, i + 1};
        if (!cell.HasWidth() || !Has(tfWrapMask)) continue;

        // The first cell with a width has nothing to its left, so it adds neither kerning nor
        // spacing.
        pen += cell.Glyph->Advance + (started ? cell.Kerning + FSpacing : 0);
        // Blanks hang over the edge, so that no line starts with the gap between two words.
        if (cell.Kind == TKind::Letter) {
            if (wordEnded) wordStart = i;
            // `started` keeps at least one cell with a width on the line, so breaking always moves
            // on however narrow the rectangle is. A word that fills the line from its start is cut
            // at the letter that no longer fits.
            if (started && pen > room) return {first, Has(tfWordWrap) && wordStart > first ? wordStart : i, true};
        }
        // A hyphen that opens the line does not end a word, so "-5" stays whole there.
        wordEnded = cell.Kind == TKind::Blank || (started && EndsWord(cell.Character));
        started = true;
    }
    return {first, FCells.size()};
}

void TTextLayout::ArrangeLine(TLine& line) {
    double width = Spread(Cells(line), FSpacing, 0);
    if (Has(tfEllipsisMask) && width > FRect.Right - FRect.Left + FitSlack) {
        Elide(Trimmed(Cells(line)));
        // The ellipsis changes which cells have a width, so the line is spread anew.
        width = Spread(Cells(line), FSpacing, 0);
    } else if (Has(tfJustify) ? line.Wrapped : Has(tfFillWidth)) {
        // With `tfJustify` only wrapped lines are stretched; the last line of a paragraph keeps
        // its natural width.
        width = Stretch(line, width);
    }
    AlignLine(line, width);
}

double TTextLayout::Spread(std::span<TCell> cells, double letterSpacing, double blankSpacing) const {
    double pen = 0, width = 0;
    TCell* previous = nullptr;
    for (TCell& cell : cells) {
        if (!cell.HasWidth()) {
            cell.Left = cell.Right = pen;
            continue;
        }
        if (previous) {
            pen += cell.Kerning + letterSpacing;
            // A cell reaches up to the next one, so no gap lies between them: advances of 10 and 8
            // with a spacing of 1 give 0 to 11 and 11 to 19.
            previous->Right = pen;
            // Marks without a glyph move to the new pen, while accents stay where their letter's
            // advance ended.
            for (TCell* between = previous + 1; between != &cell; ++between)
                if (!between->Glyph) between->Left = between->Right = pen;
        }
        cell.Left = pen;
        cell.Right = pen += cell.Glyph->Advance + (cell.Kind == TKind::Blank ? blankSpacing : 0);
        // Blanks at the end are placed but not counted, unless the job keeps them.
        if (cell.Kind == TKind::Letter || Has(tfKeepBlanks)) width = pen;
        previous = &cell;
    }
    return width;
}

double TTextLayout::Stretch(const TLine& line, double width) {
    const auto content = Has(tfKeepBlanks) ? Cells(line) : Trimmed(Cells(line));
    const auto gaps = static_cast<double>(std::ranges::count_if(content, &TCell::HasWidth) - 1);
    const auto blanks = static_cast<double>(std::ranges::count(content, TKind::Blank, &TCell::Kind));
    const double spare = FRect.Right - FRect.Left - width;
    // A single character has no gap to widen, and a line that is already too wide is never
    // squeezed.
    if (gaps < 1 || !(spare > 0)) return width;

    // With blanks to widen, letters take only a little of it: spaced-out words are hard to read.
    constexpr double LettersShare = 0.25;
    const bool widenBlanks = Has(tfJustify) && blanks > 0;
    const double wanted = Has(tfFillWidth) ? spare * (widenBlanks ? LettersShare : 1) / gaps : 0;
    const double perGap = std::max(0.0, std::min(wanted, FMaxSpacing - FSpacing));
    // What the letters leave goes to the blanks. With 40 to spare, 10 gaps and 2 blanks, letters
    // that may fill take 1 per gap and each blank gets 15; if the limit allows only 0.5 per gap,
    // each blank gets 17.5.
    return Spread(Cells(line), FSpacing + perGap, widenBlanks ? (spare - perGap * gaps) / blanks : 0);
}

/// Replaces the end, the start or the middle of cells that have been spread by an ellipsis.
void TTextLayout::Elide(std::span<TCell> cells) {
    if (std::ranges::count_if(cells, &TCell::HasWidth) < 2) return;
    TGlyph& dots = FGlyphs->Find(Ellipsis);
    const double width = cells.back().Right;
    const double room = FRect.Right - FRect.Left - dots.Advance;
    // The caller's width may have counted blanks at the end, which are trimmed off here; without
    // them the text may fit after all.
    if (width <= FRect.Right - FRect.Left + FitSlack) return;

    const TTextFlags place = FFlags & tfEllipsisMask;
    const double headRoom = place == tfEndEllipsis ? room : place == tfStartEllipsis ? 0 : room / 2;
    // The dots replace the cells from `head` up to `tail`, which is never an empty range. Take
    // five letters of 10 without spacing, dots of 10 and a width of 35, so `room` is 25: an
    // ellipsis at the end keeps two letters, one in the middle keeps the first and the last.
    std::size_t head = 0, tail = cells.size();
    while (head + 1 < tail && (!cells[head].HasWidth() || cells[head].Right <= headRoom)) ++head;
    while (head > 0 && cells[head - 1].Kind == TKind::Blank) --head;
    if (place != tfEndEllipsis) {
        const double tailRoom = room - cells[head].Left - FSpacing;
        while (tail > head + 1 && width - cells[tail - 1].Left <= tailRoom) --tail;
        while (tail < cells.size() && cells[tail].Kind != TKind::Letter) ++tail;
    }

    // The cells stay in the list without a width, so `GetPositions` still has an entry for every
    // unit of the text.
    for (TCell& cell : cells.subspan(head, tail - head)) {
        cell.Kind = TKind::Elided;
        cell.Glyph = nullptr;
        cell.Underlined = false;
        cell.Kerning = 0;
    }
    cells[head].Kind = TKind::Letter;
    cells[head].Glyph = &dots;
    // This kerning was measured against a letter that is now gone.
    if (tail < cells.size()) cells[tail].Kerning = 0;
}

void TTextLayout::AlignLine(TLine& line, double width) {
    // Only whole pixels are added, so that a word looks the same however it is aligned.
    const double spare = FRect.Right - FRect.Left - width;
    double left = FRect.Left + (Has(tfCenter) ? RoundHalfUp(spare / 2) : Has(tfRight) ? std::floor(spare) : 0);
    if (Has(tfKeepInside) && !Has(tfCenter)) {
        const TBox ink = InkOf(line);
        left += Has(tfRight) ? std::min(0.0, std::floor(FRect.Right - left - ink.Right))
                             : std::max(0.0, std::ceil(-ink.Left));
    }
    for (TCell& cell : Cells(line)) {
        cell.Left += left;
        cell.Right += left;
    }
    line.Left = left;
    line.Right = left + width;
}

void TTextLayout::StackLines() {
    const TQFMetrics& metrics = FGlyphs->Metrics();
    const double belowFirst = static_cast<double>(FLines.size() - 1) * FLinePitch;
    const double middle = (FRect.Top + FRect.Bottom) / 2;
    // Until the last loop `BaseLine` holds the distance from the first line, which `InkBox` needs
    // for `tfVCenterGlyph`.
    for (std::size_t i = 0; i < FLines.size(); ++i) FLines[i].BaseLine = static_cast<double>(i) * FLinePitch;

    double top = FRect.Top;
    switch (FFlags & tfVerticalMask) {
    case tfBaseLine: top -= metrics.BaseLine; break;
    case tfBottom: top = FRect.Bottom - belowFirst - metrics.LineHeight; break;
    case tfVCenter: top = middle - (belowFirst + metrics.LineHeight) / 2; break;
    // This puts the first base line half the text height below the middle, less half the way to
    // the last line: 5 below for one line with a text height of 10.
    case tfVCenterCapitals: top = middle + (RoundHalfUp(metrics.TextHeight) - belowFirst) / 2 - metrics.BaseLine; break;
    case tfVCenterGlyph: {
        const TBox ink = InkBox();
        top = middle - (ink.Top + ink.Bottom) / 2 - metrics.BaseLine;
        break;
    }
    default: break;
    }

    for (TLine& line : FLines) {
        line.Top = top + line.BaseLine;
        // The top is rounded before the base line is added, so every line lands on a whole pixel
        // as long as the metric is whole.
        line.BaseLine = RoundHalfUp(line.Top) + metrics.BaseLine;
    }
}

// Results

TBox TTextLayout::LayoutBox() const {
    TBox box{FLines[0].Left, FLines[0].Top, FLines[0].Right, FLines.back().Top + FGlyphs->Metrics().LineHeight};
    for (const TLine& line : FLines) {
        box.Left = std::min(box.Left, line.Left);
        box.Right = std::max(box.Right, line.Right);
    }
    return box;
}

TBox TTextLayout::InkOf(const TLine& line) const {
    TBox ink;
    for (const TCell& cell : CellsOf(line)) {
        if (!cell.Glyph || cell.Glyph->Ink.IsEmpty()) continue;
        // The running box goes in as the argument because it starts out empty, and an empty
        // argument adds nothing.
        ink = cell.Glyph->Ink.Moved(cell.Left, line.BaseLine).United(ink);
    }
    return ink;
}

TBox TTextLayout::InkBox() const {
    TBox ink;
    for (const TLine& line : FLines)
        if (const TBox lineInk = InkOf(line); !lineInk.IsEmpty()) ink = lineInk.United(ink);
    return ink.IsEmpty() ? TBox{}.Moved(FLines[0].Left, FLines[0].BaseLine) : ink;
}

void TTextLayout::GetPositions(TQFCharPos* positions) const {
    auto end = static_cast<float>(FLines[0].Left);
    for (const TLine& line : FLines) {
        const auto top = static_cast<float>(line.Top);
        for (const TCell& cell : CellsOf(line)) {
            end = static_cast<float>(cell.Right);
            *positions++ = {static_cast<float>(cell.Left), end, top};
            // The second unit of a surrogate pair or a CR LF gets an entry of no width at the
            // cell's right edge.
            if (cell.Units == 2) *positions++ = {end, end, top};
        }
    }
    *positions = {end, end, static_cast<float>(FLines.back().Top + FLinePitch)};
}

} // namespace kestrin::fonts
