#pragma once

#include "hosting/CrashGuard.h"
#include "tembrel/VST3Interfaces.h"

#include <atomic>
#include <utility>

namespace kestrin::vst3 {

/// The answer to an interface that an object does not have.
inline tresult NoInterface(void** obj) {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
}

/// Hands out the object itself, with one more reference.
template <class TObjectType>
tresult GiveInterface(TObjectType* object, void** obj) {
    object->addRef();
    *obj = object;
    return kResultOk;
}

/// A host-side object of one interface, counted as the plug-ins expect: it starts with one reference, any thread may
/// add and release them, and the last release frees it. It answers for FUnknown and its own interface.
template <class TInterface, const TUID& InterfaceId>
class TRefCounted : public TInterface {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        if (SameId(iid, FUnknown_iid) || SameId(iid, InterfaceId)) return GiveInterface(this, obj);
        return NoInterface(obj);
    }
    uint32_t addRef() override { return FReferences.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t release() override {
        const uint32_t left = FReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    uint32_t References() const { return FReferences.load(); }

protected:
    TRefCounted() = default;
    virtual ~TRefCounted() = default;
    TRefCounted(const TRefCounted&) = delete;
    TRefCounted& operator=(const TRefCounted&) = delete;

private:
    std::atomic<uint32_t> FReferences{1};
};

/// One counted reference to a plug-in's or a host's object; empty or holding exactly one.
template <class T>
class TRef {
public:
    TRef() = default;
    /// Takes over a reference that the caller holds.
    static TRef Adopt(T* object) {
        TRef ref;
        ref.FObject = object;
        return ref;
    }
    TRef(const TRef& other) : FObject(other.FObject) {
        if (FObject) FObject->addRef();
    }
    TRef(TRef&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
    TRef& operator=(TRef other) noexcept {
        std::swap(FObject, other.FObject);
        return *this;
    }
    ~TRef() { Reset(); }

    /// Gives the reference back.
    void Reset();
    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    /// For an out-parameter that hands a reference over.
    void** Out() {
        Reset();
        return reinterpret_cast<void**>(&FObject);
    }

private:
    T* FObject = nullptr;
};

template <class T>
void TRef<T>::Reset() {
    if (T* object = std::exchange(FObject, nullptr)) CallGuarded([object] { object->release(); });
}

} // namespace kestrin::vst3
