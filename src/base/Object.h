#pragma once

#include <memory>
#include <utility>

namespace kestrin {

class TObject;

/// The untyped half of TWeak: one link in an object's list of watchers.
class TWeakLink {
protected:
    TWeakLink() = default;
    ~TWeakLink() { Watch(nullptr); }
    TWeakLink(const TWeakLink&) = delete;
    TWeakLink& operator=(const TWeakLink&) = delete;

    void Watch(const TObject* object);

    const TObject* FObject = nullptr;

private:
    friend class TObject;
    TWeakLink* FNext = nullptr;
};

/// The root of every class that has an identity: controls, timers, envelopes, samples.
///
/// A virtual call in a C++ constructor or destructor does not reach the subclass, so objects are born and die in two
/// phases. `Make` runs the constructors and then `AfterConstruction`; `Free` runs `BeforeDestruction` and then the
/// destructors. An object that overrides neither may also live on the stack or as a member.
class TObject {
public:
    TObject() = default;
    virtual ~TObject();

    /// A copy is a new object: nobody watches it yet.
    TObject(const TObject&) {}
    TObject& operator=(const TObject&) { return *this; }

    /// Destroys an object that `Make` created. A second call from inside the destruction does nothing.
    void Free();

    /// True from the start of `Free`.
    bool IsBeingFreed() const { return FBeingFreed; }

protected:
    /// Runs once the whole object stands. An override calls its base first.
    virtual void AfterConstruction() {}

    /// Runs while the whole object still stands. An override calls its base last.
    virtual void BeforeDestruction() {}

private:
    friend class TWeakLink;
    template <class T, class... TArgs>
    friend auto Make(TArgs&&... args);

    void ClearWatchers();

    mutable TWeakLink* FWatchers = nullptr;
    bool FBeingFreed = false;
};

struct TFreeObject {
    void operator()(TObject* object) const { object->Free(); }
};

/// Sole ownership of an object that `Make` created.
template <class T>
using TOwned = std::unique_ptr<T, TFreeObject>;

/// Creates an object in both phases and returns it as a `TOwned<T>`.
template <class T, class... TArgs>
auto Make(TArgs&&... args) {
    TOwned<T> object(new T(std::forward<TArgs>(args)...));
    static_cast<TObject&>(*object).AfterConstruction();
    return object;
}

/// A pointer that turns null when its object dies. It allocates nothing and belongs to the object's thread.
///
///     const TWeak<TButton> alive(this);
///     OnClick(this);
///     if (!alive) return;
template <class T>
class TWeak : private TWeakLink {
public:
    TWeak() = default;
    TWeak(T* object) { Watch(object); }
    TWeak(const TWeak& other) : TWeakLink() { Watch(other.FObject); }

    TWeak& operator=(const TWeak& other) {
        Watch(other.FObject);
        return *this;
    }
    TWeak& operator=(T* object) {
        Watch(object);
        return *this;
    }

    T* Get() const { return static_cast<T*>(const_cast<TObject*>(FObject)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

/// Runs a function when the scope ends, however it ends.
template <class TFunction>
class [[nodiscard]] TFinally {
public:
    TFinally(TFunction function) : FFunction(std::move(function)) {}
    ~TFinally() { FFunction(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    TFunction FFunction;
};

} // namespace kestrin
