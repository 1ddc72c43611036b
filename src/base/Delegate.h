#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kestrin {

class TObject;

template <class TSignature>
class TDelegate;

/// A handler: a function and the object that it works on. Two words, no allocation, and comparable, so that a handler
/// can be found and removed by its object. Calling an empty delegate does nothing and gives a default result.
///
///     button.OnClick = Method<&TMyForm::AcceptClick>(this);
///     button.OnClick = [this](TObject*) { Accept(); };
///
/// A lambda may capture one pointer or reference, which is then its object. Every lambda is a function of its own:
/// use `Method` for a handler that is removed by name elsewhere.
template <class TResult, class... TArgs>
class TDelegate<TResult(TArgs...)> {
public:
    using TCode = TResult (*)(void* data, TArgs...);

    constexpr TDelegate() = default;
    constexpr TDelegate(std::nullptr_t) {}
    constexpr TDelegate(TCode code, void* data) : FCode(code), FData(data) {}

    template <class TFunction>
    TDelegate(TFunction function) requires(std::is_invocable_r_v<TResult, const TFunction&, TArgs...> &&
                                           !std::is_same_v<TFunction, TDelegate>) {
        static_assert(sizeof function <= sizeof FData && std::is_trivially_copyable_v<TFunction>,
                      "A delegate holds one pointer: capture less, or use Borrow.");
        if constexpr (!std::is_empty_v<TFunction>) std::memcpy(&FData, &function, sizeof function);
        FCode = [](void* data, TArgs... args) -> TResult {
            alignas(void*) std::byte storage[sizeof data];
            std::memcpy(storage, &data, sizeof data);
            return static_cast<TResult>(
                (*std::launder(reinterpret_cast<const TFunction*>(storage)))(std::forward<TArgs>(args)...));
        };
    }

    TResult operator()(TArgs... args) const {
        if (!FCode) return TResult();
        return FCode(FData, std::forward<TArgs>(args)...);
    }

    explicit operator bool() const { return FCode != nullptr; }
    bool operator==(const TDelegate&) const = default;

    TCode Code() const { return FCode; }
    void* Data() const { return FData; }

private:
    TCode FCode = nullptr;
    void* FData = nullptr;
};

template <auto Function, class TClass>
struct TBoundMethod {
    TClass* Object;

    template <class... TArgs>
    auto operator()(TArgs&&... args) const -> decltype((Object->*Function)(std::forward<TArgs>(args)...)) {
        return (Object->*Function)(std::forward<TArgs>(args)...);
    }
};

template <class TMember, class TClass>
TClass* ClassOfMember(TMember TClass::*);

/// A member function with its object, for any delegate whose arguments it accepts.
template <auto Function>
auto Method(decltype(ClassOfMember(Function)) object) {
    return TBoundMethod<Function, std::remove_pointer_t<decltype(object)>>{object};
}

/// Lets a delegate call a larger function object, which must outlive it.
template <class TFunction>
auto Borrow(TFunction& function) {
    return [&function](auto&&... args) { return function(std::forward<decltype(args)>(args)...); };
}

using TNotifyEvent = TDelegate<void(TObject* sender)>;

} // namespace kestrin
