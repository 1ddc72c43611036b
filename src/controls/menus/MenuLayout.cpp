#include "controls/menus/MenuLayout.h"

#include "forms/Captions.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {
namespace {

bool NeedsGutter(const TMenuItem* item) {
    return item->Checked() || item->RadioItem() || item->AutoCheck() || GutterGlyphOf(*item) != TQuickMenuItem::NoGlyph;
}

char16_t HotkeyOf(const TMenuItem& item) {
    return FlagsOf(item).Has(qmfNormalCaption) ? 0 : GetHotkey(item.Caption());
}

int Wrapped(int index, int count) {
    return (index % count + count) % count;
}

} // namespace

// Arranging

void TMenuLayout::Build(const TMenuItem& parent, const TMenuLayoutRules& rules) {
    FProps.IconWidth = 0;
    ChooseStrips(parent, rules);
    Infos.clear();
    Infos.reserve(parent.Items().size());
    for (TMenuItem* item : parent.Items()) {
        if (FlagsOf(*item).Has(qmfHideIfChild)) item->SetVisible(rules.Level == 0);
        Infos.push_back({item});
    }
    StackRows(rules);
    PlaceColumns();
}

void TMenuLayout::ChooseStrips(const TMenuItem& parent, const TMenuLayoutRules& rules) {
    ShowGutter = !rules.HideGutter || std::ranges::any_of(parent.Items(), NeedsGutter);
    ShowArrows = !rules.HideArrows || std::ranges::any_of(parent.Items(), &TMenuItem::Count);
}

int TMenuLayout::LabelWidth(const TMenuItem& item) const {
    if (FlagsOf(item).HasAny({qmfStartEllipsis, qmfEndEllipsis})) return 0;
    // A title may use the strips at both sides, which are added to every column later.
    const int indent = FProps.LabelIndent <= 0 ? FProps.TextMargin : 2 * FProps.LabelIndent - GutterWidth();
    return 2 * FProps.TextMargin + FProps.LabelFont.MeasureText(item.Caption().substr(1)).Width + 1 - ArrowWidth() +
           indent;
}

TSize TMenuLayout::MeasureItem(const TMenuItem& item) {
    switch (SeparatorKindOf(item)) {
    case skLine: return {0, 2 * FProps.LineMargin + FProps.LineThickness};
    case skLabel: return {LabelWidth(item), FProps.LabelRowHeight};
    case skNone: break;
    }
    if (const uint16_t icon = IconOf(item); icon != TQuickMenuItem::NoGlyph)
        FProps.IconWidth =
            std::max(FProps.IconWidth, FProps.GlyphFont.MeasureText(GlyphText(icon)).Width + FProps.IconPad);

    const TQuickFont& font = item.Default() ? FProps.BoldFont : FProps.Font;
    int width = font.MeasureText(item.Caption(), FlagsOf(item).Has(qmfNormalCaption) ? tfLiteral : tfLeft).Width;
    if (item.ShortCut())
        width += FProps.ShortCutFont.MeasureText(ShortCutToText(item.ShortCut())).Width + FProps.ShortCutGap;
    return {2 * FProps.TextMargin + width + 1, FProps.RowHeight};
}

void TMenuLayout::StackRows(const TMenuLayoutRules& rules) {
    const int top = FProps.Border + FProps.PadTop;
    const int padding = FProps.PadTop + FProps.PadBottom;
    int used = 0;
    int highest = 0;
    Columns.assign(1, {});
    for (int i = 0; i < std::ssize(Infos); ++i) {
        TMenuInfo& row = Infos[i];
        if (row.Item && row.Item->Visible()) {
            const TMenuBreak kind = row.Item->Break();
            TSize size = MeasureItem(*row.Item);
            if (rules.Canvas) row.Item->OnMeasureItem(row.Item, *rules.Canvas, size.Width, size.Height);
            if (kind != mbNone || padding + used + size.Height > rules.ColumnHeight) {
                Columns.back().Gap =
                    (kind == mbBreak ? FProps.Border : FProps.BarGap) + FProps.PadRight + FProps.PadLeft;
                Columns.push_back({i});
                used = 0;
            }
            Columns.back().Width = std::max(Columns.back().Width, size.Width);
            row.Rect = TRect::Bounds(0, top + used, 0, size.Height);
            used += size.Height;
            highest = std::max(highest, used);
        }
        row.Column = ColumnCount() - 1;
    }
    Size.Height = highest + padding + 2 * FProps.Border;
}

void TMenuLayout::PlaceColumns() {
    int x = FProps.Border + FProps.PadLeft;
    for (TColumnInfo& column : Columns) {
        column.Left = x;
        column.Width += GutterWidth() + ArrowWidth() + FProps.IconWidth;
        x += column.Width + column.Gap;
    }
    const int needed = x + FProps.PadRight + FProps.Border;
    Size.Width = std::max(needed, FProps.MinWidth);
    Columns.back().Width += Size.Width - needed;
    for (TMenuInfo& row : Infos) {
        row.Rect.Left = Columns[row.Column].Left;
        row.Rect.Right = row.Rect.Left + Columns[row.Column].Width;
    }
}

int TMenuLayout::SingleColumnWidth() const {
    const int widest = std::ranges::max(Columns, {}, &TColumnInfo::Width).Width;
    return widest + 2 * FProps.Border + FProps.PadLeft + FProps.PadRight;
}

// Finding rows

std::span<const TMenuInfo> TMenuLayout::RowsOf(int column) const {
    const auto end = column + 1 < ColumnCount() ? Infos.begin() + Columns[column + 1].FirstItem : Infos.end();
    return {Infos.begin() + Columns[column].FirstItem, end};
}

int TMenuLayout::RowOf(const TMenuItem* item) const {
    const auto found = std::ranges::find_if(Infos, [item](const TMenuInfo& row) { return row.Item == item; });
    return item && found != Infos.end() ? static_cast<int>(found - Infos.begin()) : NoRow;
}

int TMenuLayout::ColumnAt(int x) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (x < Columns[i].Left + Columns[i].Width + Columns[i].Gap - FProps.PadLeft) return i;
    return -1;
}

int TMenuLayout::RowAt(TPoint point) const {
    const int column = ColumnAt(point.X);
    if (column < 0) return NoRow;
    for (const TMenuInfo& row : RowsOf(column))
        if (row.IsShown() && row.Rect.Bottom > point.Y) return static_cast<int>(&row - Infos.data());
    return NoRow;
}

int TMenuLayout::InitialRow() const {
    int defaultRow = NoRow;
    int checkedRow = NoRow;
    bool allRadio = true;
    for (int i = 0; i < std::ssize(Infos); ++i) {
        const TMenuInfo& row = Infos[i];
        const bool radio = row.IsShown() && row.Item->RadioItem();
        allRadio &= radio;
        if (radio && row.Item->Checked()) checkedRow = i;
        if (row.IsSelectable() && row.Item->Default()) defaultRow = i;
    }
    return defaultRow == NoRow && allRadio ? checkedRow : defaultRow;
}

int TMenuLayout::Step(int from, int steps) const {
    if (std::ranges::none_of(Infos, &TMenuInfo::IsSelectable)) return NoRow;
    int row = from == NoRow && steps < 0 ? 0 : from;
    for (int left = std::abs(steps); left > 0; left -= Infos[row].IsSelectable())
        row = Wrapped(row + Sign(steps), static_cast<int>(Infos.size()));
    return row;
}

int TMenuLayout::RowInAdjacentColumn(int row, int direction) const {
    if (row == NoRow) return NoRow;
    const int middle = Infos[row].Rect.Center().Y;
    int nearest = NoRow;
    for (const TMenuInfo& candidate : RowsOf(Wrapped(Infos[row].Column + direction, ColumnCount()))) {
        if (!candidate.IsSelectable()) continue;
        nearest = static_cast<int>(&candidate - Infos.data());
        if (candidate.Rect.Bottom >= middle) break;
    }
    return nearest;
}

TMenuLayout::TAccelMatch TMenuLayout::FindAccel(char16_t character, int from) const {
    const int count = static_cast<int>(Infos.size());
    const auto search = [&](auto keyOf) {
        TAccelMatch match;
        for (int i = 1; i <= count && !match.Ambiguous; ++i) {
            const int row = Wrapped(from + i, count);
            if (!Infos[row].IsSelectable() || UpperCase(keyOf(*Infos[row].Item)) != UpperCase(character)) continue;
            match.Ambiguous = match.Row != NoRow;
            if (!match.Ambiguous) match.Row = row;
        }
        return match;
    };
    const TAccelMatch marked = search(HotkeyOf);
    if (marked.Row != NoRow) return marked;
    return search([](const TMenuItem& item) { return HotkeyOf(item) ? u'\0' : item.Caption()[0]; });
}

} // namespace kestrin
