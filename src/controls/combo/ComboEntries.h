#pragma once

#include "base/Text.h"

#include <vector>

namespace kestrin {

/// The lines of a drop-down list. One that begins with "-" is a separator: it has an index, but no value. Portable.
struct TComboEntries {
    std::vector<TString> Lines;

    static bool IsSeparator(TStringView line) { return line.starts_with(u'-'); }

    int Count() const { return static_cast<int>(Lines.size()); }
    bool HasIndex(int index) const { return index >= 0 && index < Count(); }
    int ValueCount() const;
    /// `Count` when the list ends first, and 0 for a negative value.
    int IndexOfValue(int value) const;
    int ValueOfIndex(int index) const;

    /// The indices in the order in which the menu shows them.
    std::vector<int> MenuOrder(bool sorted) const;
    /// The value that lies `steps` further down the menu, going round.
    int StepInMenu(int value, int steps, bool sorted) const;
};

} // namespace kestrin
