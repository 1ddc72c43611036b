// What the name prompts remember while the process lives, and their presets. Portable; main thread only.
#pragma once

#include "base/Color.h"
#include "base/Text.h"

#include <vector>

namespace kestrin {

inline constexpr TColor NoNameColor{MaxInt};
inline constexpr int NoNameIcon = MaxInt;

struct TNameColor {
    TString Name;
    TColor Color;
    int Icon = 0; ///< A code of `MixerIcons`.

    bool operator==(const TNameColor&) const = default;
};

struct TNameHistory {
    static constexpr int Length = 10;

    /// The most recent come first. Black marks an empty place in both.
    std::array<TColor, Length> RecentColors{};
    std::array<TNameColor, Length> RecentNames{};
    /// A text file with one "name,colour,icon" on each line; empty for none.
    TString PresetsFileName;

    void RememberColor(TColor color);
    /// Ignores an empty name.
    void RememberName(const TNameColor& entry);
    /// Nothing when the file cannot be read.
    std::vector<TNameColor> ReadPresets() const;
};

/// One preset for each line of "name,colour,icon"; a colour or icon that is no number reads as 0.
std::vector<TNameColor> ParseNamePresets(TStringView text);

TNameHistory& NameHistory();
/// At shutdown.
void FreeNameHistory();

} // namespace kestrin
