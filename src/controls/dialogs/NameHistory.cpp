/*
 * Keeps the recent colours and names, newest first, in one object that is made at the first call
 * and lives until it is freed. Remembering moves a known entry to the front, or drops the last one
 * for a new entry. Presets are a separate source: the file is read anew on each request, decoded
 * and split into lines.
 */
#include "controls/dialogs/NameHistory.h"

#include "base/Files.h"

#include <algorithm>
#include <memory>

namespace kestrin {

namespace {

std::unique_ptr<TNameHistory> History;

/// Moves `entry` to the front: the first equal one, or else the last, makes room.
template <class T, size_t N>
void MoveToFront(std::array<T, N>& entries, const T& entry) {
    auto place = std::ranges::find(entries, entry);
    if (place == entries.end()) place = entries.end() - 1;
    // With A, B, C, D, remembering C shifts A and B and gives C, A, B, D. `entry` must lie outside
    // the array, as the shift would change it before it is stored.
    std::move_backward(entries.begin(), place, place + 1);
    entries.front() = entry;
}

} // namespace

void TNameHistory::RememberColor(TColor color) {
    MoveToFront(RecentColors, color);
}

void TNameHistory::RememberName(const TNameColor& entry) {
    if (!entry.Name.empty()) MoveToFront(RecentNames, entry);
}

std::vector<TNameColor> ParseNamePresets(TStringView text) {
    std::vector<TNameColor> presets;
    size_t start = text.starts_with(u'\uFEFF') ? 1 : 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == TStringView::npos) end = text.size();
        TString line(text.substr(start, end - start));
        start = end + 1;
        // Skips blank lines, and so the empty piece between the two characters of a CR LF.
        if (Trim(line).empty()) continue;
        TNameColor preset;
        preset.Name = NextCommaToken(line);
        preset.Color = TColor(static_cast<uint32_t>(StrToIntDef(NextCommaToken(line), 0)));
        preset.Icon = StrToIntDef(NextCommaToken(line), 0);
        presets.push_back(std::move(preset));
    }
    return presets;
}

std::vector<TNameColor> TNameHistory::ReadPresets() const {
    if (PresetsFileName.empty()) return {};
    const std::optional<TBytes> bytes = ReadFileBytes(PresetsFileName);
    if (!bytes) return {};
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ParseNamePresets(IsValidUTF8(raw) ? FromUTF8(raw) : FromLatin1(raw));
}

TNameHistory& NameHistory() {
    if (!History) History = std::make_unique<TNameHistory>();
    return *History;
}

void FreeNameHistory() {
    History.reset();
}

} // namespace kestrin
