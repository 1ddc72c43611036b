/*
 * Keeps the tree of menu items, runs their clicks and tidies captions and separators. Parent links
 * and the `FItems` lists describe the same tree, so `Insert` and `Remove` change both together,
 * and the other tree methods go through these two. A table shared by the whole program maps
 * command numbers to living items: the constructor enters an item and the destructor takes it out.
 */
#include "forms/menus/MenuItem.h"

#include "base/Errors.h"
#include "forms/Captions.h"
#include "forms/menus/Menu.h"

#include <algorithm>
#include <unordered_map>

namespace kestrin {
namespace {

// Being local to the function, the table exists by the time the first item asks for a number.
std::unordered_map<uint16_t, TMenuItem*>& Commands() {
    static std::unordered_map<uint16_t, TMenuItem*> commands;
    return commands;
}

/// Counts on, so that a command still in the queue when its item goes does not reach the next item made.
uint16_t ClaimCommand(TMenuItem& item) {
    static uint16_t last = 0;
    // With 65535 entries no number from 1 on is free, and the loop below would not end.
    if (Commands().size() >= UINT16_MAX) throw EError(u"There are too many menu items");
    // Past 65535 the counter wraps to 0, which is skipped, and goes on at 1; numbers still in use
    // are passed over because `try_emplace` leaves them as they are.
    while (++last == 0 || !Commands().try_emplace(last, &item).second) {}
    return last;
}

// A character whose two cases differ counts as a letter, which admits other alphabets and leaves
// out spaces and punctuation.
bool CanBeHotkey(char16_t character) {
    return IsDigit(character) || UpperCase(character) != LowerCase(character);
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(ClaimCommand(*this)) {}

TMenuItem::~TMenuItem() {
    Commands().erase(FCommand);
}

// Leaves the parent first, so that its list holds no dangling pointer, then frees the sub-items
// that are left.
void TMenuItem::BeforeDestruction() {
    if (FParent) FParent->Remove(this);
    Clear();
    TComponent::BeforeDestruction();
}

// The tree

TMenu* TMenuItem::GetParentMenu() const {
    // Only the root has `FMenu` set, so the question climbs to it; a tree that hangs in no menu
    // gives null.
    return FParent ? FParent->GetParentMenu() : FMenu;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto found = std::ranges::find(FItems, item);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TMenuItem::SetMenuIndex(int index) {
    if (FParent) FParent->Insert(index, this);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    // Walks from this item up to the root, so putting an item into itself or into one of its
    // descendants throws before anything has changed.
    for (const TMenuItem* outer = this; outer; outer = outer->FParent)
        if (outer == item) throw EError(u"A menu item cannot lie inside itself");
    // The index counts places after this removal. Of three siblings, moving the first to index 3
    // finds two left, is clamped to 2 and makes it the last.
    if (item->FParent) item->FParent->Remove(item);
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), item);
    item->FParent = this;
}

TMenuItem* TMenuItem::Add(const TString& caption, TNotifyEvent onClick) {
    TMenu* menu = GetParentMenu();
    TMenuItem* item = menu ? menu->CreateMenuItem(this) : Own<TMenuItem>(this);
    item->SetCaption(caption);
    item->OnClick = onClick;
    Add(item);
    return item;
}

void TMenuItem::Remove(TMenuItem* item) {
    if (std::erase(FItems, item) > 0) item->FParent = nullptr;
}

void TMenuItem::Delete(int index) {
    // `Item` throws for an index out of range. Once unlinked, the item has no parent to leave when
    // it is destroyed.
    TMenuItem* item = Item(index);
    Remove(item);
    item->Free();
}

void TMenuItem::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

void TMenuItem::MoveTo(TMenuItem& newParent, int index, bool changeOwner) {
    newParent.Insert(index, this);
    if (!changeOwner) return;
    if (Owner()) Owner()->RemoveComponent(this);
    if (newParent.Owner()) newParent.Owner()->InsertComponent(this);
}

// State

void TMenuItem::SetVisible(bool visible) {
    FVisible = visible;
    // An explicit choice overrides `RethinkLines`: a line hidden here is not shown again by it.
    FReduced = false;
}

void TMenuItem::SetDefault(bool isDefault) {
    if (isDefault && FParent)
        for (TMenuItem* sibling : FParent->FItems) sibling->FDefault = false;
    FDefault = isDefault;
}

void TMenuItem::SetChecked(bool checked) {
    FChecked = checked;
    ClearRadioSiblings();
}

void TMenuItem::SetRadioItem(bool radioItem) {
    FRadioItem = radioItem;
    ClearRadioSiblings();
}

void TMenuItem::SetGroupIndex(int group) {
    FGroupIndex = group;
    ClearRadioSiblings();
}

void TMenuItem::ClearRadioSiblings() {
    // Runs after a change to the check mark, the radio flag or the group, so the item changed last
    // wins: a checked item that joins group 2 clears the radio item checked there.
    if (!FChecked || !FRadioItem || !FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

// Running it

void TMenuItem::Click() {
    if (!FEnabled) return;
    if (FAutoCheck) SetChecked(!FChecked);
    OnClick(this);
}

TMenuItem* TMenuItem::FromCommand(uint16_t command) {
    // A command whose item has gone finds no entry and gives null.
    const auto found = Commands().find(command);
    return found == Commands().end() ? nullptr : found->second;
}

bool TMenuItem::IsShortCutLive() const {
    for (const TMenuItem* item = this; item; item = item->FParent)
        if (!item->FVisible || !item->FEnabled) return false;
    return true;
}

// Tidying the sub-items

bool TMenuItem::IsAutomatic(TMenuAutoFlag TMenuItem::*flag) const {
    // `flag` picks which of the two settings to read. `maParent` passes the question up, and a
    // root that says `maParent` too counts as automatic.
    if (this->*flag != maParent) return this->*flag == maAutomatic;
    return !FParent || FParent->IsAutomatic(flag);
}

void TMenuItem::RethinkHotkeys() {
    if (!IsAutomatic(&TMenuItem::FAutoHotkeys)) return;
    // Hot keys already in the captions are gathered first, so that an earlier item cannot be given
    // one that a later item has. Hidden items reserve nothing.
    TString taken;
    for (const TMenuItem* item : FItems)
        if (item->FVisible) taken += UpperCase(GetHotkey(item->FCaption));
    const auto isFree = [&](char16_t c) { return CanBeHotkey(c) && taken.find(UpperCase(c)) == TString::npos; };

    for (TMenuItem* item : FItems) {
        if (!item->FVisible || item->IsLine() || GetHotkey(item->FCaption)) continue;
        const auto letter = std::ranges::find_if(item->FCaption, isFree);
        if (letter == item->FCaption.end()) continue;
        // Must come before the insertion, which invalidates `letter`. With "Save" and "Save As", S
        // goes to the first, and the second becomes "S&ave As".
        taken += UpperCase(*letter);
        item->FCaption.insert(letter, u'&');
    }
}

void TMenuItem::RethinkLines() {
    // Starts afresh by showing what an earlier run hid; `SetVisible` also clears `FReduced`.
    for (TMenuItem* item : FItems)
        if (item->FReduced) item->SetVisible(true);
    if (!IsAutomatic(&TMenuItem::FAutoLineReduction)) return;

    // Sets the fields directly, since `SetVisible` would clear the mark that lets the next run
    // undo this.
    const auto reduce = [](TMenuItem& line) {
        line.FVisible = false;
        line.FReduced = true;
    };
    // Of several lines in a row the last one stays: if it is a title, it is that of what follows.
    TMenuItem* pendingLine = nullptr;
    bool leading = true;
    // For line, Open, line, line, Close, line this hides the first line as leading and the third
    // item as doubled; the last is hidden after the loop. Hidden items are skipped, so lines
    // around one count as neighbours.
    for (TMenuItem* item : FItems) {
        if (!item->FVisible) continue;
        if (!item->IsLine()) {
            leading = false;
            pendingLine = nullptr;
        } else if (leading) {
            reduce(*item);
        } else if (TMenuItem* doubled = std::exchange(pendingLine, item)) {
            reduce(*doubled);
        }
    }
    if (pendingLine) reduce(*pendingLine);
}

} // namespace kestrin
