/*
 * Ties the lifetimes of components together. An owner lists what it owns and each component points
 * back to its owner, so both sides must change together. `Notification` spreads news of joining
 * and leaving down the tree, and pairs made by `FreeNotification` carry it across trees. On the
 * way out, `BeforeDestruction` and the destructor both go through `Disconnect`, which marks the
 * subtree, tells the pairs, frees the owned components and then leaves the owner.
 */
#include "base/Component.h"

#include <algorithm>

namespace kestrin {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (!owner) return;
    // The owner is told only in `AfterConstruction`: while this constructor runs, the parts of a
    // derived class do not exist yet.
    owner->FComponents.push_back(this);
    if (owner->IsLoading()) BeginLoading();
}

// Finds work left only when a constructor threw, or when the component lived on the stack.
TComponent::~TComponent() {
    Disconnect();
}

void TComponent::AfterConstruction() {
    if (FOwner) FOwner->Notification(this, opInsert);
}

void TComponent::BeforeDestruction() {
    Disconnect();
}

// Safe to repeat: by the end both lists are empty and `FOwner` is null, so a second call finds
// nothing to do.
void TComponent::Disconnect() {
    Destroying();
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // Unlinking comes before the call, so the list shrinks on each pass and `other` cannot be
        // told twice.
        RemoveFreeNotification(other);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        // One that is already on its way out, further up the stack, only needs letting go.
        if (component->IsBeingFreed())
            RemoveComponent(component);
        else
            component->Free();
    }
}

TComponent* TComponent::FindComponent(TStringView name) const {
    // The first match in list order wins. An empty name gives null even though unnamed components
    // would match it.
    const auto found = std::find_if(FComponents.begin(), FComponents.end(),
                                    [name](const TComponent* component) { return SameText(component->FName, name); });
    return name.empty() || found == FComponents.end() ? nullptr : *found;
}

void TComponent::InsertComponent(TComponent* component) {
    // Inserting a component again into its present owner moves it to the end of the list, with an
    // opRemove and an opInsert sent on the way.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->FOwner != this) return;
    // Unlinked before the news goes out, so the loop in `Notification` no longer reaches the
    // leaving component.
    std::erase(FComponents, component);
    component->FOwner = nullptr;
    Notification(component, opRemove);
}

void TComponent::Destroying() {
    // The flag also ends the recursion early: a marked component is taken to have marked its own
    // already.
    if (IsDestroying()) return;
    FComponentState.Include(csDestroying);
    for (TComponent* component : FComponents) component->Destroying();
}

void TComponent::FreeNotification(TComponent* other) {
    // Links are kept on both sides, so whichever is freed first can find the other. Duplicates are
    // refused.
    if (other == this || std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) != FFreeNotifies.end()) return;
    FFreeNotifies.push_back(other);
    other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    std::erase(FFreeNotifies, other);
    std::erase(other->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A receiver may free its siblings.
    for (size_t i = FComponents.size(); i > 0; i = std::min(i - 1, FComponents.size()))
        FComponents[i - 1]->Notification(component, operation);
}

} // namespace kestrin
