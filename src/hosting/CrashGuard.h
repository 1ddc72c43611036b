#pragma once

// Calls into a hosted plug-in's code. A fault inside the plug-in (an access violation and the like) ends the call
// instead of the process: the call answers false, or, through `PluginCall`, throws an `EPluginCrash` that names it.
// Any thread; a guarded call may not start another one inside it.

#include <stdexcept>
#include <string>
#include <type_traits>

namespace kestrin {

class EPluginCrash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs `code`; false when it faulted. The floating-point control words are reset afterwards either way.
bool RunGuarded(void (*code)(void*), void* context) noexcept;

/// The last fault on this thread, as a text such as "access violation at 0000000000000000".
std::string LastFaultText();

/// Starts and stops the system's part of the guard, with the hosting layer.
void InstallCrashGuard();
void RemoveCrashGuard();

template <class TFunction>
bool CallGuarded(TFunction&& function) noexcept {
    using TPlain = std::remove_reference_t<TFunction>;
    return RunGuarded([](void* context) { (*static_cast<TPlain*>(context))(); }, &function);
}

/// Calls the plug-in and gives its answer, or throws when it crashed; `what` names the call in the message.
template <class TFunction>
auto PluginCall(const char* what, TFunction&& function) {
    using TResult = decltype(function());
    if constexpr (std::is_void_v<TResult>) {
        if (!CallGuarded(function))
            throw EPluginCrash(std::string("the plug-in crashed in ") + what + " (" + LastFaultText() + ")");
    } else {
        TResult result{};
        if (!CallGuarded([&] { result = function(); }))
            throw EPluginCrash(std::string("the plug-in crashed in ") + what + " (" + LastFaultText() + ")");
        return result;
    }
}

} // namespace kestrin
