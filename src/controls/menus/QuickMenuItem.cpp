/*
 * Builds menu items, singly or from a list of names whose prefixes say which group they lie in,
 * and answers questions about menu items of other classes too. For a list, a name is split into
 * group and caption, the group's path is followed or created step by step, and the item goes in
 * where that path ends. What the steps hand on is an insertion point, a parent and an index. Items
 * that were there before the call are left out of the search and keep their order.
 */
#include "controls/menus/QuickMenuItem.h"

#include <algorithm>

namespace kestrin {
namespace {

/// Where the next item of a list goes.
struct TInsertionPoint {
    TMenuItem* Parent;
    int Index;
};

/// The first sub-item from `index` on that passes the test, or else the count.
int FirstFrom(const TMenuItem& parent, int index, auto test) {
    while (index < parent.Count() && !test(*parent.Item(index))) ++index;
    // A start beyond the end comes back as the count, so callers can compare with `Count()` to
    // learn that nothing was found.
    return std::min(index, parent.Count());
}

TInsertionPoint EnterSubmenu(TInsertionPoint from, const TString& name) {
    TMenuItem& parent = *from.Parent;
    const int found = FirstFrom(parent, from.Index,
                                [&](const TMenuItem& item) { return item.Count() > 0 && item.Caption() == name; });
    if (found < parent.Count()) return {parent.Item(found), 0};
    // Submenus stay ahead of plain items.
    const int place = FirstFrom(parent, from.Index, [](const TMenuItem& item) { return item.Count() == 0; });
    // The first item without sub-items may also be the next group's title, so the new submenu
    // stays ahead of that title.
    TQuickMenuItem* submenu = AddQuickMenuItem(parent, place, name);
    submenu->Flags = qmfNormalCaption;
    return {submenu, 0};
}

TInsertionPoint EnterLabel(TInsertionPoint from, const TString& name) {
    TMenuItem& parent = *from.Parent;
    const TString caption = u"-" + name;
    const int found = FirstFrom(parent, from.Index,
                                [&](const TMenuItem& item) { return item.IsLine() && item.Caption() == caption; });
    // Added without flags: `qmfNormalCaption` would make the "-" literal, and the title would no
    // longer be found or end the group before it.
    if (found == parent.Count()) AddQuickMenuItem(parent, found, caption);
    return {&parent, found + 1};
}

/// The end of the group at `path`, which is made if need be.
TInsertionPoint FindOrCreateGroup(TInsertionPoint point, TStringView path, const TMenuList& list) {
    bool asSubmenu = list.GroupStyle == gsSubmenus;
    // The path keeps its last separator, so "A\B\" gives "A" and then "B". With `gsAlternating` A
    // becomes a title and B a submenu below it. An empty part ends the walk, which also covers an
    // empty separator.
    for (size_t end; (end = path.find(list.GroupSeparator)) != TStringView::npos && end > 0;) {
        point = (asSubmenu ? EnterSubmenu : EnterLabel)(point, TString(path.substr(0, end)));
        path.remove_prefix(end + list.GroupSeparator.size());
        if (list.GroupStyle == gsAlternating) asSubmenu = !asSubmenu;
    }
    // The items of a group end where the next title begins.
    point.Index = FirstFrom(*point.Parent, point.Index,
                            [&](const TMenuItem& item) { return list.GroupStyle != gsSubmenus && item.IsLine(); });
    return point;
}

// "A\B\Name" gives 4, the length of "A\B\"; a name without a separator gives 0.
size_t GroupLength(TStringView entry, TStringView separator) {
    const size_t last = separator.empty() ? TStringView::npos : entry.rfind(separator);
    return last == TStringView::npos ? 0 : last + separator.size();
}

} // namespace

void TQuickMenuItem::AddFromList(const TMenuList& list) {
    const TInsertionPoint start{this, Count()};
    TInsertionPoint point = start;
    TStringView lastGroup;
    for (size_t i = 0; i < list.Names.size(); ++i) {
        const TStringView entry = list.Names[i];
        const TStringView group = entry.substr(0, GroupLength(entry, list.GroupSeparator));
        // Neighbours in one group continue at the last point. After a change the search begins
        // again at `start`, so a group that comes back later is found and not made twice.
        if (std::exchange(lastGroup, group) != group) point = FindOrCreateGroup(start, group, list);

        TOwned<TQuickMenuItem> item = Make<TQuickMenuItem>(nullptr);
        item->SetCaption(TString(entry.substr(group.size())));
        item->SetDefault(SameText(item->Caption(), u"Default"));
        // Has to follow `SetCaption` and needs the flag still unset, or a "-" would not be
        // recognised as a separator.
        item->Flags.Set(qmfNormalCaption, !item->IsLine());
        // With `TagBase` 100 and the single value 7, the first name gets 107 and the second, which
        // has no value, 101.
        item->Tag = list.TagBase + (i < list.Values.size() ? list.Values[i] : static_cast<intptr_t>(i));
        item->OnClick = list.OnClick;
        list.OnCreate(*item);
        point.Parent->Insert(point.Index++, item.release());
    }
}

void TQuickMenuItem::Click() {
    if (!RadioItem() || !Checked()) TMenuItem::Click();
}

TQuickMenuItem* AddQuickMenuItem(TMenuItem& parent, int index, const TString& caption, TNotifyEvent onClick) {
    auto* item = Own<TQuickMenuItem>(&parent);
    item->SetCaption(caption);
    item->OnClick = onClick;
    parent.Insert(index < 0 ? parent.Count() : index, item);
    return item;
}

TQuickMenuItemFlags FlagsOf(const TMenuItem& item) {
    const auto* quick = dynamic_cast<const TQuickMenuItem*>(&item);
    return quick ? quick->Flags : TQuickMenuItemFlags{};
}

TSeparatorKind SeparatorKindOf(const TMenuItem& item) {
    if (!item.IsLine()) return skNone;
    // "-" is a line and "-Edit" a title.
    return item.Caption().size() < 2 ? skLine : skLabel;
}

} // namespace kestrin
