#include "editor/PlugEditor.h"
#include "editor/windows/SynthRes.h"
#include "forms/menus/Menu.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TString VisibleCaptions(const TMenuItem& parent) {
    TString text;
    for (const TMenuItem* item : parent.Items())
        if (item->Visible()) text += item->Caption() + u" ";
    return text;
}

/// A knob's menu keeps its own items and takes the host's, each time it opens, with no line between them.
TEST(HostMenu, FollowsTheKeptItemsWithoutALine) {
    const auto menu = Make<TPopupMenu>(nullptr);
    TMenuItem& items = menu->Items();
    items.Add(u"Reset");
    items.Add(u"-");
    const THostMenuItem entries[] = {{u"Edit events"}, {u"Automate", false, true}};
    FillHostMenu(items, entries, 2, nullptr);
    EXPECT_EQ(VisibleCaptions(items), u"Reset Edit events Automate ");
    EXPECT_EQ(items.Item(3)->Tag, 1);
    EXPECT_FALSE(items.Item(3)->Enabled());
    EXPECT_TRUE(items.Item(3)->Checked());

    FillHostMenu(items, {}, 2, nullptr);
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(VisibleCaptions(items), u"Reset ");
    FillHostMenu(items, std::span(entries).first(1), 0, nullptr);
    EXPECT_EQ(VisibleCaptions(items), u"Edit events ");
}

} // namespace
} // namespace kestrin
