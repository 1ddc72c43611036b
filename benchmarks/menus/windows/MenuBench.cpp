#include "controls/menus/QuickPopupMenuWindow.h"
#include "support/Benchmark.h"
#include "support/windows/Desktop.h"

#include <cstdio>
#include <vector>

namespace kestrin {
namespace {

// Only one menu can be open, so the two are timed one after the other.
double SecondsPerHover(int itemCount, int rounds) {
    const auto menu = Make<TQuickPopupMenu>(nullptr);
    for (int i = 0; i < itemCount; ++i) menu->Items().Add(u"Preset " + IntToStr(1000 + i));
    double seconds = 0;
    TScript script;
    script.Then([&] {
        int row = 0;
        seconds = SecondsPerCall([&] { menu->RootWindow()->SetHotItem(menu->Items().Item(++row % 20), false, true); },
                                 rounds);
        CloseQuickMenu();
    });
    menu->Popup(0, 0);
    return seconds;
}

} // namespace

TEST(Menus, Hovering) {
    // The two menus take turns, a short timing of each a round, so that the machine's noise shows as the spread.
    std::vector<double> large, small;
    for (int round = 0; round < (IsUntimed() ? 1 : NoisyRounds); ++round) {
        large.push_back(SecondsPerHover(2000, 1));
        small.push_back(SecondsPerHover(20, 1));
    }
    PrintRatio("A hover repaint among 2,000 items / one among 20", 2, FromRounds(large, small));
}

} // namespace kestrin
