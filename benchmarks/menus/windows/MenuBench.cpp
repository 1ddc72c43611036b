#include "controls/menus/QuickPopupMenuWindow.h"
#include "support/Benchmark.h"
#include "support/windows/Desktop.h"

#include <cstdio>

namespace kestrin {
namespace {

// Only one menu can be open, so the two are timed one after the other.
double SecondsPerHover(int itemCount) {
    const auto menu = Make<TQuickPopupMenu>(nullptr);
    for (int i = 0; i < itemCount; ++i) menu->Items().Add(u"Preset " + IntToStr(1000 + i));
    double seconds = 0;
    TScript script;
    script.Then([&] {
        int row = 0;
        seconds = SecondsPerCall([&] { menu->RootWindow()->SetHotItem(menu->Items().Item(++row % 20), false, true); });
        CloseQuickMenu();
    });
    menu->Popup(0, 0);
    return seconds;
}

} // namespace

TEST(Menus, Hovering) {
    const double ratio = SecondsPerHover(2000) / SecondsPerHover(20);
    if (!IsUntimed()) std::printf("A hover repaint among 2,000 items against one among 20: %.2fx (aim 2x)\n", ratio);
}

} // namespace kestrin
