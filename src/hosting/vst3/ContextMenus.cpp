/*
 * Turns the host's menu entries for a parameter into the objects a VST3 plug-in expects, and
 * carries the chosen entry back. A request finds or makes the parameter's menu or command list,
 * clears it and refills it through FillHostMenu; ItemAdded then mirrors each entry into the
 * plug-in's record. Showing a menu takes a reference on it, which TVST3Plugin::ExecuteMenuItem
 * gives back after running the entry. Handlers and their menus point at each other, so whichever
 * goes first unhooks itself through Detach or Forget.
 */
#include "hosting/vst3/ContextMenus.h"

#include "base/Text.h"
#include "hosting/vst3/Texts.h"
#include "hosting/vst3/VST3Editor.h"
#include "hosting/vst3/VST3Plugin.h"

#include <algorithm>
#include <cstring>

namespace kestrin::vst3 {

namespace {

/// A caption as the plug-in reads it: without accelerator marks, cut to the field.
template <size_t Size>
void SetCaption(char16 (&field)[Size], TStringView caption) {
    SetField(field, ReplaceAll(caption, u"&", u""));
}

/// Where the first editor stands in its parent, to which menus are placed.
TPoint EditorOrigin(TBaseAudioPlugin& plugin) {
    if (plugin.EditorCount() == 0) return {};
    return {plugin.GetEditor(0)->Left(), plugin.GetEditor(0)->Top()};
}

// Both constants are made of two bits, one shared with the disabled or the separator flag, so the
// whole mask is compared. A merely disabled entry has 2, and 2 & 10 is 2, not the 10 of a group
// start.
bool IsGroupMarker(int32_t flags) {
    return (flags & kIsGroupStart) == kIsGroupStart || (flags & kIsGroupEnd) == kIsGroupEnd;
}

} // namespace

// Asks the host for entries 0, 1, 2 and so on until it refuses one. The index is stored as ItemId,
// because ExecuteHostMenuItem is later given that same number.
void FillHostMenu(TBaseAudioPlugin& plugin, TMenuItemList& items, int32_t tag) {
    for (int32_t index = 0;; ++index) {
        char caption[512] = {};
        TMenuItemRec item{caption, 0};
        if (!plugin.Host().GetHostMenuItem(tag, index, item)) break;
        const TString text =
            item.Caption != nullptr ? ByteFieldText(item.Caption, std::strlen(item.Caption)) : TString();
        // A plain entry ends up with 8 + 1 = 9, a checked one with 13, and an enabled "-" with 11.
        int32_t flags = pmHostEntry;
        if (!(item.Flags & mrDisabled)) flags |= pmEnabled;
        if (item.Flags & mrChecked) flags |= pmChecked;
        if (text == u"-") flags |= pmSeparator;
        items.Add(tag, index, text, flags);
    }
}

// ---- The published context menu ----

TVST3ComponentHandler3::~TVST3ComponentHandler3() {
    // The exchange empties FMenus first, so nothing can alter the vector during the walk. Detach
    // has to come before release, which may destroy the menu; one that the plug-in still holds
    // lives on with a null handler and checks for it.
    for (TVST3ContextMenu* menu : std::exchange(FMenus, {})) {
        menu->Detach();
        menu->release();
    }
}

void TVST3ComponentHandler3::Forget(TVST3ContextMenu* menu) {
    std::erase(FMenus, menu);
}

IContextMenu* TVST3ComponentHandler3::createContextMenu(IPlugView* plugView, const ParamID* paramId) {
    if (plugView == nullptr || paramId == nullptr || FPlugin == nullptr) return nullptr;
    auto found = std::find_if(FMenus.begin(), FMenus.end(), [&](auto* m) { return m->ParamId() == *paramId; });
    TVST3ContextMenu* menu = found != FMenus.end() ? *found : nullptr;
    if (menu == nullptr) {
        menu = new TVST3ContextMenu(*this, *paramId);
        FMenus.push_back(menu);
    }
    TVST3MenuItemList& items = menu->Items();
    // The menu object is shared by all requests for this parameter, so this also drops entries the
    // plug-in added after an earlier request.
    items.Clear();
    FillHostMenu(*FPlugin, items, FPlugin->FindParamIndex(*paramId));
    // Marks where the host's entries end; addItem compares against it.
    items.HostItemCount = items.Count();
    menu->addRef();
    return menu;
}

TVST3ContextMenu::TVST3ContextMenu(TVST3ComponentHandler3& handler, ParamID paramId)
    : FHandler(&handler), FParamId(paramId), FItems(kestrin::Make<TVST3MenuItemList>(*this)) {}

TVST3ContextMenu::~TVST3ContextMenu() {
    if (FHandler != nullptr) FHandler->Forget(this);
}

tresult TVST3ContextMenu::getItem(int32_t index, IContextMenuItem* item, IContextMenuTarget** target) {
    // Both outputs are cleared before the index is checked, so a refused call leaves no stale
    // values.
    if (item != nullptr) std::memset(static_cast<void*>(item), 0, sizeof *item);
    if (target != nullptr) *target = nullptr;
    if (!FItems->Contains(index)) return kInvalidArgument;
    const TVST3ParamMenuInfo& entry = FItems->Entry(index);
    if (item != nullptr) *item = entry.Item;
    if (target != nullptr) *target = entry.Target.Get();
    return kResultOk;
}

tresult TVST3ContextMenu::addItem(const IContextMenuItem* item, IContextMenuTarget* target) {
    if (item == nullptr) return kInvalidArgument;
    // Group markers open and close a group of entries; they are no entries of their own.
    if (IsGroupMarker(item->flags)) return kResultOk;
    int32_t flags = item->flags & kIsDisabled ? 0 : pmEnabled;
    if (item->flags & kIsChecked) flags |= pmChecked;
    if (item->flags & kIsSeparator) flags |= pmSeparator;
    // With 3 host entries, the plug-in's first is added while the count is 3 and gets the flag;
    // the next sees 4 and does not.
    if (FItems->Count() == FItems->HostItemCount) flags |= pmFirstOfPlugin;
    const int32_t tag =
        FHandler != nullptr && FHandler->Plugin() != nullptr ? FHandler->Plugin()->FindParamIndex(FParamId) : -1;
    const int32_t index = FItems->Add(tag, item->tag, FieldText(item->name), flags);
    if (FItems->Contains(index)) {
        TVST3ParamMenuInfo& entry = FItems->Entry(index);
        // Replaces the record that ItemAdded built, so getItem returns the plug-in's own caption,
        // with its "&" marks, and its own flags.
        entry.Item = *item;
        if (target != nullptr) target->addRef();
        entry.Target = TRef<IContextMenuTarget>::Adopt(target);
    }
    return kResultOk;
}

tresult TVST3ContextMenu::removeItem(const IContextMenuItem* item, IContextMenuTarget*) {
    if (item == nullptr) return kInvalidArgument;
    for (int32_t i = 0; i < FItems->Count(); ++i)
        if (FItems->Items(i)->ItemId == item->tag) {
            FItems->Delete(i);
            return kResultOk;
        }
    return kResultFalse;
}

tresult TVST3ContextMenu::popup(int32_t x, int32_t y) {
    TVST3Plugin* plugin = FHandler != nullptr ? FHandler->Plugin() : nullptr;
    if (plugin == nullptr) return kResultFalse;
    // The plug-in may release its reference as soon as popup returns, while the host still works
    // with the items. ExecuteMenuItem releases this one.
    addRef();
    const TPoint origin = EditorOrigin(*plugin);
    // Point (10, 5) with the editor at (40, 60) becomes (50, 65) in the parent.
    plugin->Host().PopupMenu(*FItems, x + origin.X, y + origin.Y);
    return kResultOk;
}

TVST3MenuItemList::TVST3MenuItemList(TVST3ContextMenu& menu)
    : FMenu(&menu), FTarget(TRef<TVST3ContextMenuTarget>::Adopt(new TVST3ContextMenuTarget(&menu))) {}

// The plug-in may hold the target longer than the list lives; once detached, its executeMenuItem
// answers kResultFalse.
TVST3MenuItemList::~TVST3MenuItemList() {
    FTarget->Detach();
}

void TVST3MenuItemList::ItemAdded(int32_t, TParamMenuInfo& item) {
    auto& entry = static_cast<TVST3ParamMenuInfo&>(item);
    SetCaption(entry.Item.name, item.Caption);
    entry.Item.tag = item.ItemId;
    entry.Item.flags = item.Has(pmEnabled) ? 0 : kIsDisabled;
    if (item.Has(pmChecked)) entry.Item.flags |= kIsChecked;
    if (item.Has(pmSeparator)) entry.Item.flags |= kIsSeparator;
    // The host's entries share one target, each with its own reference; the plug-in's entries get
    // theirs in addItem.
    if (item.Has(pmHostEntry)) {
        FTarget->addRef();
        entry.Target = TRef<IContextMenuTarget>::Adopt(FTarget.Get());
    }
}

tresult TVST3ContextMenuTarget::executeMenuItem(int32_t tag) {
    if (FMenu == nullptr) return kResultFalse;
    TVST3MenuItemList& items = FMenu->Items();
    TVST3Plugin* plugin = FMenu->Handler() != nullptr ? FMenu->Handler()->Plugin() : nullptr;
    for (int32_t i = 0; plugin != nullptr && i < items.Count(); ++i) {
        const TParamMenuInfo& entry = *items.Items(i);
        // A plug-in's tag may equal a host index, say both 2, so the number alone does not
        // identify a host entry.
        if (entry.ItemId == tag && entry.Has(pmHostEntry)) {
            plugin->Host().ExecuteHostMenuItem(entry.Tag, tag, 0);
            return kResultOk;
        }
    }
    return kResultFalse;
}

// ---- The host-command extension ----

TPresonusHostCommandHandler::~TPresonusHostCommandHandler() {
    // Works as in TVST3ComponentHandler3: empty the vector, detach, then release.
    for (TPresonusCommandList* list : std::exchange(FLists, {})) {
        list->Detach();
        list->release();
    }
}

void TPresonusHostCommandHandler::Forget(TPresonusCommandList* list) {
    std::erase(FLists, list);
}

ICommandList* TPresonusHostCommandHandler::createParamCommands(ParamID paramId) {
    if (FPlugin == nullptr) return nullptr;
    auto found = std::find_if(FLists.begin(), FLists.end(), [&](auto* l) { return l->ParamId() == paramId; });
    TPresonusCommandList* list = found != FLists.end() ? *found : nullptr;
    if (list == nullptr) {
        list = new TPresonusCommandList(*this, paramId);
        FLists.push_back(list);
    }
    list->Items().Clear();
    FillHostMenu(*FPlugin, list->Items(), FPlugin->FindParamIndex(paramId));
    // The list belongs to the caller as well as to this handler, which keeps it for the next request.
    list->addRef();
    return list;
}

tresult TPresonusHostCommandHandler::popupCommandMenu(ICommandList* commandList, int32_t x, int32_t y,
                                                      IPlugView* view) {
    // Only the pointer is compared, so a list that this handler did not make is refused without
    // being touched.
    const auto ours = std::find(FLists.begin(), FLists.end(), commandList);
    if (FPlugin == nullptr || ours == FLists.end()) return kResultFalse;
    TPresonusCommandList& list = **ours;
    list.addRef();
    TPoint at{x, y};
    // Both branches aim for coordinates of the editor's parent: a view point is shifted by the
    // editor's origin, a screen point is converted. With no view and no editor the point goes
    // through unchanged.
    if (view != nullptr) {
        const TPoint origin = EditorOrigin(*FPlugin);
        at = {x + origin.X, y + origin.Y};
    } else if (FPlugin->EditorCount() > 0) {
        if (auto* editor = dynamic_cast<TVST3Editor*>(FPlugin->GetEditor(0))) at = editor->ScreenToParent(at);
    }
    FPlugin->Host().PopupMenu(list.Items(), at.X, at.Y);
    return kResultOk;
}

TPresonusCommandList::TPresonusCommandList(TPresonusHostCommandHandler& handler, ParamID paramId)
    : FHandler(&handler), FParamId(paramId), FItems(kestrin::Make<TPresonusMenuItemList>(*this)) {}

TPresonusCommandList::~TPresonusCommandList() {
    if (FHandler != nullptr) FHandler->Forget(this);
}

tresult TPresonusCommandList::getCommandInfo(int32_t index, CommandInfo* info) {
    if (info != nullptr) std::memset(static_cast<void*>(info), 0, sizeof *info);
    if (!FItems->Contains(index) || info == nullptr) return kResultFalse;
    *info = FItems->Entry(index).Command;
    return kResultOk;
}

tresult TPresonusCommandList::executeCommand(int32_t index) {
    TVST3Plugin* plugin = FHandler != nullptr ? FHandler->Plugin() : nullptr;
    if (!FItems->Contains(index) || plugin == nullptr) return kResultFalse;
    const TParamMenuInfo& entry = *FItems->Items(index);
    plugin->Host().ExecuteHostMenuItem(entry.Tag, entry.ItemId, 0);
    return kResultOk;
}

void TPresonusMenuItemList::ItemAdded(int32_t, TParamMenuInfo& item) {
    auto& entry = static_cast<TPresonusParamMenuInfo&>(item);
    SetCaption(entry.Command.title, item.Caption);
    // Here the flag means enabled, the reverse of kIsDisabled in the context menu.
    entry.Command.flags = item.Has(pmEnabled) ? kCanExecute : 0;
    if (item.Has(pmChecked)) entry.Command.flags |= kCommandIsChecked;
    if (item.Has(pmSeparator)) entry.Command.flags |= kCommandIsSeparator;
}

} // namespace kestrin::vst3

namespace kestrin {

// The host calls this with the list it was given to show. The list's dynamic type tells which form
// of menu it is, and so which owner holds the reference taken for the popup.
void TVST3Plugin::ExecuteMenuItem(TMenuItemList& items, int32_t index, intptr_t param) {
    if (!items.Contains(index)) return;
    const TParamMenuInfo& entry = *items.Items(index);
    if (auto* commands = dynamic_cast<vst3::TPresonusMenuItemList*>(&items)) {
        vst3::TPresonusCommandList& owner = commands->Owner();
        if (entry.Has(pmHostEntry)) FHost->ExecuteHostMenuItem(entry.Tag, entry.ItemId, param);
        owner.release();
    } else if (auto* menu = dynamic_cast<vst3::TVST3MenuItemList*>(&items)) {
        vst3::TVST3ContextMenu& owner = menu->Menu();
        const int32_t itemId = entry.ItemId;
        if (entry.Has(pmHostEntry))
            FHost->ExecuteHostMenuItem(entry.Tag, itemId, param);
        else if (vst3::IContextMenuTarget* target = menu->Entry(index).Target.Get())
            CallGuarded([&] { target->executeMenuItem(itemId); });
        // This may be the last reference, which destroys the menu together with `items` and
        // `entry`, so nothing may use them afterwards.
        owner.release();
    }
}

} // namespace kestrin
