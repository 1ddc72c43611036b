#include "controls/combo/ComboEntries.h"

#include <algorithm>
#include <numeric>

namespace kestrin {

int TComboEntries::ValueCount() const {
    return static_cast<int>(std::ranges::count_if(Lines, [](const TString& line) { return !IsSeparator(line); }));
}

int TComboEntries::IndexOfValue(int value) const {
    value = std::min(value, Count() - 1);
    if (value < 0) return 0;
    int seen = 0;
    for (int index = 0; index < Count(); ++index) {
        if (IsSeparator(Lines[static_cast<size_t>(index)])) continue;
        if (seen++ == value) return index;
    }
    return Count();
}

int TComboEntries::ValueOfIndex(int index) const {
    const int last = std::min(index, Count() - 1);
    int separators = 0;
    for (int i = 0; i <= last; ++i) separators += IsSeparator(Lines[static_cast<size_t>(i)]);
    return index - separators;
}

std::vector<int> TComboEntries::MenuOrder(bool sorted) const {
    std::vector<int> order(Lines.size());
    std::iota(order.begin(), order.end(), 0);
    if (sorted) {
        std::ranges::stable_sort(order, [this](int a, int b) {
            return CompareText(Lines[static_cast<size_t>(a)], Lines[static_cast<size_t>(b)]) < 0;
        });
    }
    return order;
}

int TComboEntries::StepInMenu(int value, int steps, bool sorted) const {
    std::vector<int> order = MenuOrder(sorted);
    std::erase_if(order, [this](int index) { return IsSeparator(Lines[static_cast<size_t>(index)]); });
    const int count = static_cast<int>(order.size());
    if (count == 0) return value;
    const int index = IndexOfValue(value);
    const auto found = std::ranges::find(order, index);
    const int position = found == order.end() ? 0 : static_cast<int>(found - order.begin());
    const int next = ((position + steps) % count + count) % count;
    return ValueOfIndex(order[static_cast<size_t>(next)]);
}

} // namespace kestrin
