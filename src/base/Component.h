#pragma once

#include "base/Delegate.h"
#include "base/Flags.h"
#include "base/Object.h"
#include "base/Text.h"

#include <cstdint>
#include <vector>

namespace kestrin {

enum TComponentStateFlag { csLoading, csDestroying };
using TComponentState = TFlags<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

/// An object with a name that can own others: an owner frees what it owns, last to first. Create an owned component
/// with `Own<T>(owner)` and a free-standing one with `Make<T>(nullptr)`. A component belongs to one thread.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }

    /// What this component owns, in the order of creation.
    const std::vector<TComponent*>& Components() const { return FComponents; }

    /// The owned component of that name, whatever its case, or null.
    TComponent* FindComponent(TStringView name) const;

    /// Takes a component over from its present owner.
    void InsertComponent(TComponent* component);

    /// Gives up a component without freeing it.
    void RemoveComponent(TComponent* component);

    const TString& Name() const { return FName; }
    void SetName(TStringView name) { FName = name; }

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState.Has(csLoading); }
    bool IsDestroying() const { return FComponentState.Has(csDestroying); }

    /// From here to `Loaded` the component's properties are being set up, and so are those of any that it creates.
    void BeginLoading() { FComponentState.Include(csLoading); }

    /// Ends the loading state. An override calls its base first.
    virtual void Loaded() { FComponentState.Exclude(csLoading); }

    /// Marks this component and all that it owns as being destroyed.
    void Destroying();

    /// Has each of the two told through `Notification` when the other is freed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    /// Free for the component's user.
    intptr_t Tag = 0;

protected:
    /// With opRemove: `component` is about to be freed or to leave its owner, so forget it. With opInsert: it has
    /// joined. An owner passes both on to all that it owns. An override calls its base.
    virtual void Notification(TComponent* component, TOperation operation);

    void AfterConstruction() override;
    void BeforeDestruction() override;

    /// Frees everything owned, for subclasses that need this done early in their `BeforeDestruction`.
    void DestroyComponents();

private:
    void Disconnect();

    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TString FName;
    TComponentState FComponentState;
};

/// Creates a component that `owner` will free.
template <class T, class... TArgs>
T* Own(TComponent* owner, TArgs&&... args) {
    return Make<T>(owner, std::forward<TArgs>(args)...).release();
}

} // namespace kestrin
